// Decides when the song's recovery copy is written: while it has unsaved changes, 2 s
// after the last change and at most every 10 s (and after 10 s of changes without a
// pause), at once on request (a termination signal, the closing dialog). A save or a
// declined save removes the copy.
#pragma once

#include <cstdint>

#include "editor/recovery/recovery_writer.h"
#include "editor/state/save_observer.h"
#include "song/song.h"

constexpr std::uint32_t kRecoveryQuietMs = 2000;
constexpr std::uint32_t kRecoveryIntervalMs = 10000;

class RecoveryKeeper : public SaveObserver {
public:
    RecoveryKeeper(const Song& song, RecoveryWriter& writer) : song_(song), writer_(writer) {}

    // Once per frame: `changeCount` grows with every change of the song.
    void AfterFrame(std::uint64_t changeCount, std::uint32_t nowMs);
    // Writes the song at once when it has unsaved changes.
    void WriteNow();
    // The song in memory differs from its file (a restored copy).
    void MarkUnsaved(std::uint32_t nowMs);
    bool Unsaved() const { return unsaved_; }

    void BeforeSavePrompt() override { WriteNow(); }
    void SongSaved() override;
    void SaveDeclined() override;

private:
    void Hand();

    const Song& song_;
    RecoveryWriter& writer_;
    std::uint64_t seenChanges_ = 0;
    bool started_ = false;
    bool unsaved_ = false;     // changes since the last save
    bool pending_ = false;     // changes not yet in a copy
    bool everWritten_ = false;
    std::uint32_t lastChangeMs_ = 0;
    std::uint32_t pendingSinceMs_ = 0;
    std::uint32_t lastWriteMs_ = 0;
};
