/*
 * Withdraws from the clipboard before ending the process on a fatal signal, since nothing here
 * runs once SIGKILL lands.
 */
#include "app/crashhandler.h"

#include "app/clipboardclient.h"

#include <csignal>
#include <unistd.h>

void crashHandler(int signal)
{
    CTClipboardClient::unregisterInSignalHandler();
    kill(getpid(), SIGKILL);
    _exit(128 + signal);
}

void installCrashHandler()
{
    CTClipboardClient::installSignalHandler(SIGSEGV, crashHandler);
    CTClipboardClient::installSignalHandler(SIGILL, crashHandler);
}
