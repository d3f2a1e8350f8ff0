#include "app/clipboardclient.h"

#include "app/filedir.h"
#include "app/messagebox.h"
#include "app/processtable.h"
#include "document/paths.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ClipboardWire;

namespace {

int waitMillis = replyMillis;

// Written in signal context, read by the waiting code.
volatile sig_atomic_t signalSeen = 0;
volatile sig_atomic_t startFailed = 0;

// What the crash handler needs of the registered client, kept where a signal handler may read it.
struct CrashState
{
    volatile sig_atomic_t registered = 0;
    const CTClipboardClient *owner = nullptr;
    int serverQueue = -1;
    int ownQueue = -1;
    pid_t ownPid = 0;
    char keyFile[PATH_MAX] = {};
};
CrashState crashState;

// Key file numbers start at 1; the bound only keeps a folder full of strangers' files finite.
constexpr int maxKeyFileNumber = 100000;

const QString serverName = QStringLiteral("pastehub");

void showError(const QString &text)
{
    MessageBox::information(nullptr, QStringLiteral("Error ..."), text);
}

sigset_t serverSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGUSR2);
    return set;
}

void sleepBriefly()
{
    const timespec brief {0, 1000 * 1000};
    nanosleep(&brief, nullptr);
}

// Collects a child that has ended, or will end at once; never waits beyond the limit.
void reapChild(pid_t child)
{
    QDeadlineTimer deadline(waitMillis);
    while (child > 0) {
        const pid_t got = waitpid(child, nullptr, WNOHANG);
        if (got != 0 || deadline.hasExpired())
            return;
        sleepBriefly();
    }
}

// The process id the server wrote into its key file; 0 when there is none.
pid_t readServerPid(const QString &keyFile)
{
    // Non-blocking and no links: the folder is shared, the file may be anything.
    const int fd = ::open(QFile::encodeName(keyFile).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    int pid = 0;
    if (n <= 0 || std::from_chars(text, text + n, pid).ec != std::errc())
        return 0;
    return pid > 0 ? pid : 0;
}

// The process id a client wrote into its key file: digits and a newline, nothing else. An empty
// or unfinished file (a client that is just starting, or an older program) gives 0.
pid_t readClientPid(const QString &keyFile)
{
    const int fd = ::open(QFile::encodeName(keyFile).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    if (n < 2 || n >= ssize_t(sizeof text) || text[n - 1] != '\n')
        return 0;
    return ProcessTable::parsePid(QByteArrayView(text, n - 1));
}

bool writeOwnPid(int fd)
{
    // One write, so that a reader sees the newline only after the whole number.
    const QByteArray text = QByteArray::number(qint64(getpid())) + '\n';
    return ::write(fd, text.constData(), std::size_t(text.size())) == ssize_t(text.size());
}

// Our own program's name as the process table shows it: the owner of a key file must run under
// it, a process id taken over by another program does not count.
QByteArray ownProcessName()
{
    ProcessTable::Status status;
    return ProcessTable().status(getpid(), &status) ? status.name : QByteArray();
}

} // namespace

CTClipboardClient::CTClipboardClient()
{
    std::memset(&m_received, 0, sizeof m_received);
    m_folder = Paths::clipboardFolder();
    m_serverKeyFile = QString::fromLatin1(ClipboardWire::serverKeyFile);
    ready = true;

    if (!isServerRunning() && !startServer())
        return;
    // Only a folder of this user that no one else may enter keeps the clipboard private.
    if (!isPrivateFolder(QFile::encodeName(m_folder).toStdString())) {
        showError(QStringLiteral("Can not find directory ") + m_folder);
        ready = false;
        return;
    }
    sweepStaleKeyFiles();
    if (!createOwnKeyFile()) {
        showError(QStringLiteral("Can not create a file ") + m_ownKeyFile
                  + QStringLiteral(".\n\nProbably there is not enough space on the disk"));
        m_ownKeyFile.clear();
        ready = false;
        return;
    }
    if (!connectToServer() || !openOwnQueue()) {
        stopServer();
        return;
    }
    registerWithServer();
}

CTClipboardClient::~CTClipboardClient()
{
    if (crashState.owner == this) {
        crashState.registered = 0;
        crashState.owner = nullptr;
    }
    if (ready && m_ownPid > 0)
        sendMessage(Unregister, m_serverQueue, m_ownQueue, nullptr, m_ownPid, 0);
    // The key file and the queue are this client's alone; left behind they would only pile up.
    if (!m_ownKeyFile.isEmpty())
        CTFileDir().removeFile(m_ownKeyFile);
    if (m_ownQueue >= 0)
        msgctl(m_ownQueue, IPC_RMID, nullptr);
}

bool CTClipboardClient::isServerRunning()
{
    const pid_t pid = readServerPid(m_folder + m_serverKeyFile);
    if (ProcessTable().liveness(pid, serverName.toLatin1()) != ProcessTable::Liveness::Running)
        return false;
    m_serverPid = pid;
    return true;
}

bool CTClipboardClient::startServer()
{
    const QString program = Paths::pastehubProgram();
    if (!QFileInfo::exists(program)) {
        showError(QStringLiteral("Can not find file \n\n ") + program);
        ready = false;
        return false;
    }

    // Everything the child needs is ready before the fork: it only calls exec and _exit.
    const QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(m_folder);
    const bool ownFolder = folder.toStdString() != userFolder(defaultFolder);
    char *arguments[] = {const_cast<char *>(path.constData()),
                         ownFolder ? const_cast<char *>(folder.constData()) : nullptr, nullptr};

    signalSeen = 0;
    startFailed = 0;
    installSignalHandler(SIGUSR2, serverSignalHandler);
    installSignalHandler(SIGUSR1, serverSignalHandler);
    // Held on this thread so that an answer that comes before the wait is kept for it.
    const sigset_t answers = serverSignals();
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &answers, &previousMask);

    const pid_t child = fork();
    if (child < 0) {
        std::perror(" ");
        std::exit(1);
    }
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(arguments[0], arguments);
        _exit(127);
    }

    m_serverPid = child;
    const bool answered = waitForServerSignal(child);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    if (!answered) {
        kill(child, SIGKILL);
        reapChild(child);
        m_serverPid = 0;
        showError(QStringLiteral("Can not start the daemon pastehub: \n\n it does not answer"));
        ready = false;
        return false;
    }
    if (startFailed) {
        reapChild(child);
        m_serverPid = 0;
        reportStartFailure();
        ready = false;
        return false;
    }
    return true;
}

bool CTClipboardClient::waitForServerSignal(pid_t child)
{
    const sigset_t answers = serverSignals();
    QDeadlineTimer deadline(waitMillis);
    while (!signalSeen) {
        siginfo_t info;
        const timespec slice {0, 20 * 1000 * 1000};
        const int signal = sigtimedwait(&answers, &info, &slice);
        // Only the child's answer counts; a stray SIGUSR1 from elsewhere does not.
        if (signal > 0 && info.si_pid == child)
            serverSignalHandler(signal);
        else if (deadline.hasExpired())
            return false;
    }
    return true;
}

void CTClipboardClient::reportStartFailure()
{
    const QString folder = m_folder;
    const QFileInfo folderInfo(folder);
    // The nearest folder above that exists is where the server had to make the next one.
    QString parent = QDir::cleanPath(Paths::sharedClipboardFolder());
    if (!QFileInfo::exists(parent))
        parent = QDir::cleanPath(Paths::varTmp());
    if (!QFileInfo::exists(parent))
        parent = QFileInfo(parent).path();
    const QString noSpace = QStringLiteral(".\n\nProbably there is not enough space on the disk");

    if (folderInfo.exists()) {
        if (!QFileInfo(QDir::cleanPath(folder)).isWritable())
            showError(QStringLiteral(
                              "Can not execute program! \n\n Permition denied for directory \n\n ")
                      + folder);
        else
            showError(QStringLiteral("Can not create a file ") + m_serverKeyFile + noSpace);
    } else if (!QFileInfo(parent).isWritable()) {
        showError(QStringLiteral("Can not create a directory ") + folder
                  + QStringLiteral("\n\nPermition denied"));
    } else {
        showError(QStringLiteral("Can not create a directory ") + folder + noSpace);
    }
}

void CTClipboardClient::sweepStaleKeyFiles()
{
    // A killed client leaves its key file and its queue; only those whose owner is proven gone
    // are removed, never those of a client that runs or may run.
    const QByteArray name = ownProcessName();
    if (name.isEmpty())
        return;
    const QString prefix = QString::fromLatin1(keyFilePrefix);
    const QStringList entries = QDir(m_folder).entryList({prefix + QLatin1Char('*')},
                                                         QDir::Files | QDir::System | QDir::Hidden);
    const ProcessTable processes;
    QList<QByteArray> stale;
    QList<key_t> keptKeys;
    for (const QString &entry : entries) {
        const QByteArray path = QFile::encodeName(m_folder + entry);
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != geteuid())
            continue;
        const bool numbered = ProcessTable::parsePid(entry.sliced(prefix.size()).toLatin1()) > 0;
        const pid_t owner = numbered ? readClientPid(m_folder + entry) : 0;
        if (owner > 0 && owner != getpid()
            && processes.liveness(owner, name) == ProcessTable::Liveness::Gone)
            stale.append(path);
        else
            keptKeys.append(keyOf(path.constData()));
    }
    for (const QByteArray &path : std::as_const(stale)) {
        const key_t key = keyOf(path.constData());
        // Keys come from inode numbers and may coincide: a queue another file names stays.
        if (key != -1 && !keptKeys.contains(key)) {
            const int queue = msgget(key, 0600);
            if (queue >= 0)
                msgctl(queue, IPC_RMID, nullptr);
        }
        ::unlink(path.constData());
    }
}

bool CTClipboardClient::createOwnKeyFile()
{
    // The lowest free number, taken atomically: two clients never share a key file, and a
    // planted link is never followed.
    for (int number = 1; number <= maxKeyFileNumber; ++number) {
        m_ownKeyFile = m_folder + QString::fromLatin1(keyFilePrefix) + QString::number(number);
        const int fd = ::open(QFile::encodeName(m_ownKeyFile).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The process id lets a later start tell whether this client still runs.
            const bool written = writeOwnPid(fd);
            ::close(fd);
            if (!written)
                ::unlink(QFile::encodeName(m_ownKeyFile).constData());
            return written;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool CTClipboardClient::connectToServer()
{
    m_serverKey = keyOf(QFile::encodeName(m_folder + m_serverKeyFile).constData());
    if (m_serverKey == -1)
        return false;
    // Asking for read and write makes the open itself fail on another user's objects.
    m_semaphores = semget(m_serverKey, 1, 0600);
    m_serverQueue = msgget(m_serverKey, 0600);
    return m_semaphores >= 0 && m_serverQueue >= 0;
}

bool CTClipboardClient::openOwnQueue()
{
    m_ownKey = keyOf(QFile::encodeName(m_ownKeyFile).constData());
    if (m_ownKey == -1)
        return false;
    m_ownQueue = msgget(m_ownKey, IPC_CREAT | 0600);
    return m_ownQueue >= 0;
}

void CTClipboardClient::registerWithServer()
{
    // A queue left by an earlier client of the same key may still hold its replies.
    drainOwnQueue();
    m_ownPid = getpid();
    if (!sendMessage(Register, m_serverQueue, m_ownQueue, nullptr, m_ownPid, 0)) {
        stopServer();
        return;
    }
    if (crashState.owner)
        return;
    const QByteArray keyFile = QFile::encodeName(m_ownKeyFile);
    if (keyFile.size() >= qsizetype(sizeof crashState.keyFile))
        return;
    std::memcpy(crashState.keyFile, keyFile.constData(), keyFile.size() + 1);
    crashState.serverQueue = m_serverQueue;
    crashState.ownQueue = m_ownQueue;
    crashState.ownPid = m_ownPid;
    crashState.owner = this;
    crashState.registered = 1;
}

void CTClipboardClient::drainOwnQueue()
{
    Message stale;
    while (receive(m_ownQueue, stale) == 1) { }
}

bool CTClipboardClient::putEntries(const char *data, int length, int32_t stamp)
{
    if (length < 1)
        return true;
    if (!request(Put, "Ok", length, entriesKind(data, length), PutReady, PutRefused, stamp)) {
        showError(QStringLiteral(
                "Can not put the data on the clipboard: \n\n the daemon pastehub does not answer"));
        return false;
    }
    if (m_received.type == PutRefused) {
        showError(QStringLiteral(
                "Can not put the data on the clipboard: \n\n the daemon pastehub refused it"));
        return false;
    }
    m_segment = m_received.body.value;
    void *segment = shmat(m_segment, nullptr, 0);
    // Without our copy the server waits out its bound and keeps the list it held.
    if (segment == reinterpret_cast<void *>(-1)) {
        showError(QStringLiteral(
                "Can not put the data on the clipboard: \n\n the shared memory is not available"));
        return false;
    }
    std::memcpy(segment, data, std::size_t(length));
    const bool detached = shmdt(segment) == 0;
    if (!endTransfer() || !detached) {
        showError(QStringLiteral(
                "Can not put the data on the clipboard: \n\n the daemon pastehub does not answer"));
        return false;
    }
    return true;
}

int CTClipboardClient::getEntries(char *buffer, int size)
{
    const QString failure = QStringLiteral("Can not get the data from the clipboard: \n\n ");
    const int length = contentLength();
    if (length == 0)
        return 0;
    if (length < 0 || !request(Get, "OK", 0, 0, GetReady, GetRefused)) {
        showError(failure + QStringLiteral("the daemon pastehub does not answer"));
        return -1;
    }
    if (m_received.type == GetRefused) {
        showError(failure + QStringLiteral("the daemon pastehub refused it"));
        return -1;
    }

    // The list may have changed since the caller sized its buffer: the segment tells its size.
    m_segment = shmget(m_serverKey, 0, 0600);
    shmid_ds info;
    if (m_segment < 0 || shmctl(m_segment, IPC_STAT, &info) != 0) {
        endTransfer();
        showError(failure + QStringLiteral("the shared memory is not available"));
        return -1;
    }
    const std::size_t held = info.shm_segsz;
    if (!buffer || size < 0 || held > std::size_t(size)) {
        endTransfer();
        showError(failure + QStringLiteral("it changed while it was fetched"));
        return -1;
    }
    const void *segment = shmat(m_segment, nullptr, SHM_RDONLY);
    if (segment == reinterpret_cast<const void *>(-1)) {
        endTransfer();
        showError(failure + QStringLiteral("the shared memory is not available"));
        return -1;
    }
    std::memcpy(buffer, segment, held);
    shmdt(segment);
    // The bytes are ours already; a server that has moved on costs nothing more.
    endTransfer();
    return int(held);
}

int CTClipboardClient::contentLength()
{
    return request(AskLength, "OK", 0, 0, Length) ? m_received.body.value : -1;
}

int32_t CTClipboardClient::heldListStamp()
{
    // A server that keeps no stamps answers 0 here, which counts as no stamp.
    if (!request(AskLength, "OK", 0, 0, Length) || m_received.body.value <= 0)
        return 0;
    return m_received.body.secondValue;
}

int CTClipboardClient::serverContentKind()
{
    return request(AskKind, "OK", 0, 0, Kind) ? m_received.body.value : -1;
}

int CTClipboardClient::clientCount()
{
    return request(AskClientCount, "OK", 0, 0, ClientCount) ? m_received.body.value : -1;
}

int CTClipboardClient::clipboardContentKind() { return contentKindFrom(serverContentKind()); }

bool CTClipboardClient::askContentKind()
{
    if (!ready)
        return false;
    drainOwnQueue(); // an answer left from a poll given up must not pass for this one
    if (!sendMessage(AskKind, m_serverQueue, m_ownQueue, "OK", 0, 0)) {
        ready = false;
        return false;
    }
    return true;
}

int CTClipboardClient::polledContentKind(const QDeadlineTimer &deadline)
{
    if (!ready)
        return contentKindFrom(-1);
    for (;;) {
        const int got = receive(m_ownQueue, m_received);
        if (got == 1 && m_received.type == Kind)
            return contentKindFrom(m_received.body.value);
        if (got == 1)
            continue; // a reply of another type is dropped
        if (got == 0 && !deadline.hasExpired())
            return -1;
        ready = false;
        return contentKindFrom(-1);
    }
}

int CTClipboardClient::contentKindFrom(int serverKind)
{
    if (serverKind > 0)
        return serverKind;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Text, or a web page's piece whose text is pasted.
    if (data && (data->hasText() || data->hasHtml()))
        return 3;
    if (data && data->hasImage())
        return 4;
    return 0;
}

void CTClipboardClient::notifyClipboardChanged()
{
    if (ready)
        sendMessage(Changed, m_serverQueue, m_ownQueue, "OK", 0, 0);
}

int CTClipboardClient::entriesKind(const char *data, int length)
{
    if (!data || length < 1)
        return 1;
    QByteArrayView text(data, length);
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
        text.truncate(zero);
    const qsizetype first = text.indexOf('#');
    const qsizetype second = first < 0 ? -1 : text.indexOf('#', first + 1);
    if (second < 0)
        return 1;
    const qsizetype comma = text.indexOf(',', second + 1);
    const QByteArrayView kind
            = text.sliced(second + 1, (comma < 0 ? text.size() : comma) - second - 1);
    return kind == "Text" ? 2 : 1;
}

bool CTClipboardClient::sendMessage(long type, int targetQueue, int replyQueue, const char *text,
                                    int value, int secondValue)
{
    return send(targetQueue, makeMessage(type, value, text, replyQueue, secondValue));
}

void CTClipboardClient::stopServer()
{
    // Only a known, positive process id is ever signalled.
    if (m_serverPid > 0) {
        kill(m_serverPid, SIGKILL);
        reapChild(m_serverPid);
    }
    ready = false;
}

CTClipboardClient::SignalHandler CTClipboardClient::installSignalHandler(int signal,
                                                                         SignalHandler handler)
{
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = signal == SIGALRM ? 0 : SA_RESTART;
    if (sigaction(signal, &action, &previous) != 0)
        return SIG_ERR;
    return previous.sa_handler;
}

void CTClipboardClient::serverSignalHandler(int signal)
{
    if (signal == SIGUSR2)
        startFailed = 1;
    signalSeen = 1;
}

void CTClipboardClient::blockServerSignals()
{
    const sigset_t answers = serverSignals();
    sigprocmask(SIG_BLOCK, &answers, nullptr);
}

void CTClipboardClient::unregisterInSignalHandler()
{
    if (!crashState.registered)
        return;
    crashState.registered = 0;
    Message goodbye;
    for (std::size_t i = 0; i < sizeof goodbye; ++i)
        reinterpret_cast<volatile char *>(&goodbye)[i] = 0;
    goodbye.type = Unregister;
    goodbye.body.value = crashState.ownPid;
    goodbye.body.replyQueue = crashState.ownQueue;
    msgsnd(crashState.serverQueue, &goodbye, bodySize, IPC_NOWAIT);
    unlink(crashState.keyFile);
    msgctl(crashState.ownQueue, IPC_RMID, nullptr);
}

void CTClipboardClient::setWaitLimit(int millis) { waitMillis = millis; }

int CTClipboardClient::waitLimit() { return waitMillis; }

bool CTClipboardClient::request(long type, const char *text, int value, int secondValue,
                                long answer, long refusal, int32_t stamp)
{
    // A server that once failed to answer counts as gone: no further waits on it.
    if (!ready)
        return false;
    drainOwnQueue();
    if (!send(m_serverQueue, makeMessage(type, value, text, m_ownQueue, secondValue, stamp))
        || !awaitReply(answer, refusal)) {
        ready = false;
        return false;
    }
    return true;
}

bool CTClipboardClient::awaitReply(long answer, long refusal)
{
    QDeadlineTimer deadline(waitMillis);
    for (;;) {
        const int got = receive(m_ownQueue, m_received);
        if (got < 0)
            return false;
        if (got == 1) {
            if (m_received.type == answer || (refusal != 0 && m_received.type == refusal))
                return true;
            continue; // a reply of another type is dropped
        }
        if (deadline.hasExpired())
            return false;
        sleepBriefly();
    }
}

bool CTClipboardClient::endTransfer() { return semaphoreOp(m_semaphores, -1, waitMillis); }
