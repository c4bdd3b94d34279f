// What makes the loop WAV's file for the loop exporter: the program's own (the export
// library on the desktop), so the exporter's queue and cancellation build on every target.
#pragma once

#include <string>

#include "base/cancel_flag.h"
#include "editor/state/loop_export_port.h"
#include "song/song.h"

class LoopWriter {
  public:
    virtual ~LoopWriter() = default;
    // Why a song with this header cannot be exported as a loop, judged from its numbers
    // alone (no loop, a loop longer than the longest export); empty when it may be.
    virtual std::string Refusal(const SongHeader& header) const = 0;
    // Where the loop of the song file `songPath` goes (NAME.zqk gives NAME.wav).
    virtual std::string PathBeside(const std::string& songPath) const = 0;
    // Writes the song's seamless loop to `path`, titled `title`, replacing the file
    // whole; ends early as Cancelled once `cancel` is set. Runs on the exporter's task
    // runner, on its own copy of the song.
    virtual LoopExportOutcome Write(Song song, const std::string& path, const std::string& title,
                                    const CancelFlag& cancel) = 0;
};
