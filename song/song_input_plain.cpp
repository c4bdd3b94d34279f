// Reading a song file once, into memory, where there are no pipes or devices to guard
// against (WebAssembly, Windows): a plain file read, regular files only.
#include "song/song_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "song/song.h"
#include "song/song_bytes.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Appends up to `count` bytes; false when reading failed. Stops early at the file's end.
bool ReadUpTo(std::FILE* file, std::vector<std::uint8_t>& into, std::size_t count) {
    const std::size_t start = into.size();
    into.resize(start + count);
    const std::size_t got = std::fread(into.data() + start, 1, count, file);
    into.resize(start + got);
    return std::ferror(file) == 0;
}

}  // namespace

SongFileRead ReadSongFile(const std::string& path, SongSource, bool headerOnly) {
    SongFileRead read;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        read.error = std::string("cannot open: ") + std::strerror(errno ? errno : ENOENT);
        return read;
    }
    bool ok = ReadUpTo(file.get(), read.bytes, headerOnly ? 3 : kHeaderBytes);
    if (ok && !headerOnly && read.bytes.size() == kHeaderBytes) {
        std::uint32_t size = 0;
        std::memcpy(&size, read.bytes.data() + offsetof(SongHeader, musicSize), sizeof size);
        if (size <= kMaxLoadableMusicSize)
            ok = ReadUpTo(file.get(), read.bytes, std::size_t{kTrackCount} * size * sizeof(StepWord));
    }
    if (!ok) {
        read.bytes.clear();
        read.error = "cannot be read";
        return read;
    }
    read.check = StartsWithSongMagic(read.bytes) ? SongCheck::Song : SongCheck::NotASong;
    read.fileSize = read.bytes.size();
    return read;
}
