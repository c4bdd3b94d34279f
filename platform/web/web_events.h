// The page's pointer and keys, pushed by the page script as they happen and taken by the
// editor at its next frame, in order. Each press carries its own place. The browser
// cannot move the system pointer, so MovePointer only moves where the editor believes it
// is; the software cursor follows the pointer's motion from there.
#pragma once

#include <deque>

#include "platform/input_events.h"

class WebEventSource : public EventSource {
  public:
    bool PollEvent(InputEvent& event) override;
    void PointerPosition(int& x, int& y) override;
    void MovePointer(int x, int y) override;
    void DiscardPendingInput() override { queue_.clear(); }

    // The pointer moved to (x, y) in page pixels (clamped to the page).
    void PointerMoved(int x, int y);
    // A key or button event; a button event's place is set by the caller.
    void Push(const InputEvent& event) { queue_.push_back(event); }
    bool Waiting() const { return !queue_.empty(); }

  private:
    std::deque<InputEvent> queue_;
    int x_ = 0;
    int y_ = 0;
};
