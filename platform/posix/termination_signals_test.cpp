#include "platform/posix/termination_signals.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

// True once the process sleeps (a box waiting for its user), within 5 s.
bool Sleeping(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A child that waits for a signal, standing in for a message box; -1 if fork failed.
pid_t ForkWaitingChild() {
    const pid_t pid = fork();
    if (pid == 0) {
        pause();
        _exit(0);
    }
    return pid;
}

bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// One test, in order: the process-wide flag, once set, stays set.
TEST(TerminationSignals, GuardedChildrenEndWithTheProgramAndOnTheSignal) {
    InstallTerminationHandlers();
    ASSERT_FALSE(TerminationRequested());

    // A program killed with a box open: the box goes with it. The middle process plays
    // the program; its orphan comes to us (a subreaper) so its end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        const ModalChildGuard guard;
        const pid_t box = ForkWaitingChild();
        if (write(pipeFds[1], &box, sizeof box) != static_cast<ssize_t>(sizeof box)) _exit(2);
        Sleeping(box);
        _exit(0);  // the box is left behind
    }
    pid_t box = 0;
    ASSERT_EQ(read(pipeFds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_EQ(waitpid(box, &status, 0), box);
    EXPECT_TRUE(KilledBySigkill(status)) << "the box outlived its program";
    close(pipeFds[0]);
    close(pipeFds[1]);

    // SIGTERM with a box open: the box is killed, so the program gets back to its loop.
    {
        const ModalChildGuard guard;
        const pid_t waiting = ForkWaitingChild();
        ASSERT_GE(waiting, 0);
        ASSERT_TRUE(Sleeping(waiting));
        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_EQ(waitpid(waiting, &status, 0), waiting);
        EXPECT_TRUE(KilledBySigkill(status)) << "the box outlived SIGTERM";
    }
    EXPECT_TRUE(TerminationRequested());

    // After the signal no box is shown at all: a guarded child ends at once.
    {
        const ModalChildGuard guard;
        const pid_t late = ForkWaitingChild();
        ASSERT_GE(late, 0);
        ASSERT_EQ(waitpid(late, &status, 0), late);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    }
    // Unguarded children are left alone.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) _exit(7);
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

}  // namespace
