// The editor after its start-up: preparation, the three-phase splash and the frame
// loop with its two screens.
#pragma once

#include <cstdint>

#include "editor/interaction/editor_context.h"
#include "editor/state/editor_state.h"

constexpr std::uint32_t kSplashFrameMs = 13;  // floor of a timed splash frame
constexpr int kLogoFrames = 56;
constexpr int kBounceFrames = 340;

// Runs until the program is to end; returns 1 then.
int RunEditor(EditorContext& context);

// The pieces of RunEditor, in its order.
// New song if pending, pictures, drum kit, cursor, voices (which also resize the tracks).
void PrepareEditor(EditorContext& context);
// Logo, bounce and title picture until a left press; false when the program ended.
bool RunSplash(EditorContext& context, EditorState& state);
// The splash's frame number `frame` (from 0: kLogoFrames of logo, kBounceFrames of
// bounce, then the title picture), unpaced, its messages pumped once; false when the
// program ended. A host that paces frames itself runs it until LeftPressed.
bool SplashFrame(EditorContext& context, EditorState& state, int frame);
// One frame of the loop; false when the program is to end.
bool RunEditorFrame(EditorContext& context, EditorState& state);
