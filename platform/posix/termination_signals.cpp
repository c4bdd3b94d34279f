#include "platform/posix/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {
// A signal handler and a fork handler can only reach static storage; these are the
// values they share with the program, all lock-free.
volatile std::sig_atomic_t terminationRequested = 0;
std::atomic<int> childPidsRead{-1};  // the open guard's pipe, or -1
std::atomic<int> childPidsWrite{-1};
std::atomic<pid_t> guardOwner{0};  // the process whose children are guarded
struct sigaction previousTerm {};
struct sigaction previousHup {};

void CallPrevious(const struct sigaction& previous, int signal) {
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler == SIG_DFL ||
        previous.sa_handler == SIG_IGN) {
        return;
    }
    previous.sa_handler(signal);
}

void KillGuardedChildren() {
    const int fd = childPidsRead.load();
    if (fd < 0) return;
    pid_t pid = 0;
    while (read(fd, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid)) {
        if (pid > 0) kill(pid, SIGKILL);
    }
}

void Install(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, previous);
}

extern "C" void NoteTermination(int signal) {
    const int savedErrno = errno;
    terminationRequested = 1;
    KillGuardedChildren();
    CallPrevious(signal == SIGTERM ? previousTerm : previousHup, signal);
    // SDL's handler puts itself back in our place; ours stays first.
    Install(signal, NoteTermination, nullptr);
    errno = savedErrno;
}

extern "C" void ArmForkedChild() {
    const int fd = childPidsWrite.load();
    if (fd < 0) return;
    childPidsWrite = -1;
    childPidsRead = -1;
    // A box asked for after the signal (SDL tries zenity when its own box was killed)
    // is not shown at all; nor is one whose program died before the line below.
    if (terminationRequested != 0) _exit(1);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != guardOwner.load()) _exit(1);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    const pid_t self = getpid();
    if (write(fd, &self, sizeof self) != static_cast<ssize_t>(sizeof self)) return;
}

}  // namespace

void InstallTerminationHandlers() {
    Install(SIGTERM, NoteTermination, &previousTerm);
    Install(SIGHUP, NoteTermination, &previousHup);
    static const int registered = pthread_atfork(nullptr, nullptr, ArmForkedChild);
    (void)registered;
}

bool TerminationRequested() {
    return terminationRequested != 0;
}

ModalChildGuard::ModalChildGuard() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    guardOwner = getpid();
    childPidsRead = pipe_[0];
    childPidsWrite = pipe_[1];
}

ModalChildGuard::~ModalChildGuard() {
    childPidsWrite = -1;
    childPidsRead = -1;
    if (pipe_[0] >= 0) close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
}
