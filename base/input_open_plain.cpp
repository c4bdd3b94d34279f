// Where files are opened by their UTF-8 name and standard input is bytes already
// (WebAssembly).
#include "base/input_open.h"

std::FILE* OpenBytesForReading(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

std::FILE* StandardInputBytes() {
    return stdin;
}
