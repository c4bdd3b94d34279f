/*
 * Turns the bytes of a MIDI file into a MidiScore. CheckMidiFile first checks the framing and
 * yields the PPQN and a plain copy of the bytes, and libsmf then loads that copy from memory.
 * While libsmf loads and while its events are walked, a LibraryComplaints object catches the
 * library's GLib log messages. On a failed load, the first of those messages is added to the
 * reason. From the events in order it keeps only sounding note-ons, the first tempo and the text,
 * marker and cue meta events, and every event with a valid time can raise endPulse.
 */
#include "import/midi_score.h"

#include <smf.h>

#include <memory>

#include "import/midi_file_check.h"

namespace {

struct SmfDeleter {
    void operator()(smf_t* smf) const { smf_delete(smf); }
};

// The library reports its complaints through GLib's log; while it reads, they are
// kept as the reason instead of reaching the terminal.
class LibraryComplaints {
  public:
    LibraryComplaints() {
        // Catches every level, fatal included, in the libsmf domain and hands the handler this
        // object's address, which is why copying is deleted below.
        id_ = g_log_set_handler(kDomain,
                                static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL),
                                &LibraryComplaints::Keep, this);
    }
    // Removing the handler here means it never runs after the object it points to is gone.
    ~LibraryComplaints() { g_log_remove_handler(kDomain, id_); }
    LibraryComplaints(const LibraryComplaints&) = delete;
    LibraryComplaints& operator=(const LibraryComplaints&) = delete;
    const std::string& First() const { return first_; }

  private:
    static constexpr const char* kDomain = "libsmf";
    static void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        auto* me = static_cast<LibraryComplaints*>(self);
        // Only the first message is kept; later ones are dropped.
        if (me->first_.empty() && message != nullptr) me->first_ = message;
    }
    guint id_ = 0;
    std::string first_;
};

std::string TextOf(const smf_event_t* event) {
    // Meta event: FF type length-bytes text; the length is a variable-length number.
    const unsigned char* b = event->midi_buffer;
    // Skips FF and the type byte, then every length byte with its high bit set; the increment
    // below steps past the final length byte. Example: FF 06 03 'a' 'b' 'c' gives at 3 and the
    // text "abc".
    int at = 2;
    while (at < event->midi_buffer_length && (b[at] & 0x80) != 0) ++at;
    ++at;
    // Length bytes that run past the buffer give an empty text.
    if (at > event->midi_buffer_length) return {};
    return std::string(reinterpret_cast<const char*>(b + at),
                       static_cast<std::size_t>(event->midi_buffer_length - at));
}

}  // namespace

std::optional<MidiScore> ReadMidiScore(std::span<const std::uint8_t> bytes, std::string& problem) {
    MidiFileShape shape;
    std::vector<std::uint8_t> plain;
    problem = CheckMidiFile(bytes, shape, &plain);
    if (!problem.empty()) return std::nullopt;

    std::unique_ptr<smf_t, SmfDeleter> smf;
    {
        LibraryComplaints complaints;
        // Loads the checked copy, not the caller's bytes.
        smf.reset(smf_load_from_memory(plain.data(), static_cast<int>(plain.size())));
        if (!smf) {
            problem = "cannot be read as a MIDI file" +
                      (complaints.First().empty() ? std::string() : ": " + complaints.First());
            return std::nullopt;
        }
    }
    MidiScore score;
    score.ppqn = shape.ppqn;
    smf_rewind(smf.get());
    // The first catcher was destroyed when the load block closed; this one covers the event walk.
    LibraryComplaints complaints;
    while (smf_event_t* event = smf_get_next_event(smf.get())) {
        // Events with no bytes or a negative time are skipped and do not count toward endPulse.
        if (event->midi_buffer_length < 1 || event->time_pulses < 0) continue;
        const auto pulse = static_cast<std::uint64_t>(event->time_pulses);
        score.endPulse = std::max(score.endPulse, pulse);
        const unsigned char* b = event->midi_buffer;
        const int length = event->midi_buffer_length;
        if (b[0] == 0xFF && length >= 2) {
            const unsigned char type = b[1];
            if (type == 0x51 && length >= 6 && !score.firstTempo) {
                // The three bytes after the length byte are a big-endian count of microseconds per
                // quarter; 07 A1 20 is 500000. Later tempo events are ignored.
                score.firstTempo = (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[4]} << 8) | b[5];
            } else if (type == 0x01 || type == 0x06 || type == 0x07) {
                score.markers.push_back({pulse, TextOf(event)});
            }
        } else if ((b[0] & 0xF0) == 0x90 && length >= 3 && b[2] > 0) {
            score.notes.push_back({pulse, static_cast<std::uint8_t>(b[0] & 0x0F), b[1], b[2]});
        }
    }
    return score;
}
