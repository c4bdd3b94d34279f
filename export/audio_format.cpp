/*
 * Maps format names and path extensions to AudioFormat and back, and tells which sample rates each
 * format accepts. Every name comes from FormatName alone, so lookup, listing and extensions stay
 * in step. Rate checks go through FormatRates, where an empty span means the whole export range.
 */
#include "export/audio_format.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/audio_out.h"
#include "sound/engine_rate.h"

namespace {

// This order sets the order of FormatList and the order in which FormatFromName tries each format.
constexpr std::array<AudioFormat, 5> kFormats = {
    AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg, AudioFormat::Opus, AudioFormat::Mp3};
// Opus codes at these rates only; MPEG audio at those of MPEG-1, 2 and 2.5.
constexpr std::array<std::uint32_t, 5> kOpusRates = {8000, 12000, 16000, 24000, 48000};
constexpr std::array<std::uint32_t, 9> kMp3Rates = {8000,  11025, 12000, 16000, 22050,
                                                    24000, 32000, 44100, 48000};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Lowercases once, then compares against each format's name, so "FLAC" and "Flac" both give Flac;
// an empty name matches none.
std::optional<AudioFormat> FormatFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (AudioFormat f : kFormats) {
        if (lower == FormatName(f)) return f;
    }
    return std::nullopt;
}

// Takes the text after the last dot only when that dot lies after the last slash: "out/song.OGG"
// gives Ogg, while "out.d/song" gives nothing rather than reading a directory's dot as the
// extension.
std::optional<AudioFormat> FormatFromPath(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    return FormatFromName(std::string_view(path).substr(dot + 1));
}

const char* FormatName(AudioFormat format) {
    switch (format) {
        case AudioFormat::Wav:
            return "wav";
        case AudioFormat::Flac:
            return "flac";
        case AudioFormat::Ogg:
            return "ogg";
        case AudioFormat::Opus:
            return "opus";
        case AudioFormat::Mp3:
            return "mp3";
    }
    // Reached only for a value outside the enumerators, which falls back to WAV.
    return "wav";
}

std::string FormatList() {
    std::string list;
    for (AudioFormat f : kFormats) list += std::string(list.empty() ? "" : ", ") + FormatName(f);
    return list;
}

bool IsLossy(AudioFormat format) {
    return format == AudioFormat::Ogg || format == AudioFormat::Opus || format == AudioFormat::Mp3;
}

std::span<const std::uint32_t> FormatRates(AudioFormat format) {
    if (format == AudioFormat::Opus) return kOpusRates;
    if (format == AudioFormat::Mp3) return kMp3Rates;
    return {};
}

std::uint32_t DefaultRate(AudioFormat format) {
    return format == AudioFormat::Opus ? 48000 : kOutputRate;
}

// Example: Opus at 44100 is refused because it is not listed, while WAV at 44100 passes the range
// check.
bool FormatTakesRate(AudioFormat format, std::uint32_t rate) {
    const auto rates = FormatRates(format);
    if (rates.empty()) return rate >= kMinExportRate && rate <= kMaxExportRate;
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
}
