/*
 * Turns copied steps into one text line and back: a kind byte and each step word as four
 * little-endian bytes, base64-encoded behind kStepsTextPrefix. Decoding trims white space, checks
 * the prefix, decodes strictly, then checks the byte count, the step limit and the kind byte
 * before rebuilding the words.
 */
#include "editor/interaction/steps_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/little_endian.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of up to three bytes becomes 24 bits; n bytes fill n + 1 six-bit characters and '='
// pads the group to four, so one trailing byte gives two characters and '=='.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) v |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

// Strict: whole quads, padding only at the end, no other characters.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        std::size_t padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // '=' is taken only in the third and fourth place of the last quad; the shift keeps
            // the data bits aligned, and any letter after a '=' rejects the text.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
                v <<= 6;
                continue;
            }
            const std::size_t at = kAlphabet.find(c);
            if (at == std::string_view::npos || padding > 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(at);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // One '=' drops the last byte of the quad; two drop the last two.
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Text that is empty or all white space gives an empty view.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::string StepsToText(const CopiedSteps& steps) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 4 * steps.words.size());
    bytes.push_back(steps.percussion ? 1 : 0);
    for (const StepWord w : steps.words) AppendLe32(bytes, w);
    return std::string(kStepsTextPrefix) + Base64(bytes);
}

std::optional<CopiedSteps> StepsFromText(std::string_view text) {
    text = Trimmed(text);
    if (!text.starts_with(kStepsTextPrefix)) return std::nullopt;
    const auto bytes = FromBase64(text.substr(kStepsTextPrefix.size()));
    // The bytes must hold at least the kind byte and one word, and nothing beyond whole words: 9
    // bytes are 2 steps, while 8 are refused.
    if (!bytes || bytes->size() < 5 || (bytes->size() - 1) % 4 != 0) return std::nullopt;
    const std::size_t count = (bytes->size() - 1) / 4;
    if (count > kMaxCopiedSteps || (*bytes)[0] > 1) return std::nullopt;
    CopiedSteps steps;
    steps.percussion = (*bytes)[0] == 1;
    steps.words.resize(count);
    // Word i starts at byte 1 + 4 i, after the kind byte.
    for (std::size_t i = 0; i < count; ++i) steps.words[i] = LoadLe32(&(*bytes)[1 + 4 * i]);
    return steps;
}
