// pastehub: the clipboard server that every running instance of the program shares.
// With no argument it serves the user's folder below the default one; an argument names the
// folder to serve instead (tests).

#include "clipboardserver.h"

#include <csignal>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The server outlives the instance that started it and must not die with its terminal.
    setsid();

    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, nullptr);

    const pid_t starter = getppid();
    ClipboardServer server(argc > 1 ? std::string(argv[1])
                                    : ClipboardWire::userFolder(ClipboardWire::defaultFolder));
    // The starter waits for one of the two signals; init (1) waits for nothing.
    if (!server.start()) {
        if (starter > 1)
            kill(starter, SIGUSR2);
        return 1;
    }
    if (starter > 1)
        kill(starter, SIGUSR1);
    return server.run(stops);
}
