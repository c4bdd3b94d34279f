// Editor target: the input patches the song's header and some steps (hostile values
// included), then is read as input events that drive the headless editor's main loop.
// At the end the editor is closed; an editable song is saved and must reload as it was.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/interaction/run_editor.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/work_folder.h"
#include "sound/sound_slot_bank.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/interaction/editor_invariants.h"
#include "tests/support/interaction/headless_editor.h"

namespace {

constexpr int kMaxFrames = 4000;
constexpr std::uint32_t kFuzzMaxSteps = 65536;
constexpr std::uint32_t kFuzzMaxNoteLength = 2048;

// Reads the input front to back; past its end every value is 0.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Done() const { return at_ >= bytes_.size(); }
    std::uint8_t U8() { return Done() ? 0 : bytes_[at_++]; }
    // Low part first, in separate statements: the operands of | have no set order.
    std::uint16_t U16() {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | U8() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | std::uint32_t{U16()} << 16;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The header fields a file may hold anything in, and some step words.
void PatchSong(ByteReader& in, Song& song) {
    SongHeader& h = song.header;
    h.musicWait = in.U32();
    h.loopStart = in.U32();
    h.loopEnd = in.U32();
    h.musicSize = in.U32() % (kFuzzMaxSteps + 1);
    for (TrackInstrument& instrument : h.instruments) {
        instrument.octave = in.U8();
        instrument.icon = in.U8();
        auto length = in.U32();
        if (length > kFuzzMaxNoteLength && length <= kMaxSlotBytes)
            length %= kFuzzMaxNoteLength + 1;
        instrument.length = static_cast<std::int32_t>(length);
        instrument.volume = static_cast<std::int32_t>(in.U32());
    }
    h.drumVolume = static_cast<std::int32_t>(in.U32());
    // The file's tracks hold musicSize words; the editor's start-up resizes them.
    for (auto& track : song.tracks) track.assign(h.musicSize, 0);
    const int words = in.U8() % 16;
    for (int i = 0; i < words && h.musicSize > 0; ++i) {
        const int track = in.U8() % kTrackCount;
        const std::uint32_t step = in.U16() % h.musicSize;
        song.tracks[track][step] = in.U32();
    }
}

}  // namespace

void FuzzEditorInput(std::span<const std::uint8_t> input) {
    ByteReader in(input);
    const std::uint8_t choice = in.U8();
    // Without pictures every copy is refused at once, which makes frames far cheaper;
    // the handlers and the cells drawing asks for are the same.
    HeadlessEditor editor(/*withSound=*/true, /*withPictures=*/(choice & 4) != 0);
    FakeClipboard clipboard;  // Ctrl+Shift+C fills it, Ctrl+Shift+V reads it back
    editor.context.clipboard = &clipboard;
    if (choice & 1) PatchSong(in, editor.song);
    // A patched header may hold anything; a new song's stays within the settings' ranges.
    const InvariantScope scope{0, (choice & 1) == 0};
    if (choice & 2) editor.song.header.flags = 0;  // a locked song
    const bool editable = editor.song.Editable();
    static WorkFolder folder;
    const std::string saved = folder.File("editor.zqk");
    std::remove(saved.c_str());
    editor.dialogs.answers.push_back({kDialogNewFile, saved, {}});
    editor.Prepare();

    int frames = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n && frames < kMaxFrames; ++i, ++frames) {
            if (!editor.Frame()) return false;
            const std::string broken = BrokenEditorInvariant(*editor.state, editor.song, scope);
            FuzzExpect(broken.empty(), broken.c_str());
        }
        return true;
    };
    bool open = true;
    while (open && !in.Done() && frames < kMaxFrames) {
        const std::uint8_t op = in.U8();
        const int arg = op >> 4;
        switch (op & 0x0F) {
            case 0:
                editor.MoveTo(in.U16() % 640, in.U16() % 480);
                break;
            case 1: {
                const int dx = static_cast<std::int8_t>(in.U8());
                const int dy = static_cast<std::int8_t>(in.U8());
                editor.MoveTo(std::clamp(editor.events.pointerX + dx, 0, 639),
                              std::clamp(editor.events.pointerY + dy, 0, 479));
                break;
            }
            case 2:
                editor.events.Button(ButtonId::Left, (arg & 1) != 0);
                break;
            case 3:
                editor.events.Button(ButtonId::Right, (arg & 1) != 0);
                break;
            case 4:
                editor.events.Button(ButtonId::Left, true);
                editor.events.Button(ButtonId::Left, false);
                break;
            case 5:
                editor.events.Key(static_cast<KeyId>(arg & 7), (arg & 8) != 0);
                break;
            case 6:
                open = run(arg + 1);
                break;
            case 7:
                open = run(16 * (arg + 1));
                break;
            case 8:
                editor.clock.now += std::uint32_t{in.U8()} * 8;
                break;
            case 9:
                if (arg == 0) editor.events.Close();
                break;
            case 10: {
                // Undo, redo, save, play/stop, rewind and help chords, with and without modifiers.
                const KeyId keys[] = {KeyId::Z,     KeyId::Y,    KeyId::S,
                                      KeyId::Space, KeyId::Home, KeyId::F1};
                const std::uint8_t modifiers = static_cast<std::uint8_t>(
                    (arg >= 6 ? kModifierCtrl : 0) | (arg >= 12 ? kModifierShift : 0));
                editor.events.Chord(keys[arg % 6], modifiers);
                break;
            }
            case 11:
                // A note key (any row, Shift for a chord) or a MIDI note-on.
                if (arg < 12) {
                    editor.events.Note(static_cast<std::uint8_t>(in.U8() % kNoteKeyRows),
                                       (arg & 1) != 0 ? kModifierShift : 0);
                } else {
                    editor.events.Note(static_cast<std::uint8_t>(in.U8() % kNoteKeyRows),
                                       kModifierCtrl);
                }
                break;
            case 12: {
                // Backspace, Delete, and Ctrl+R, C, X, V.
                const KeyId keys[] = {KeyId::Backspace, KeyId::Delete, KeyId::R,
                                      KeyId::C,         KeyId::X,      KeyId::V};
                editor.events.Chord(keys[arg % 6], arg >= 2 ? kModifierCtrl : 0);
                break;
            }
            case 13: {
                // The settings screen's preset keys: 1..9, Shift+1..7.
                InputEvent key{EventKind::KeyDown, KeyId::Digit};
                key.digit = static_cast<std::uint8_t>(arg % 9 + 1);
                key.modifiers = arg >= 9 ? kModifierShift : 0;
                editor.events.queue.push_back(key);
                key.kind = EventKind::KeyUp;
                editor.events.queue.push_back(key);
                break;
            }
            case 14:
                // Ctrl+Shift+C or V; now and then the clipboard holds other text.
                if (arg == 15) clipboard.text = "not an instrument";
                editor.events.Chord((arg & 1) != 0 ? KeyId::V : KeyId::C,
                                    kModifierCtrl | kModifierShift);
                break;
            default:
                open = run(1);
                break;
        }
    }
    if (open) run(2);

    // Escape, the window's close or SAVE/END may have closed it already.
    if (!editor.shell.Closed()) editor.shell.CloseEditor();
    Song reloaded;
    const bool written = LoadSong(reloaded, saved) == 1;
    FuzzExpect(written == editable, "closing saved a locked song or lost an editable one");
    if (written) {
        FuzzExpect(
            std::memcmp(&reloaded.header, &editor.song.header, sizeof reloaded.header) == 0 &&
                reloaded.tracks == editor.song.tracks,
            "the saved song differs from the song in memory");
    }
}
