// The editor's input from SDL: six keys, two mouse buttons, the window's close, and the
// pointer in 640 x 480 page coordinates. Alt+Enter goes to the display instead.
#pragma once

#include <SDL.h>

#include "platform/input_events.h"

class SdlDisplay;

// Pure mapping of SDL key codes to the keys the editor knows.
KeyId KeyFromSdl(SDL_Keycode key);

class SdlEventSource : public EventSource {
public:
    explicit SdlEventSource(SdlDisplay& display);

    bool PollEvent(InputEvent& event) override;
    void PointerPosition(int& x, int& y) override;
    void MovePointer(int x, int y) override;
    void DiscardPendingInput() override;

    // Turns one SDL event into an editor event; false when it is not one (pure apart
    // from the display's full-screen toggle; used by PollEvent and tests).
    bool Translate(const SDL_Event& sdl, InputEvent& event);

private:
    SdlDisplay& display_;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool pointerKnown_ = false;
};
