// Keeps SDL from running the programs without a screen.
#pragma once

#include <string>

// Unless SDL_VIDEODRIVER names drivers (the tests ask for dummy or offscreen), SDL may use
// only the drivers that show a window, so that with no display its start fails instead of
// falling back to a driver that shows nothing. Call before SDL's video starts.
void LimitToWindowingVideoDrivers();

// Why SDL could not open a window, for an error line: SDL's reason, and a hint when no
// display is named in the environment.
std::string NoWindowReason();
