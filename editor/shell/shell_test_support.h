// Scripted stand-ins for the platform's events, dialogs and message boxes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/display_out.h"
#include "platform/file_dialogs.h"
#include "platform/input_events.h"
#include "platform/message_box.h"

// Replays queued events first in, first out; PollEvent returns false once the queue is empty,
// which ends the polling pass that called it.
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
    // Each move is also appended to `moves`, so a test can check every position the pointer was
    // set to, not just the last.
    void MovePointer(int x, int y) override {
        pointerX = x;
        pointerY = y;
        moves.push_back({x, y});
    }
    // Drops everything still queued, including events queued by a dialog's whileOpen; `discards`
    // counts the calls.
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
    // Button events carry KeyId::Other and no position; the position comes from PointerPosition.
    void Button(ButtonId b, bool down) {
        queue.push_back(InputEvent{down ? EventKind::ButtonDown : EventKind::ButtonUp, KeyId::Other, b});
    }
    void Close() { queue.push_back(InputEvent{EventKind::Close}); }

    std::deque<InputEvent> queue;
    int pointerX = 0;
    int pointerY = 0;
    std::vector<std::pair<int, int>> moves;
    int discards = 0;
};

// Each call takes the next scripted answer: the result and the path the user chose
// (empty: keep what was proposed). `whileOpen` runs inside the dialog, e.g. to queue
// events that reach the program window meanwhile.
struct DialogAnswer {
    int result;
    std::string chosenPath;
    std::function<void()> whileOpen;
};

// Each call first records the proposed path and title, so tests can check what was offered even
// when the script has run out.
class ScriptedDialogs : public FileDialogs {
public:
    int OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) override {
        openCalls.push_back({path, std::string(title)});
        openCreatePrompt = createPrompt;
        return Answer(path);
    }
    int SaveSongDialog(std::string& path, std::string_view title) override {
        saveCalls.push_back({path, std::string(title)});
        return Answer(path);
    }
    struct Call {
        std::string proposed, title;
    };
    std::deque<DialogAnswer> answers;
    std::vector<Call> openCalls, saveCalls;
    // Holds only the flag from the latest open call.
    bool openCreatePrompt = false;

private:
    // With no scripted answer left, the dialog reports kDialogCancelled and leaves `path`
    // unchanged. whileOpen runs before `path` is overwritten, e.g. the answer {ok, "b.zqk"} first
    // runs its hook, then sets path to "b.zqk".
    int Answer(std::string& path) {
        if (answers.empty()) return kDialogCancelled;
        DialogAnswer a = answers.front();
        answers.pop_front();
        if (a.whileOpen) a.whileOpen();
        if (!a.chosenPath.empty()) path = a.chosenPath;
        return a.result;
    }
};

// Keeps every message box in the order shown, instead of blocking.
class RecordingMessages : public MessageBox {
public:
    void Show(std::string_view text, std::string_view caption) override {
        shown.push_back({std::string(text), std::string(caption)});
    }
    struct Box {
        std::string text, caption;
    };
    std::vector<Box> shown;
};

// Ignores the pixels and only counts each kind of call.
class CountingDisplay : public DisplayOut {
public:
    void Present(const std::uint8_t*, const PaletteEntry*, const PageRect&) override { ++presents; }
    void KeepFrame() override { ++kept; }
    void LeaveFullScreen() override { ++leaves; }
    int presents = 0;
    int kept = 0;
    int leaves = 0;
};
