#include "export/song_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "base/file_replacement.h"
#include "export/loop_comments.h"
#include "export/loop_plan.h"
#include "export/resampler.h"
#include "platform/audio_out.h"
#include "sound/engine_rate.h"
#include "sound/mix_table.h"
#include "sound/never_steps.h"
#include "sound/player_engine.h"
#include "sound/song_renderer.h"

namespace {

constexpr std::size_t kChunkFrames = 4096;
// Frames of the loop's own sound kept on each side of a converted region, so the
// converter's filter sees the endless playback there (its best sinc filter reaches
// about 400 frames at the lowest rate).
constexpr std::uint64_t kConverterContext = 1024;

// What to render at 22050 Hz and how to shape it into one file.
struct RenderPlan {
    std::uint64_t steps = 0;
    std::uint64_t stepFrames = 0;            // frames rendered while stepping
    bool ringOut = true;                     // then until the last voice rang out
    std::uint64_t fadeFrames = 0;            // fade over the end of the steps' frames
    std::optional<std::uint64_t> outFrames;  // exact length at the output rate, unless it rings out
    std::optional<LoopPoints> loop;          // at the output rate
};

// What a file keeps of the samples: 16-bit and lossy files (whose decoders stop at full
// scale) saturate them, counted as clipped; a float WAV keeps every value.
struct ClipCount {
    bool saturates = true;
    std::uint64_t clipped = 0;
    double peak = 0;
    void Add(const float* samples, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const float v = samples[i];
            peak = std::max(peak, double(std::fabs(v)));
            // As the 16-bit write rounds: beyond the range once rounded.
            if (saturates && (v >= 32767.5f || v < -32768.5f)) ++clipped;
        }
    }
};

ExportResult Failed(ExportFailure kind, const std::string& path, const std::string& why) {
    ExportResult r;
    r.failure = kind;
    r.path = path;
    r.problem = why;
    return r;
}

// The steps a render plays before its ring-out, unless it is a seamless loop.
std::uint64_t PlayedSteps(const SongHeader& header, const ExportOptions& options,
                          std::string& why) {
    if (options.loops) {
        const auto loop = SongLoop(header, why);
        return loop ? StepsForPasses(*loop, *options.loops) : 0;
    }
    return options.steps ? *options.steps : OnePassSteps(header);
}

std::string TooLong(std::uint64_t steps, std::uint32_t wait) {
    return std::to_string(steps) + " steps of " + std::to_string(wait) +
           " ms would make more than one hour of audio; render fewer with --ticks";
}

// Plans the render, or fails for a song that cannot be exported so.
std::optional<RenderPlan> Plan(const Song& song, const DrumLookup& drums,
                               const ExportOptions& options, std::string& why) {
    why = CheckSongForExport(song.header, options);
    if (!why.empty()) return std::nullopt;
    const std::uint32_t wait = song.header.musicWait;
    const std::uint32_t rate = options.layout.rate;
    RenderPlan plan;
    if (options.seamlessLoop) {
        const auto loop = PlanSeamlessLoop(song, drums, kMaxExportFrames, why, options.cancel);
        if (!loop) return std::nullopt;
        plan.ringOut = false;
        plan.steps = loop->introSteps + loop->regionSteps;
        if (rate == kOutputRate) {
            plan.stepFrames = loop->start + loop->length;
            plan.loop = LoopPoints{loop->start, loop->length};
        } else {
            // The region starts a little into the repeating part and the render runs
            // on past it, so the converted region repeats as the endless playback does.
            const std::uint64_t start = loop->start + kConverterContext;
            plan.stepFrames = start + loop->length + kConverterContext;
            plan.loop = LoopPoints{ConvertedFrames(start, kOutputRate, rate),
                                   ConvertedFrames(loop->length, kOutputRate, rate)};
        }
        plan.outFrames = plan.loop->start + plan.loop->length;
        if (plan.stepFrames > kMaxExportFrames) {
            why = "the seamless loop would be longer than one hour";
            return std::nullopt;
        }
        return plan;
    }
    plan.steps = PlayedSteps(song.header, options, why);
    plan.stepFrames = StepSample(plan.steps, wait);  // CheckSongForExport kept it below an hour
    if (options.fadeSeconds > 0) {
        plan.ringOut = false;
        plan.fadeFrames = std::min<std::uint64_t>(
            plan.stepFrames,
            static_cast<std::uint64_t>(std::llround(options.fadeSeconds * kOutputRate)));
    }
    // The ring-out is known only once rendered; its longest possible length bounds it.
    const std::uint64_t ringOut = plan.ringOut ? SongRenderer(song, drums).LongestVoiceFrames() : 0;
    if (plan.stepFrames + ringOut > kMaxExportFrames) {
        why = TooLong(plan.steps, wait);
        return std::nullopt;
    }
    if (!plan.ringOut) plan.outFrames = ConvertedFrames(plan.stepFrames, kOutputRate, rate);
    return plan;
}

// Renders one file of the plan with the voices of `tracks` into `kept`'s temporary
// file, which the caller puts in place.
ExportResult WriteOne(const Song& song, const DrumLookup& drums, const std::string& path,
                      const ExportOptions& options, const RenderPlan& plan, std::uint8_t tracks,
                      const std::function<void(std::uint64_t)>& advanced, bool writeThrough,
                      std::unique_ptr<FileReplacement>& kept) {
    const AudioFileLayout& layout = options.layout;
    kept = std::make_unique<FileReplacement>(
        path, writeThrough ? OtherTarget::WriteThrough : OtherTarget::Refuse);
    FileReplacement& file = *kept;
    if (!file.IsOpen()) return Failed(ExportFailure::Output, path, file.ErrorText());
    AudioFileWriter writer;
    if (!writer.Open(file.Descriptor(), layout, options.title, SoftwareTag()))
        return Failed(ExportFailure::Output, path, writer.Problem());
    if (plan.loop && layout.format == AudioFormat::Wav && !writer.MarkWavLoop(*plan.loop))
        return Failed(ExportFailure::Output, path, writer.Problem());

    const bool convert = layout.rate != kOutputRate;
    std::unique_ptr<Resampler> resampler;
    if (convert) {
        resampler = std::make_unique<Resampler>(kOutputRate, layout.rate);
        if (!resampler->Ok()) return Failed(ExportFailure::Output, path, resampler->Problem());
    }
    std::uint64_t outFrames = plan.outFrames.value_or(UINT64_MAX);
    std::vector<float> shaped;
    std::vector<float> converted;
    std::uint64_t rendered = 0;
    // The gain and the fade scale the samples before anything saturates them.
    const float level = static_cast<float>(std::pow(10.0, options.gainDb / 20.0));
    ClipCount clips;
    clips.saturates = !(layout.format == AudioFormat::Wav && layout.floatSamples);
    auto room = [&](std::size_t frames) {
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(frames, outFrames - std::min(outFrames, writer.Frames())));
    };
    auto emitFloats = [&](const float* data, std::size_t frames) {
        const std::size_t n = room(frames);
        if (n == 0) return;
        clips.Add(data, 2 * n);
        writer.Write(data, n);
    };
    // Sends n frames of the mix before saturation on: scaled, faded and converted.
    auto push = [&](const std::int32_t* data, std::size_t n, bool last) {
        const std::uint64_t first = rendered;
        rendered += n;
        shaped.resize(2 * n);
        const std::uint64_t fadeStart = plan.stepFrames - plan.fadeFrames;
        for (std::size_t i = 0; i < n; ++i) {
            float gain = level;
            const std::uint64_t at = first + i;
            if (plan.fadeFrames > 0 && at >= fadeStart)
                gain *=
                    static_cast<float>(plan.stepFrames - at) / static_cast<float>(plan.fadeFrames);
            shaped[2 * i] = static_cast<float>(data[2 * i]) * gain;
            shaped[2 * i + 1] = static_cast<float>(data[2 * i + 1]) * gain;
        }
        if (!convert) {
            emitFloats(shaped.data(), n);
            return;
        }
        converted.clear();
        resampler->Process(shaped.data(), n, last, converted);
        emitFloats(converted.data(), converted.size() / 2);
    };

    // Without a gain, a fade, a conversion or floats: the player's own 16-bit samples,
    // saturated as its mixer saturates them, the clipping metered on the way.
    const bool plain = !convert && level == 1.0f && !layout.floatSamples && plan.fadeFrames == 0;
    ClipMeter meter;
    SongRenderer renderer(song, drums, tracks);
    std::array<std::int32_t, 2 * kChunkFrames> buffer{};
    std::array<std::int16_t, 2 * kChunkFrames> samples{};
    auto renderFrames = [&](std::uint64_t frames, bool lastPart) {
        // A failed write (a full disk) ends the file: the rest would go nowhere.
        while (frames > 0 && !options.Cancelled() && writer.Problem().empty()) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, kChunkFrames));
            frames -= n;
            if (plain) {
                renderer.Render(samples.data(), n, meter);
                if (const std::size_t m = room(n)) writer.Write(samples.data(), m);
            } else {
                renderer.Render(buffer.data(), n);
                push(buffer.data(), n, lastPart && frames == 0);
            }
            if (advanced) advanced(n);
        }
    };
    renderFrames(plan.stepFrames, !plan.ringOut);
    if (options.Cancelled()) return Failed(ExportFailure::Cancelled, path, "cancelled");
    if (plan.ringOut) {
        renderer.StopStepping();
        const std::uint64_t ring = renderer.FramesUntilSilent();
        outFrames = ConvertedFrames(plan.stepFrames + ring, kOutputRate, layout.rate);
        renderFrames(ring, true);
        if (options.Cancelled()) return Failed(ExportFailure::Cancelled, path, "cancelled");
        if (ring == 0) push(buffer.data(), 0, true);
    } else if (plan.stepFrames == 0) {
        push(buffer.data(), 0, true);
    }
    if (resampler && !resampler->Ok())
        return Failed(ExportFailure::Output, path, resampler->Problem());
    // The converter's output may end a frame short of the exact length.
    if (outFrames != UINT64_MAX && writer.Frames() < outFrames) {
        std::vector<float> silence(2 * kChunkFrames, 0.0f);
        while (writer.Frames() < outFrames && writer.Problem().empty()) {
            writer.Write(silence.data(), static_cast<std::size_t>(std::min<std::uint64_t>(
                                             kChunkFrames, outFrames - writer.Frames())));
        }
    }
    ExportResult result;
    result.frames = writer.Frames();
    result.clippedSamples = clips.clipped + meter.clipped;
    result.peak = std::max(clips.peak, std::max(double(meter.high), -double(meter.low)));
    if (!writer.Close()) return Failed(ExportFailure::Output, path, writer.Problem());
    if (plan.loop && layout.format != AudioFormat::Wav) {
        const std::string problem =
            AddLoopComments(file.TemporaryPath(), layout.format, *plan.loop);
        if (!problem.empty()) return Failed(ExportFailure::Output, path, problem);
        // The comments may have been written to a new file under the same name.
        const int fd = ::open(file.TemporaryPath().c_str(), O_RDONLY);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced) return Failed(ExportFailure::Output, path, "cannot be written");
    }
    result.steps = plan.steps;
    result.loop = plan.loop;
    return result;
}

}  // namespace

std::string CheckSongForExport(const SongHeader& header, const ExportOptions& options) {
    const std::uint32_t wait = header.musicWait;
    if (options.seamlessLoop) return SeamlessLoopExportRefusal(header);
    if (NeverSteps(header)) return std::string(kNeverStepsReason) + "; nothing to render";
    std::string why;
    const std::uint64_t steps = PlayedSteps(header, options, why);
    if (!why.empty()) return why;
    if (!StepsFit(steps, wait, kMaxExportFrames)) return TooLong(steps, wait);
    return {};
}

std::string CheckExportOptions(const ExportOptions& options) {
    const AudioFileLayout& layout = options.layout;
    const AudioFormat format = layout.format;
    if (!FormatTakesRate(format, layout.rate)) {
        const auto rates = FormatRates(format);
        if (rates.empty())
            return "--rate takes a rate from " + std::to_string(kMinExportRate) + " to " +
                   std::to_string(kMaxExportRate) + " Hz";
        std::string list;
        for (std::uint32_t r : rates) list += (list.empty() ? "" : ", ") + std::to_string(r);
        return std::string(FormatName(format)) + " files take only the rates " + list + " Hz";
    }
    if (layout.floatSamples && format != AudioFormat::Wav) return "--float writes WAV files only";
    if (!(layout.quality >= 0.0 && layout.quality <= 1.0))
        return "--quality takes a value from 0 to 1";
    if (!(options.fadeSeconds >= 0.0 && options.fadeSeconds <= 3600.0))
        return "--fade takes seconds from 0 to 3600";
    if (options.seamlessLoop) {
        if (format == AudioFormat::Mp3)
            return "--loop cannot be written to mp3: MP3 frames pad the start and end with "
                   "silence and no loop tag marks samples exactly; use ogg, opus, flac or wav";
        if (options.loops || options.steps || options.fadeSeconds > 0)
            return "--loop writes the intro and one loop region: it takes no --loops, --ticks or "
                   "--fade";
    }
    if (!(options.gainDb >= kMinGainDb && options.gainDb <= kMaxGainDb))
        return "--gain takes dB from " + std::to_string(int(kMinGainDb)) + " to " +
               std::to_string(int(kMaxGainDb));
    if (options.loops && options.steps) return "--loops and --ticks both set the length; give one";
    if (options.loops && *options.loops == 0) return "--loops takes a count of at least 1";
    return {};
}

ExportResult ExportSong(const Song& song, const DrumLookup& drums, const std::string& path,
                        const ExportOptions& options, const ExportProgress& progress) {
    if (const std::string problem = CheckExportOptions(options); !problem.empty())
        return Failed(ExportFailure::Song, path, problem);
    std::string why;
    const auto plan = Plan(song, drums, options, why);
    if (options.Cancelled()) return Failed(ExportFailure::Cancelled, path, "cancelled");
    if (!plan) return Failed(ExportFailure::Song, path, why);

    std::vector<std::pair<std::string, std::uint8_t>> files = {{path, kAllTracks}};
    if (options.stems) {
        for (int t = 0; t < kTrackCount; ++t)
            files.emplace_back(StemPath(path, t), static_cast<std::uint8_t>(1u << t));
    }
    // The ring-out is known only once rendered; the steps' frames stand for the total.
    const std::uint64_t total = plan->stepFrames * files.size();
    std::uint64_t done = 0;
    auto advanced = [&](std::uint64_t frames) {
        done += frames;
        if (progress) progress(std::min(done, total), total);
    };
    ExportResult all;
    // Every file complete in its temporary before any is put in place.
    std::vector<std::unique_ptr<FileReplacement>> written(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [file, tracks] = files[i];
        ExportResult one = WriteOne(song, drums, file, options, *plan, tracks, advanced,
                                    options.writeThrough && i == 0, written[i]);
        if (!one.Ok()) return one;
        all.steps = one.steps;
        all.frames = one.frames;
        all.loop = one.loop;
        all.clippedSamples += one.clippedSamples;
        all.peak = std::max(all.peak, one.peak);
    }
    // A rename rarely fails once all are written; if one does, say what changed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->Commit()) {
            std::string problem = written[i]->ErrorText();
            if (!all.files.empty()) {
                problem += "; already replaced:";
                for (const std::string& done : all.files) problem += " " + done;
            }
            return Failed(ExportFailure::Output, files[i].first, problem);
        }
        all.files.push_back(files[i].first);
    }
    all.path = path;
    return all;
}

ExportResult ExportSeamlessLoop(Song song, const DrumLookup& drums, const std::string& path,
                                const std::string& title, const CancelFlag* cancel) {
    ExportOptions options;
    options.seamlessLoop = true;
    options.title = title;
    options.cancel = cancel;
    return ExportSong(song, drums, path, options);
}

int GainAvoidingClipping(double peak, double gainDb) {
    if (peak <= 32767) return static_cast<int>(std::floor(gainDb));
    return static_cast<int>(std::floor(gainDb + 20.0 * std::log10(32767.0 / peak)));
}

std::string StemPath(const std::string& out, int track) {
    static constexpr std::array<const char*, kTrackCount> kNames = {"1", "2", "3", "drums"};
    const std::size_t slash = out.rfind('/');
    const std::size_t dot = out.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? out.substr(0, dot) : out;
    const std::string extension = hasExtension ? out.substr(dot) : "";
    return stem + "-" + kNames[static_cast<std::size_t>(track)] + extension;
}
