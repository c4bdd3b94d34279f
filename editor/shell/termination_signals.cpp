#include "editor/shell/termination_signals.h"

#include <csignal>

namespace {
// A signal handler can only reach static storage; this flag is the one such value.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void NoteTermination(int) { terminationRequested = 1; }
}  // namespace

void InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool TakeTerminationRequest() {
    if (terminationRequested == 0) return false;
    terminationRequested = 0;
    return true;
}
