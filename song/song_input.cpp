// Reading a song file once, into memory, without blocking on pipes and devices.
#include "song/song_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "song/song.h"
#include "song/song_bytes.h"

namespace {

std::string ErrnoText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Appends up to `count` bytes; false when reading failed (errno set). Stops early at
// the end of the file.
bool ReadUpTo(int fd, std::vector<std::uint8_t>& into, std::size_t count) {
    const std::size_t start = into.size();
    into.resize(start + count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, into.data() + start + got, count - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            into.resize(start + got);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    into.resize(start + got);
    return true;
}

std::uint32_t MusicSizeOf(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + offsetof(SongHeader, musicSize), sizeof size);
    return size;
}

SongFileRead Refused(SongCheck check, std::string why) {
    SongFileRead read;
    read.check = check;
    read.error = std::move(why);
    return read;
}

const char* KindOf(mode_t mode) {
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

SongFileRead ReadSongFile(const std::string& path, SongSource source, bool headerOnly) {
    const bool standardInput = source == SongSource::ToolInput && path == kStandardInputName;
    int fd = standardInput ? STDIN_FILENO : -1;
    if (!standardInput) {
        if (path.empty()) return Refused(SongCheck::Unreadable, "cannot open: " + ErrnoText(ENOENT));
        // O_NONBLOCK: opening a pipe nobody writes, or some devices, would wait forever.
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return Refused(SongCheck::Unreadable, "cannot open: " + ErrnoText(errno));
    }
    struct stat info {};
    SongFileRead read;
    const bool statted = fstat(fd, &info) == 0;
    const bool pipe = statted && S_ISFIFO(info.st_mode) && source == SongSource::ToolInput;
    if (!statted) {
        read = Refused(SongCheck::Unreadable, "cannot open: " + ErrnoText(errno));
    } else if (S_ISDIR(info.st_mode)) {
        read = Refused(SongCheck::Unreadable, "cannot open: " + ErrnoText(EISDIR));
    } else if (!standardInput && !S_ISREG(info.st_mode) && !pipe) {
        read = Refused(SongCheck::NotASong, std::string("not a regular file (") + KindOf(info.st_mode) + ")");
    } else {
        // A regular file never blocks; a pipe is read to its end, as the user asked.
        if (!standardInput) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool ok = ReadUpTo(fd, read.bytes, headerOnly ? 3 : kHeaderBytes);
        if (ok && !headerOnly && read.bytes.size() == kHeaderBytes) {
            const std::uint32_t size = MusicSizeOf(read.bytes);
            // A larger size is refused by the loader; its tracks are never read.
            if (size <= kMaxLoadableMusicSize)
                ok = ReadUpTo(fd, read.bytes, std::size_t{kTrackCount} * size * sizeof(StepWord));
        }
        if (!ok) {
            read = Refused(SongCheck::Unreadable, "cannot be read: " + ErrnoText(errno));
        } else {
            read.check = StartsWithSongMagic(read.bytes) ? SongCheck::Song : SongCheck::NotASong;
            read.fileSize = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : read.bytes.size();
        }
    }
    if (!standardInput) close(fd);
    return read;
}
