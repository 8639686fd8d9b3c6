#pragma once
// The desktop's window system as its shell needs it: one window with a fixed
// client area, a way to show the test bed's client image, one event at a
// time and message boxes. Only the files of this folder know that SDL2
// exists.
#include <cstdint>
#include <string>

#include "app/testbed/events.h"

namespace vedrik::platform {

inline constexpr int ClientWidth = 1200;
inline constexpr int ClientHeight = 705;
inline constexpr int StripHeight = 30;

inline constexpr int MaxWindowScale = 4;

// Creates and shows the window at (0, 0) with the given title; its WM_CLASS is
// `vedrik`. The client area is painted with the background colour. With a
// `scale` of 2 to MaxWindowScale the window is that many times larger and
// shows the 1200 x 705 client area with each pixel enlarged to a square of
// scale x scale; every position below stays in client-area pixels. On failure
// returns false with the reason in `error`.
// A `scale` whose window would not fit the screen is refused: false, with
// `largestScale` set to the largest that fits (at least 1).
bool createWindow(const char* title, int scale, std::string& error, int& largestScale);
void destroyWindow();
void setTitle(const char* title);
std::string windowTitle();

// Shows the rectangle at (x, y) of size w x h of the 1200 x 705 client image
// `pixels` (0xAARRGGBB, row 0 first).
void showClient(const uint32_t* pixels, int x, int y, int w, int h);
// Paints the whole client area with the window's background colour, as the
// window system does when it repaints the window.
void paintBackground();
// Paints a rectangle with the background colour.
void fillBackground(int x, int y, int w, int h);
using vedrik::Event;
using vedrik::EventKind;

// Takes one waiting event, if any, without waiting.
bool pollEvent(Event& event);
// Takes one event, waiting for it up to `timeoutMs` milliseconds (-1: as
// long as it takes) without using the processor meanwhile; false when none
// came.
bool waitEvent(Event& event, int timeoutMs);
// Lets the window system deliver its events without taking any (used while a
// child dialog runs).
void pumpEvents();
// Drops every waiting key event.
void dropKeyEvents();

// A message box with one OK button, owned by the window when there is one;
// returns when the user closes it, the keys pressed meanwhile dropped. When a
// quit is already waiting, no box is shown.
void messageBox(const char* text);

// A message box of the same kind with two buttons, `first` (taken by Enter)
// and `second` (taken by Esc); returns 0 or 1 for the button pressed, and 1
// when the box is closed without one or a quit is already waiting.
int choiceBox(const char* text, const char* first, const char* second);

// A message box of the same kind with one OK button, for information.
void infoBox(const char* title, const char* text);

}  // namespace vedrik::platform
