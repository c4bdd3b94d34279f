/*
 * Each frame, PullPlayback first copies the stream's run flag and position into EditorState. After
 * the handlers run, PushPlayback compares the state with that mark to start or stop the stream.
 */
#include "editor/interaction/playback_sync.h"

#include "sound/editor_playback.h"

PlaybackMark PullPlayback(EditorPlayback& playback, EditorState& state) {
    const bool wasPlaying = state.playing != 0;
    // A stream that is not running is not ticked, and the returned followMusic is false, so the
    // view stays where the user put it.
    if (wasPlaying) {
        playback.FrameTick();
        state.playing = playback.Playing() ? 1 : 0;
        state.playCursor.position = playback.Position();
        if (playback.Stepped()) state.firstStepPending = false;
    }
    return {state.playing, state.playCursor.position, wasPlaying};
}

void PushPlayback(EditorPlayback& playback, EditorState& state, const PlaybackMark& mark) {
    if (mark.playing == 0 && state.playing != 0) {
        playback.Play(state.playCursor.position, (state.options & kLoopOption) != 0);
    } else if (mark.playing != 0 && state.playing == 0) {
        const std::int32_t last = playback.Stop();
        if (state.playCursor.position == mark.position) state.playCursor.position = last;
    }
}
