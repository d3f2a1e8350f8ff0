#ifndef PARVANE_CLIPBOARDWIRE_H
#define PARVANE_CLIPBOARDWIRE_H

// The shared clipboard's wire format: the one description of it that the client in the program
// and the server pastehub both compile. Plain C++ and POSIX, no toolkit.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ClipboardWire {

// Shared by every user, sticky: it only holds one folder per user id, each with the key files of
// that user's own server.
constexpr char defaultFolder[] = "/var/tmp/BXClipboard/";

// The folder of the calling user's server below a shared folder (given with its slash).
inline std::string userFolder(const std::string &shared)
{
    return shared + std::to_string(getuid()) + '/';
}

// Whether path is a folder (not a link to one) of this user that no one else may enter: the key
// files in it name every IPC object of the user's clipboard.
inline bool isPrivateFolder(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
            && (info.st_mode & 077) == 0;
}

// Makes a user's folder (given with its slash) and the shared folder above it where missing,
// then checks it; false when it is not the user's private folder.
inline bool makePrivateFolder(const std::string &folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string shared = path.substr(0, slash);
        if (mkdir(shared.c_str(), 0700) == 0)
            chmod(shared.c_str(), 01777);
        else if (errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}
// The server's key file, holding the server's process id in decimal; each client's key file is
// the prefix followed by a decimal number.
constexpr char serverKeyFile[] = "BXNamespc.srv";
constexpr char keyFilePrefix[] = "BXNamespc";
constexpr int projectId = 'A';

enum Type : long {
    Register = 1, // value: the client's process id
    Unregister = 2, // value: the client's process id, 0 for one stale registration
    AskKind = 3,
    Kind = 4, // value: the held list's kind code
    Put = 5, // value: length in bytes, second value: kind code, stamp: see Body
    PutReady = 6, // value: id of the segment to write into
    PutRefused = 7,
    Get = 8,
    GetReady = 9, // the held list waits in the segment under the server's key
    GetRefused = 10,
    Changed = 11, // the system clipboard changed
    AskLength = 12,
    Length = 13, // value: length of the held list in bytes, second value: its stamp
    AskClientCount = 14,
    ClientCount = 15, // value: number of registered clients
};

// Kind codes of a held list.
enum KindCode : int32_t { NothingHeld = 0, BlocksHeld = 1, TextHeld = 2 };

constexpr std::size_t textSize = 1024;

struct Body
{
    int32_t value;
    char text[textSize]; // zero-terminated: "OK", "Ok" or empty
    int32_t replyQueue; // the sender's own queue, where it awaits the reply
    int32_t secondValue;
    // A put: what the system clipboard held when the list was made, so that an instance that
    // starts later can tell whether another program copied since; 0 when the putting instance
    // took the system clipboard itself or it held nothing. Zero in every other message.
    int32_t stamp;
};
static_assert(sizeof(Body) == 1040, "the body has a fixed size on the wire");
constexpr std::size_t bodySize = sizeof(Body);

// On 64-bit Linux the System V message type is a long; the body follows it.
struct Message
{
    long type;
    Body body;
};

// A request's bounds: no party ever waits longer than this for the other.
constexpr int replyMillis = 5000; // client, for a reply
constexpr int transferMillis = 2000; // server, for a client to finish its copy (< replyMillis)
constexpr int32_t maxListBytes = 16 * 1024 * 1024; // larger puts are refused

inline Message makeMessage(long type, int32_t value, const char *text, int32_t replyQueue,
                           int32_t secondValue, int32_t stamp = 0)
{
    Message m;
    std::memset(&m, 0, sizeof m);
    m.type = type;
    m.body.value = value;
    if (text)
        std::strncpy(m.body.text, text, textSize - 1);
    m.body.replyQueue = replyQueue;
    m.body.secondValue = secondValue;
    m.body.stamp = stamp;
    return m;
}

inline key_t keyOf(const char *path) { return ftok(path, projectId); }

// Never blocks: a full or vanished queue makes the send fail.
inline bool send(int queue, const Message &m)
{
    return queue >= 0 && msgsnd(queue, &m, bodySize, IPC_NOWAIT) == 0;
}

// Takes the next message without waiting; a longer message from a stranger is cut to the body.
// Returns 1 for a message, 0 for none waiting, -1 when the queue cannot be read.
inline int receive(int queue, Message &m)
{
    std::memset(&m, 0, sizeof m);
    if (msgrcv(queue, &m, bodySize, 0, IPC_NOWAIT | MSG_NOERROR) >= 0)
        return 1;
    return (errno == ENOMSG || errno == EINTR) ? 0 : -1;
}

// One operation on semaphore 0 of the server's set, waiting at most millis.
inline bool semaphoreOp(int set, short op, int millis)
{
    sembuf b {0, op, 0};
    timespec t {millis / 1000, long(millis % 1000) * 1000000L};
    for (;;) {
        if (semtimedop(set, &b, 1, &t) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace ClipboardWire

#endif
