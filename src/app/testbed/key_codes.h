#pragma once
// The virtual-key codes the window's keys are written for.

namespace vedrik {

// Virtual-key codes of the command keys, then of the test bed's keys
// (app/testbed/key_table.h).
namespace VirtualKey {
inline constexpr int Space = 0x20;
inline constexpr int Tab = 0x09;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int Escape = 0x1B;

inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F12 = 0x7B;
inline constexpr int D = 'D';
inline constexpr int F = 'F';
inline constexpr int S = 'S';
inline constexpr int H = 'H';
inline constexpr int O = 'O';
inline constexpr int P = 'P';
inline constexpr int Period = 0xBE;
inline constexpr int LeftBracket = 0xDB;
inline constexpr int RightBracket = 0xDD;
}  // namespace VirtualKey

}  // namespace vedrik
