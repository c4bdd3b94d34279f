// Told about the song's saves, so a recovery copy can follow them.
#pragma once

class SaveObserver {
  public:
    virtual ~SaveObserver() = default;
    // Before the closing save dialog, where the editor may wait a long time.
    virtual void BeforeSavePrompt() = 0;
    // The song was written to its file.
    virtual void SongSaved() = 0;
    // The user closed without saving.
    virtual void SaveDeclined() = 0;
    // The program is told to end (SIGTERM, SIGHUP): no dialog, no time to wait.
    virtual void Terminating() = 0;
};
