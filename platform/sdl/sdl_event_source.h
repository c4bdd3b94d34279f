// The editor's input from SDL: six keys, two mouse buttons, the window's close, and the
// pointer in 640 x 480 page coordinates. Alt+Enter goes to the display instead.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/input_events.h"

class SdlDisplay;

// Pure mapping of SDL key codes to the keys the editor knows.
KeyId KeyFromSdl(SDL_Keycode key);
// The row a note key plays, by its place on the keyboard (so every layout plays the
// same places): Z S X D C V G B H N J M are 0..11, Q 2 W 3 E R 5 T 6 Y 7 U are 12..23.
// -1 for other keys.
int NoteRowFromScancode(SDL_Scancode scancode);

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

    // When a frame took the last button press at or before `ns` (steady clock, ns; 0 when
    // none of the recent ones): the frame's half of click-to-sound timing. (SDL stamps an
    // event when it pulls it from the window system, which is during that same poll, so
    // how long the press waited before its frame is not known; the frame loop polls once
    // a frame.)
    std::int64_t PressTakenBefore(std::int64_t ns) const;

  private:
    SdlDisplay& display_;
    std::array<std::int64_t, 16> pressesTakenNs_{};  // the latest ones, oldest overwritten
    std::size_t pressCount_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool pointerKnown_ = false;
};
