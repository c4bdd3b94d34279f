/*
 * Breaks text into lines of at most a given column count, counting columns per UTF-8 character.
 * WrapMessageText splits on the newlines already there and hands each line to WrapLine. WrapLine
 * keeps cutting off the widest prefix that fits, at its last space, else after its last slash,
 * else at the width.
 */
#include "platform/message_wrap.h"

#include <vector>

namespace {

bool ContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One character of UTF-8 from `at`: its byte length.
std::size_t CharLength(std::string_view text, std::size_t at) {
    // Steps over the lead byte and every continuation byte after it, stopping at the end of the
    // text, so a cut never falls inside a character.
    std::size_t n = 1;
    while (at + n < text.size() && ContinuationByte(text[at + n])) ++n;
    return n;
}

// Judged by the lead byte alone, and any byte of 0x80 or above counts 2, which is why TextColumns
// skips continuation bytes before calling this.
std::size_t CharColumns(char lead) {
    return static_cast<unsigned char>(lead) < 0x80 ? 1 : 2;
}

void WrapLine(std::string_view line, std::size_t columns, std::string& out) {
    // Runs until the rest fits; each pass removes at least one character, because `at` is at least
    // one character long.
    while (TextColumns(line) > columns) {
        // Walk to the widest prefix that fits, noting the last space and slash in it.
        std::size_t at = 0, used = 0, lastSpace = std::string_view::npos,
                    lastSlash = std::string_view::npos;
        while (at < line.size()) {
            const std::size_t width = CharColumns(line[at]);
            if (used + width > columns) break;
            if (line[at] == ' ') lastSpace = at;
            if (line[at] == '/') lastSlash = at;
            used += width;
            at += CharLength(line, at);
        }
        if (at == 0) at = CharLength(line, 0);  // wider than the box: one character a line
        std::size_t cut = at, next = at;
        // A space at index 0 is not used, since cutting there would emit an empty line; the space
        // itself is dropped by starting the next line after it.
        if (lastSpace != std::string_view::npos && lastSpace > 0) {
            cut = lastSpace;
            next = lastSpace + 1;
        } else if (lastSlash != std::string_view::npos && lastSlash + 1 < at) {
            cut = next = lastSlash + 1;
        }
        out.append(line.substr(0, cut));
        out.push_back('\n');
        line.remove_prefix(next);
    }
    out.append(line);
}

}  // namespace

std::size_t TextColumns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        if (!ContinuationByte(c)) columns += CharColumns(c);
    }
    return columns;
}

std::string WrapMessageText(std::string_view text, std::size_t columns) {
    std::string out;
    // Room for the text plus about one added newline per 16 bytes.
    out.reserve(text.size() + text.size() / 16);
    for (;;) {
        const std::size_t end = text.find('\n');
        // A width of 0 is taken as 1, so WrapLine still makes progress.
        WrapLine(text.substr(0, end), columns == 0 ? 1 : columns, out);
        if (end == std::string_view::npos) break;
        out.push_back('\n');
        text.remove_prefix(end + 1);
    }
    return out;
}
