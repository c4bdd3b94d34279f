// The recovery copies of one editor run: the offer to restore at start-up, then the
// writer and the keeper of the opened song's copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_offer.h"
#include "editor/recovery/recovery_writer.h"

class RecoverySession {
  public:
    // `folder`: where copies live; empty: no copies at all. `runner` writes them and
    // outlives the session.
    RecoverySession(std::string folder, TaskRunner& runner)
        : folder_(std::move(folder)), runner_(runner) {}

    // Once the song is chosen (`songLoaded` false for a new song without a file): offers
    // its copy back, then keeps copies of it. A locked song is left as its file holds it.
    RecoveryOutcome Begin(const std::string& songPath, bool songLoaded, Song& song,
                          QuestionBox& questions, MessageBox& messages, std::uint32_t nowMs);

    // Null before Begin or without a folder.
    RecoveryKeeper* Keeper() { return keeper_.get(); }
    RecoveryWriter* Writer() { return writer_.get(); }

  private:
    std::string folder_;
    TaskRunner& runner_;
    std::unique_ptr<RecoveryWriter> writer_;
    std::unique_ptr<RecoveryKeeper> keeper_;
};
