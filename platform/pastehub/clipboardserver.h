#ifndef PASTEHUB_CLIPBOARDSERVER_H
#define PASTEHUB_CLIPBOARDSERVER_H

#include "common/clipboardwire.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Holds the entry list the last client put and serves every running instance of the program
// over System V messages, one semaphore and shared memory. One request at a time; no wait is
// longer than the wire's bounds, and a client that vanishes mid-way costs only its own request.
class ClipboardServer
{
public:
    explicit ClipboardServer(std::string folder);
    ~ClipboardServer();

    ClipboardServer(const ClipboardServer &) = delete;
    ClipboardServer &operator=(const ClipboardServer &) = delete;

    // Creates the folder, the key file and the IPC objects; false when it cannot serve.
    bool start();
    // Serves until one of the blocked signals in stops arrives (result 0) or the queue or the key
    // file is gone (result 1).
    int run(const sigset_t &stops);

private:
    void serve(const ClipboardWire::Message &request);
    bool reply(const ClipboardWire::Message &request, long type, int32_t value,
               int32_t secondValue = 0);
    void put(const ClipboardWire::Message &request);
    void get(const ClipboardWire::Message &request);
    void clipboardChanged();
    void unregister(pid_t pid);
    void forgetVanishedClients();
    void setSemaphore(int value);
    void removeGetSegment();
    // Whether IPC objects under the key belong to another server that still runs.
    bool keyHeldByLiveServer() const;
    bool keyFileIntact() const;

    std::string m_folder;
    std::string m_keyPath;
    ino_t m_keyInode = 0;
    key_t m_key = -1;
    int m_queue = -1;
    int m_semaphores = -1;
    std::vector<char> m_list;
    int32_t m_kind = ClipboardWire::NothingHeld;
    int32_t m_stamp = 0; // the put's stamp of the held list
    std::vector<pid_t> m_clients;
};

#endif
