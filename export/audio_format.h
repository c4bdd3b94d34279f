// The audio file formats an export writes, and what each one takes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class AudioFormat { Wav, Flac, Ogg, Opus, Mp3 };

constexpr std::uint32_t kMinExportRate = 8000;
constexpr std::uint32_t kMaxExportRate = 192000;

// "wav", "flac", "ogg", "opus", "mp3" (any case); empty for anything else.
std::optional<AudioFormat> FormatFromName(std::string_view name);
// The format named by a path's extension; empty when it names none of ours.
std::optional<AudioFormat> FormatFromPath(const std::string& path);
// The name and extension of a format, "wav" etc.
const char* FormatName(AudioFormat format);
// "wav, flac, ogg, opus, mp3", for messages.
std::string FormatList();

bool IsLossy(AudioFormat format);
// The only rates the format can be written at; empty when any rate from
// kMinExportRate to kMaxExportRate will do.
std::span<const std::uint32_t> FormatRates(AudioFormat format);
// The rate an export takes unless told otherwise: the engine's own, or the nearest
// the format takes.
std::uint32_t DefaultRate(AudioFormat format);
// True when the format takes this rate.
bool FormatTakesRate(AudioFormat format, std::uint32_t rate);
