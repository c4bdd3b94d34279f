#include "editor/interaction/loop_exporter.h"

#include <utility>

LoopExporter::LoopExporter(DrumLookup drums, TaskRunner& runner) : drums_(std::move(drums)), runner_(runner) {}

LoopExporter::~LoopExporter() {
    {
        ThreadLockGuard guard(lock_);
        pending_.reset();
        running_.request_stop();
    }
    // A cancelled export returns at once; nothing may run on this exporter after it.
    runner_.Flush();
}

void LoopExporter::Export(Song snapshot, std::string path, std::string title) {
    ExportOptions loop;
    loop.seamlessLoop = true;
    if (std::string why = CheckSongForExport(snapshot.header, loop); !why.empty()) {
        ExportResult refused;
        refused.failure = ExportFailure::Song;
        refused.problem = std::move(why);
        refused.path = std::move(path);
        ThreadLockGuard guard(lock_);
        results_.push_back(std::move(refused));
        return;
    }
    {
        ThreadLockGuard guard(lock_);
        pending_ = Job{std::move(snapshot), std::move(path), std::move(title)};
        if (scheduled_) return;
        scheduled_ = true;
    }
    runner_.Post([this] { Drain(); });
}

std::optional<ExportResult> LoopExporter::TakeResult() {
    ThreadLockGuard guard(lock_);
    if (results_.empty()) return std::nullopt;
    ExportResult result = std::move(results_.front());
    results_.pop_front();
    return result;
}

void LoopExporter::Flush() { runner_.Flush(); }

void LoopExporter::Drain() {
    for (;;) {
        std::optional<Job> job;
        std::stop_token stop;
        {
            ThreadLockGuard guard(lock_);
            if (!pending_) {
                scheduled_ = false;
                return;
            }
            job = std::move(pending_);
            pending_.reset();
            running_ = std::stop_source();
            stop = running_.get_token();
        }
        ExportResult result = ExportSeamlessLoop(std::move(job->song), drums_, job->path, job->title, stop);
        ThreadLockGuard guard(lock_);
        results_.push_back(std::move(result));
    }
}
