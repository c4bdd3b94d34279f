// File choosers that answer from a script and record each call.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_dialogs.h"

// Each call takes the next scripted answer: the result and the path the user chose
// (empty: keep what was proposed). `whileOpen` runs inside the dialog, e.g. to queue
// events that reach the program window meanwhile. No answer left: cancelled.
struct DialogAnswer {
    int result;
    std::string chosenPath;
    std::function<void()> whileOpen;
};

class ScriptedDialogs : public FileDialogs {
  public:
    int OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) override {
        openCalls.push_back({path, std::string(title), createPrompt});
        return Answer(path);
    }
    int SaveSongDialog(std::string& path, std::string_view title) override {
        saveCalls.push_back({path, std::string(title), false});
        return Answer(path);
    }
    struct Call {
        std::string proposed, title;
        bool createPrompt;
    };
    std::deque<DialogAnswer> answers;
    std::vector<Call> openCalls, saveCalls;

  private:
    int Answer(std::string& path) {
        if (answers.empty()) return kDialogCancelled;
        DialogAnswer a = answers.front();
        answers.pop_front();
        if (a.whileOpen) a.whileOpen();
        if (!a.chosenPath.empty()) path = a.chosenPath;
        return a.result;
    }
};
