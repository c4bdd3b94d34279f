/*
 * Makes a unique folder with mkdtemp under /dev/shm when it is writable, otherwise under TMPDIR or
 * /tmp, and deletes it with its contents on destruction, ignoring errors.
 */
#include "fuzz/work_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fuzz/fuzz_check.h"

WorkFolder::WorkFolder() {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    path_ = std::string(base ? base : "/tmp") + "/zqk-fuzz-XXXXXX";
    FuzzExpect(mkdtemp(path_.data()) != nullptr, "cannot create the work folder");
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
