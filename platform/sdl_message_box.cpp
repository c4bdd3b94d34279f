#include "platform/sdl_message_box.h"

#include <string>

void SdlMessageBox::Show(std::string_view text, std::string_view caption) {
    const std::string t(text);
    const std::string c(caption);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), owner_);
    // Clicks and keys meant for the box must not reach the program afterwards.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}
