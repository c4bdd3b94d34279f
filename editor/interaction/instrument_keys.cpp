/*
 * Turns the settings screen's instrument key commands into changes of the current track's
 * instrument. Each change goes through ChangeInstrument. It records the change as one undo step
 * when a history exists, renders that track's voices again under the bank's lock, and redraws the
 * track's previews. The command then puts up a sign naming what was done. Copying only reads the
 * instrument into clipboard text, so it skips the editable check.
 */
#include "editor/interaction/instrument_keys.h"

#include <cctype>
#include <optional>
#include <string>

#include "editor/display/previews.h"
#include "editor/display/sign.h"
#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_voices.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/input_state.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "song/instrument_file.h"
#include "song/instrument_presets.h"
#include "song/song.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

// The sign has upper-case letters, digits, '-' and '!': "12.5%" shows as "12-5".
std::string SignText(std::string_view prefix, std::string_view name) {
    std::string text(prefix);
    for (char c : name) {
        if (c == '%') continue;
        // The byte is cast to unsigned char before std::toupper, since passing a negative char
        // value other than EOF to it is undefined.
        text.push_back(c == '.' ? '-'
                                : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return text;
}

// Applies `change` to the track's instrument as one undo step (or plainly, without a
// history), then renders the track's voices again and sounds one when stopped.
template <typename Change>
void ChangeInstrument(EditorContext& context, EditorState& state, UndoKind kind, Change change) {
    Song& song = context.song;
    TrackInstrument& instrument = song.header.instruments[state.track];
    if (context.undo != nullptr) {
        // The Song argument goes unused: the lambda writes through the instrument reference taken
        // above.
        context.undo->RecordCommand(song, kind,
                                    [&instrument, &change](Song&) { change(instrument); });
    } else {
        change(instrument);
    }
    {
        // The lock is held only for this block, while the track's voices are rebuilt and the
        // preview key is started; previews are redrawn after it is released.
        SoundSlotBank::Locked slots(context.sound);
        RebuildTrackVoices(slots, song, state.track, kEditorVoices);
        // Only when stopped (playing == 0) is kPresetPreviewKey sounded once, so the change is
        // heard without starting playback.
        if (state.playing == 0)
            slots.PlaySlot(VoiceSlot(state.track, kPresetPreviewKey), kPlayOnce);
    }
    RedrawPreviews(context.display, song, state.track);
}

}  // namespace

void RunInstrumentKeys(EditorContext& context, EditorState& state) {
    if (state.screenMode != kSettingsScreen) return;
    // Only tracks 0 to kMelodicTrackCount - 1 are handled; any other track index returns at once.
    if (state.track < 0 || state.track >= kMelodicTrackCount) return;
    const KeyCommands& commands = context.input.commands;
    const std::uint32_t now = context.clock.NowMs();
    for (std::size_t i = 0; i < commands.count; ++i) {
        // preset[i] is the number that goes with command i; only the two preset cases use it.
        const int number = commands.preset[i];
        const bool editable = context.song.Editable();
        switch (commands.list[i]) {
            case KeyCommand::WavePreset:
                // An empty preset name means the number has no preset, so nothing changes and no
                // sign is shown.
                if (!editable || WavePresetName(number).empty()) break;
                ChangeInstrument(context, state, UndoKind::Wave, [number](TrackInstrument& t) {
                    FillWavePreset(number, t.waveform);
                });
                ShowSign(state.sign, SignText("WAVE ", WavePresetName(number)), now);
                break;
            case KeyCommand::EnvelopePreset:
                if (!editable || EnvelopePresetName(number).empty()) break;
                ChangeInstrument(context, state, UndoKind::Envelope, [number](TrackInstrument& t) {
                    FillEnvelopePreset(number, t.envelope);
                });
                ShowSign(state.sign, SignText("ENVELOPE ", EnvelopePresetName(number)), now);
                break;
            case KeyCommand::CopyInstrument: {
                // Copying changes nothing, so a locked song's sound may be copied too.
                if (context.clipboard == nullptr) break;
                const InstrumentSound sound = SoundOf(context.song.header.instruments[state.track]);
                // The sign shows only when SetText reports success.
                if (context.clipboard->SetText(InstrumentText(sound)))
                    ShowSign(state.sign, "INSTRUMENT COPIED", now);
                break;
            }
            case KeyCommand::PasteInstrument: {
                if (!editable || context.clipboard == nullptr) break;
                std::string problem;
                const std::optional<InstrumentSound> sound =
                    DecodeInstrumentText(context.clipboard->GetText(), problem);
                if (!sound) break;  // other text on the clipboard does nothing
                ChangeInstrument(context, state, UndoKind::Instrument,
                                 [&sound](TrackInstrument& t) { ApplySound(*sound, t); });
                ShowSign(state.sign, "INSTRUMENT PASTED", now);
                break;
            }
            default:
                break;
        }
    }
}
