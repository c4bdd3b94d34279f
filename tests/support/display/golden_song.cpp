/*
 * Builds one fixed song in memory: header fields, three instruments with generated waveforms and
 * envelopes, and 44 steps on four tracks whose bits follow patterns of the step index, so every
 * call gives the same song.
 */
#include "tests/support/display/golden_song.h"

Song GoldenSong() {
    Song song;
    SongHeader& h = song.header;
    h.magic[0] = 'Z';
    h.magic[1] = 'Q';
    h.magic[2] = 'K';
    h.flags = kEditableFlag;
    h.headerSize = kHeaderBytes;
    h.musicWait = 125;
    h.loopStart = 8;
    h.loopEnd = 40;
    h.musicSize = 44;
    h.drumVolume = 240;
    for (int t = 0; t < 3; ++t) {
        TrackInstrument& ins = h.instruments[t];
        ins.octave = static_cast<std::uint8_t>(1 + t);
        ins.icon = static_cast<std::uint8_t>(t * 37 + 4);
        ins.length = 5512 * (t + 1);
        ins.volume = 300 - 40 * t;
        for (int i = 0; i < 256; ++i) {
            // saw, triangle and square
            const int v = t == 0   ? (i * 198 / 255) - 99
                          : t == 1 ? (i < 128 ? i * 198 / 127 - 99 : (255 - i) * 198 / 127 - 99)
                                   : (i < 128 ? 80 : -80);
            // All three shapes stay within ±99: the saw runs from -99 at i = 0 to 99 at i = 255,
            // and the triangle peaks at 99 for i = 127 and 128.
            ins.waveform[i] = static_cast<std::int8_t>(v);
        }
        for (int i = 0; i < 64; ++i) {
            // The first four entries rise 30, 60, 90, 120; the rest are 127 less a remainder below
            // 120, so 8..127.
            ins.envelope[i] =
                static_cast<std::int8_t>(i < 4 ? 30 * (i + 1) : 127 - (i * (t + 1)) % 120);
        }
    }
    for (auto& track : song.tracks) track.assign(h.musicSize, 0);
    // The tracks were sized first so every step here is in range. Track 0 sets bit (s * 5) % 24
    // and, every fourth step, a second bit 7 higher: step 4 sets bits 20 and 3.
    for (std::uint32_t s = 0; s < h.musicSize; ++s) {
        // a rising arpeggio, a bass line, a few chords; pans swept across the lane
        song.tracks[0][s] = (1u << ((s * 5) % 24)) | (s % 4 == 0 ? 1u << ((s * 5 + 7) % 24) : 0);
        if (s % 3 == 0)
            song.tracks[0][s] = WithPan(song.tracks[0][s], static_cast<PanCode>(1 + s % 7));
        song.tracks[1][s] = s % 2 == 0 ? (1u << (s % 12)) : 0;
        if (s % 8 == 0) song.tracks[2][s] = (1u << 12) | (1u << 16) | (1u << 19);
        song.tracks[3][s] = (s % 4 == 0 ? 1u : 0) | (s % 8 == 4 ? 1u << 4 : 0) |
                            (s % 2 == 1 ? 1u << 8 : 0) |
                            (s % 16 == 15 ? (1u << 12) | (1u << 14) | (1u << 22) : 0);
        if (s % 5 == 0)
            song.tracks[3][s] = WithPan(song.tracks[3][s], static_cast<PanCode>(7 - s % 7));
    }
    return song;
}
