// Keeps SDL from running the programs without a screen.
#include "platform/sdl/sdl_video_drivers.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/video_driver_list.h"

void LimitToWindowingVideoDrivers() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != '\0') return;
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        available.emplace_back(SDL_GetVideoDriver(i));
    std::string list = WindowingVideoDriverList(available);
    // An empty hint would mean "any driver"; a name no driver has makes the start fail.
    if (list.empty()) list = "none";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

std::string NoWindowReason() {
    std::string reason = SDL_GetError();
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0'))
        reason += " (no display: DISPLAY and WAYLAND_DISPLAY are unset)";
    return reason;
}
