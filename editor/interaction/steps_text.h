// Steps of one track as one line of text, so a copy reaches other editor windows and
// songs through the desktop's clipboard: "zqk-steps:1:" and the base64 of a kind byte
// (0 melodic, 1 Track P) followed by the step words, 4 bytes each, little-endian.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "song/song.h"

inline constexpr std::string_view kStepsTextPrefix = "zqk-steps:1:";
// More steps than the block buffer holds are never written nor read.
constexpr std::size_t kMaxCopiedSteps = 1024;

struct CopiedSteps {
    bool percussion = false;  // copied from Track P
    std::vector<StepWord> words;
};

std::string StepsToText(const CopiedSteps& steps);
// The steps of a line StepsToText wrote (surrounding white space allowed); nothing for
// any other text, a damaged line, no steps or too many.
std::optional<CopiedSteps> StepsFromText(std::string_view text);
