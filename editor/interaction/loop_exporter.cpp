/*
 * Runs loop exports on the task runner while the frame loop goes on. Export either answers a
 * refused song at once or puts the job in the single pending slot and posts one Drain. Drain takes
 * pending jobs under the lock, writes each one without it, and queues every outcome for
 * TakeOutcome. lock_ guards pending_, results_ and scheduled_.
 */
#include "editor/interaction/loop_exporter.h"

#include <utility>

#include "base/file_system.h"

LoopExporter::LoopExporter(LoopWriter& writer, TaskRunner& runner)
    : writer_(writer), runner_(runner) {}

LoopExporter::~LoopExporter() {
    {
        ThreadLockGuard guard(lock_);
        pending_.reset();
        closing_.Cancel();
    }
    // A cancelled export returns at once; nothing may run on this exporter after it.
    runner_.Flush();
}

void LoopExporter::Export(Song snapshot, std::string path, std::string title) {
    if (std::string why = writer_.Refusal(snapshot.header); !why.empty()) {
        LoopExportOutcome refused;
        refused.end = LoopExportEnd::SongRefused;
        refused.problem = std::move(why);
        refused.path = std::move(path);
        ThreadLockGuard guard(lock_);
        results_.push_back(std::move(refused));
        return;
    }
    {
        ThreadLockGuard guard(lock_);
        pending_ = Job{std::move(snapshot), std::move(path), std::move(title)};
        // A Drain already posted will pick up this newer job, so no second one is posted.
        if (scheduled_) return;
        scheduled_ = true;
    }
    runner_.Post([this] { Drain(); });
}

void LoopExporter::ExportBeside(Song snapshot, const std::string& songPath) {
    Export(std::move(snapshot), writer_.PathBeside(songPath), FileStemOf(songPath));
}

std::optional<LoopExportOutcome> LoopExporter::TakeOutcome() {
    ThreadLockGuard guard(lock_);
    if (results_.empty()) return std::nullopt;
    LoopExportOutcome outcome = std::move(results_.front());
    results_.pop_front();
    return outcome;
}

void LoopExporter::Flush() {
    runner_.Flush();
}

void LoopExporter::Drain() {
    for (;;) {
        std::optional<Job> job;
        {
            ThreadLockGuard guard(lock_);
            if (!pending_) {
                scheduled_ = false;
                return;
            }
            job = std::move(pending_);
            pending_.reset();
        }
        // The write runs outside the lock, so Export and TakeOutcome do not wait on it.
        LoopExportOutcome outcome =
            writer_.Write(std::move(job->song), job->path, job->title, closing_);
        ThreadLockGuard guard(lock_);
        results_.push_back(std::move(outcome));
    }
}
