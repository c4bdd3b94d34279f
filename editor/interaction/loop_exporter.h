// Writes the song's seamless-loop WAV (Ctrl+E) on the platform's task runner (a thread
// of its own on the desktop), so the frame loop only hands over a copy of the song and
// later picks up how it went. The file itself is the program's to make (LoopWriter).
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "base/cancel_flag.h"
#include "base/thread_lock.h"
#include "editor/interaction/loop_writer.h"
#include "editor/state/loop_export_port.h"
#include "platform/task_runner.h"
#include "song/song.h"

class LoopExporter : public LoopExportPort {
  public:
    // `writer` makes the files and `runner` does the exports; both outlive the exporter.
    LoopExporter(LoopWriter& writer, TaskRunner& runner);
    // Cancels the export under way and drops one waiting: closing the editor never
    // waits on an export.
    ~LoopExporter() override;
    LoopExporter(const LoopExporter&) = delete;
    LoopExporter& operator=(const LoopExporter&) = delete;

    // Exports this song (taken over) to `path`, titled `title`. A request not yet
    // started is replaced by a newer one. A song whose numbers alone rule the export
    // out (no loop, a loop longer than the longest export) is refused at once: its
    // result is ready before this returns.
    void Export(Song snapshot, std::string path, std::string title);
    void ExportBeside(Song snapshot, const std::string& songPath) override;
    // The oldest finished export not yet taken, if any.
    std::optional<LoopExportOutcome> TakeOutcome() override;
    // Waits until every export asked for so far is done (tests).
    void Flush();

  private:
    struct Job {
        Song song;
        std::string path;
        std::string title;
    };
    // Does the waiting export (on the runner).
    void Drain();

    LoopWriter& writer_;
    TaskRunner& runner_;
    ThreadLock lock_;
    std::optional<Job> pending_;
    std::deque<LoopExportOutcome> results_;
    bool scheduled_ = false;  // a drain is posted and has not finished
    CancelFlag closing_;      // set by the destructor: the export under way ends at once
};
