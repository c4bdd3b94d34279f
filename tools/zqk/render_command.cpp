// zqk render: the player's output for some steps of a song, as a 16-bit stereo WAV.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "sound/offline_render.h"
#include "sound/slot_control.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"
#include "tools/zqk/wav_file.h"

namespace {

// One pass of the song: up to where the loop wraps, at least one step.
std::uint32_t OnePass(const SongHeader& h) {
    const auto end =
        std::min(static_cast<std::int32_t>(h.loopEnd), static_cast<std::int32_t>(h.musicSize));
    return end < 1 ? 1u : static_cast<std::uint32_t>(end);
}

// Frames the longest sound of the player's bank for this song lasts.
std::uint64_t LongestSoundFrames(const Song& source, const DrumLookup& drums) {
    Song song = source;
    SoundSlotBank bank(ProgramForm::Player);
    bank.InitSound(true);
    LoadDrumKit(bank, drums, ProgramForm::Player);
    RebuildVoices(bank, song, ProgramForm::Player);
    std::uint64_t longest = 0;
    for (int slot = kFirstVoiceSlot; slot < VoiceSlot(kTrackCount, 0); ++slot) {
        if (!bank.SlotFilled(slot)) continue;
        const std::uint64_t rate = bank.SlotFormat(slot).samplesPerSec;
        if (rate == 0) continue;
        const std::uint64_t frames =
            (std::uint64_t{bank.SlotBytes(slot)} * kOutputRate + rate - 1) / rate;
        longest = std::max(longest, frames);
    }
    return longest;
}

// "\rrendering OUT: 42%" on a terminal, once a render has taken a moment.
class ProgressLine {
  public:
    ProgressLine(ToolIo& io, const std::string& out) : io_(io), out_(out), start_(Clock::now()) {}
    void Update(std::uint64_t done, std::uint64_t total) {
        if (!io_.errIsTerminal) return;
        const auto now = Clock::now();
        if (now - start_ < io_.progressDelay ||
            (shown_ && now - last_ < std::chrono::milliseconds(100)))
            return;
        last_ = now;
        const auto percent = total == 0 ? 100 : std::min<std::uint64_t>(100, done * 100 / total);
        io_.err << "\rrendering " << out_ << ": " << percent << "%" << std::flush;
        shown_ = true;
    }
    void End() {
        if (shown_) io_.err << "\rrendering " << out_ << ": done\n" << std::flush;
    }

  private:
    using Clock = std::chrono::steady_clock;
    ToolIo& io_;
    const std::string& out_;
    Clock::time_point start_;
    Clock::time_point last_{};
    bool shown_ = false;
};

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 2, {"ticks"}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    std::optional<std::uint64_t> ticks;
    if (auto it = parsed->values.find("ticks"); it != parsed->values.end()) {
        ticks = ParseCount(it->second, 1, std::numeric_limits<std::uint32_t>::max());
        if (!ticks) return UsageError(io, "--ticks takes a step count of at least 1");
    }
    const std::string& path = parsed->words[0];
    const std::string& out = parsed->words[1];
    Song song;
    if (!LoadSongForTool(path, song, io)) return kExitFailure;
    if (song.header.musicWait == 0) {
        ReportFileError(io, path, "musicWait is 0, so the song never steps; nothing to render");
        return kExitFailure;
    }
    const auto steps = static_cast<std::uint32_t>(ticks.value_or(OnePass(song.header)));
    const std::uint64_t stepFrames = StepFrames(song, steps);
    if (stepFrames > kMaxRenderFrames ||
        stepFrames + LongestSoundFrames(song, drums) > kMaxRenderFrames) {
        ReportFileError(
            io, path,
            std::to_string(steps) + " steps of " + std::to_string(song.header.musicWait) +
                " ms would make more than one hour of audio; render fewer with --ticks");
        return kExitFailure;
    }

    StereoWavStream wav(out);
    if (!wav.Open()) {
        ReportFileError(io, out, "cannot be written: " + wav.ErrorText());
        return kExitFailure;
    }
    ProgressLine progress(io, out);
    RenderSong(
        song, drums, steps,
        [&](const std::int16_t* frames, std::size_t count) { wav.Append(frames, count); },
        [&](std::uint64_t done, std::uint64_t total) { progress.Update(done, total); });
    progress.End();
    const std::uint64_t frames = wav.Frames();
    if (!wav.Finish()) {
        ReportFileError(io, out, "cannot be written: " + wav.ErrorText());
        return kExitFailure;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(frames) / kOutputRate);
    io.out << out << ": " << steps << " steps, " << frames << " frames (" << seconds << " s)\n";
    return kExitOk;
}
