#include "platform/dialog_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/file_dialogs.h"

namespace {

struct ExtensionCase {
    const char* path;
    bool songFilter;
    const char* expected;
};

TEST(DialogPathsTest, DefaultExtensionOnlyForBareNamesUnderTheSongFilter) {
    const ExtensionCase cases[] = {
        {"/home/u/tune", true, "/home/u/tune.zqk"},
        {"/home/u/tune", false, "/home/u/tune"},
        {"/home/u/tune.zqk", true, "/home/u/tune.zqk"},
        {"/home/u/tune.txt", true, "/home/u/tune.txt"},
        {"/home/u.d/tune", true, "/home/u.d/tune.zqk"},   // a dot in a folder name is no extension
        {"/home/u/.hidden", true, "/home/u/.hidden.zqk"},
        {"tune", true, "tune.zqk"},
        {"/home/u/", true, "/home/u/"},
        {"", true, ""},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.path, c.songFilter), c.expected) << c.path;
    }
}

TEST(DialogPathsTest, ClassifiesReadableAndMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dialog_paths_test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string existing = (dir / "song.zqk").string();
    std::FILE* f = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(ClassifyChosenPath(existing), kDialogReadable);
    EXPECT_EQ(ClassifyChosenPath((dir / "absent.zqk").string()), kDialogNewFile);
    EXPECT_EQ(ClassifyChosenPath((dir / "no" / "such" / "dir.zqk").string()), kDialogNewFile);
    std::filesystem::remove_all(dir);
}

TEST(DialogPathsTest, SplitsProposedPath) {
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
    for (const auto& c : cases) {
        std::string folder, name;
        SplitProposedPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

}  // namespace
