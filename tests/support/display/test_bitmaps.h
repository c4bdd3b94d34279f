// Builds small BMP files in memory for the display tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/display/bmp_decoder.h"

struct TestBmp {
    int width = 1;
    int height = 1;
    int bitCount = 8;
    std::vector<BmpColour> colours;  // written as the colour table
    std::uint32_t usedColours = 0;   // header's used-colours count as written
    bool topDown = false;
    std::function<std::uint8_t(int x, int y)> pixel = [](int, int) { return 0; };
};

// A complete BMP file (file header, 40-byte information header, table, rows).
std::vector<std::uint8_t> MakeBmp(const TestBmp& spec);

// A picture lookup over named in-memory files.
class TestPictures {
  public:
    void Add(std::string name, std::vector<std::uint8_t> file) {
        files_[std::move(name)] = std::move(file);
    }
    std::span<const std::uint8_t> Find(std::string_view name) const {
        const auto it = files_.find(std::string(name));
        return it == files_.end() ? std::span<const std::uint8_t>{}
                                  : std::span<const std::uint8_t>(it->second);
    }

  private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
};
