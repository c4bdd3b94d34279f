/*
 * Checks a Standard MIDI File and, when asked, builds a plain copy of it: a six-byte header, then
 * each MTrk chunk rewritten by TrackWalk. CheckMidiFile checks the header fields, walks the chunks
 * until the declared number of tracks is found, skips other chunk kinds, and gives each track body
 * to TrackWalk. An empty string means the file is accepted; otherwise the first problem found is
 * returned, worded to follow a subject, as in "is cut short…". The shape fields are filled as they
 * are read, so a refused file may leave them partly set.
 */
#include "import/midi_file_check.h"

namespace {

// Reads most significant byte first, so 4D 54 68 64 gives 0x4D546864. There is no bounds check:
// callers must ensure at + bytes fits in b.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Writes 7-bit groups highest first, with 0x80 on all but the last. 200 gives the groups 0x48 and
// 0x01, written as 0x81 0x48. The do loop writes 0 as one byte 0x00, and at most five groups (35
// bits) are kept.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint64_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v > 0 && n < 5);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

// Walks the events of one MTrk body and writes them again plainly: every channel
// message with its status byte, meta events as they were, system-exclusive messages
// left out (their time goes to the next event). The library reads only that form.
class TrackWalk {
  public:
    TrackWalk(std::span<const std::uint8_t> body, std::string name)
        : body_(body), name_(std::move(name)) {}

    // Appends the rewritten body to plain. Delta times of dropped system-exclusive messages build
    // up in pending, so the next event written carries their sum.
    std::string Check(std::vector<std::uint8_t>& plain) {
        std::uint8_t status = 0;    // running status; 0 = none yet
        std::uint64_t pending = 0;  // time since the last event written
        bool ended = false;
        while (at_ < body_.size()) {
            // Once an end-of-track event has been seen, any byte after it is an error.
            if (ended) return name_ + " has events after its end-of-track event";
            std::uint64_t delta = 0;
            if (!VarLen(delta)) return name_ + " is cut short inside an event's time";
            time_ += delta;
            pending += delta;
            // time_ is the running total from the track's start, counting the time of dropped
            // messages too.
            if (time_ > kMaxMidiPulses)
                return name_ + " has events too far in time (more than " +
                       std::to_string(kMaxMidiPulses) + " pulses from the start)";
            if (at_ >= body_.size())
                return name_ + " ends after an event's time, without the event";
            std::uint8_t first = body_[at_];
            // A data byte where a status is due means running status: the saved status is reused
            // and the byte is left in place as the first data byte. status only ever holds 0 or a
            // channel status, so this always leads to the channel branch.
            if (first < 0x80) {
                if (status == 0)
                    return name_ + " uses running status at " + Where() +
                           " with no status before it";
                first = status;
            } else {
                ++at_;
            }
            if (first == 0xFF) {
                status = 0;  // running status does not carry over meta events
                if (at_ >= body_.size()) return name_ + " is cut short inside a meta event";
                const std::uint8_t type = body_[at_++];
                std::uint64_t length = 0;
                // Comparing against the bytes left, rather than adding at_ + length, keeps a huge
                // length from wrapping.
                if (!VarLen(length) || length > body_.size() - at_)
                    return name_ + " has a meta event longer than the track";
                // A tempo event (type 0x51) must hold exactly three bytes and may not be zero.
                if (type == 0x51) {
                    if (length != 3)
                        return name_ + " has a tempo event of " + std::to_string(length) +
                               " bytes (3 expected)";
                    if (BigEndian(body_, at_, 3) == 0)
                        return name_ + " sets a tempo of 0 microseconds per quarter note";
                }
                if (type == 0x2F) ended = true;
                // The length is written again in minimal form, so a padded length such as 0x80
                // 0x05 comes out as 0x05.
                PutVarLen(plain, pending);
                pending = 0;
                plain.push_back(0xFF);
                plain.push_back(type);
                PutVarLen(plain, length);
                plain.insert(plain.end(), body_.begin() + static_cast<std::ptrdiff_t>(at_),
                             body_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
                at_ += static_cast<std::size_t>(length);
            } else if (first == 0xF0 || first == 0xF7) {
                status = 0;
                std::uint64_t length = 0;
                if (!VarLen(length) || length > body_.size() - at_)
                    return name_ + " has a system-exclusive message longer than the track";
                at_ += static_cast<std::size_t>(length);
            } else if (first >= 0xF1) {
                return name_ + " has status byte " + std::to_string(first) + " at " + Where() +
                       ", which a MIDI file cannot hold";
            } else {
                status = first;
                // Program change (Cx) and channel pressure (Dx) carry one data byte; the rest
                // carry two. Each message is written with its own status byte, so 90 3C 40, 00, 3C
                // 00 under running status comes out as 90 3C 40, 00, 90 3C 00.
                const std::size_t data = (first & 0xF0) == 0xC0 || (first & 0xF0) == 0xD0 ? 1 : 2;
                if (data > body_.size() - at_)
                    return name_ + " is cut short inside a channel message";
                for (std::size_t i = 0; i < data; ++i) {
                    if (body_[at_ + i] >= 0x80)
                        return name_ + " has a channel message with a data byte above 127 at " +
                               Where();
                }
                PutVarLen(plain, pending);
                pending = 0;
                plain.push_back(first);
                plain.insert(plain.end(), body_.begin() + static_cast<std::ptrdiff_t>(at_),
                             body_.begin() + static_cast<std::ptrdiff_t>(at_ + data));
                at_ += data;
            }
        }
        // An empty body is refused here too.
        if (!ended) return name_ + " has no end-of-track event (the file may be cut short)";
        return {};
    }

  private:
    // Reads at most four bytes, for values up to 0x0FFFFFFF; returns false when the track ends or
    // a fifth byte would be needed.
    bool VarLen(std::uint64_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_ >= body_.size()) return false;
            const std::uint8_t b = body_[at_++];
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0) return true;
        }
        return false;  // more than four bytes
    }
    // at_ counts from the start of the track body, not the file.
    std::string Where() const { return "byte " + std::to_string(at_) + " of the track"; }

    std::span<const std::uint8_t> body_;
    std::string name_;
    std::size_t at_ = 0;
    std::uint64_t time_ = 0;
};

}  // namespace

std::string CheckMidiFile(std::span<const std::uint8_t> bytes, MidiFileShape& shape,
                          std::vector<std::uint8_t>* plain) {
    // The size limit is checked before anything else is read.
    if (bytes.size() > kMaxMidiFileBytes)
        return "is " + std::to_string(bytes.size()) +
               " bytes, more than a MIDI file here may be (" + std::to_string(kMaxMidiFileBytes) +
               ")";
    if (bytes.size() < 4 || BigEndian(bytes, 0, 4) != 0x4D546864)  // "MThd"
        return "not a Standard MIDI File (it does not start with \"MThd\")";
    // Fourteen bytes: an eight-byte chunk header plus format, track count and division.
    if (bytes.size() < 14) return "is cut short inside its header chunk";
    const std::uint32_t headerLength = BigEndian(bytes, 4, 4);
    if (headerLength < 6)
        return "has a header chunk of " + std::to_string(headerLength) + " bytes (6 expected)";
    // size is at least 14 here, so the subtraction cannot wrap.
    if (headerLength > bytes.size() - 8)
        return "has a header chunk of " + std::to_string(headerLength) +
               " bytes, longer than the file";
    shape.format = static_cast<std::uint16_t>(BigEndian(bytes, 8, 2));
    shape.tracks = static_cast<std::uint16_t>(BigEndian(bytes, 10, 2));
    const std::uint32_t division = BigEndian(bytes, 12, 2);
    if (shape.format > 1)
        return "is a format " + std::to_string(shape.format) +
               " file; only formats 0 and 1 are read";
    if (shape.tracks == 0) return "holds no tracks";
    if (shape.tracks > kMaxMidiTracks)
        return "declares " + std::to_string(shape.tracks) + " tracks; at most " +
               std::to_string(kMaxMidiTracks) + " are read";
    if (shape.format == 0 && shape.tracks != 1)
        return "is a format 0 file with " + std::to_string(shape.tracks) +
               " tracks (format 0 has one)";
    // A set top bit means SMPTE timing rather than pulses per quarter note.
    if ((division & 0x8000) != 0)
        return "counts time in SMPTE frames; only pulses per quarter note are read";
    if (division == 0) return "has 0 pulses per quarter note";
    shape.ppqn = static_cast<std::uint16_t>(division);

    // at points past the whole header chunk, extra bytes included.
    std::size_t at = 8 + static_cast<std::size_t>(headerLength);
    // A longer header chunk is allowed (its extra bytes are skipped); the library refuses
    // it, so the plain copy has the six bytes alone.
    if (plain != nullptr) {
        // Format, track count and division are kept as they are; the track count matches the MTrk
        // chunks written, since a file with fewer is refused.
        plain->assign(bytes.begin(), bytes.begin() + 14);
        (*plain)[4] = (*plain)[5] = (*plain)[6] = 0;
        (*plain)[7] = 6;
    }
    std::uint32_t found = 0;
    while (found < shape.tracks) {
        // Fewer than eight bytes left means a track is missing; the message says whether the file
        // ends exactly there or inside a chunk header.
        if (bytes.size() - at < 8)
            return "declares " + std::to_string(shape.tracks) + " tracks but holds " +
                   std::to_string(found) + (at == bytes.size() ? "" : " and a cut chunk header") +
                   " (the file may be cut short)";
        const std::uint32_t id = BigEndian(bytes, at, 4);
        const std::uint32_t length = BigEndian(bytes, at + 4, 4);
        at += 8;
        if (length > bytes.size() - at)
            return "has a chunk of " + std::to_string(length) + " bytes at byte " +
                   std::to_string(at - 8) + " but only " + std::to_string(bytes.size() - at) +
                   " bytes follow";
        if (id == 0x4D54726B) {  // "MTrk"
            ++found;
            std::vector<std::uint8_t> body;
            const std::string error =
                TrackWalk(bytes.subspan(at, length), "track " + std::to_string(found)).Check(body);
            if (!error.empty()) return error;
            if (plain != nullptr) {
                // The length is the rewritten body's size, big-endian. It can differ from the
                // original, since system-exclusive messages are dropped and running status is
                // written out in full.
                plain->insert(plain->end(), {'M', 'T', 'r', 'k'});
                for (int shift = 24; shift >= 0; shift -= 8)
                    plain->push_back(static_cast<std::uint8_t>(body.size() >> shift));
                plain->insert(plain->end(), body.begin(), body.end());
            }
        }
        // Bytes after the last declared track are never read.
        at += length;  // other chunk kinds are skipped, as the format asks
    }
    return {};
}
