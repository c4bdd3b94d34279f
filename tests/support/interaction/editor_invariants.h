// What the editor keeps within bounds whatever the user does, checked after each frame
// by the random-session test and the editor fuzz target.
#pragma once

#include <cstddef>
#include <string>

#include "editor/state/editor_state.h"
#include "song/song.h"

struct InvariantScope {
    // On the settings screen the tracks keep the size they had when it opened
    // (0: not checked there); on the piano roll they are musicSize long.
    std::size_t settingsTrackSize = 0;
    // The header stays within what the settings screen allows. Only for a song that
    // started within it: a file may hold anything, and the editor leaves such values be.
    bool headerInRange = true;
};

// The first rule the editor broke, or an empty string when it keeps them all.
std::string BrokenEditorInvariant(const EditorState& state, const Song& song,
                                  const InvariantScope& scope);
