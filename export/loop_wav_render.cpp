/*
 * Renders a song's seamless loop into an in-memory WAV with its loop points. Header-only refusals
 * come first; PlanSeamlessLoop then picks the intro length and one loop region, and SongRenderer
 * fills 16-bit stereo samples chunk by chunk. LoopWavFile wraps those samples with the loop points
 * and the tags. Cancellation is checked after planning and before every chunk. The file also
 * derives the export path and the software tag string.
 */
#include "export/loop_wav_render.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "export/loop_plan.h"
#include "export/loop_wav_file.h"
#include "sound/engine_rate.h"
#include "sound/never_steps.h"
#include "sound/song_renderer.h"
#include "version/program_info.h"

namespace {

// Cancellation is polled between chunks, so at most this many frames are rendered after a cancel
// request.
constexpr std::size_t kChunkFrames = 4096;

}  // namespace

std::string SeamlessLoopExportRefusal(const SongHeader& header) {
    // Checked before the seamless-loop refusals, so a song that never steps always gets this
    // reason.
    if (NeverSteps(header)) return std::string(kNeverStepsReason) + "; nothing to render";
    return SeamlessLoopRefusal(header, kMaxExportFrames);
}

LoopWav RenderLoopWav(const Song& song, const DrumLookup& drums, const std::string& title,
                      const std::string& software, const CancelFlag* cancel) {
    // A null cancel pointer means the render can never be cancelled.
    auto cancelled = [cancel] { return cancel != nullptr && cancel->Cancelled(); };
    LoopWav wav;
    wav.problem = SeamlessLoopExportRefusal(song.header);
    if (!wav.problem.empty()) return wav;
    const std::optional<LoopPlan> plan =
        PlanSeamlessLoop(song, drums, kMaxExportFrames, wav.problem, cancel);
    // Cancellation beats any message the planner left, so the problem is cleared and callers see
    // only `cancelled`.
    if (cancelled()) {
        wav.problem.clear();
        wav.cancelled = true;
        return wav;
    }
    // The problem string, passed to the planner by reference, carries whatever reason it reported.
    if (!plan) return wav;
    // Frames cover the intro plus one loop pass. For example, start 1000 and length 44100 give
    // 45100 frames.
    const std::uint64_t frames = plan->start + plan->length;
    if (frames > kMaxExportFrames) {
        wav.problem = "the seamless loop would be longer than one hour";
        return wav;
    }
    // The player's own 16-bit samples, saturated as its mixer saturates them.
    std::vector<std::int16_t> samples(2 * static_cast<std::size_t>(frames));
    // A single renderer carries on across chunks, so consecutive Render calls continue one stream
    // from the song's start.
    SongRenderer renderer(song, drums, kAllTracks);
    ClipMeter meter;
    for (std::size_t done = 0; done < frames;) {
        if (cancelled()) {
            wav.cancelled = true;
            return wav;
        }
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, kChunkFrames));
        // Samples are interleaved stereo, so frame `done` starts at index 2*done.
        renderer.Render(samples.data() + 2 * done, n, meter);
        done += n;
    }
    // The loop is set only once every frame is rendered. It stays set even if the file step below
    // refuses.
    wav.loop = LoopPoints{plan->start, plan->length};
    auto file =
        LoopWavFile(samples.data(), samples.size() / 2, kOutputRate, wav.loop, title, software);
    // An empty result means the loop points do not fit the WAV loop fields. The tests show a start
    // of 0xFFFFFFFF and a zero length both refused.
    if (!file) {
        wav.problem = "the loop lies past what a WAV loop can mark";
        return wav;
    }
    wav.bytes = std::move(*file);
    return wav;
}

std::string LoopExportPath(const std::string& songPath) {
    // The dot counts only when it follows the last slash. So "x.d/song" gains ".wav" whole instead
    // of losing ".d/song".
    const std::size_t slash = songPath.rfind('/');
    const std::size_t dot = songPath.rfind('.');
    // Only an exact, case-sensitive ".zqk" is stripped. "a.txt" becomes "a.txt.wav".
    const bool zqk = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                     songPath.compare(dot, std::string::npos, ".zqk") == 0;
    return (zqk ? songPath.substr(0, dot) : songPath) + ".wav";
}

std::string SoftwareTag() {
    // The fixed program name is followed by ProjectVersion().
    return std::string("ZQK Studio ") + std::string(ProjectVersion());
}

std::string WavSoftwareTag(std::string_view libsndfile) {
    // An empty library string gives the plain tag with no parenthesised suffix.
    if (libsndfile.empty()) return SoftwareTag();
    return SoftwareTag() + " (" + std::string(libsndfile) + ")";
}
