// PacedPullThread on a target without threads: nothing runs behind the host's back.
#include "platform/null/paced_pull_thread.h"

struct PacedPullThread::Runner {};

PacedPullThread::PacedPullThread() = default;
PacedPullThread::~PacedPullThread() = default;

void PacedPullThread::Start(AudioSource&, int) {}

void PacedPullThread::Stop() {}
