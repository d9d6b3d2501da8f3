#pragma once
// The one Qt application of the process, made on first need. Without a
// display (no DISPLAY or WAYLAND_DISPLAY, and no platform chosen by the
// environment) it runs on Qt's offscreen platform.

#include "fx/Export.h"

namespace fx {

FX_API void EnsureApplication();
// True when no person can see the windows (offscreen or minimal platform).
FX_API bool IsHeadless();
// Runs what is waiting in the event loop (posted messages, timers due,
// repaints) and returns without waiting. Long operations call it between
// steps so that windows stay responsive.
FX_API void PumpWaitingMessages();
// The pointer's position on the screen. False, and `x`, `y` untouched, while
// no application has been made: asking must not make one. (Answered by the
// runtime core, fx/WindowPart.cpp, which asks this layer only once loaded.)
FX_API bool GetCursorPos(int& x, int& y);

}  // namespace fx
