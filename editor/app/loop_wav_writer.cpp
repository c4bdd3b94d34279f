/*
 * Connects the editor's LoopWriter to the export library, always as a seamless loop. The refusal
 * check and the write use the same library. Write maps each ExportFailure onto one LoopExportEnd
 * and passes the problem and path through unchanged.
 */
#include "editor/app/loop_wav_writer.h"

#include <utility>

#include "export/song_export.h"

std::string LoopWavWriter::Refusal(const SongHeader& header) const {
    // Only seamlessLoop is set; every other option keeps its default.
    ExportOptions loop;
    loop.seamlessLoop = true;
    return CheckSongForExport(header, loop);
}

std::string LoopWavWriter::PathBeside(const std::string& songPath) const {
    return LoopExportPath(songPath);
}

LoopExportOutcome LoopWavWriter::Write(Song song, const std::string& path, const std::string& title,
                                       const CancelFlag& cancel) {
    // The cancel flag is passed by address so the export can see it set while it runs.
    ExportResult result = ExportSeamlessLoop(std::move(song), drums_, path, title, &cancel);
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
