// The editor's voices: how it builds them and what else follows a rebuild.
#pragma once

#include "editor/interaction/editor_context.h"
#include "sound/voice_options.h"

// The editor leaves the drums' pans to playback and keeps drum keys 14..23 silent.
inline constexpr VoiceOptions kEditorVoices{.centrePans = false, .hatsOnUpperKeys = false};

// The voices of the three instruments and the drum levels, the tracks brought to
// musicSize and the settings previews redrawn: what OK does.
void RebuildEditorVoices(EditorContext& context);
