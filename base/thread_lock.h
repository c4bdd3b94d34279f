// A lock for state that work on another thread shares: a real mutex where there are
// threads; on a target without them (ZQK_SINGLE_THREADED, WebAssembly) nothing can
// race, so locking does nothing.
#pragma once

#ifdef ZQK_SINGLE_THREADED
struct ThreadLock {
    void lock() {}
    void unlock() {}
};
#else
#include <mutex>
using ThreadLock = std::mutex;
#endif

// Holds a ThreadLock for its lifetime (std::lock_guard is not there without threads).
class ThreadLockGuard {
  public:
    explicit ThreadLockGuard(ThreadLock& lock) : lock_(lock) { lock_.lock(); }
    ~ThreadLockGuard() { lock_.unlock(); }
    ThreadLockGuard(const ThreadLockGuard&) = delete;
    ThreadLockGuard& operator=(const ThreadLockGuard&) = delete;

  private:
    ThreadLock& lock_;
};
