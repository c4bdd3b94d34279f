// Line breaking for message boxes, which do not wrap by themselves and cut what passes
// the screen (a long path above all).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lines of a message box: at most this many columns.
constexpr std::size_t kMessageColumns = 64;

// Columns a UTF-8 text takes: 1 for each ASCII character, 2 for any other (the boxes'
// fonts draw Japanese twice as wide).
std::size_t TextColumns(std::string_view text);

// `text` with each line of more than `columns` columns broken: at the last space that
// fits, else (a path, a long word) after the last '/' that fits, else at the width. The
// line breaks it had are kept, and no character is dropped except the space a line is
// broken at.
std::string WrapMessageText(std::string_view text, std::size_t columns = kMessageColumns);
