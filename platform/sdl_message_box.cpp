#include "platform/sdl_message_box.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/user_language.h"

std::string SdlMessageBox::Translated(std::string_view english) const { return UserText(english); }

void SdlMessageBox::Show(std::string_view text, std::string_view caption) {
    const std::string t(text);
    const std::string c(caption);
    // SDL's fallback boxes report success even where no display can show them; a box is
    // tried only where a window could open, and otherwise the text goes to standard error.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", t.c_str());
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), owner_) != 0)
        std::fprintf(stderr, "%s\n", t.c_str());
    // Clicks and keys meant for the box must not reach the program afterwards.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlMessageBox::AskYesNo(std::string_view text, std::string_view caption) {
    const std::string t(text);
    const std::string c(caption);
    const std::string no = UserText("No");
    const std::string yes = UserText("Yes");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, owner_, c.c_str(), t.c_str(),
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    int chosen = 0;
    // A box that cannot be shown answers No: the song opens as its file holds it.
    const bool shown = SDL_ShowMessageBox(&data, &chosen) == 0;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    return shown && chosen == 1;
}
