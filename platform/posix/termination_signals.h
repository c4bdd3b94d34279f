// SIGTERM and SIGHUP, and the child processes of modal boxes. The handler only notes
// that a signal came (nothing else is safe there) and kills the box child the program
// is waiting on, so the program gets back to its own loop and ends after keeping its
// work; a box child also dies with its program, however that ends.
#pragma once

// Installs the handlers. A handler that was there before (SDL's, which turns the signal
// into a quit event) is still called after ours.
void InstallTerminationHandlers();

// True once a signal came.
bool TerminationRequested();

// While one lives, a child forked by this thread (SDL's message box process, or the
// zenity it runs) dies when its parent dies, ends on SIGTERM and SIGHUP as a program
// does, and is killed when the program receives one.
class ModalChildGuard {
  public:
    ModalChildGuard();
    ~ModalChildGuard();
    ModalChildGuard(const ModalChildGuard&) = delete;
    ModalChildGuard& operator=(const ModalChildGuard&) = delete;

  private:
    int pipe_[2] = {-1, -1};  // children write their pids here; the handler reads them
};
