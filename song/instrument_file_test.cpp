// The instrument file and its one-line text: round trips and every refusal.
#include "song/instrument_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "song/song_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

namespace fs = std::filesystem;
using test_bytes::Bytes;

// Every field holds a distinct non-zero value. The waveform runs from -128 to 127, so both ends of
// the int8 range reach the encoding. The envelope steps by 2 from -64 to 62 (envelope[63] = 2 × 63
// − 64).
InstrumentSound Sample() {
    InstrumentSound s;
    s.octave = 4;
    s.icon = 37;
    s.length = 20440;
    s.volume = 123;
    for (int i = 0; i < 256; ++i) s.waveform[i] = static_cast<std::int8_t>(i - 128);
    for (int i = 0; i < 64; ++i) s.envelope[i] = static_cast<std::int8_t>(2 * i - 64);
    return s;
}

// Compares the four scalar fields and then all 256 waveform and 64 envelope entries one by one.
bool Same(const InstrumentSound& a, const InstrumentSound& b) {
    return a.octave == b.octave && a.icon == b.icon && a.length == b.length &&
           a.volume == b.volume && std::equal(a.waveform, a.waveform + 256, b.waveform) &&
           std::equal(a.envelope, a.envelope + 64, b.envelope);
}

// Layout traced from the bytes: four magic bytes, then a little-endian version at 4..5 (1, 0).
// Octave sits at 6 and icon at 7, then u32 length at 8 and u32 volume at 12. The waveform fills
// 16..271 and the envelope 272..335, so 16 + 256 + 64 = 336 bytes.
TEST(InstrumentFile, LayoutIsLittleEndianAndFixed) {
    const Bytes b = EncodeInstrument(Sample());
    ASSERT_EQ(b.size(), 336u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ZQKI");
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[6], 4);
    EXPECT_EQ(b[7], 37);
    EXPECT_EQ(test_bytes::U32At(b, 8), 20440u);
    EXPECT_EQ(test_bytes::U32At(b, 12), 123u);
    EXPECT_EQ(b[16], 0x80);   // waveform[0] = -128
    EXPECT_EQ(b[271], 0x7F);  // waveform[255] = 127
    EXPECT_EQ(b[272], 0xC0);  // envelope[0] = -64
    // envelope[63] = 62, the last byte of the file.
    EXPECT_EQ(b[335], 62);
}

TEST(InstrumentFile, RoundTripsThroughFileAndText) {
    const TempFolder folder("instrument_file_test");
    const fs::path dir = folder.Dir();
    const std::string path = (dir / "lead.zqki").string();
    std::string problem;
    // The same sound goes out to a file and comes back unchanged, with `problem` printed when
    // either step refuses.
    ASSERT_TRUE(WriteInstrumentFile(path, Sample(), problem)) << problem;
    const auto read = ReadInstrumentFile(path, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_TRUE(Same(*read, Sample()));

    const std::string line = InstrumentText(Sample());
    // The text form must be a single line with no newline inside it.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // A trailing CR LF is appended, and decoding must still succeed.
    const auto fromText = DecodeInstrumentText(line + "\r\n", problem);
    ASSERT_TRUE(fromText) << problem;
    EXPECT_TRUE(Same(*fromText, Sample()));
}

// ApplySound writes the sound fields into a track instrument but must not touch reservedWord1 (set
// to 77 beforehand). SoundOf reads back exactly what was applied.
TEST(InstrumentFile, TrackFieldsGoAndComeBackAndReservedFieldsStay) {
    Song song;
    InitNewSong(song);
    song.header.instruments[2].reservedWord1 = 77;
    ApplySound(Sample(), song.header.instruments[2]);
    EXPECT_EQ(song.header.instruments[2].reservedWord1, 77);
    EXPECT_TRUE(Same(SoundOf(song.header.instruments[2]), Sample()));
}

// One way to damage a valid encoding, and a piece of text the refusal's problem message must
// contain.
struct Refusal {
    const char* name;
    void (*spoil)(Bytes&);
    const char* says;
};

// Each entry spoils a fresh 336-byte encoding. "version 256" sets byte 5 to 1, so the
// little-endian version becomes 1 + 256 = 257. "length negative" sets the top bit of the u32
// length at 8..11. "magic only" keeps five bytes, one more than the magic.
const Refusal kRefusals[] = {
    {"wrong magic", [](Bytes& b) { b[3] = 'X'; }, "not a zqk instrument file"},
    {"a song file",
     [](Bytes& b) {
         // The first eight bytes of a new song file ("ZQK", flags 0x80, header size 1048 = 0x418),
         // which must not pass for an instrument.
         b.assign({'Z', 'Q', 'K', 0x80, 0x18, 4, 0, 0});
     },
     "not a zqk instrument file"},
    {"empty", [](Bytes& b) { b.clear(); }, "not a zqk instrument file"},
    {"version 2", [](Bytes& b) { b[4] = 2; }, "version 2 is not known"},
    {"version 256", [](Bytes& b) { b[5] = 1; }, "version 257 is not known"},
    {"magic only", [](Bytes& b) { b.resize(5); }, "is 5 bytes; an instrument file has 336"},
    {"one byte short", [](Bytes& b) { b.pop_back(); }, "is 335 bytes"},
    {"one byte long", [](Bytes& b) { b.push_back(0); }, "is 337 bytes"},
    {"octave 6", [](Bytes& b) { b[6] = 6; }, "octave 6 is outside 0..5"},
    {"icon 100", [](Bytes& b) { b[7] = 100; }, "icon 100 is outside 0..99"},
    {"length 0", [](Bytes& b) { std::fill(b.begin() + 8, b.begin() + 12, 0); },
     "length 0 is outside"},
    {"length negative", [](Bytes& b) { b[11] = 0x80; }, "is outside 1..44100"},
    {"volume 301",
     [](Bytes& b) {
         // Volume bytes 45 and 1 read little-endian as 45 + 256 = 301, one above the limit.
         b[12] = 45;
         b[13] = 1;
     },
     "volume 301 is outside 0..300"},
};

// SCOPED_TRACE names the failing case, since all cases share one loop.
TEST(InstrumentFile, RefusesWithAClearReason) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        Bytes b = EncodeInstrument(Sample());
        r.spoil(b);
        std::string problem;
        EXPECT_FALSE(DecodeInstrument(b, problem));
        EXPECT_NE(problem.find(r.says), std::string::npos) << problem;
    }
}

TEST(InstrumentFile, MissingFileSaysWhy) {
    std::string problem;
    // A path in a folder that does not exist must give "cannot be read" in the message.
    EXPECT_FALSE(ReadInstrumentFile("/nonexistent/x.zqki", problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

TEST(InstrumentText, OtherTextIsRefused) {
    const std::string good = InstrumentText(Sample());
    std::string oddDigit = good;
    // Character 20 becomes 'g', a letter the decoder is expected to refuse there.
    oddDigit[20] = 'g';
    // Besides the empty and foreign texts, the cases cover: the prefix alone, two characters
    // short, two extra zeros, and the first 15 characters replaced by an upper-case prefix.
    const std::string cases[] = {"",
                                 "hello",
                                 "zqk-instrument",
                                 good.substr(0, good.size() - 2),
                                 good + "00",
                                 oddDigit,
                                 "ZQK-INSTRUMENT " + good.substr(15)};
    for (const std::string& text : cases) {
        std::string problem;
        EXPECT_FALSE(DecodeInstrumentText(text, problem)) << text.substr(0, 40);
        // Every refusal must also give a reason.
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
