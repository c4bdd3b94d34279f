/*
 * Rebuilds the voices in context.sound from the song with the editor's options, redraws each
 * melodic track's previews, then resizes the tracks.
 */
#include "editor/interaction/editor_voices.h"

#include "editor/display/previews.h"
#include "song/song_file.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

void RebuildEditorVoices(EditorContext& context) {
    RebuildVoices(context.sound, context.song, kEditorVoices);
    for (int t = 0; t < kMelodicTrackCount; ++t) RedrawPreviews(context.display, context.song, t);
    ResizeTracks(context.song);
}
