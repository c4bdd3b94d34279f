// The player window's whole-number scale on large screens, and pointer positions mapped back.
#pragma once

#include <cstdint>

// Desktop height per step of the scale: 1080p gives 2, 4K (2160) gives 4.
constexpr int kScaleStepHeight = 540;

// GDK_SCALE's whole number where it is set (text from the environment, or null); otherwise
// the largest whole number not above desktopHeight / 540. At least 1, and never so large
// that the window would be taller than the desktop.
int PlayerScaleFactor(int desktopHeight, const char* gdkScale);

// A window coordinate at the given factor to the coordinate in the unscaled 196 x 84 client
// area, rounding down, so that every window pixel of a picture pixel maps to it (also for
// negative coordinates, which stay negative).
int UnscaledCoordinate(int windowCoordinate, int factor);
