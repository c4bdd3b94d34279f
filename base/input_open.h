// The platform's part of the plain InputFile (input_file_plain.cpp): opening a path for
// its bytes, and standard input giving its bytes as they are.
#pragma once

#include <cstdio>
#include <string>

// The file at `path` (UTF-8) opened to read bytes; null with errno set when it does not open.
std::FILE* OpenBytesForReading(const std::string& path);
// Standard input, read as bytes (on Windows in binary mode: no line-end translation, no
// end at Ctrl+Z).
std::FILE* StandardInputBytes();
