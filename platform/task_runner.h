// Where work that must not hold up a frame runs: on a thread of its own on the desktop,
// or, on a host with one thread, soon after from the host's own loop.
#pragma once

#include <cstdint>
#include <functional>

class TaskRunner {
  public:
    virtual ~TaskRunner() = default;
    // Queues `task`. Tasks run one at a time, in the order posted, never inside Post.
    virtual void Post(std::function<void()> task) = 0;
    // Returns once every task posted so far has run.
    virtual void Flush() = 0;
    // The same, giving up after about `ms` milliseconds; true when all have run.
    virtual bool FlushFor(std::uint32_t ms) = 0;
};
