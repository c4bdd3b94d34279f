#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

std::uint32_t SdlClock::NowMs() {
    // The low 32 bits of the 64-bit count wrap exactly as a 32-bit tick count does.
    return static_cast<std::uint32_t>(SDL_GetTicks64());
}
