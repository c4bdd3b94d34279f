// zqk samples: writes the player's voice and drum buffers as WAV files.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sound/slot_control.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"
#include "tools/zqk/wav_file.h"

// Writes each filled sound slot of a song's bank as its own WAV file in a folder. It takes exactly
// two words, the song and the folder, loads the song and makes the folder. It then fills a
// SoundSlotBank with the drum kit and the song's voices and walks the slot range in order. Each
// filled slot becomes slot-NNN.wav in that slot's format and gets one report line on standard
// output; the first write that fails ends the run with status 1.
int RunSamplesCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 2, {}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    const std::filesystem::path folder = parsed->words[1];
    Song song;
    if (!LoadSongForTool(path, song, io)) return kExitFailure;

    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // The error code from create_directories is not checked; this test decides instead, so a plain
    // file already at the path fails here.
    if (!std::filesystem::is_directory(folder)) {
        ReportFileError(io, folder.string(), "cannot create the folder");
        return kExitFailure;
    }

    SoundSlotBank bank;
    bank.InitSound(true);
    LoadDrumKit(bank, drums, kPlayedSongVoices);
    RebuildVoices(bank, song, kPlayedSongVoices);

    constexpr int kLastSlot = VoiceSlot(kPercussionTrack, kKeysPerTrack - 1);
    for (int slot = kFirstVoiceSlot; slot <= kLastSlot; ++slot) {
        if (!bank.SlotFilled(slot)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "slot-%03d.wav", slot);
        const std::string out = (folder / name).string();
        const WaveFormat format = bank.SlotFormat(slot);
        const std::vector<std::uint8_t> bytes = bank.SlotSamples(slot);
        if (!WriteWavFile(out, format.channels, format.samplesPerSec, format.bitsPerSample,
                          bytes)) {
            ReportFileError(io, out, "cannot be written");
            return kExitFailure;
        }
        io.out << out << ": " << bytes.size() << " bytes, " << format.samplesPerSec << " Hz, "
               << format.bitsPerSample << "-bit " << (format.channels == 1 ? "mono" : "stereo")
               << '\n';
    }
    return kExitOk;
}
