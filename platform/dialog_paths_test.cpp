/*
 * Checks the song choosers' path rules against a temporary folder that SetUp fills for each test
 * with the files song.zqk and bare and a subfolder named folder. The extension cases cover names
 * that exist as typed, hidden names, dots in folder names, a missing folder and empty input.
 * Classification is checked for readable, missing and folder paths. Splitting is pure string work,
 * so its test needs no fixture.
 */
#include "platform/dialog_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/file_dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

class DialogPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "folder");
        MakeFile("song.zqk");
        MakeFile("bare");
    }
    // ASSERT_NE inside this void helper only returns from MakeFile, so a failed create shows up as
    // a failure here and not as a stopped test.
    void MakeFile(const char* name) {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::string In(const char* name) const { return (dir / name).string(); }
    // folder_ must stay declared before dir, because members are initialized in declaration order
    // and dir is taken from folder_.Dir().
    TempFolder folder_{"dialog_paths_test"};
    const std::filesystem::path dir = folder_.Dir();
};

// Whatever filter the chooser shows, a bare name that does not exist as typed is a song.
TEST_F(DialogPathsTest, DefaultExtensionForBareNamesThatDoNotExistAsTyped) {
    struct Case {
        std::string path, expected;
    };
    const std::string d = dir.string();
    const Case cases[] = {
        {d + "/tune", d + "/tune.zqk"},
        {d + "/tune.zqk", d + "/tune.zqk"},
        {d + "/tune.txt", d + "/tune.txt"},
        {d + "/bare", d + "/bare"},              // exists as typed
        {d + "/folder", d + "/folder"},          // a folder to look into
        {d + "/.hidden", d + "/.hidden.zqk"},    // a leading dot is no extension
        {d + "/u.d/tune", d + "/u.d/tune.zqk"},  // nor is a dot in a folder name
        {"/no/such/folder/tune", "/no/such/folder/tune.zqk"},
        {d + "/", d + "/"},
        {"", ""},
    };
    // Streaming c.path names the failing case, since every case runs in one loop.
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path), c.expected) << c.path;
}

TEST_F(DialogPathsTest, ClassifiesReadableAndMissingFiles) {
    EXPECT_EQ(ClassifyChosenPath(In("song.zqk")), kDialogReadable);
    EXPECT_EQ(ClassifyChosenPath(In("absent.zqk")), kDialogNewFile);
    EXPECT_EQ(ClassifyChosenPath(In("no/such/dir.zqk")), kDialogNewFile);
    EXPECT_EQ(ClassifyChosenPath(In("folder")), kDialogNewFile);  // no song to read
}

TEST(DialogPathsSplit, SplitsProposedPath) {
    struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/home/u/a.zqk", "/home/u", "a.zqk"},
        {"/a.zqk", "/", "a.zqk"},
        {"a.zqk", "", "a.zqk"},
        {"", "", ""},
        {"/home/u/", "/home/u", ""},
    };
    // "/a.zqk" keeps "/" as its folder because the slash is at index 0, and "/home/u/" gives an
    // empty name because nothing follows the last slash.
    for (const auto& c : cases) {
        std::string folder, name;
        SplitProposedPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

}  // namespace
