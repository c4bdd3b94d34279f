// The desktop's loop WAV for Ctrl+E: a 16-bit 22050 Hz seamless loop with its smpl
// loop, through the export library.
#pragma once

#include <string>
#include <utility>

#include "editor/interaction/loop_writer.h"
#include "sound/drum_kit.h"

class LoopWavWriter final : public LoopWriter {
  public:
    explicit LoopWavWriter(DrumLookup drums) : drums_(std::move(drums)) {}

    std::string Refusal(const SongHeader& header) const override;
    std::string PathBeside(const std::string& songPath) const override;
    LoopExportOutcome Write(Song song, const std::string& path, const std::string& title,
                            const CancelFlag& cancel) override;

  private:
    const DrumLookup drums_;
};
