#include "platform/sdl/sdl_message_box.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/gettext/user_language.h"
#include "platform/message_wrap.h"
#include "platform/posix/termination_signals.h"

std::string SdlMessageBox::Translated(std::string_view english) const {
    return UserText(english);
}

void SdlMessageBox::Show(std::string_view text, std::string_view caption) {
    const std::string t = WrapMessageText(text);
    const std::string c(caption);
    // SDL's fallback boxes report success even where no display can show them; a box is
    // tried only where a window could open, and otherwise the text goes to standard error.
    // A program told to end shows no more boxes: nobody may be there to close them.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (TerminationRequested() || (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) {
        std::fprintf(stderr, "%s\n", t.c_str());
        return;
    }
    int shown = 0;
    {
        const ModalChildGuard guard;
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), owner_);
    }
    if (shown != 0) std::fprintf(stderr, "%s\n", t.c_str());
    // Clicks and keys meant for the box must not reach the program afterwards.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Answer SdlMessageBox::AskYesNo(std::string_view text, std::string_view caption) {
    const std::string t = WrapMessageText(text);
    const std::string c(caption);
    if (TerminationRequested()) return Answer::None;
    const std::string no = UserText("No");
    const std::string yes = UserText("Yes");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION,           owner_,  c.c_str(), t.c_str(),
        static_cast<int>(std::size(buttons)), buttons, nullptr};
    int chosen = 0;
    bool shown = false;
    {
        const ModalChildGuard guard;
        shown = SDL_ShowMessageBox(&data, &chosen) == 0;
    }
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    // Ended by a termination: no answer was given.
    if (TerminationRequested()) return Answer::None;
    // A box that cannot be shown answers No: the song opens as its file holds it.
    return shown && chosen == 1 ? Answer::Yes : Answer::No;
}
