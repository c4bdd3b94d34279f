// Windows: names go to the file calls as UTF-16 (the narrow calls take the ANSI code
// page), and standard input starts in text mode, which would turn CR LF into LF and end
// at the first Ctrl+Z byte of a song.
#include <fcntl.h>
#include <io.h>

#include "base/input_open.h"
#include "base/wide_paths.h"

std::FILE* OpenBytesForReading(const std::string& path) {
    return _wfopen(WidePath(path).c_str(), L"rb");
}

std::FILE* StandardInputBytes() {
    _setmode(_fileno(stdin), _O_BINARY);
    return stdin;
}
