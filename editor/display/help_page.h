// The help page (F1, or the "?" button) and the tips of the panel's buttons, tabs and
// boxes. Every key, mouse action and button of the editor is described once, here.
#pragma once

#include <span>
#include <string>

#include "editor/display/screen_language.h"
#include "editor/display/sheet_cells.h"
#include "editor/display/surface_bank.h"

// One line of the help page: a key, chord or place in yellow and what it does in white.
// A line without `keys` starts a section titled `what`.
struct HelpEntry {
    const char* keys;
    const char* what;
};

// The keys and the mouse, in the order the page shows them. To document a new key, add
// one line to its section, e.g. {"Ctrl+R", "record from the MIDI keyboard"}.
inline constexpr HelpEntry kHelpEntries[] = {
    {"", "Keys"},
    {"F1", "show this page"},
    {"Space", "play, or stop when playing"},
    {"Home", "rewind to the first step"},
    {"Left, Right", "scroll by a bar; held, they repeat"},
    {"Up, Down", "settings: change the chosen field"},
    {"Ctrl+Z", "undo the last change"},
    {"Ctrl+Y", "redo (also Ctrl+Shift+Z)"},
    {"Ctrl+S", "save the song now"},
    {"Ctrl+E", "export a loop as song-name.wav beside the song"},
    {"Z S X ... M", "note keys, by place: rows C to B of the first octave"},
    {"Q 2 W ... U", "note keys: the second octave; on Track P the drum rows"},
    {"Shift+note", "add the note without moving on (a chord)"},
    {"Backspace", "clear the step before the play position, move back"},
    {"Delete", "clear the step at the play position"},
    {"Ctrl+R", "record: while playing, notes land on the nearest step"},
    {"Ctrl+C, X, V", "copy, cut, paste steps, also between windows"},
    {"MIDI keys", "play and enter notes like the note keys"},
    {"1 ... 9",
     "settings: waveform preset (square, pulse 25%, 12.5%, triangle, saw, sine, organ, bell, "
     "bass)"},
    {"Shift+1 ... 9", "settings: envelope preset"},
    {"Ctrl+Shift+C/V", "settings: copy or paste the track's instrument"},
    {"A (held)", "show the frame meter"},
    {"P (held)", "lock the song when it is saved at close"},
    {"Escape", "close the editor; it offers to save"},
    {"Alt+Enter", "full screen or a window"},
    {"", "Mouse"},
    {"Note grid", "click: a note on or off, and hear it"},
    {"Pan lane", "click: the step's pan (top right, bottom left); the same row again clears it"},
    {"Ruler", "click: the play position; drag: select steps and copy them"},
    {"Right drag", "on a loop marker: move the loop start or end"},
    {"Screen edge", "rest the pointer there to scroll"},
    {"Settings",
     "draw the waveform and the envelope; pick the note picture; click a field, then Up and Down; "
     "OK to go back"},
};

// The panel's tips, in the order of kPanelTipCount's areas: the nine buttons, the four
// track tabs, then the LOOP and LOW SPEC boxes. The page lists them too.
struct PanelTip {
    const char* name;  // shown in the tip and on the page
    const char* key;   // the key that does the same, or ""
    const char* what;  // on the page
};
inline constexpr PanelTip kPanelTips[] = {
    {"Rewind", "Home", "back to the first step"},
    {"Play", "Space", "play the song"},
    {"Stop", "Space", "stop playing"},
    {"Select", "", "drag on the ruler to select and copy"},
    {"Paste", "", "click the ruler to paste there"},
    {"Clear", "", "clear the selected steps"},
    {"Settings", "", "sounds and song settings, when stopped"},
    {"Help", "F1", "this page"},
    {"Save / End", "Escape", "offer to save, then close"},
    {"Track I", "", "first melody track"},
    {"Track II", "", "second melody track"},
    {"Track III", "", "third melody track"},
    {"Track P", "", "drums: each pair of rows one drum, loud below, soft above"},
    {"LOOP", "", "loop playback between the markers"},
    {"LOW SPEC", "", "a light screen while playing"},
};
constexpr int kPanelTipCount = static_cast<int>(std::size(kPanelTips));
constexpr int kHelpTip = 7;  // the "?" button

// Where tip t's button, tab or box is.
constexpr HitArea PanelTipArea(int t) {
    if (t < kButtonCount) return ButtonHit(t);
    if (t < kButtonCount + kTrackTabCount) {
        const int left = kPanelX + kTabWidth * (t - kButtonCount);
        return HitArea{left, kTabTop, left + kTabWidth, kTabBottom};
    }
    return t == kButtonCount + kTrackTabCount ? kLoopBoxHit : kLowSpecBoxHit;
}

// The tip whose area holds (x, y), or -1.
int PanelTipAt(std::int32_t x, std::int32_t y);

// "Play (Space)": a tip's text.
std::string PanelTipText(int t, const ScreenLanguage& language = {});

// The page over the whole screen; false when its lines did not all fit (those left out are
// not drawn).
bool DrawHelpPage(SurfaceBank& bank, const ScreenLanguage& language = {});

// Tip t on a small plate above its area, drawn like the sign.
void DrawPanelTip(SurfaceBank& bank, int t, const ScreenLanguage& language = {});
