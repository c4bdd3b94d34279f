// SIGTERM and SIGHUP: the handler only notes that one came (nothing else is safe in a
// signal handler); the editor's message pump then closes the editor as the window's
// close would, which first has the recovery copy written.
#pragma once

// Installs the handlers. Done before the platform layer starts, which then leaves them.
void InstallTerminationHandlers();

// True once after a signal came.
bool TakeTerminationRequest();
