// Where Ctrl+E hands the song for its loop WAV, and how each export ended, so the frame
// loop needs nothing of how the file is made (a thread and a file on the desktop, a
// download in a browser).
#pragma once

#include <optional>
#include <string>

#include "song/song.h"

enum class LoopExportEnd {
    Done,
    SongRefused,  // the song cannot be exported so (no loop, too long, never steps)
    WriteFailed,  // the file could not be written
    Cancelled,    // stopped on request (only when the editor closes)
};

struct LoopExportOutcome {
    LoopExportEnd end = LoopExportEnd::Done;
    std::string problem;  // why, when it failed
    std::string path;     // the song or the file concerned
};

class LoopExportPort {
  public:
    virtual ~LoopExportPort() = default;
    // Exports this song (taken over) as the loop WAV of the song file `songPath`
    // (NAME.zqk gives NAME.wav, titled NAME).
    virtual void ExportBeside(Song snapshot, const std::string& songPath) = 0;
    // The oldest finished export not yet taken, if any.
    virtual std::optional<LoopExportOutcome> TakeOutcome() = 0;
};
