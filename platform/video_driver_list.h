// Which of SDL's video drivers may open the programs' windows.
#pragma once

#include <string>
#include <vector>

// The available driver names without the ones that show nothing (offscreen, dummy, evdev),
// in the order given, comma-separated: SDL's driver list when no driver was asked for.
std::string WindowingVideoDriverList(const std::vector<std::string>& available);
