#include "editor/recovery/recovery_writer.h"

#include <chrono>
#include <cstdio>

#include "editor/recovery/recovery_copy.h"
#include "song/song_image.h"

RecoveryWriter::RecoveryWriter(std::string copyPath, std::string songKey)
    : copyPath_(std::move(copyPath)), songKey_(std::move(songKey)), thread_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RecoveryWriter::Write(Song snapshot) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pendingWrite_ = std::move(snapshot);
    }
    wake_.notify_one();
}

void RecoveryWriter::Remove() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pendingWrite_.reset();
        pendingRemove_ = true;
    }
    wake_.notify_one();
}

void RecoveryWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !pendingWrite_ && !pendingRemove_; });
}

bool RecoveryWriter::FlushFor(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(ms),
                          [this] { return !busy_ && !pendingWrite_ && !pendingRemove_; });
}

std::uint64_t RecoveryWriter::WritesFailed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writesFailed_;
}

std::uint64_t RecoveryWriter::WritesDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writesDone_;
}

void RecoveryWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pendingWrite_ || pendingRemove_; });
        if (pendingRemove_) {
            pendingRemove_ = false;
            busy_ = true;
            lock.unlock();
            std::remove(copyPath_.c_str());
            lock.lock();
            busy_ = false;
        } else if (pendingWrite_) {
            Song song = std::move(*pendingWrite_);
            pendingWrite_.reset();
            busy_ = true;
            lock.unlock();
            RecoveryCopy copy;
            copy.songKey = songKey_;
            copy.writtenAtMs = static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count());
            copy.song = SongFileBytes(song);
            const bool ok = WriteFileAtomically(copyPath_, EncodeRecoveryCopy(copy));
            lock.lock();
            busy_ = false;
            ++writesDone_;
            if (!ok) ++writesFailed_;
        } else if (stopping_) {
            idle_.notify_all();
            return;
        }
        if (!pendingWrite_ && !pendingRemove_) idle_.notify_all();
    }
}
