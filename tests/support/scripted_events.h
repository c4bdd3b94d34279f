// Events, pointer moves and discards, scripted by the test and recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/input_events.h"

class ScriptedEvents : public EventSource {
  public:
    bool PollEvent(InputEvent& event) override {
        if (queue.empty()) return false;
        event = queue.front();
        queue.pop_front();
        return true;
    }
    void PointerPosition(int& x, int& y) override {
        x = pointerX;
        y = pointerY;
    }
    void MovePointer(int x, int y) override {
        pointerX = x;
        pointerY = y;
        moves.push_back({x, y});
    }
    void DiscardPendingInput() override {
        queue.clear();
        ++discards;
    }
    void Key(KeyId key, bool down, std::uint8_t modifiers = 0) {
        InputEvent event{down ? EventKind::KeyDown : EventKind::KeyUp, key};
        event.modifiers = modifiers;
        queue.push_back(event);
    }
    // A key pressed and released with modifiers held, e.g. Ctrl+Z.
    void Chord(KeyId key, std::uint8_t modifiers) {
        Key(key, true, modifiers);
        Key(key, false, modifiers);
    }
    // A note key of the two rows (row 0..23) pressed, with Shift for a chord, at `pressNs`.
    void Note(std::uint8_t row, std::uint8_t modifiers = 0, std::int64_t pressNs = 0) {
        InputEvent event{EventKind::KeyDown, KeyId::Note};
        event.noteRow = row;
        event.modifiers = modifiers;
        event.pressNs = pressNs;
        queue.push_back(event);
    }
    // A press or release where the scripted pointer is now.
    void Button(ButtonId b, bool down) {
        InputEvent event{down ? EventKind::ButtonDown : EventKind::ButtonUp, KeyId::Other, b};
        event.x = pointerX;
        event.y = pointerY;
        queue.push_back(event);
    }
    void Close() { queue.push_back(InputEvent{EventKind::Close}); }

    std::deque<InputEvent> queue;
    int pointerX = 0;
    int pointerY = 0;
    std::vector<std::pair<int, int>> moves;
    int discards = 0;
};
