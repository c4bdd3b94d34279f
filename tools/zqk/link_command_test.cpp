// zqk link: the link's data unpacks (raw inflate, as the browser does) to the song's
// exact bytes; base64url by the RFC 4648 vectors; bad songs and bases refused.
#include "tools/zqk/link_command.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/zqk/zqk_test_run.h"

namespace {

// Each digit adds 6 bits, and a byte is emitted whenever 8 are waiting; the 2 or 4 bits left after
// an unpadded tail are dropped, which undoes Base64Url.
std::vector<std::uint8_t> FromBase64Url(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const auto at = digits.find(c);
        EXPECT_NE(at, std::string::npos) << "not base64url: " << c;
        bits = (bits << 6) | static_cast<std::uint32_t>(at);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return bytes;
}

// Window bits of -15 read raw deflate, as the browser does; the 1 MiB buffer must hold the whole
// song, or inflate will not report stream end.
std::vector<std::uint8_t> RawInflate(const std::vector<std::uint8_t>& packed) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    std::vector<std::uint8_t> out(1 << 20);
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(LinkCommand, Base64UrlFollowsRfc4648WithoutPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xfe", "-__-"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64Url({plain.begin(), plain.end()}), coded) << plain;
    }
}

TEST(LinkCommand, LinkHoldsTheSongsBytesRawDeflated) {
    const std::string song = std::string(ZQK_SOURCE_DIR) + "/examples/night-drive.zqk";
    for (const std::string& base :
         {std::string(kDefaultLinkBase), std::string("https://example.org/zqk/player.html")}) {
        const ToolRun run =
            base == kDefaultLinkBase ? Zqk({"link", song}) : Zqk({"link", song, "--base", base});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string prefix = base + "#s=";
        // The output must begin with the base and "#s=" and end in one newline; the data between
        // them must unpack to the song's exact bytes.
        ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
        ASSERT_EQ(run.out.back(), '\n');
        const std::string data = run.out.substr(prefix.size(), run.out.size() - prefix.size() - 1);
        const auto bytes = FileBytes(song);
        EXPECT_EQ(RawInflate(FromBase64Url(data)), bytes);
        // The packed data must be under half the song's size.
        EXPECT_LT(data.size(), bytes.size() / 2) << "the song should pack well";
    }
}

TEST(LinkCommand, RefusesWhatMakesNoPlayableLink) {
    // A readable file that is not a song and a missing path both exit 1, while a '#' in --base,
    // missing arguments and an unknown option are usage errors that exit 2.
    EXPECT_EQ(Zqk({"link", std::string(ZQK_SOURCE_DIR) + "/README.md"}).status, 1);
    EXPECT_EQ(Zqk({"link", "/nonexistent/song.zqk"}).status, 1);
    const std::string song = std::string(ZQK_SOURCE_DIR) + "/examples/sunrise.zqk";
    EXPECT_EQ(Zqk({"link", song, "--base", "http://x/player.html#s=1"}).status, 2);
    EXPECT_EQ(Zqk({"link"}).status, 2);
    EXPECT_EQ(Zqk({"link", song, "--bogus"}).status, 2);
}

}  // namespace
