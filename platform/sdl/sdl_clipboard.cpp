#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

std::string SdlClipboard::GetText() {
    if (SDL_HasClipboardText() != SDL_TRUE) return {};
    char* text = SDL_GetClipboardText();  // SDL's copy; never null, empty on failure
    if (text == nullptr) return {};
    std::string result(text);
    SDL_free(text);
    return result;
}

bool SdlClipboard::SetText(std::string_view text) {
    const std::string copy(text);  // SDL wants it NUL-terminated
    return SDL_SetClipboardText(copy.c_str()) == 0;
}
