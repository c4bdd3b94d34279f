#include "platform/message_wrap.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct WrapCase {
    const char* text;
    std::size_t columns;
    const char* wrapped;
};

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, BreaksAtSpacesThenSlashesThenTheWidth) {
    EXPECT_EQ(WrapMessageText(GetParam().text, GetParam().columns), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTable,
    ::testing::Values(
        WrapCase{"short", 10, "short"}, WrapCase{"", 10, ""},
        WrapCase{"one two three four", 9, "one two\nthree\nfour"},
        WrapCase{"kept\nbreaks stay", 20, "kept\nbreaks stay"},
        // A path breaks after a slash, and no character is lost.
        WrapCase{"kept as /home/user/.local/state/zqk/recovery/0123456789abcdef.zqkr.broken", 30,
                 "kept as\n/home/user/.local/state/zqk/\nrecovery/\n0123456789abcdef.zqkr.broken"},
        WrapCase{"abcdefghij", 4, "abcd\nefgh\nij"},
        // Japanese counts two columns a character and is never cut inside one.
        WrapCase{"保存されていない変更", 8, "保存され\nていない\n変更"}));

// Every line of a long message fits, and joining the lines gives the text back.
TEST(WrapMessageText, EveryLineFitsAndNothingIsLost) {
    const std::string text =
        "復元用のコピーの曲ファイルがありません。別の名前で残しました。\nThe song file of the "
        "recovery copy is gone; "
        "the copy was kept as /root/a/very/long/folder/name/that/goes/on/and/on/state/zqk/recovery/"
        "fedcba9876543210.zqkr.2.broken";
    const std::string wrapped = WrapMessageText(text);
    std::istringstream lines(wrapped);
    std::string line, joined;
    while (std::getline(lines, line)) {
        EXPECT_LE(TextColumns(line), kMessageColumns) << line;
        joined += line;
    }
    std::string squeezed;
    for (char c : text) {
        if (c != ' ' && c != '\n') squeezed.push_back(c);
    }
    std::string joinedSqueezed;
    for (char c : joined) {
        if (c != ' ') joinedSqueezed.push_back(c);
    }
    EXPECT_EQ(joinedSqueezed, squeezed);
}

}  // namespace
