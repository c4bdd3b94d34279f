// A TaskRunner for a host with one thread (a browser tab, WebAssembly): posted tasks
// wait until the host's loop calls RunPending, after its frame.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/task_runner.h"

class RunSoonTaskRunner final : public TaskRunner {
  public:
    RunSoonTaskRunner() = default;
    // Runs what was posted.
    ~RunSoonTaskRunner() override { RunPending(); }
    RunSoonTaskRunner(const RunSoonTaskRunner&) = delete;
    RunSoonTaskRunner& operator=(const RunSoonTaskRunner&) = delete;

    void Post(std::function<void()> task) override;
    // Runs the waiting tasks here (there is no one else to run them).
    void Flush() override { RunPending(); }
    bool FlushFor(std::uint32_t) override;

    // Runs every task waiting, and those they post; returns how many ran.
    std::size_t RunPending();
    std::size_t Waiting() const { return tasks_.size(); }

  private:
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;  // a task that flushes does not run the queue inside itself
};
