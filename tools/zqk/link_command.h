// zqk link: a song as a link to the web player, its bytes raw-deflated in base64url.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zqk/tool_io.h"

// The page `./run.sh --web` serves.
inline constexpr const char* kDefaultLinkBase = "http://127.0.0.1:8000/player.html";

// link SONG [--base URL]: prints BASE#s=DATA.
int RunLinkCommand(const std::vector<std::string>& args, ToolIo& io);

// The bytes as a raw deflate stream (no zlib header), as the browser's
// DecompressionStream('deflate-raw') reads it.
std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& bytes);

// Base64 with '-' and '_' for '+' and '/', without padding.
std::string Base64Url(const std::vector<std::uint8_t>& bytes);
