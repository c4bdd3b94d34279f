// Test helper: runs a check in a child process as a user who is not root.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace unprivileged_child {

// The conventional "nobody" ids.
inline constexpr uid_t kUser = 65534;
inline constexpr gid_t kGroup = 65534;
// Exit status of a child that could not give up root; never a check's own result.
inline constexpr int kCannotDrop = 125;

struct Outcome {
    bool ran = false;     // false: the check could not run as an ordinary user
    std::string whyNot;   // why it could not
    int failedCheck = 0;  // 0 when every check passed, else the check's number
};

// Hands `folder` to the user the check runs as (a no-op when not root).
inline void GiveFolder(const std::filesystem::path& folder) {
    if (geteuid() == 0 && chown(folder.c_str(), kUser, kGroup) != 0) {
        std::perror("chown");
    }
}

// Runs `check` in a forked child. As root the child first drops to kUser/kGroup with
// setresgid/setresuid (supplementary groups cleared); as anybody else it runs as is.
// `check` returns 0 when everything held, or the number of the first check that failed.
inline Outcome RunAsOrdinaryUser(const std::function<int()>& check) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {false, "fork failed", 0};
    if (child == 0) {
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(kGroup, kGroup, kGroup) != 0 ||
                setresuid(kUser, kUser, kUser) != 0 || geteuid() == 0) {
                _exit(kCannotDrop);
            }
        }
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return {false, "waitpid failed", 0};
    if (!WIFEXITED(status)) return {false, "the child was killed by a signal", 0};
    if (WEXITSTATUS(status) == kCannotDrop) {
        return {false, "running as root and setresuid/setresgid to 65534 was refused", 0};
    }
    return {true, "", WEXITSTATUS(status)};
}

}  // namespace unprivileged_child
