// A test fixture with a fresh, empty folder of its own under gtest's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempFolderTest : public testing::Test {
protected:
    explicit TempFolderTest(const std::string& folder)
        : dir_(std::filesystem::path(testing::TempDir()) / folder) {}
    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};
