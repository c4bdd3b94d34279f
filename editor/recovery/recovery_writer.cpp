/*
 * Runs one song's recovery-copy jobs on a task runner. Write and Remove only set the one pending
 * job under the lock, and Schedule posts a single Drain, which takes jobs until none is left; a
 * waiting removal goes before a waiting write, and Remove drops an unwritten write.
 */
#include "editor/recovery/recovery_writer.h"

#include <chrono>
#include <cstdio>

#include "editor/recovery/recovery_copy.h"
#include "song/song_image.h"

RecoveryWriter::RecoveryWriter(std::string copyPath, std::string songKey, TaskRunner& runner)
    : copyPath_(std::move(copyPath)), songKey_(std::move(songKey)), runner_(runner) {}

RecoveryWriter::~RecoveryWriter() {
    Flush();
}

void RecoveryWriter::Write(Song snapshot) {
    {
        ThreadLockGuard guard(lock_);
        pendingWrite_ = std::move(snapshot);
    }
    Schedule();
}

void RecoveryWriter::Remove() {
    {
        ThreadLockGuard guard(lock_);
        pendingWrite_.reset();
        pendingRemove_ = true;
    }
    Schedule();
}

void RecoveryWriter::Schedule() {
    {
        ThreadLockGuard guard(lock_);
        // A drain is posted and not finished: it will take this job too, so two quick Writes give
        // one post.
        if (scheduled_) return;
        scheduled_ = true;
    }
    runner_.Post([this] { Drain(); });
}

void RecoveryWriter::Flush() {
    runner_.Flush();
}

bool RecoveryWriter::FlushFor(std::uint32_t ms) {
    return runner_.FlushFor(ms);
}

std::uint64_t RecoveryWriter::WritesFailed() const {
    ThreadLockGuard guard(lock_);
    return writesFailed_;
}

std::uint64_t RecoveryWriter::WritesDone() const {
    ThreadLockGuard guard(lock_);
    return writesDone_;
}

void RecoveryWriter::Drain() {
    for (;;) {
        std::optional<Song> song;
        {
            ThreadLockGuard guard(lock_);
            if (pendingRemove_) {
                pendingRemove_ = false;
            } else if (pendingWrite_) {
                song = std::move(pendingWrite_);
                // A moved-from optional still holds a value; without the reset the next pass would
                // take it again.
                pendingWrite_.reset();
            } else {
                // Cleared under the lock Schedule checks, so a job given after this posts a new
                // drain.
                scheduled_ = false;
                return;
            }
        }
        // No song taken: a removal; its result is not counted.
        if (!song) {
            std::remove(copyPath_.c_str());
            continue;
        }
        RecoveryCopy copy;
        copy.songKey = songKey_;
        copy.writtenAtMs =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
        copy.song = SongFileBytes(*song);
        const bool ok = WriteFileAtomically(copyPath_, EncodeRecoveryCopy(copy));
        ThreadLockGuard guard(lock_);
        ++writesDone_;
        if (!ok) ++writesFailed_;
    }
}
