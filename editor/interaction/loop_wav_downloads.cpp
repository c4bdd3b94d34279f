/*
 * Renders the loop WAV inside the call itself. The bytes, as a download named after the file, and
 * the outcome each go into a first-in-first-out queue, taken one at a time.
 */
#include "editor/interaction/loop_wav_downloads.h"

#include <utility>

#include "base/file_system.h"
#include "export/loop_wav_render.h"

LoopWavDownloads::LoopWavDownloads(DrumLookup drums, std::string software)
    : drums_(std::move(drums)), software_(std::move(software)) {}

void LoopWavDownloads::ExportBeside(Song snapshot, const std::string& songPath) {
    const std::string path = LoopExportPath(songPath);
    LoopWav wav = RenderLoopWav(snapshot, drums_, FileStemOf(songPath), software_);
    // On success the outcome's end keeps its default; only a failed render sets SongRefused,
    // together with the render's problem.
    LoopExportOutcome outcome;
    outcome.path = path;
    if (wav.Ok()) {
        downloads_.push_back(LoopWavDownload{FileNameOf(path), std::move(wav.bytes)});
    } else {
        outcome.end = LoopExportEnd::SongRefused;
        outcome.problem = std::move(wav.problem);
    }
    outcomes_.push_back(std::move(outcome));
}

std::optional<LoopExportOutcome> LoopWavDownloads::TakeOutcome() {
    if (outcomes_.empty()) return std::nullopt;
    LoopExportOutcome outcome = std::move(outcomes_.front());
    outcomes_.pop_front();
    return outcome;
}

std::optional<LoopWavDownload> LoopWavDownloads::TakeDownload() {
    if (downloads_.empty()) return std::nullopt;
    LoopWavDownload download = std::move(downloads_.front());
    downloads_.pop_front();
    return download;
}
