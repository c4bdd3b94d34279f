/*
 * Converts one track's instrument sound to and from a fixed 336-byte record, a one-line hex text
 * form of that record, and a file on disk. CopySound moves the shared fields between
 * TrackInstrument and InstrumentSound. EncodeInstrument writes each field at a fixed offset, and
 * DecodeInstrument checks those bytes before InstrumentSoundProblem checks the field ranges. The
 * text form and the file functions wrap the same two calls, so all three paths accept and refuse
 * the same sounds. Writing goes through FileReplacement, so a failed write leaves the old file in
 * place.
 */
#include "song/instrument_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_replacement.h"
#include "base/little_endian.h"
#include "base/readable_file.h"

namespace {

constexpr char kMagic[4] = {'Z', 'Q', 'K', 'I'};
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kOctaveAt = 6;
constexpr std::size_t kIconAt = 7;
constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kVolumeAt = 12;
constexpr std::size_t kWaveformAt = 16;
constexpr std::size_t kEnvelopeAt = 272;
// Checks that the envelope ends exactly at the last byte, so the offsets and the record size
// cannot drift apart.
static_assert(kEnvelopeAt + 64 == kInstrumentFileBytes);

// The bounds the settings screen keeps; a file outside them was not made by us.
constexpr int kMaxOctave = 5;
constexpr int kMaxIcon = 99;
constexpr std::int32_t kMaxLength = 44100;
constexpr std::int32_t kMaxVolume = 300;
// Nothing sensible is that long; it keeps a bad read from eating memory.
constexpr long kMaxReadBytes = 1 << 16;

// Accepts both cases, so an edited line in capitals still decodes; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The fields a track's instrument and an instrument file share, under the same names.
template <typename From, typename To>
void CopySound(const From& from, To& to) {
    // Both sides must hold arrays of equal size, so the memcpy calls can neither overrun nor leave
    // bytes out.
    static_assert(sizeof to.waveform == sizeof from.waveform &&
                  sizeof to.envelope == sizeof from.envelope);
    to.octave = from.octave;
    to.icon = from.icon;
    to.length = from.length;
    to.volume = from.volume;
    std::memcpy(to.waveform, from.waveform, sizeof to.waveform);
    std::memcpy(to.envelope, from.envelope, sizeof to.envelope);
}

}  // namespace

InstrumentSound SoundOf(const TrackInstrument& instrument) {
    InstrumentSound sound;
    CopySound(instrument, sound);
    return sound;
}

void ApplySound(const InstrumentSound& sound, TrackInstrument& instrument) {
    CopySound(sound, instrument);
}

std::string InstrumentSoundProblem(const InstrumentSound& sound) {
    // octave and icon are unsigned bytes, so only their upper bounds need checking.
    if (sound.octave > kMaxOctave)
        return "octave " + std::to_string(sound.octave) + " is outside 0..5";
    if (sound.icon > kMaxIcon) return "icon " + std::to_string(sound.icon) + " is outside 0..99";
    if (sound.length < 1 || sound.length > kMaxLength)
        return "length " + std::to_string(sound.length) + " is outside 1..44100";
    if (sound.volume < 0 || sound.volume > kMaxVolume)
        return "volume " + std::to_string(sound.volume) + " is outside 0..300";
    return {};
}

std::vector<std::uint8_t> EncodeInstrument(const InstrumentSound& sound) {
    // The named fields cover all 336 bytes (4+2+1+1+4+4+256+64), so the zero fill leaves nothing
    // undefined.
    std::vector<std::uint8_t> bytes(kInstrumentFileBytes, 0);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    StoreLe16(&bytes[kVersionAt], kInstrumentFileVersion);
    bytes[kOctaveAt] = sound.octave;
    bytes[kIconAt] = sound.icon;
    // A negative length or volume is stored as its two's-complement bit pattern; decoding casts it
    // back and the range check then refuses it.
    StoreLe32(&bytes[kLengthAt], static_cast<std::uint32_t>(sound.length));
    StoreLe32(&bytes[kVolumeAt], static_cast<std::uint32_t>(sound.volume));
    std::memcpy(bytes.data() + kWaveformAt, sound.waveform, sizeof sound.waveform);
    std::memcpy(bytes.data() + kEnvelopeAt, sound.envelope, sizeof sound.envelope);
    return bytes;
}

std::optional<InstrumentSound> DecodeInstrument(std::span<const std::uint8_t> bytes,
                                                std::string& problem) {
    // The checks run from most basic to most specific, so the message names the first thing wrong.
    // For example, a 100-byte file with the right magic and version 1 gets "is 100 bytes; ...".
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "not a zqk instrument file (it does not start with \"ZQKI\")";
        return std::nullopt;
    }
    // At least 6 bytes are needed before the two version bytes at offsets 4 and 5 can be read.
    if (bytes.size() < kOctaveAt) {
        problem = "is " + std::to_string(bytes.size()) + " bytes; an instrument file has " +
                  std::to_string(kInstrumentFileBytes);
        return std::nullopt;
    }
    const std::uint32_t version = LoadLe16(&bytes[kVersionAt]);
    if (version != kInstrumentFileVersion) {
        problem = "instrument file version " + std::to_string(version) +
                  " is not known here (this program reads version " +
                  std::to_string(kInstrumentFileVersion) + ")";
        return std::nullopt;
    }
    if (bytes.size() != kInstrumentFileBytes) {
        problem = "is " + std::to_string(bytes.size()) +
                  " bytes; an instrument file of version 1 has " +
                  std::to_string(kInstrumentFileBytes);
        return std::nullopt;
    }
    InstrumentSound sound;
    sound.octave = bytes[kOctaveAt];
    sound.icon = bytes[kIconAt];
    sound.length = static_cast<std::int32_t>(LoadLe32(&bytes[kLengthAt]));
    sound.volume = static_cast<std::int32_t>(LoadLe32(&bytes[kVolumeAt]));
    std::memcpy(sound.waveform, bytes.data() + kWaveformAt, sizeof sound.waveform);
    std::memcpy(sound.envelope, bytes.data() + kEnvelopeAt, sizeof sound.envelope);
    // Range checks run only after the layout is accepted; a field out of range still gives no
    // sound.
    problem = InstrumentSoundProblem(sound);
    if (!problem.empty()) return std::nullopt;
    return sound;
}

std::string InstrumentText(const InstrumentSound& sound) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(kInstrumentTextPrefix);
    // Two lower-case hex digits per byte, high nibble first, so a line is the prefix plus 672
    // digits.
    for (std::uint8_t b : EncodeInstrument(sound)) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

std::optional<InstrumentSound> DecodeInstrumentText(std::string_view text, std::string& problem) {
    // Whatever a text editor or a terminal adds around the line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Only text that starts with the exact prefix, after the trimming, is treated as an
    // instrument.
    if (text.substr(0, kInstrumentTextPrefix.size()) != kInstrumentTextPrefix) {
        problem = "not an instrument";
        return std::nullopt;
    }
    text.remove_prefix(kInstrumentTextPrefix.size());
    if (text.size() != 2 * kInstrumentFileBytes) {
        problem =
            "an instrument line has " + std::to_string(2 * kInstrumentFileBytes) + " hex digits";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kInstrumentFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            problem = "an instrument line holds only hex digits";
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return DecodeInstrument(bytes, problem);
}

std::optional<InstrumentSound> ReadInstrumentFile(const std::string& path, std::string& problem) {
    FilePtr file = OpenForReading(path);
    if (!file) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    // Reads in 4096-byte chunks until end of file or a read error, and stops early past
    // kMaxReadBytes.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > static_cast<std::size_t>(kMaxReadBytes)) break;
    }
    if (std::ferror(file.get())) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return DecodeInstrument(bytes, problem);
}

bool WriteInstrumentFile(const std::string& path, const InstrumentSound& sound,
                         std::string& problem) {
    const std::vector<std::uint8_t> bytes = EncodeInstrument(sound);
    FileReplacement file(path);
    std::FILE* stream = file.IsOpen() ? file.Stream() : nullptr;
    const bool written =
        stream && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // Abandon keeps any earlier failure, such as a refusal in the constructor, as the error
    // ErrorText reports, and removes the temporary file.
    if (!written) file.Abandon(errno);
    // When writing failed, the short-circuit skips Commit, so the target is never touched.
    if (!written || !file.Commit()) {
        problem = "cannot be written: " + file.ErrorText();
        return false;
    }
    return true;
}
