// Decides when the song's recovery copy is written: while it has unsaved changes, 2 s
// after the last change and at most every 10 s (and after 10 s of changes without a
// pause), at once on request (a termination signal, the closing dialog). A save removes
// the copy; closing without saving keeps it, so the next start offers it back. A copy
// that could not be written is tried again at the next change.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/recovery/recovery_writer.h"
#include "editor/state/recovery_schedule.h"
#include "editor/state/save_observer.h"
#include "song/song.h"

constexpr std::uint32_t kRecoveryQuietMs = 2000;
constexpr std::uint32_t kRecoveryIntervalMs = 10000;
// How long a termination waits for the copy: a logout kills a few seconds after asking.
constexpr std::uint32_t kTerminationWriteMs = 1500;

class RecoveryKeeper : public SaveObserver, public RecoverySchedule {
  public:
    RecoveryKeeper(const Song& song, RecoveryWriter& writer) : song_(song), writer_(writer) {}

    // Once per frame: `changeCount` grows with every change of the song.
    void AfterFrame(std::uint64_t changeCount, std::uint32_t nowMs) override;
    // Writes the song at once when it has unsaved changes.
    void WriteNow();
    // The song in memory differs from its file (a restored copy).
    void MarkUnsaved(std::uint32_t nowMs);
    bool Unsaved() const { return unsaved_; }
    // True once for each copy that could not be written since the last call.
    bool TakeWriteFailure() override;

    void BeforeSavePrompt() override { WriteNow(); }
    void SongSaved() override;
    void SaveDeclined() override;
    // Writes the copy at once and waits for it, at most kTerminationWriteMs.
    void Terminating() override;

  private:
    void Hand();

    const Song& song_;
    RecoveryWriter& writer_;
    std::uint64_t seenChanges_ = 0;
    bool started_ = false;
    bool unsaved_ = false;  // changes since the last save
    bool pending_ = false;  // changes not yet in a copy
    bool everWritten_ = false;
    std::uint64_t failuresSeen_ = 0;
    std::uint32_t lastChangeMs_ = 0;
    std::uint32_t pendingSinceMs_ = 0;
    std::uint32_t lastWriteMs_ = 0;
};
