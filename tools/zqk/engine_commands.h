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
// render SONG OUT [options]: the player's output as an audio file (see the usage text).
int RunRenderCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums);
// midi SONG OUT.mid [--loops K]: the song as a Standard MIDI File.
int RunMidiCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums);
