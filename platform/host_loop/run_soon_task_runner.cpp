/*
 * Keeps posted tasks in a first-in, first-out deque and runs them only inside RunPending, which
 * Flush, FlushFor and the destructor call.
 */
#include "platform/host_loop/run_soon_task_runner.h"

#include <utility>

void RunSoonTaskRunner::Post(std::function<void()> task) {
    tasks_.push_back(std::move(task));
}

bool RunSoonTaskRunner::FlushFor(std::uint32_t) {
    RunPending();
    // The time limit is ignored; from inside a running task the nested RunPending returns at once,
    // so this reports false while tasks still wait.
    return tasks_.empty();
}

std::size_t RunSoonTaskRunner::RunPending() {
    if (running_) return 0;
    running_ = true;
    std::size_t ran = 0;
    while (!tasks_.empty()) {
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        task();
        ++ran;
    }
    running_ = false;
    return ran;
}
