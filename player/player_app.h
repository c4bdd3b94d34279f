// The player's commands, its open-and-load flow and its button presses, over small
// interfaces so they run headless in tests.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "player/player_buttons.h"
#include "player/step_control.h"
#include "song/song.h"

// Command codes of PlayerCommand (only the low 8 bits count; others do nothing).
constexpr int kCommandRewind = 0;
constexpr int kCommandPlay = 1;
constexpr int kCommandStop = 3;
constexpr int kCommandLoad = 4;

struct PlayerServices {
    StepControl& steps;
    FileDialogs& dialogs;
    MessageBox& messages;
    // Resizes the song's tracks to musicSize and builds its voices as it is played through.
    std::function<void(Song&)> rebuildVoices;
};

class PlayerApp {
  public:
    PlayerApp(Song& song, PlayerServices services) : song_(song), services_(std::move(services)) {}

    // 0 rewind, 1 play (once a song is loaded), 3 stop, 4 load `path`. Returns 1.
    // Load is only ever issued while stopped.
    int PlayerCommand(int code, const std::string& path = {});

    // Open dialog, check, load. 1 when a song was loaded or the chosen file does not
    // open (nothing is loaded then, silently); 0 when cancelled or not a song file.
    int OpenAndLoadSong();

    // A song named on the command line or dropped on the window: stopped, checked and
    // loaded as if chosen in the dialog, then played from step 0.
    int OpenSongFile(const std::string& path);

    // A left press at client (x, y); `clicks` is the press's count in a quick series
    // (2 for the second press of a double click, which acts as nothing).
    void Press(int x, int y, int clicks = 1);

    bool SongLoaded() const { return songLoaded_; }
    // The file last chosen in the open dialog (or named on the command line).
    const std::string& Path() const { return path_; }

  private:
    // Command 4: the load, then fresh voices and the position before step 0.
    bool Load(const std::string& path);
    // The player's load: stop stepping, read, restart stepping with the new wait.
    bool LoadSongStopped(const std::string& path);

    Song& song_;
    PlayerServices services_;
    std::string path_;
    bool songLoaded_ = false;  // the track arrays exist
};
