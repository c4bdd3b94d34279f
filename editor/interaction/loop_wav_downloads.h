// Ctrl+E in a browser: the loop WAV is rendered at once on the editor's thread (a page
// runs the editor on one) and kept in memory until the page takes it as a download
// named as the desktop names the file beside the song ("tune.zqk" gives "tune.wav").
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/state/loop_export_port.h"
#include "song/song.h"
#include "sound/drum_kit.h"

struct LoopWavDownload {
    std::string name;  // the file's name, no folder
    std::vector<std::uint8_t> bytes;
};

class LoopWavDownloads : public LoopExportPort {
  public:
    // `software`: the files' software tag (WavSoftwareTag).
    LoopWavDownloads(DrumLookup drums, std::string software);

    void ExportBeside(Song snapshot, const std::string& songPath) override;
    std::optional<LoopExportOutcome> TakeOutcome() override;
    // The oldest file made and not yet taken, if any.
    std::optional<LoopWavDownload> TakeDownload();

  private:
    const DrumLookup drums_;
    const std::string software_;
    std::deque<LoopExportOutcome> outcomes_;
    std::deque<LoopWavDownload> downloads_;
};
