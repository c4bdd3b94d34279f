// Adds the LOOPSTART and LOOPLENGTH comments that game engines read to a finished
// FLAC, Ogg Vorbis or Ogg Opus file, which libsndfile cannot write itself.
#pragma once

#include <string>

#include "export/audio_file_writer.h"
#include "export/audio_format.h"

// Rewrites the file at `path` in place with LOOPSTART=start and LOOPLENGTH=length
// added to its Vorbis comments (replacing any there). Empty on success, else why not.
std::string AddLoopComments(const std::string& path, AudioFormat format, const LoopPoints& loop);
