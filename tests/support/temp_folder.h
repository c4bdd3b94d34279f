// A fresh, empty folder of its own under gtest's temporary folder, removed with all it
// holds when it goes. The name has a random part: CTest runs the cases of one test
// program side by side, each in a process of its own, and no two may share a folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class TempFolder {
  public:
    explicit TempFolder(const std::string& name) {
        const std::filesystem::path base(testing::TempDir());
        std::random_device random;
        do {
            dir_ = base / (name + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directories(dir_));
    }
    ~TempFolder() {
        // A test may have taken the folder's own rights away.
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

// A fixture whose every case gets a TempFolder: dir_ is its path.
class TempFolderTest : public testing::Test {
  protected:
    explicit TempFolderTest(const std::string& name) : folder_(name), dir_(folder_.Dir()) {}
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    TempFolder folder_;
    std::filesystem::path dir_;
};
