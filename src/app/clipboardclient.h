#ifndef PARVANE_CLIPBOARDCLIENT_H
#define PARVANE_CLIPBOARDCLIENT_H

#include "common/clipboardwire.h"

#include <QDeadlineTimer>
#include <QString>

#include <sys/types.h>

// The program's side of the clipboard that all running instances share through the server
// pastehub: finds or starts the server, registers with it, hands it encoded entry lists and
// fetches the list it holds. No call waits longer than the wait limit; a server that does not
// answer within it counts as gone and the client is no longer ready.
class CTClipboardClient
{
public:
    using SignalHandler = void (*)(int);

    // Connects and registers; afterwards ready tells whether the client is usable.
    CTClipboardClient();
    // Unregisters when ready; removes the own key file and queue.
    ~CTClipboardClient();

    CTClipboardClient(const CTClipboardClient &) = delete;
    CTClipboardClient &operator=(const CTClipboardClient &) = delete;

    // Whether the server of the clipboard folder runs (a pastehub, not a zombie).
    bool isServerRunning();

    // Hands length bytes of an encoded entry list to the server; nothing for a length below 1.
    // The stamp tells what the system clipboard held meanwhile (ClipboardWire::Body).
    bool putEntries(const char *data, int length, int32_t stamp = 0);
    // Copies the held list into buffer, never more than size bytes, and adds no terminator.
    // Returns the number of bytes copied, 0 when nothing is held, -1 when the transfer failed.
    int getEntries(char *buffer, int size);

    // The server's answers; -1 when it does not answer.
    int contentLength();
    int serverContentKind();
    int clientCount();
    // The stamp the held list was put with; 0 without one or when nothing is held.
    int32_t heldListStamp();

    // What Paste would insert: the server's kind code (1 blocks, 2 text) when it holds
    // something, else 3 for text or 4 for a picture on the system clipboard, else 0.
    int clipboardContentKind();
    // The same question for a menu that must not stall the event loop: ask without waiting,
    // then poll. The poll gives what clipboardContentKind would, or -1 while the answer is
    // outstanding; a server still silent at the deadline counts as gone, as after any wait.
    bool askContentKind();
    int polledContentKind(const QDeadlineTimer &deadline);
    // What Paste would insert, given the server's kind code (0 or less: it holds nothing).
    static int contentKindFrom(int serverKind);
    void notifyClipboardChanged();

    // 2 when the first entry of an encoded list is of kind "Text", else 1.
    static int entriesKind(const char *data, int length);

    bool sendMessage(long type, int targetQueue, int replyQueue, const char *text, int value,
                     int secondValue);
    int serverQueue() const { return m_serverQueue; }
    int ownQueue() const { return m_ownQueue; }
    pid_t serverPid() const { return m_serverPid; }

    // Kills the server (a known process id only) and leaves the client not ready.
    void stopServer();

    // Empty mask, interrupted calls restarted (not for SIGALRM); SIG_ERR on failure.
    static SignalHandler installSignalHandler(int signal, SignalHandler handler);
    static void serverSignalHandler(int signal);
    // main() blocks SIGUSR1 and SIGUSR2 before the application object starts its threads, so
    // that the server's answer reaches the thread that waits for it.
    static void blockServerSignals();
    // For the crash handler: async-signal-safe unregistering of the registered client and
    // removal of its key file and queue.
    static void unregisterInSignalHandler();

    // Bound of every wait for the server, in milliseconds (tests shorten it).
    static void setWaitLimit(int millis);
    static int waitLimit();

    bool ready = false;

private:
    bool startServer();
    bool waitForServerSignal(pid_t child);
    void reportStartFailure();
    void sweepStaleKeyFiles();
    bool createOwnKeyFile();
    bool connectToServer();
    bool openOwnQueue();
    void registerWithServer();
    void drainOwnQueue();
    bool request(long type, const char *text, int value, int secondValue, long answer,
                 long refusal = 0, int32_t stamp = 0);
    bool awaitReply(long answer, long refusal);
    bool endTransfer();

    ClipboardWire::Message m_received;
    QString m_ownKeyFile;
    QString m_folder;
    QString m_serverKeyFile;

    key_t m_serverKey = 0;
    key_t m_ownKey = 0;
    int m_segment = -1;
    int m_serverQueue = -1;
    int m_ownQueue = -1;
    int m_semaphores = -1;
    pid_t m_ownPid = 0;
    pid_t m_serverPid = 0;
};

#endif
