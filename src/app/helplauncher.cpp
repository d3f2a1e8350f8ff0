#include "app/helplauncher.h"

#include "app/filedir.h"
#include "app/messagebox.h"
#include "app/processtable.h"
#include "document/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr QByteArrayView viewerName = "helpdeck";
constexpr int reapTries = 200;
constexpr useconds_t reapPause = 5000; // microseconds
constexpr int reapInterval = 500; // milliseconds

pid_t &viewerPid()
{
    static pid_t pid = 0;
    return pid;
}

// The viewer this process started last, which it may reap after stopping it.
pid_t &ownViewerPid()
{
    static pid_t pid = 0;
    return pid;
}

// The programs this process started that have not been reaped yet.
QList<pid_t> &startedChildren()
{
    static QList<pid_t> pids;
    return pids;
}

// Only the known ids are waited for: a wait for any child would take QProcess's children from it.
void reapEndedChildren()
{
    QList<pid_t> &pids = startedChildren();
    for (qsizetype i = pids.size() - 1; i >= 0; --i) {
        const pid_t pid = pids.at(i);
        if (::waitpid(pid, nullptr, WNOHANG) == 0)
            continue;
        pids.removeAt(i);
        if (ownViewerPid() == pid)
            ownViewerPid() = 0;
    }
}

// A closed viewer or browser would stay a zombie until the program ends: while any started
// program is not reaped, a timer looks for those that ended.
void watchChild(pid_t pid)
{
    static QPointer<QTimer> timer;
    startedChildren().append(pid);
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(reapInterval);
        QObject::connect(timer, &QTimer::timeout, [] {
            reapEndedChildren();
            if (startedChildren().isEmpty())
                timer->stop();
        });
    }
    if (timer && !timer->isActive())
        timer->start();
}

// Starts a program with the given arguments (the first one is its name) without waiting for it.
// The child only calls exec and _exit: this process has threads.
pid_t startProgram(const QString &program, const QStringList &arguments)
{
    const QByteArray path = QFile::encodeName(program);
    QList<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror(" ");
        return -1;
    }
    if (pid == 0) {
        // The program holds back the clipboard server's signals; the started one must not.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(path.constData(), argv.data());
        ::_exit(127);
    }
    watchChild(pid);
    return pid;
}

// Stops the viewer this process started last, also one that has not reached its exec yet and
// so does not show in /proc under its name. waitpid() proves the id is still our child: an id
// that ended and was reaped may already belong to someone else.
void stopOwnViewer()
{
    reapEndedChildren();
    const pid_t pid = ownViewerPid();
    ownViewerPid() = 0;
    if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) != 0)
        return;
    if (!ProcessTable::signal(pid, SIGKILL))
        return;
    // Reaped, so that it no longer counts as a running viewer. The wait is bounded: with
    // SIGCHLD ignored there would be nothing to reap.
    for (int tries = 0; tries < reapTries; ++tries) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0) {
            startedChildren().removeOne(pid);
            return;
        }
        ::usleep(reapPause);
    }
}

void warn(const QString &text)
{
    MessageBox::information(nullptr, QStringLiteral("Warning ..."), text);
}

} // namespace

bool findHelpViewer()
{
    const QList<pid_t> running = ProcessTable().find(viewerName.toByteArray());
    if (running.isEmpty())
        return false;
    viewerPid() = running.first();
    return true;
}

pid_t helpViewerPid() { return viewerPid(); }

bool showHelpPage(const QString &page)
{
    stopOwnViewer();
    if (findHelpViewer())
        ProcessTable::signal(viewerPid(), SIGKILL);
    const QString program = Paths::helpdeckProgram();
    const pid_t pid = startProgram(program, {program, Paths::docsFolder(), page});
    if (pid < 0)
        return false;
    ownViewerPid() = pid;
    return true;
}

QString homePageAddress() { return QStringLiteral("https://www.brevoxa.example/parvane/"); }

bool launchBrowser(const QString &path, const QString &programName)
{
    if (path.isEmpty())
        return true;
    return startProgram(path, {programName, homePageAddress()}) > 0;
}

void openHomePage(const QString &defaultBrowser)
{
    if (defaultBrowser.isEmpty()) {
        warn(QStringLiteral("Default browser for Parvane is not defined"));
        return;
    }
    const QString programName = CTFileDir::fileNameOf(defaultBrowser);
    if (programName.isEmpty()) {
        warn(QStringLiteral("You choose a directory"));
        return;
    }
    if (!CTFileDir(defaultBrowser, false, true).exists()) {
        warn(QStringLiteral("Can not find file \n\n") + defaultBrowser);
        return;
    }
    launchBrowser(defaultBrowser, programName);
}
