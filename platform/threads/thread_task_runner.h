// A TaskRunner with a thread of its own, for hosts with threads.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/task_runner.h"

class ThreadTaskRunner final : public TaskRunner {
  public:
    ThreadTaskRunner();
    // Runs what was posted, then ends the thread.
    ~ThreadTaskRunner() override;
    ThreadTaskRunner(const ThreadTaskRunner&) = delete;
    ThreadTaskRunner& operator=(const ThreadTaskRunner&) = delete;

    void Post(std::function<void()> task) override;
    void Flush() override;
    bool FlushFor(std::uint32_t ms) override;

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above is ready
};
