/*
 * A single worker thread drains a queue under one mutex: Post appends and signals wake_, Run runs
 * each task with the lock released, and the Flush calls wait on idle_ until nothing is queued or
 * running.
 */
#include "platform/threads/thread_task_runner.h"

#include <chrono>
#include <utility>

ThreadTaskRunner::ThreadTaskRunner() : thread_([this] { Run(); }) {}

ThreadTaskRunner::~ThreadTaskRunner() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadTaskRunner::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadTaskRunner::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && tasks_.empty(); });
}

bool ThreadTaskRunner::FlushFor(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(ms),
                          [this] { return !busy_ && tasks_.empty(); });
}

void ThreadTaskRunner::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // The queue can be empty here only when stopping_ is set, so tasks still queued at
        // destruction run before the thread ends.
        if (tasks_.empty()) {
            idle_.notify_all();
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // busy_ keeps Flush waiting while the task runs unlocked, even though the queue may
        // already be empty.
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}
