#pragma once
// Sizes and clear values of the two render surfaces and the 512 x 512 maps.
#include <cstdint>

namespace vedrik {

inline constexpr int FrameWidth = 1200;
inline constexpr int FrameHeight = 675;
inline constexpr int FramePixels = FrameWidth * FrameHeight;  // 810000

inline constexpr int MapSize = 512;
inline constexpr int MapTexels = MapSize * MapSize;  // 262144
inline constexpr uint32_t MapIndexMask = MapTexels - 1;

// 5000 in 16.16, 1280000 in 24.8: behind every depth the integer modes produce.
inline constexpr uint32_t DepthClearInt = 0x13880000u;
// The float nearest to 6000.1, for the float depth buffer of mode 10.
inline constexpr uint32_t DepthClearFloatBits = 0x45BB80CDu;

}  // namespace vedrik
