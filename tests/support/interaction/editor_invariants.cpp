// The editor's invariants, one rule per line, named for the report.
#include "tests/support/interaction/editor_invariants.h"

#include <cstdlib>

#include "editor/display/sheet_cells.h"

// Checks run in a fixed order and the first rule broken is named; the state checks always apply,
// the header and play-position checks only when scope.headerInRange.
std::string BrokenEditorInvariant(const EditorState& s, const Song& song,
                                  const InvariantScope& scope) {
    const SongHeader& h = song.header;
    for (const auto& track : song.tracks) {
        // Every track must be musicSize long on the roll screen; on the settings screen only when
        // settingsTrackSize is non-zero.
        if (s.screenMode == kRollScreen && track.size() != h.musicSize)
            return "track length on the roll screen";
        if (s.screenMode == kSettingsScreen && scope.settingsTrackSize != 0 &&
            track.size() != scope.settingsTrackSize)
            return "track length on the settings screen";
    }
    // Scroll moves by pages of 16 steps up to 4096: 32 passes, 40 fails.
    if (s.scroll % 16 != 0) return "scroll off a page start";
    if (s.scroll > 4096) return "scroll past the last page";
    if (s.track < 0 || s.track > 3) return "current track";
    if (s.blockMode < kBlockSelect || s.blockMode > kBlockClear) return "block mode";
    if (s.markerDrag < kNoMarkerHeld || s.markerDrag > kLoopEndHeld) return "marker drag";
    if (s.selectPhase != kSelectIdle && s.selectPhase != kSelectDragging) return "select phase";
    if (s.playing != 0 && s.playing != 1) return "playing flag";
    if (s.screenMode != kRollScreen && s.screenMode != kSettingsScreen) return "screen mode";
    if (s.settingsField < 0 || s.settingsField >= kSettingsFieldCount) return "settings field";
    // While a range is dragged, count is its width so far; once chosen, the words held.
    if (s.selectPhase == kSelectIdle && s.clipboard.count > kClipboardCapacity)
        return "clipboard count";
    // Once a range is chosen its start may not pass its end.
    if (s.selectPhase == kSelectIdle && s.clipboard.start > s.clipboard.end)
        return "clipboard range";
    // A file's loop start may read as negative, and play then counts up through silence.
    if (!scope.headerInRange) return {};

    // A position of -1 is allowed; the upper bound is kVisibleColumns past step 4096.
    if (s.playCursor.position < -1) return "play position before the start";
    if (s.playCursor.position > 4096 + kVisibleColumns) return "play position past the end";
    // The size and step-time ranges here are the ones the settings screen allows.
    if (h.musicSize < 16 || h.musicSize > 4096) return "music size";
    if (h.musicWait < 20 || h.musicWait > 1000) return "step time";
    if (h.loopStart > 4096 || h.loopEnd > 4096) return "loop markers";
    if (h.drumVolume < 1 || h.drumVolume > 300) return "drum volume";
    for (const TrackInstrument& in : h.instruments) {
        if (in.volume < 1 || in.volume > 300) return "instrument volume";
        if (in.octave > 5) return "instrument octave";
        if (in.icon > 99) return "instrument icon";
        if (in.length < 40 || in.length > 44100) return "note length";
        // Waveform values must stay within ±99 and envelope values non-negative.
        for (std::int8_t v : in.waveform) {
            if (std::abs(v) > 99) return "waveform value";
        }
        for (std::int8_t v : in.envelope) {
            if (v < 0) return "envelope value";
        }
    }
    // An empty string means every rule held.
    return {};
}
