// A request to stop long work, made from any thread and checked by the work between its
// pieces. Our own rather than std::stop_token, so cancellable work builds on targets
// without threads.
#pragma once

#include <atomic>

class CancelFlag {
  public:
    void Cancel() { cancelled_.store(true, std::memory_order_release); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> cancelled_{false};
};
