// Test helpers for song files as raw bytes: whole-file reads and writes, little-endian
// words, random songs. Plain paths, so that the tests run where there is no
// std::filesystem (WebAssembly).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace test_bytes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return LoadLe32(&b[at]);
}

inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    StoreLe32(&b[at], v);
}

// A song file of random bytes with the given header words, 1048 + 16 x musicSize long.
inline Bytes RandomSongBytes(std::uint32_t musicSize, std::uint32_t seed,
                             std::uint32_t headerSize = 1048) {
    std::mt19937 random(seed);
    Bytes b(1048 + 16ull * musicSize);
    for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
    b[0] = 'Z';
    b[1] = 'Q';
    b[2] = 'K';
    PutU32(b, 4, headerSize);
    PutU32(b, 20, musicSize);
    return b;
}

}  // namespace test_bytes
