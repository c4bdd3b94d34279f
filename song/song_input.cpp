// Reading a song file once, into memory: the header, then as many tracks as it asks for.
#include "song/song_input.h"

#include <cstring>

#include "base/input_file.h"
#include "song/song.h"
#include "song/song_bytes.h"

namespace {

std::uint32_t MusicSizeOf(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + offsetof(SongHeader, musicSize), sizeof size);
    return size;
}

}  // namespace

SongFileRead ReadSongFile(const std::string& path, SongSource source, bool headerOnly) {
    InputFile file(path,
                   source == SongSource::ToolInput ? InputKind::ToolInput : InputKind::RegularFile);
    SongFileRead read;
    if (file.Status() != InputStatus::Open) {
        read.check =
            file.Status() == InputStatus::NotRegular ? SongCheck::NotASong : SongCheck::Unreadable;
        read.error = file.Error();
        return read;
    }
    bool ok = file.ReadUpTo(read.bytes, headerOnly ? 3 : kHeaderBytes);
    if (ok && !headerOnly && read.bytes.size() == kHeaderBytes) {
        const std::uint32_t size = MusicSizeOf(read.bytes);
        // A larger size is refused by the loader; its tracks are never read.
        if (size <= kMaxLoadableMusicSize)
            ok = file.ReadUpTo(read.bytes, std::size_t{kTrackCount} * size * sizeof(StepWord));
    }
    if (!ok) {
        read.bytes.clear();
        read.error = file.Error();
        return read;
    }
    read.check = StartsWithSongMagic(read.bytes) ? SongCheck::Song : SongCheck::NotASong;
    read.fileSize = file.SizeOr(read.bytes.size());
    return read;
}
