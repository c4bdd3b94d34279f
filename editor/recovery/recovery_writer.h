// Writes and removes one song's recovery copy on the platform's task runner (a thread
// of its own on the desktop), so the frame loop only hands over a snapshot. Jobs run in
// the order given; a newer copy replaces one not yet written, and a removal cancels it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/thread_lock.h"
#include "platform/task_runner.h"
#include "song/song.h"

class RecoveryWriter {
  public:
    // `copyPath`: the copy's file; `songKey`: the song path the copy records; `runner`
    // does the writing and outlives the writer.
    RecoveryWriter(std::string copyPath, std::string songKey, TaskRunner& runner);
    // Finishes what was asked.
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
    // Posts a drain unless one is already waiting to run.
    void Schedule();
    // Does the waiting jobs (on the runner).
    void Drain();

    const std::string copyPath_;
    const std::string songKey_;
    TaskRunner& runner_;
    mutable ThreadLock lock_;
    std::optional<Song> pendingWrite_;
    bool pendingRemove_ = false;  // runs before a write given after it
    bool scheduled_ = false;      // a drain is posted and has not finished
    std::uint64_t writesDone_ = 0;
    std::uint64_t writesFailed_ = 0;
};
