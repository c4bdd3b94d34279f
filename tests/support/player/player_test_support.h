// Fakes and song files for the player's headless tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "player/step_control.h"
#include "song/song.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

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

// A folder of song files that disappears with the fixture.
class SongFolder {
  public:
    explicit SongFolder(const std::string& name) : folder_(name) {}
    // A new song with this step time and size, a note on track 0 every fourth step;
    // `noteLength` (samples, 0: the new song's) sets every instrument's.
    std::string WriteSong(const std::string& file, std::uint32_t musicWait,
                          std::uint32_t musicSize = 64, std::uint32_t loopEnd = 64,
                          std::int32_t noteLength = 0);
    std::string WriteBytes(const std::string& file, const std::string& bytes);
    std::string PathOf(const std::string& file) const { return folder_.Path(file); }

  private:
    TempFolder folder_;
};
