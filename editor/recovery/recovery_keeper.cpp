#include "editor/recovery/recovery_keeper.h"

void RecoveryKeeper::AfterFrame(std::uint64_t changeCount, std::uint32_t nowMs) {
    if (!started_) {
        started_ = true;
        seenChanges_ = changeCount;
    }
    if (changeCount != seenChanges_) {
        seenChanges_ = changeCount;
        unsaved_ = true;
        if (!pending_) pendingSinceMs_ = nowMs;
        pending_ = true;
        lastChangeMs_ = nowMs;
    }
    if (!pending_) return;
    if (everWritten_ && nowMs - lastWriteMs_ < kRecoveryIntervalMs) return;
    const bool quiet = nowMs - lastChangeMs_ >= kRecoveryQuietMs;
    const bool long_ = nowMs - pendingSinceMs_ >= kRecoveryIntervalMs;
    if (!quiet && !long_) return;
    Hand();
    lastWriteMs_ = nowMs;
}

void RecoveryKeeper::Hand() {
    // A copy of the song as its file holds it; the writer does the rest on its thread.
    Song snapshot;
    snapshot.header = song_.header;
    for (std::size_t t = 0; t < snapshot.tracks.size(); ++t) snapshot.tracks[t] = song_.tracks[t];
    writer_.Write(std::move(snapshot));
    pending_ = false;
    everWritten_ = true;
}

void RecoveryKeeper::WriteNow() {
    if (unsaved_) Hand();
}

void RecoveryKeeper::MarkUnsaved(std::uint32_t nowMs) {
    unsaved_ = true;
    pending_ = true;
    pendingSinceMs_ = lastChangeMs_ = nowMs;
}

void RecoveryKeeper::SongSaved() {
    unsaved_ = pending_ = false;
    writer_.Remove();
}

void RecoveryKeeper::SaveDeclined() {
    // The copy written before the dialog stays: the next start offers the work back, and
    // only a No there deletes it.
    if (pending_) WriteNow();
}

void RecoveryKeeper::Terminating() {
    WriteNow();
    writer_.FlushFor(kTerminationWriteMs);
}

bool RecoveryKeeper::TakeWriteFailure() {
    const std::uint64_t failed = writer_.WritesFailed();
    if (failed == failuresSeen_) return false;
    failuresSeen_ = failed;
    // Not written: the next change tries again without waiting out the interval.
    everWritten_ = false;
    return true;
}
