// Fakes and song files for the player's headless tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "player/step_control.h"
#include "song/song.h"

// Records every call in order as text ("StartStepTimer 40", "Play", ...).
class RecordingSteps : public StepControl {
public:
    void StartStepTimer(std::uint32_t waitMs) override {
        log.push_back("StartStepTimer " + std::to_string(waitMs));
    }
    void StopStepTimer() override { log.push_back("StopStepTimer"); }
    void Play() override { log.push_back("Play"); }
    void Stop() override { log.push_back("Stop"); }
    void Rewind() override { log.push_back("Rewind"); }
    std::vector<std::string> log;
};

// Answers each dialog with the next scripted result and path.
class ScriptedDialogs : public FileDialogs {
public:
    struct Answer {
        int result;
        std::string path;
    };
    int OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) override {
        titles.emplace_back(title);
        createPrompts.push_back(createPrompt);
        if (next >= answers.size()) return kDialogCancelled;
        const Answer& a = answers[next++];
        if (a.result != kDialogCancelled) path = a.path;
        return a.result;
    }
    int SaveSongDialog(std::string&, std::string_view) override { return kDialogCancelled; }
    std::vector<Answer> answers;
    std::size_t next = 0;
    std::vector<std::string> titles;
    std::vector<bool> createPrompts;
};

class RecordingMessages : public MessageBox {
public:
    void Show(std::string_view text, std::string_view caption) override {
        shown.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> shown;
};

// A folder of song files that disappears with the fixture.
class SongFolder {
public:
    explicit SongFolder(const std::string& name);
    ~SongFolder();
    // A new song with this step time and size, a note on track 0 every fourth step.
    std::string WriteSong(const std::string& file, std::uint32_t musicWait, std::uint32_t musicSize = 64,
                          std::uint32_t loopEnd = 64);
    std::string WriteBytes(const std::string& file, const std::string& bytes);
    std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }

private:
    std::filesystem::path dir_;
};
