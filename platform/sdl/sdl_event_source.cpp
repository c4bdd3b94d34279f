// SDL events to editor input events.
#include "platform/sdl/sdl_event_source.h"

#include <algorithm>

#include "base/steady_ns.h"
#include "platform/screen_geometry.h"
#include "platform/sdl/sdl_display.h"

// Maps by key code, so letter keys follow the active layout; every key not listed, Return and the
// digits among them, comes back as KeyId::Other, which Translate may still turn into Digit.
KeyId KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return KeyId::Left;
        case SDLK_RIGHT:
            return KeyId::Right;
        case SDLK_UP:
            return KeyId::Up;
        case SDLK_DOWN:
            return KeyId::Down;
        case SDLK_a:
            return KeyId::A;
        case SDLK_p:
            return KeyId::P;
        case SDLK_ESCAPE:
            return KeyId::Escape;
        case SDLK_z:
            return KeyId::Z;
        case SDLK_y:
            return KeyId::Y;
        case SDLK_s:
            return KeyId::S;
        case SDLK_e:
            return KeyId::E;
        case SDLK_SPACE:
            return KeyId::Space;
        case SDLK_HOME:
            return KeyId::Home;
        case SDLK_BACKSPACE:
            return KeyId::Backspace;
        case SDLK_DELETE:
            return KeyId::Delete;
        case SDLK_r:
            return KeyId::R;
        case SDLK_c:
            return KeyId::C;
        case SDLK_x:
            return KeyId::X;
        case SDLK_v:
            return KeyId::V;
        case SDLK_F1:
            return KeyId::F1;
        default:
            return KeyId::Other;
    }
}

int NoteRowFromScancode(SDL_Scancode scancode) {
    static constexpr SDL_Scancode kRows[kNoteKeyRows] = {
        SDL_SCANCODE_Z, SDL_SCANCODE_S, SDL_SCANCODE_X, SDL_SCANCODE_D, SDL_SCANCODE_C,
        SDL_SCANCODE_V, SDL_SCANCODE_G, SDL_SCANCODE_B, SDL_SCANCODE_H, SDL_SCANCODE_N,
        SDL_SCANCODE_J, SDL_SCANCODE_M, SDL_SCANCODE_Q, SDL_SCANCODE_2, SDL_SCANCODE_W,
        SDL_SCANCODE_3, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_5, SDL_SCANCODE_T,
        SDL_SCANCODE_6, SDL_SCANCODE_Y, SDL_SCANCODE_7, SDL_SCANCODE_U,
    };
    // The index in kRows is the row returned, found by a linear scan.
    for (int row = 0; row < kNoteKeyRows; ++row) {
        if (kRows[row] == scancode) return row;
    }
    return -1;
}

// 1..9 for the digit row's keys by their place (so Shift and layouts do not matter), else 0.
std::uint8_t DigitFromScancode(SDL_Scancode scancode) {
    // Works because SDL numbers the scancodes 1 to 9 consecutively: SDL_SCANCODE_3 -
    // SDL_SCANCODE_1 + 1 is 3. The 0 key lies outside the range and gives 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<std::uint8_t>(scancode - SDL_SCANCODE_1 + 1);
    return 0;
}

// Only a reference is kept, so the display must outlive this source.
SdlEventSource::SdlEventSource(SdlDisplay& display) : display_(display) {}

bool SdlEventSource::Translate(const SDL_Event& sdl, InputEvent& event) {
    switch (sdl.type) {
        case SDL_QUIT:
            event = InputEvent{EventKind::Close};
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = sdl.type == SDL_KEYDOWN;
            const bool enter =
                sdl.key.keysym.sym == SDLK_RETURN || sdl.key.keysym.sym == SDLK_KP_ENTER;
            // Checked before the repeat test so that Alt+Enter's own repeats are swallowed without
            // toggling again. The editor never sees this press; its release gets through only as
            // KeyId::Other and is then dropped.
            if (down && enter && (sdl.key.keysym.mod & KMOD_ALT) != 0) {
                if (sdl.key.repeat == 0) display_.ToggleFullScreen();
                return false;
            }
            // The held state is what counts; the keyboard's own repeats add nothing.
            if (sdl.key.repeat != 0) return false;
            const SDL_Keymod mod = static_cast<SDL_Keymod>(sdl.key.keysym.mod);
            const bool ctrl = (mod & KMOD_CTRL) != 0;
            // Without Ctrl the rows are note keys by place; with it, letters keep their chords.
            const int row = ctrl ? -1 : NoteRowFromScancode(sdl.key.keysym.scancode);
            const std::uint8_t digit = DigitFromScancode(sdl.key.keysym.scancode);
            // A note row wins over the key code. The digit is filled for every key on the 1..9
            // places, so 2, 3, 5, 6 and 7 pressed without Ctrl arrive as Note events that also
            // carry their digit.
            KeyId key = row >= 0 ? KeyId::Note : KeyFromSdl(sdl.key.keysym.sym);
            if (key == KeyId::Other && digit != 0) key = KeyId::Digit;
            // A press of any other key counts too (it closes the help page); its release
            // means nothing.
            if (key == KeyId::Other && !down) return false;
            event = InputEvent{down ? EventKind::KeyDown : EventKind::KeyUp, key};
            event.digit = digit;
            if (ctrl) event.modifiers |= kModifierCtrl;
            if ((mod & KMOD_SHIFT) != 0) event.modifiers |= kModifierShift;
            if (row >= 0) event.noteRow = static_cast<std::uint8_t>(row);
            if (down) {
                // SDL stamps the event in its millisecond ticks when it takes it from the window
                // system.
                const std::uint32_t waited = SDL_GetTicks() - sdl.key.timestamp;
                event.pressNs =
                    SteadyNowNs() -
                    static_cast<std::int64_t>(std::min<std::uint32_t>(waited, 1000)) * 1000000;
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The pointer is stored even for buttons other than left and right, although those
            // then yield no event.
            const ScreenPoint p = ClampToScreen(sdl.button.x, sdl.button.y);
            pointerX_ = p.x;
            pointerY_ = p.y;
            pointerKnown_ = true;
            ButtonId button;
            if (sdl.button.button == SDL_BUTTON_LEFT) {
                button = ButtonId::Left;
            } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
                button = ButtonId::Right;
            } else {
                return false;
            }
            event = InputEvent{
                sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp,
                KeyId::Other, button};
            event.x = p.x;
            event.y = p.y;
            return true;
        }
        case SDL_MOUSEMOTION: {
            // The display has put the position into page coordinates already.
            const ScreenPoint p = ClampToScreen(sdl.motion.x, sdl.motion.y);
            pointerX_ = p.x;
            pointerY_ = p.y;
            pointerKnown_ = true;
            return false;
        }
        default:
            return false;
    }
}

// Events that do not translate are consumed and skipped. Each button press handed out is timed
// into a ring of 16, and pressCount_ modulo its size picks the slot to overwrite.
bool SdlEventSource::PollEvent(InputEvent& event) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl) != 0) {
        if (!Translate(sdl, event)) continue;
        if (event.kind == EventKind::ButtonDown) {
            pressesTakenNs_[pressCount_++ % pressesTakenNs_.size()] = SteadyNowNs();
        }
        return true;
    }
    return false;
}

// Finds the latest stored time not after ns. Unused slots hold 0 and never win, because a time
// must exceed found to be taken. For example, with {100, 250, 400} and ns 300 it returns 250.
std::int64_t SdlEventSource::PressTakenBefore(std::int64_t ns) const {
    std::int64_t found = 0;
    for (const std::int64_t taken : pressesTakenNs_) {
        if (taken <= ns && taken > found) found = taken;
    }
    return found;
}

// SDL is asked only once. After that the position changes only through events and MovePointer.
void SdlEventSource::PointerPosition(int& x, int& y) {
    if (!pointerKnown_) {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);  // window coordinates, before any motion event
        display_.WindowToLogical(wx, wy, pointerX_, pointerY_);
        pointerKnown_ = true;
    }
    x = pointerX_;
    y = pointerY_;
}

void SdlEventSource::MovePointer(int x, int y) {
    // Clamping first keeps the warp target and the stored position in agreement. The position is
    // stored even without a window, so PointerPosition returns it.
    const ScreenPoint p = ClampToScreen(x, y);
    int wx = 0, wy = 0;
    display_.LogicalToWindow(p.x, p.y, wx, wy);
    if (display_.Window() != nullptr) SDL_WarpMouseInWindow(display_.Window(), wx, wy);
    pointerX_ = p.x;
    pointerY_ = p.y;
    pointerKnown_ = true;
}

void SdlEventSource::DiscardPendingInput() {
    // Pumping first moves the window system's pending input into SDL's queue so the flush reaches
    // it. The range from SDL_KEYDOWN to SDL_MOUSEWHEEL covers the keyboard, text and mouse events
    // and leaves quit and window events queued.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}
