// Writes and removes one song's recovery copy on a thread of its own, so the frame loop
// only hands over a snapshot. Jobs run in the order given; a newer copy replaces one not
// yet written, and a removal cancels it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "song/song.h"

class RecoveryWriter {
public:
    // `copyPath`: the copy's file; `songKey`: the song path the copy records.
    RecoveryWriter(std::string copyPath, std::string songKey);
    // Finishes what was asked, then stops the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Writes this song (taken over) as the copy, stamped with the wall-clock time.
    void Write(Song snapshot);
    // Removes the copy (and drops a write not yet done).
    void Remove();
    // Waits until every job given so far is done (tests, shutdown).
    void Flush();
    // The same, for at most `ms` milliseconds; true when done.
    bool FlushFor(std::uint32_t ms);

    std::uint64_t WritesDone() const;
    // Writes that failed, counted since the start.
    std::uint64_t WritesFailed() const;
    const std::string& CopyPath() const { return copyPath_; }

private:
    void Run();

    const std::string copyPath_;
    const std::string songKey_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Song> pendingWrite_;
    bool pendingRemove_ = false;  // runs before a write given after it
    bool busy_ = false;
    bool stopping_ = false;
    std::uint64_t writesDone_ = 0;
    std::uint64_t writesFailed_ = 0;
    std::thread thread_;  // last: started once everything above is ready
};
