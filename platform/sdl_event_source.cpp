// SDL events to editor input events.
#include "platform/sdl_event_source.h"

#include "base/steady_ns.h"
#include "platform/screen_geometry.h"
#include "platform/sdl_display.h"

// Only the editor's keys get their own id; every other key code maps to KeyId::Other.
KeyId KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return KeyId::Left;
        case SDLK_RIGHT: return KeyId::Right;
        case SDLK_UP: return KeyId::Up;
        case SDLK_DOWN: return KeyId::Down;
        case SDLK_a: return KeyId::A;
        case SDLK_p: return KeyId::P;
        case SDLK_ESCAPE: return KeyId::Escape;
        case SDLK_z: return KeyId::Z;
        case SDLK_y: return KeyId::Y;
        case SDLK_s: return KeyId::S;
        case SDLK_e: return KeyId::E;
        case SDLK_SPACE: return KeyId::Space;
        case SDLK_HOME: return KeyId::Home;
        case SDLK_F1: return KeyId::F1;
        default: return KeyId::Other;
    }
}

SdlEventSource::SdlEventSource(SdlDisplay& display) : display_(display) {}

// Returns true only when it has written event; on every false path event is left as it was.
// Pointer state may still change on a false path.
bool SdlEventSource::Translate(const SDL_Event& sdl, InputEvent& event) {
    switch (sdl.type) {
        case SDL_QUIT:
            event = InputEvent{EventKind::Close};
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = sdl.type == SDL_KEYDOWN;
            const bool enter = sdl.key.keysym.sym == SDLK_RETURN || sdl.key.keysym.sym == SDLK_KP_ENTER;
            // Alt+Enter is handled here and never reported. Its release falls through to the
            // Other-release rule below and is dropped too.
            if (down && enter && (sdl.key.keysym.mod & KMOD_ALT) != 0) {
                if (sdl.key.repeat == 0) display_.ToggleFullScreen();
                return false;
            }
            // The held state is what counts; the keyboard's own repeats add nothing.
            if (sdl.key.repeat != 0) return false;
            // A press of any other key counts too (it closes the help page); its release
            // means nothing.
            const KeyId key = KeyFromSdl(sdl.key.keysym.sym);
            if (key == KeyId::Other && !down) return false;
            event = InputEvent{down ? EventKind::KeyDown : EventKind::KeyUp, key};
            // Left and right Ctrl map to the same bit, and so do left and right Shift.
            const SDL_Keymod mod = static_cast<SDL_Keymod>(sdl.key.keysym.mod);
            if ((mod & KMOD_CTRL) != 0) event.modifiers |= kModifierCtrl;
            if ((mod & KMOD_SHIFT) != 0) event.modifiers |= kModifierShift;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A click also moves the known pointer position, clamped like motion.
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
                // Buttons other than left and right still update the pointer but report nothing.
                return false;
            }
            event = InputEvent{sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown
                                                               : EventKind::ButtonUp,
                               KeyId::Other, button};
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

// Drains SDL's queue until it meets an event worth reporting. Unreported events are consumed and
// lost.
bool SdlEventSource::PollEvent(InputEvent& event) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl) != 0) {
        if (!Translate(sdl, event)) continue;
        if (event.kind == EventKind::ButtonDown) {
            // A ring of press times: the count modulo the array size overwrites the oldest entry.
            pressesTakenNs_[pressCount_++ % pressesTakenNs_.size()] = SteadyNowNs();
        }
        return true;
    }
    return false;
}

// Finds the latest recorded press time that is not after ns, or 0 when none qualifies.
std::int64_t SdlEventSource::PressTakenBefore(std::int64_t ns) const {
    std::int64_t found = 0;
    for (const std::int64_t taken : pressesTakenNs_) {
        if (taken <= ns && taken > found) found = taken;
    }
    return found;
}

void SdlEventSource::PointerPosition(int& x, int& y) {
    // Until a motion, click or MovePointer has set the position, it is asked from SDL and
    // converted from window to page coordinates once.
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
    const ScreenPoint p = ClampToScreen(x, y);
    int wx = 0, wy = 0;
    display_.LogicalToWindow(p.x, p.y, wx, wy);
    // The warp needs a window, but the stored position is updated either way.
    if (display_.Window() != nullptr) SDL_WarpMouseInWindow(display_.Window(), wx, wy);
    pointerX_ = p.x;
    pointerY_ = p.y;
    pointerKnown_ = true;
}

void SdlEventSource::DiscardPendingInput() {
    // Pumping first moves pending system input into the queue. The flushed range, from key down to
    // mouse wheel, covers key, text and mouse events but not SDL_QUIT or window events.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}
