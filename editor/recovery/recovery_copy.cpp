/*
 * Turns a song's bytes and its canonical path into a recovery file and back, names that file by a
 * hash of the path, and reads and writes whole files. A copy is the song bytes, then the key, then
 * a packed 24-byte trailer found from the end. Decoding therefore needs no header of its own: it
 * checks the sizes, the magic and the song's own header before splitting the parts apart.
 */
#include "editor/recovery/recovery_copy.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/file_replacement.h"
#include "base/file_system.h"
#include "song/song_bytes.h"

namespace {

constexpr char kTrailerMagic[8] = {'Z', 'Q', 'K', 'R', 'E', 'C', 'V', '1'};

#pragma pack(push, 1)
// Written and read as raw bytes in host byte order; packing keeps it exactly 24 bytes with no
// padding, which the static_assert below enforces.
struct Trailer {
    std::uint64_t writtenAtMs;  // ms since 1970
    std::uint32_t songBytes;    // the song file's bytes, at the start of the copy
    std::uint32_t keyBytes;     // the song path, right after them
    char magic[8];              // "ZQKRECV1"
};
#pragma pack(pop)
static_assert(sizeof(Trailer) == 24);

// 64-bit FNV-1a over the key's bytes, used only to name files, so two keys can collide;
// OfferRecovery compares the stored key before it trusts a copy.
std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// A relative or empty XDG value falls through to HOME; with neither, the empty result tells the
// caller there is nowhere to write.
std::string RecoveryFolder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/zqk/recovery";
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/zqk/recovery";
    return {};
}

std::string RecoverySongKey(const std::string& songPath) {
    return CanonicalPath(songPath);
}

std::string RecoveryCopyPath(const std::string& folder, const std::string& songKey) {
    // 16 hex digits, ".zqkr" and the terminator take 22 bytes, so the name is never truncated.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.zqkr",
                  static_cast<unsigned long long>(Fnv1a64(songKey)));
    return folder + "/" + name;
}

std::vector<std::uint8_t> EncodeRecoveryCopy(const RecoveryCopy& copy) {
    std::vector<std::uint8_t> bytes = copy.song;
    bytes.insert(bytes.end(), copy.songKey.begin(), copy.songKey.end());
    // For a 5000-byte song and a 16-byte key the file is 5040 bytes, with the trailer starting at
    // byte 5016.
    Trailer t{copy.writtenAtMs,
              static_cast<std::uint32_t>(copy.song.size()),
              static_cast<std::uint32_t>(copy.songKey.size()),
              {}};
    std::memcpy(t.magic, kTrailerMagic, sizeof t.magic);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&t);
    bytes.insert(bytes.end(), p, p + sizeof t);
    return bytes;
}

std::optional<RecoveryCopy> DecodeRecoveryCopy(const std::vector<std::uint8_t>& bytes) {
    // The trailer is read from the end, so a file shorter than it cannot be a copy.
    if (bytes.size() < sizeof(Trailer)) return std::nullopt;
    Trailer t{};
    std::memcpy(&t, bytes.data() + bytes.size() - sizeof t, sizeof t);
    if (std::memcmp(t.magic, kTrailerMagic, sizeof t.magic) != 0) return std::nullopt;
    // Summed in 64 bits so two large 32-bit counts cannot wrap into a matching size; the song must
    // also cover a full header before its fields are read below.
    const std::uint64_t expected = std::uint64_t{t.songBytes} + t.keyBytes + sizeof t;
    if (expected != bytes.size() || t.songBytes < kHeaderBytes) return std::nullopt;
    // The song must be a whole song file: its magic, and exactly its header's tracks.
    if (!StartsWithSongMagic(bytes)) return std::nullopt;
    std::uint32_t musicSize = 0;
    // Copied rather than cast because the field may be unaligned in the vector; SongByteCount must
    // then give exactly the song part's length, so a truncated or padded song is refused.
    std::memcpy(&musicSize, bytes.data() + offsetof(SongHeader, musicSize), sizeof musicSize);
    if (SongByteCount(musicSize) != t.songBytes) return std::nullopt;
    RecoveryCopy copy;
    copy.writtenAtMs = t.writtenAtMs;
    copy.song.assign(bytes.begin(), bytes.begin() + t.songBytes);
    copy.songKey.assign(bytes.begin() + t.songBytes, bytes.begin() + t.songBytes + t.keyBytes);
    return copy;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (const std::string folder = FolderOfPath(path); !folder.empty())
        CreatePrivateFolders(folder);
    FileReplacement replacement(path);
    std::FILE* file = replacement.Stream();
    if (file == nullptr) return false;
    // An empty vector skips fwrite and commits an empty file; a short write abandons the
    // replacement and passes EIO when fwrite set no errno.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        replacement.Abandon(errno ? errno : EIO);
        return false;
    }
    return replacement.Commit();
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    // fread returns 0 both at end of file and on error; ferror afterwards tells them apart, and
    // the file is closed before either result is returned.
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}
