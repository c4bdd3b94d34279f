#include "editor/interaction/loop_exporter.h"

#include <utility>

#include "base/path_names.h"

LoopExporter::LoopExporter(DrumLookup drums) : drums_(std::move(drums)), thread_([this] { Run(); }) {}

LoopExporter::~LoopExporter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.reset();
        running_.request_stop();
    }
    wake_.notify_one();
    thread_.join();
}

void LoopExporter::Export(Song snapshot, std::string path, std::string title) {
    ExportOptions loop;
    loop.seamlessLoop = true;
    if (std::string why = CheckSongForExport(snapshot.header, loop); !why.empty()) {
        ExportResult refused;
        refused.failure = ExportFailure::Song;
        refused.problem = std::move(why);
        refused.path = std::move(path);
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(refused));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Job{std::move(snapshot), std::move(path), std::move(title)};
    }
    wake_.notify_one();
}

void LoopExporter::ExportBeside(Song snapshot, const std::string& songPath) {
    Export(std::move(snapshot), LoopExportPath(songPath), std::string(PathStem(songPath)));
}

std::optional<LoopExportOutcome> LoopExporter::TakeOutcome() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (results_.empty()) return std::nullopt;
    ExportResult result = std::move(results_.front());
    results_.pop_front();
    LoopExportOutcome outcome;
    switch (result.failure) {
        case ExportFailure::None: outcome.end = LoopExportEnd::Done; break;
        case ExportFailure::Song: outcome.end = LoopExportEnd::SongRefused; break;
        case ExportFailure::Output: outcome.end = LoopExportEnd::WriteFailed; break;
        case ExportFailure::Cancelled: outcome.end = LoopExportEnd::Cancelled; break;
    }
    outcome.problem = std::move(result.problem);
    outcome.path = std::move(result.path);
    return outcome;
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
            running_ = std::stop_source();
            const std::stop_token stop = running_.get_token();
            lock.unlock();
            ExportResult result = ExportSeamlessLoop(std::move(job.song), drums_, job.path, job.title, stop);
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
