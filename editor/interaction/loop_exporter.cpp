#include "editor/interaction/loop_exporter.h"

#include <utility>

LoopExporter::LoopExporter(DrumLookup drums) : drums_(std::move(drums)), thread_([this] { Run(); }) {}

LoopExporter::~LoopExporter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LoopExporter::Export(Song snapshot, std::string path, std::string title) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Job{std::move(snapshot), std::move(path), std::move(title)};
    }
    wake_.notify_one();
}

std::optional<ExportResult> LoopExporter::TakeResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (results_.empty()) return std::nullopt;
    ExportResult result = std::move(results_.front());
    results_.pop_front();
    return result;
}

void LoopExporter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !pending_; });
}

void LoopExporter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pending_; });
        if (pending_) {
            Job job = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            ExportResult result = ExportSeamlessLoop(std::move(job.song), drums_, job.path, job.title);
            lock.lock();
            busy_ = false;
            results_.push_back(std::move(result));
        } else {
            idle_.notify_all();
            return;
        }
        if (!pending_) idle_.notify_all();
    }
}
