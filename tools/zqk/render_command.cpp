// zqk render: exports a song as an audio file (several formats and rates, seamless
// loops, listening copies, stems).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "export/song_export.h"
#include "song/song_input.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"

namespace {

// "\rrendering OUT: 42%" on a terminal, once a render has taken a moment.
class ProgressLine {
  public:
    // The start time is taken at construction, so the delay before the first line counts from when
    // the render began.
    ProgressLine(ToolIo& io, const std::string& out) : io_(io), out_(out), start_(Clock::now()) {}
    void Update(std::uint64_t done, std::uint64_t total) {
        // Off a terminal nothing is written, so redirected error output stays free of carriage
        // returns.
        if (!io_.errIsTerminal) return;
        const auto now = Clock::now();
        // Nothing shows before io.progressDelay has passed, and once a line is shown it is redrawn
        // at most every 100 ms.
        if (now - start_ < io_.progressDelay ||
            (shown_ && now - last_ < std::chrono::milliseconds(100)))
            return;
        last_ = now;
        // A whole percent capped at 100, with an empty total taken as 100: 3 of 7 gives 42.
        const auto percent = total == 0 ? 100 : std::min<std::uint64_t>(100, done * 100 / total);
        io_.err << "\rrendering " << out_ << ": " << percent << "%" << std::flush;
        shown_ = true;
    }
    void End() {
        // "done" overwrites the last percentage and ends the line, but only if a percentage was
        // ever shown.
        if (shown_) io_.err << "\rrendering " << out_ << ": done\n" << std::flush;
    }

  private:
    using Clock = std::chrono::steady_clock;
    ToolIo& io_;
    // Only a reference is kept, so the name passed in must outlive the progress line.
    const std::string& out_;
    Clock::time_point start_;
    Clock::time_point last_{};
    bool shown_ = false;
};

// A decimal number such as 0.5 or 3, digits and one point only.
std::optional<double> ParseDecimal(const std::string& text) {
    // Only digits and points pass, so signs, exponents, spaces and words never reach from_chars
    // and the result is never negative.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars must use every character: "1.2.3" stops early and "." fails outright.
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// A signed decimal number of dB such as -3, +1.5 or 0.
std::optional<double> ParseGain(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const bool negative = text[0] == '-';
    // One leading sign is stripped before the digits are read: "-3" gives -3, "+1.5" gives 1.5,
    // and "-" or "--3" give nothing.
    const auto size = ParseDecimal(text[0] == '-' || text[0] == '+' ? text.substr(1) : text);
    if (!size) return std::nullopt;
    return negative ? -*size : *size;
}

// 1204 as "1,204".
std::string Grouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: 1234567
        // becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Frames as seconds with two decimals: 8820 frames at 22050 Hz give "0.40".
std::string Seconds(std::uint64_t frames, std::uint32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(frames) / rate);
    return text;
}

// Reads the options into `options`; a usage problem otherwise.
std::string ReadOptions(const CommandArgs& parsed, const std::string& out, ExportOptions& options) {
    const auto& values = parsed.values;
    auto value = [&](const char* name) -> const std::string* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    };
    // An explicit --format wins over the output's extension.
    std::optional<AudioFormat> format;
    if (const std::string* name = value("format")) {
        format = FormatFromName(*name);
        if (!format) return "--format takes one of " + FormatList();
    } else {
        format = FormatFromPath(out);
    }
    // With no known format the options are still read as for WAV, and the unknown extension is
    // reported only at the end, so a bad option value is reported first.
    options.layout.format = format.value_or(AudioFormat::Wav);
    // The default rate follows the format, and --rate, read afterwards, overrides it.
    options.layout.rate = DefaultRate(options.layout.format);
    if (const std::string* text = value("rate")) {
        const auto rate = ParseCount(*text, kMinExportRate, kMaxExportRate);
        if (!rate)
            return "--rate takes a rate from " + std::to_string(kMinExportRate) + " to " +
                   std::to_string(kMaxExportRate) + " Hz";
        options.layout.rate = static_cast<std::uint32_t>(*rate);
    }
    options.layout.quality = kDefaultQuality;
    if (const std::string* text = value("quality")) {
        const auto quality = ParseDecimal(*text);
        if (!quality || *quality > 1.0) return "--quality takes a value from 0 to 1";
        // A quality for a lossless format is refused; with no known format this check is skipped
        // and the extension error at the end applies instead.
        if (format && !IsLossy(*format))
            return "--quality is for the lossy formats ogg, opus and mp3";
        options.layout.quality = *quality;
    }
    options.layout.floatSamples = parsed.flags.count("float") > 0;
    if (const std::string* text = value("ticks")) {
        // --ticks sets the step count, from 1 up to the largest 32-bit count.
        const auto ticks = ParseCount(*text, 1, std::numeric_limits<std::uint32_t>::max());
        if (!ticks) return "--ticks takes a step count of at least 1";
        options.steps = static_cast<std::uint32_t>(*ticks);
    }
    if (const std::string* text = value("loops")) {
        const auto loops = ParseCount(*text, 1, 100000);
        if (!loops) return "--loops takes a count from 1 to 100000";
        options.loops = static_cast<std::uint32_t>(*loops);
    }
    if (const std::string* text = value("fade")) {
        const auto fade = ParseDecimal(*text);
        if (!fade || *fade > 3600) return "--fade takes seconds from 0 to 3600";
        options.fadeSeconds = *fade;
    }
    if (const std::string* text = value("gain")) {
        const auto gain = ParseGain(*text);
        if (!gain || *gain < kMinGainDb || *gain > kMaxGainDb)
            return "--gain takes dB from " + std::to_string(int(kMinGainDb)) + " to " +
                   std::to_string(int(kMaxGainDb)) + ", such as -3";
        options.gainDb = *gain;
    }
    options.seamlessLoop = parsed.flags.count("loop") > 0;
    options.stems = parsed.flags.count("stems") > 0;
    if (!format)
        return out + ": the extension names no format this writes; use one of " + FormatList() +
               " (or --format)";
    // Each option has passed on its own; CheckExportOptions judges them together.
    return CheckExportOptions(options);
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    std::string problem;
    // Two words, the song and the output; seven options take values and three are plain flags.
    auto parsed =
        ParseCommandArgs(args, 2, {"ticks", "format", "rate", "quality", "loops", "fade", "gain"},
                         {"float", "loop", "stems"}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    const std::string& out = parsed->words[1];
    ExportOptions options;
    problem = ReadOptions(*parsed, out, options);
    if (!problem.empty()) return UsageError(io, problem);
    // Stems are written beside the output, and standard output has no folder to put them in.
    if (out == "-" && options.stems)
        return UsageError(io, "--stems writes files beside OUT: give OUT a file name");
    options.writeThrough = true;
    // The song's own numbers may already rule the export out: say so before reading sound.
    Song song;
    if (!LoadSongForTool(path, song, io)) return kExitFailure;
    options.title = path == kStandardInputName ? "" : std::filesystem::path(path).stem().string();
    // The header alone can rule the export out, such as a musicWait of 0 or more than an hour of
    // audio, and then nothing is rendered or written.
    if (const std::string why = CheckSongForExport(song.header, options); !why.empty()) {
        ReportFileError(io, path, why);
        return kExitFailure;
    }

    ProgressLine progress(io, out);
    const ExportResult result =
        ExportSong(song, drums, out, options,
                   [&](std::uint64_t done, std::uint64_t total) { progress.Update(done, total); });
    // End runs on failure too, so a shown progress line is finished before any error message
    // follows it.
    progress.End();
    if (!result.Ok()) {
        const bool songProblem = result.failure == ExportFailure::Song;
        // A song problem names the input; a write problem names the file that failed, which may be
        // a stem rather than OUT.
        ReportFileError(io, songProblem ? path : result.path,
                        songProblem ? result.problem : "cannot be written: " + result.problem);
        return kExitFailure;
    }
    const std::uint32_t rate = options.layout.rate;
    // With the audio on standard output, the report goes to standard error.
    std::ostream& report = IsStandardOutput(out) ? io.err : io.out;
    report << out << ": " << result.steps << " steps, " << result.frames << " frames ("
           << Seconds(result.frames, rate) << " s)";
    // The rate is named only when it differs from 22050 Hz.
    if (rate != 22050) report << " at " << rate << " Hz";
    report << '\n';
    if (result.loop) {
        report << "loop: frames " << result.loop->start << " to "
               << result.loop->start + result.loop->length << " (" << result.loop->length
               << " frames, " << Seconds(result.loop->length, rate) << " s) repeat forever\n";
    }
    // The first file is the mix itself, so only the rest are listed as stems.
    for (std::size_t i = 1; i < result.files.size(); ++i)
        report << "stem: " << result.files[i] << '\n';
    // Clipping is reported on standard error even when the report goes to standard output, with a
    // gain worked out from the peak and the gain this render used.
    if (result.clippedSamples > 0)
        io.err << Grouped(result.clippedSamples) << " samples clipped; try --gain "
               << GainAvoidingClipping(result.peak, options.gainDb) << '\n';
    return kExitOk;
}
