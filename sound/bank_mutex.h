// The sound bank's lock: a real mutex where the audio runs on a thread of its own; on
// a target without threads (ZQK_SINGLE_THREADED, WebAssembly) nothing can race, so
// locking does nothing.
#pragma once

#include "base/thread_lock.h"

using BankMutex = ThreadLock;

// Holds a BankMutex for its lifetime when `lock` is true.
class BankGuard {
  public:
    explicit BankGuard(BankMutex& mutex, bool lock = true) : mutex_(mutex), held_(lock) {
        if (held_) mutex_.lock();
    }
    ~BankGuard() {
        if (held_) mutex_.unlock();
    }
    BankGuard(const BankGuard&) = delete;
    BankGuard& operator=(const BankGuard&) = delete;

  private:
    BankMutex& mutex_;
    const bool held_;
};
