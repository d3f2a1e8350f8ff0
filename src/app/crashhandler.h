#ifndef PARVANE_CRASHHANDLER_H
#define PARVANE_CRASHHANDLER_H

// SIGSEGV and SIGILL after start-up: withdraws this instance from the clipboard server, removes
// its key file and ends the process. Only async-signal-safe calls: the program's state may be
// broken, so no destructor runs.
void crashHandler(int signal);

// Installs crashHandler for SIGSEGV and then SIGILL.
void installCrashHandler();

#endif
