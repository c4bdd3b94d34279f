// The frame loop's side of playback: the audio stream runs the steps, the frame shows
// where they are and hands play, stop and rewind (made on EditorState by the buttons)
// over to the stream.
#pragma once

#include <cstdint>

#include "editor/state/editor_state.h"

class EditorPlayback;

// What the frame found at its start.
struct PlaybackMark {
    std::int32_t playing;   // EditorState::playing once the stream's state was taken
    std::int32_t position;  // the play position then
    bool followMusic;       // a run was going as the frame began: the view follows it
};

// Takes the stream's run flag and position into the state (a run may have ended at the
// end of a song played without the loop option).
PlaybackMark PullPlayback(EditorPlayback& playback, EditorState& state);

// Starts or stops the stream as this frame's handlers changed the state. A stop keeps
// the step played last as the position unless the frame set another one (rewind).
void PushPlayback(EditorPlayback& playback, EditorState& state, const PlaybackMark& mark);
