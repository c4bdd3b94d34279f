// The player's command dispatcher and open-and-load flow.
#include "player/player_app.h"

#include "platform/dialog_paths.h"
#include "song/song_file.h"

namespace {
// True for a song; a file that opens but is none gets the invalid-file message.
bool IsSong(const std::string& path, MessageBox& messages) {
    const SongCheck check = CheckSongFile(path);
    if (check == SongCheck::NotASong)
        ShowTranslated(messages, kInvalidSongText, kInvalidSongCaption);
    return check == SongCheck::Song;
}
}  // namespace

int PlayerApp::PlayerCommand(int code, const std::string& path) {
    switch (code & 0xFF) {
        case kCommandRewind:
            services_.steps.Rewind();
            break;
        case kCommandPlay:
            if (songLoaded_) services_.steps.Play();
            break;
        case kCommandStop:
            services_.steps.Stop();  // sounding voices ring out by themselves
            break;
        case kCommandLoad:
            Load(path);
            break;
        default:
            break;
    }
    return 1;
}

bool PlayerApp::Load(const std::string& path) {
    const bool loaded = LoadSongStopped(path);
    // After a failed read too, the song in memory gets fresh voices and waits,
    // stopped, before step 0.
    if (songLoaded_) services_.rebuildVoices(song_);
    services_.steps.Rewind();
    return loaded;
}

bool PlayerApp::LoadSongStopped(const std::string& path) {
    // No step may read the tracks while they are replaced.
    services_.steps.StopStepTimer();
    if (LoadSong(song_, path) == 1) {
        songLoaded_ = true;
        services_.steps.StartStepTimer(song_.header.musicWait);
        return true;
    }
    if (ClassifyChosenPath(path) == kDialogReadable) {
        // The file opened but its header was refused (it asks for more steps than can be
        // held): say so like for any invalid file, and keep the old song playable.
        ShowTranslated(services_.messages, kInvalidSongText, kInvalidSongCaption);
        if (songLoaded_) services_.steps.StartStepTimer(song_.header.musicWait);
    }
    // A file that no longer opens: the timer stays stopped until the next good load.
    return false;
}

int PlayerApp::OpenAndLoadSong() {
    std::string chosen = "*.zqk";
    const int result = services_.dialogs.OpenSongDialog(chosen, kOpenDialogTitle, false);
    if (result == kDialogReadable) {
        path_ = chosen;
        if (!IsSong(path_, services_.messages)) return 0;
        PlayerCommand(kCommandLoad, path_);
        return 1;
    }
    if (result == kDialogNewFile) {
        path_ = chosen;
        return 1;
    }
    return 0;
}

int PlayerApp::OpenSongFile(const std::string& path) {
    PlayerCommand(kCommandStop);
    path_ = path;
    if (ClassifyChosenPath(path_) != kDialogReadable) return 1;
    if (!IsSong(path_, services_.messages)) return 0;
    if (Load(path_)) PlayerCommand(kCommandPlay);
    return 1;
}

void PlayerApp::Press(int x, int y, int clicks) {
    // The second press of a double click does nothing; a third starts a new pair.
    if (clicks % 2 == 0) return;
    switch (HitPlayerButton(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))) {
        case PlayerButton::Rewind:
            PlayerCommand(kCommandRewind);
            break;
        case PlayerButton::Play:
            PlayerCommand(kCommandPlay);
            break;
        case PlayerButton::Stop:
            PlayerCommand(kCommandStop);
            break;
        case PlayerButton::Open:
            PlayerCommand(kCommandStop);
            OpenAndLoadSong();
            break;
        case PlayerButton::None:
            break;
    }
}
