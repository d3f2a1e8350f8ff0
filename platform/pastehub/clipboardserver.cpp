#include "clipboardserver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ClipboardWire;

namespace {

// Idle wait between two looks at the queue; a stop signal ends it at once.
constexpr long idleNanos = 10L * 1000 * 1000;

union SemaphoreArgument {
    int val;
    semid_ds *buf;
    unsigned short *array;
};

pid_t readPid(int fd)
{
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    int pid = 0;
    const char *end = text + n;
    if (std::from_chars(text, end, pid).ec != std::errc())
        return 0;
    return pid > 0 ? pid : 0;
}

// The value behind "key:" in a /proc status file, white space trimmed.
std::string statusValue(const char *line, const char *key)
{
    const std::size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) != 0)
        return std::string();
    std::string value(line + length);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// Whether pid is a pastehub that still runs (another server of the same folder).
bool isLiveServer(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE *file = std::fopen(path, "re");
    if (!file)
        return false;
    std::string name, state;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        if (name.empty())
            name = statusValue(line, "Name:");
        if (state.empty())
            state = statusValue(line, "State:");
    }
    std::fclose(file);
    return name == "pastehub" && state.find('Z') == std::string::npos;
}

bool isOtherLiveServer(pid_t pid) { return pid > 0 && pid != getpid() && isLiveServer(pid); }

bool isGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

ClipboardServer::ClipboardServer(std::string folder) : m_folder(std::move(folder))
{
    if (m_folder.empty() || m_folder.back() != '/')
        m_folder += '/';
    m_keyPath = m_folder + serverKeyFile;
}

ClipboardServer::~ClipboardServer()
{
    removeGetSegment();
    if (m_queue >= 0)
        msgctl(m_queue, IPC_RMID, nullptr);
    if (m_semaphores >= 0)
        semctl(m_semaphores, 0, IPC_RMID);
    // The key file goes only while it is still ours: a later server may have taken it over.
    if (m_keyInode != 0 && keyFileIntact()) {
        const int fd = open(m_keyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            if (readPid(fd) == getpid())
                unlink(m_keyPath.c_str());
            close(fd);
        }
    }
}

bool ClipboardServer::start()
{
    // The folder is this user's alone: no one else can name, and so open, the IPC objects.
    if (!makePrivateFolder(m_folder))
        return false;

    const int fd = open(m_keyPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const pid_t previous = readPid(fd);
    if (previous != 0 && previous != getpid() && isLiveServer(previous)) {
        close(fd);
        return false;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d\n", int(getpid()));
    struct stat key;
    const bool written = ftruncate(fd, 0) == 0 && pwrite(fd, text, length, 0) == length
            && fstat(fd, &key) == 0;
    close(fd);
    if (!written)
        return false;
    m_keyInode = key.st_ino;

    m_key = keyOf(m_keyPath.c_str());
    if (m_key == -1)
        return false;
    // Objects left under the key by a server that was killed would hold stale requests. Those of
    // a server that still runs are left alone: another folder's key file can give the same key.
    if (keyHeldByLiveServer())
        return false;
    if (const int old = msgget(m_key, 0); old >= 0)
        msgctl(old, IPC_RMID, nullptr);
    if (const int old = semget(m_key, 0, 0); old >= 0)
        semctl(old, 0, IPC_RMID);
    removeGetSegment();

    // Of this user only: another user can neither read the clipboard nor put into it.
    m_queue = msgget(m_key, IPC_CREAT | IPC_EXCL | 0600);
    m_semaphores = semget(m_key, 1, IPC_CREAT | IPC_EXCL | 0600);
    if (m_queue < 0 || m_semaphores < 0)
        return false;
    setSemaphore(0);
    return true;
}

int ClipboardServer::run(const sigset_t &stops)
{
    for (unsigned round = 0;; ++round) {
        Message request;
        int got;
        while ((got = receive(m_queue, request)) == 1)
            serve(request);
        if (got < 0)
            return 1;
        if (round % 100 == 0 && !keyFileIntact())
            return 1;
        const timespec idle {0, idleNanos};
        if (sigtimedwait(&stops, nullptr, &idle) > 0)
            return 0;
    }
}

void ClipboardServer::serve(const Message &request)
{
    const int32_t value = request.body.value;
    switch (request.type) {
    case Register:
        if (value > 0)
            m_clients.push_back(value);
        break;
    case Unregister:
        unregister(value);
        break;
    case AskKind:
        reply(request, Kind, m_list.empty() ? NothingHeld : m_kind);
        break;
    case Put:
        put(request);
        break;
    case Get:
        get(request);
        break;
    case Changed:
        clipboardChanged();
        break;
    case AskLength:
        reply(request, Length, int32_t(m_list.size()), m_list.empty() ? 0 : m_stamp);
        break;
    case AskClientCount:
        forgetVanishedClients();
        reply(request, ClientCount, int32_t(m_clients.size()));
        break;
    default:
        break; // replies and strangers' types are not requests
    }
}

bool ClipboardServer::reply(const Message &request, long type, int32_t value, int32_t secondValue)
{
    // A reply to a full or vanished queue is dropped: the server never waits for a client.
    return send(request.body.replyQueue, makeMessage(type, value, nullptr, m_queue, secondValue));
}

void ClipboardServer::put(const Message &request)
{
    const int32_t length = request.body.value;
    if (length < 1 || length > maxListBytes) {
        reply(request, PutRefused, 0);
        return;
    }
    const int segment = shmget(IPC_PRIVATE, std::size_t(length), IPC_CREAT | 0600);
    if (segment < 0) {
        reply(request, PutRefused, 0);
        return;
    }
    // The client takes the semaphore back to 0 once its copy is in the segment.
    setSemaphore(1);
    if (reply(request, PutReady, segment) && semaphoreOp(m_semaphores, 0, transferMillis)) {
        void *data = shmat(segment, nullptr, SHM_RDONLY);
        if (data != reinterpret_cast<void *>(-1)) {
            const char *bytes = static_cast<const char *>(data);
            m_list.assign(bytes, bytes + length);
            m_kind = request.body.secondValue == TextHeld ? TextHeld : BlocksHeld;
            m_stamp = request.body.stamp;
            shmdt(data);
        }
    }
    setSemaphore(0);
    shmctl(segment, IPC_RMID, nullptr);
}

void ClipboardServer::get(const Message &request)
{
    removeGetSegment();
    const int segment
            = m_list.empty() ? -1 : shmget(m_key, m_list.size(), IPC_CREAT | IPC_EXCL | 0600);
    void *data = segment < 0 ? reinterpret_cast<void *>(-1) : shmat(segment, nullptr, 0);
    if (data == reinterpret_cast<void *>(-1)) {
        if (segment >= 0)
            shmctl(segment, IPC_RMID, nullptr);
        reply(request, GetRefused, 0);
        return;
    }
    std::memcpy(data, m_list.data(), m_list.size());
    shmdt(data);
    setSemaphore(1);
    if (reply(request, GetReady, int32_t(m_list.size())))
        semaphoreOp(m_semaphores, 0, transferMillis);
    setSemaphore(0);
    shmctl(segment, IPC_RMID, nullptr);
}

void ClipboardServer::clipboardChanged()
{
    // Another program's content on the system clipboard, newer than the held list (a client
    // never announces its own copy): paste takes it from there now.
    m_list.clear();
    m_kind = NothingHeld;
    m_stamp = 0;
}

void ClipboardServer::unregister(pid_t pid)
{
    if (pid > 0) {
        const auto found = std::find(m_clients.begin(), m_clients.end(), pid);
        if (found != m_clients.end())
            m_clients.erase(found);
        return;
    }
    // A stale registration withdrawn by a starting instance: one of a process that is gone.
    const auto gone = std::find_if(m_clients.begin(), m_clients.end(), isGone);
    if (gone != m_clients.end())
        m_clients.erase(gone);
}

void ClipboardServer::forgetVanishedClients() { std::erase_if(m_clients, isGone); }

void ClipboardServer::setSemaphore(int value)
{
    SemaphoreArgument argument;
    argument.val = value;
    semctl(m_semaphores, 0, SETVAL, argument);
}

void ClipboardServer::removeGetSegment()
{
    if (m_key == -1)
        return;
    if (const int old = shmget(m_key, 0, 0); old >= 0)
        shmctl(old, IPC_RMID, nullptr);
}

bool ClipboardServer::keyHeldByLiveServer() const
{
    // Only a server receives from its queue, sets its semaphore and makes segments under its key.
    if (const int queue = msgget(m_key, 0); queue >= 0) {
        msqid_ds info;
        if (msgctl(queue, IPC_STAT, &info) == 0 && isOtherLiveServer(info.msg_lrpid))
            return true;
    }
    if (const int set = semget(m_key, 0, 0); set >= 0 && isOtherLiveServer(semctl(set, 0, GETPID)))
        return true;
    if (const int segment = shmget(m_key, 0, 0); segment >= 0) {
        shmid_ds info;
        if (shmctl(segment, IPC_STAT, &info) == 0 && isOtherLiveServer(info.shm_cpid))
            return true;
    }
    return false;
}

bool ClipboardServer::keyFileIntact() const
{
    struct stat key;
    return lstat(m_keyPath.c_str(), &key) == 0 && key.st_ino == m_keyInode;
}
