// Writes the song's seamless-loop WAV (Ctrl+E) on a thread of its own, so the frame
// loop only hands over a copy of the song and later picks up how it went.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "export/song_export.h"
#include "song/song.h"
#include "sound/drum_kit.h"

class LoopExporter {
public:
    explicit LoopExporter(DrumLookup drums);
    // Finishes the export under way and one waiting, then stops the thread.
    ~LoopExporter();
    LoopExporter(const LoopExporter&) = delete;
    LoopExporter& operator=(const LoopExporter&) = delete;

    // Exports this song (taken over) to `path`, titled `title`. A request not yet
    // started is replaced by a newer one.
    void Export(Song snapshot, std::string path, std::string title);
    // The oldest finished export not yet taken, if any.
    std::optional<ExportResult> TakeResult();
    // Waits until every export asked for so far is done (tests).
    void Flush();

private:
    struct Job {
        Song song;
        std::string path;
        std::string title;
    };
    void Run();

    const DrumLookup drums_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    std::deque<ExportResult> results_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above is ready
};
