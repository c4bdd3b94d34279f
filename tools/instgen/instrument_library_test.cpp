// Each instrument of the library, read from share/zqk/instruments and auditioned: its
// voice has the pitch of its key and the loudness shape of its envelope, and a melody
// of it through the player's mix is loud enough and does not clip.
#include "tools/instgen/instrument_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/instrument_file.h"
#include "song/song_file.h"
#include "sound/offline_render.h"
#include "sound/synthesizer.h"

namespace {

// Held means the end keeps over 60% of the start's loudness, Falls means it drops below half, and
// Rises means the note swells by its middle.
enum class Shape { Held, Falls, Rises };

// How each instrument's loudness moves over a note, as its name promises.
const std::map<std::string, Shape> kShapes = {
    {"square-lead.zqki", Shape::Held},
    {"pulse-lead.zqki", Shape::Falls},
    {"thin-pulse-pluck.zqki", Shape::Falls},
    {"triangle-bass.zqki", Shape::Held},
    {"saw-brass.zqki", Shape::Held},
    {"sine-pad.zqki", Shape::Rises},
    {"organ.zqki", Shape::Held},
    {"soft-bell.zqki", Shape::Falls},
    {"round-bass.zqki", Shape::Falls},
    {"flute.zqki", Shape::Held},
};

// Renders one note of `key` for sound.length samples and shifts the unsigned 8-bit samples to be
// centred on zero, so 128 becomes 0 and the range is -128..127.
std::vector<double> Voice(const InstrumentSound& sound, int key) {
    InstrumentTables tables;
    BuildInstrumentTables(sound.waveform, sound.envelope, tables);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(sound.length));
    RenderKeySamples(tables, KeyStep(key, OctaveFactor(sound.octave)),
                     static_cast<std::uint32_t>(sound.length), raw.data());
    std::vector<double> out;
    for (std::uint8_t s : raw) out.push_back(static_cast<double>(s) - 128.0);
    return out;
}

// The RMS over [from, to); the max with 1 keeps an empty range from dividing by zero, and such a
// range yields 0.
double Rms(const std::vector<double>& v, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

// The lag, near `expected`, at which the signal best matches itself.
double PeriodNear(const std::vector<double>& v, std::size_t from, double expected) {
    // Lags from 80% to 125% of the expected period are tried; an expected period of 100 tries lags
    // 80 through 126.
    const auto low = static_cast<std::size_t>(expected * 0.8);
    const auto high = static_cast<std::size_t>(expected * 1.25) + 1;
    // Four expected periods are summed per lag, cut short where i + lag reaches the end of the
    // signal. The largest raw sum wins, and a tie keeps the smaller lag.
    const std::size_t window = static_cast<std::size_t>(expected * 4);
    double best = -1e300;
    std::size_t bestLag = 0;
    for (std::size_t lag = low; lag <= high; ++lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + window && i + lag < v.size(); ++i)
            sum += v[i] * v[i + lag];
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return static_cast<double>(bestLag);
}

TEST(InstrumentLibrary, EveryInstrumentSoundsAsItsNameSays) {
    // Both tables must hold the same number of entries; kShapes.at below throws for any library
    // name it lacks.
    ASSERT_EQ(InstrumentLibrary().size(), kShapes.size());
    for (const LibraryInstrument& entry : InstrumentLibrary()) {
        const std::string name(entry.fileName);
        SCOPED_TRACE(name);
        std::string problem;
        const auto sound = ReadInstrumentFile(
            std::string(ZQK_SOURCE_DIR "/share/zqk/instruments/") + name, problem);
        ASSERT_TRUE(sound) << problem;

        // Pitch: key 9 (an A) repeats every 65536 / step samples.
        const std::vector<double> voice = Voice(*sound, 9);
        const double period = 65536.0 / KeyStep(9, OctaveFactor(sound->octave));
        const std::size_t n = voice.size();
        // The measurement starts an eighth into the note to skip its attack. The tolerance is 3%
        // of the period but at least one sample, since lags are whole numbers.
        const double measured = PeriodNear(voice, n / 8, period);
        EXPECT_NEAR(measured, period, std::max(1.0, period * 0.03));

        // Loudness over the note.
        const double first = Rms(voice, n / 16, n / 4);
        const double last = Rms(voice, n * 3 / 4, n * 15 / 16);
        // Only the louder of the two windows has to pass 20 out of the ±128 swing, so a note may
        // start or end quietly.
        EXPECT_GT(std::max(first, last), 20.0) << "too quiet";
        switch (kShapes.at(name)) {
            case Shape::Held:
                EXPECT_GT(last, first * 0.6);
                break;
            case Shape::Falls:
                EXPECT_LT(last, first * 0.5);
                break;
            case Shape::Rises:
                // Rises compares the window just before mid-note, 7/16 to 1/2, with the start
                // rather than the end.
                EXPECT_GT(Rms(voice, n * 7 / 16, n / 2), first * 1.5);
                break;
        }
    }
}

TEST(InstrumentLibrary, AMelodyOfEachThroughThePlayersMixIsClean) {
    for (const LibraryInstrument& entry : InstrumentLibrary()) {
        SCOPED_TRACE(std::string(entry.fileName));
        Song song;
        InitNewSong(song);
        // A 32-step song whose loop covers all of it.
        song.header.musicSize = 32;
        song.header.loopEnd = 32;
        ResizeTracks(song);
        ApplySound(SoundOfLibraryInstrument(entry), song.header.instruments[0]);
        // A rising scale with a closing chord.
        const int keys[] = {0, 2, 4, 5, 7, 9, 11, 12};
        for (int i = 0; i < 8; ++i)
            song.tracks[0][static_cast<std::size_t>(2 * i)] = StepWord{1} << keys[i];
        // Step 16 sounds keys 0, 4 and 7 together as a single chord.
        song.tracks[0][16] = (1u << 0) | (1u << 4) | (1u << 7);
        const std::vector<std::int16_t> frames = RenderSongFrames(song, drum_samples::Find, 32);
        ASSERT_FALSE(frames.empty());
        int peak = 0;
        std::size_t clipped = 0;
        for (std::int16_t s : frames) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            // Samples at either 16-bit limit count as clipped; fewer than one in a thousand frames
            // may be.
            clipped += s == 32767 || s == -32768;
        }
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        EXPECT_LT(clipped, frames.size() / 1000) << "clips";
    }
}

}  // namespace
