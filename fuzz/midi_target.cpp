// MIDI file target: the framing check, the library's reading and the song made of it.
// Whatever the bytes, the importer either refuses with a reason or gives a song the
// editor could have made: within its bounds, every track musicSize long, only keys
// 0..23, no pans.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "import/midi_import.h"
#include "song/song.h"

void FuzzMidiFile(std::span<const std::uint8_t> file) {
    MidiImportReport report;
    std::string problem;
    const std::optional<Song> song = ImportMidiBytes(file, {}, report, problem);
    if (!song) {
        FuzzExpect(!problem.empty(), "a refused MIDI file without a reason");
        return;
    }
    const SongHeader& h = song->header;
    FuzzExpect(std::memcmp(h.magic, "ZQK", 3) == 0 && song->Editable(),
               "an imported song is a new song");
    FuzzExpect(h.musicWait >= 20 && h.musicWait <= 1000, "musicWait outside 20..1000");
    FuzzExpect(h.musicSize >= 16 && h.musicSize <= 4096, "musicSize outside 16..4096");
    FuzzExpect(h.musicSize == report.musicSize, "the report's musicSize");
    FuzzExpect(h.loopStart <= h.musicSize && h.loopEnd <= h.musicSize, "loop markers past the end");
    std::uint64_t keys = 0;
    for (int t = 0; t < kTrackCount; ++t) {
        const auto& track = song->tracks[static_cast<std::size_t>(t)];
        FuzzExpect(track.size() == h.musicSize, "a track not musicSize long");
        for (StepWord w : track) {
            FuzzExpect(PanOf(w) == 0, "an imported step has a pan");
            keys += static_cast<std::uint64_t>(__builtin_popcount(KeyMask(w)));
        }
        if (t < kMelodicTrackCount) FuzzExpect(h.instruments[t].octave <= 5, "octave outside 0..5");
    }
    std::uint64_t counted = report.drumNotes;
    for (const ImportedTrack& t : report.tracks) counted += t.notes;
    FuzzExpect(keys == counted, "the report's note counts differ from the keys set");
    FuzzExpect(!report.Lines().empty(), "an empty report");
}
