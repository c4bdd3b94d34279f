/*
 * Offers the chosen song's recovery copy back when there is a folder and the song is new or
 * editable, then builds the writer and the keeper that follow the song from here on.
 */
#include "editor/recovery/recovery_session.h"

#include "editor/recovery/recovery_copy.h"

RecoveryOutcome RecoverySession::Begin(const std::string& songPath, bool songLoaded, Song& song,
                                       QuestionBox& questions, MessageBox& messages,
                                       std::uint32_t nowMs) {
    if (folder_.empty()) return RecoveryOutcome::None;
    const std::string key = RecoverySongKey(songPath);
    const std::string copyPath = RecoveryCopyPath(folder_, key);
    RecoveryOutcome outcome = RecoveryOutcome::None;
    // A locked song cannot change; a copy is never let past its lock.
    if (!songLoaded || song.Editable()) {
        outcome = OfferRecovery(copyPath, key, songPath, songLoaded, song, questions, messages);
    }
    writer_ = std::make_unique<RecoveryWriter>(copyPath, key, runner_);
    keeper_ = std::make_unique<RecoveryKeeper>(song, *writer_);
    // A restored song no longer matches its file, so the keeper must treat it as unsaved from
    // nowMs.
    if (outcome == RecoveryOutcome::Restored) keeper_->MarkUnsaved(nowMs);
    return outcome;
}
