#include "editor/interaction/loop_exporter.h"

#include <utility>

#include "base/file_system.h"

LoopExporter::LoopExporter(DrumLookup drums, TaskRunner& runner)
    : drums_(std::move(drums)), runner_(runner) {}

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

void LoopExporter::ExportBeside(Song snapshot, const std::string& songPath) {
    Export(std::move(snapshot), LoopExportPath(songPath), FileStemOf(songPath));
}

std::optional<LoopExportOutcome> LoopExporter::TakeOutcome() {
    ThreadLockGuard guard(lock_);
    if (results_.empty()) return std::nullopt;
    ExportResult result = std::move(results_.front());
    results_.pop_front();
    LoopExportOutcome outcome;
    switch (result.failure) {
        case ExportFailure::None:
            outcome.end = LoopExportEnd::Done;
            break;
        case ExportFailure::Song:
            outcome.end = LoopExportEnd::SongRefused;
            break;
        case ExportFailure::Output:
            outcome.end = LoopExportEnd::WriteFailed;
            break;
        case ExportFailure::Cancelled:
            outcome.end = LoopExportEnd::Cancelled;
            break;
    }
    outcome.problem = std::move(result.problem);
    outcome.path = std::move(result.path);
    return outcome;
}

void LoopExporter::Flush() {
    runner_.Flush();
}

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
        ExportResult result =
            ExportSeamlessLoop(std::move(job->song), drums_, job->path, job->title, stop);
        ThreadLockGuard guard(lock_);
        results_.push_back(std::move(result));
    }
}
