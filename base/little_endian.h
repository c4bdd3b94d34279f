// Little-endian integers in byte buffers: the one writer and reader of them for every
// file we make or read (songs' neighbours, instruments, WAV, BMP, Ogg pages, clipboard text).
#pragma once

#include <cstdint>
#include <vector>

// Writes the low `bytes` bytes of v at `at`, least significant first.
inline void StoreLittleEndian(std::uint8_t* at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void StoreLe16(std::uint8_t* at, std::uint16_t v) {
    StoreLittleEndian(at, v, 2);
}
inline void StoreLe32(std::uint8_t* at, std::uint32_t v) {
    StoreLittleEndian(at, v, 4);
}

// Appends the low `bytes` bytes of v to `out`, least significant first.
inline void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    AppendLittleEndian(out, v, 2);
}
inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    AppendLittleEndian(out, v, 4);
}

// Reads `bytes` bytes at `at`, least significant first.
inline std::uint32_t LoadLittleEndian(const std::uint8_t* at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t{at[i]} << (8 * i);
    return v;
}
inline std::uint16_t LoadLe16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(LoadLittleEndian(at, 2));
}
inline std::uint32_t LoadLe32(const std::uint8_t* at) {
    return LoadLittleEndian(at, 4);
}
