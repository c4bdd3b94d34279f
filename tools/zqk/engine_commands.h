// zqk commands that run the song through the player's sound engine: samples, trace, render.
#pragma once

#include <string>
#include <vector>

#include "sound/drum_kit.h"
#include "tools/zqk/tool_io.h"

// samples SONG DIR: every filled slot 400..495 of the player's voices and kit as DIR/slot-NNN.wav.
int RunSamplesCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums);
// trace SONG TICKS [--once]: one line per step, "<i> <position> <actions>".
int RunTraceCommand(const std::vector<std::string>& args, ToolIo& io);
// render SONG OUT.wav [--ticks N]: the player's output as a 16-bit stereo 22050 Hz WAV.
int RunRenderCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums);

// Longest render accepted, in output frames (one hour).
constexpr std::uint64_t kMaxRenderFrames = 3600ull * 22050;
