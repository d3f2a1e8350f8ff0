#include "app/clipboardclient.h"
#include "app/messagebox.h"
#include "document/paths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ClipboardWire;

namespace {

// Waits, with a bound, until the child has ended and collects it; -1 when it has not ended.
int reap(pid_t child)
{
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        QTest::qSleep(10);
    }
    return -1;
}

QByteArray bytesUpTo(int length)
{
    QByteArray data(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        data[i] = char(i * 7 + 3);
    return data;
}

} // namespace

class tst_ClipboardClient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void twoClientsShareOneServer();
    void transfers_data();
    void transfers();
    void getNeverWritesPastTheBuffer();
    void emptyTransfersTouchNothing();
    void refusedPutIsReportedAndTheClientGoesOn();
    void killedClientLeavesServerServing_data();
    void killedClientLeavesServerServing();
    void silentServerMakesClientGiveUp();
    void polledKindGivesUpAtTheDeadline();
    void staleRepliesAreNotTakenAsAnswers();
    void changedSystemClipboardDropsHeldList();
    void clipboardContentKind_data();
    void clipboardContentKind();
    void ownKeyFileIsTheLowestFreeNumber_data();
    void ownKeyFileIsTheLowestFreeNumber();
    void staleKeyFilesAreSwept_data();
    void staleKeyFilesAreSwept();
    void zombieServerIsNotTakenForRunning();
    void startFailures_data();
    void startFailures();
    void otherUsersCannotReachTheClipboard();
    void crashUnregisters();
    void entriesKind_data();
    void entriesKind();

private:
    QString folder() const
    {
        return m_root->filePath(QStringLiteral("BXClipboard/%1/").arg(getuid()));
    }
    QString binFolder() const { return m_root->filePath(QStringLiteral("share/bin")); }
    std::unique_ptr<CTClipboardClient> newClient();
    void stopServers();

    std::unique_ptr<QTemporaryDir> m_root;
    QStringList m_messages;
    QList<pid_t> m_servers; // every server a client of this test started
    QList<int> m_queues; // raw queues made by the test itself
};

void tst_ClipboardClient::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    Paths::setVarTmp(m_root->path());
    Paths::setDataRoot(m_root->filePath(QStringLiteral("share")));
    QVERIFY(QDir().mkpath(binFolder()));
    QVERIFY(QFile::link(QStringLiteral(PASTEHUB_PROGRAM), binFolder() + "/pastehub"));
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    CTClipboardClient::setWaitLimit(replyMillis);
}

void tst_ClipboardClient::cleanup()
{
    stopServers();
    for (int queue : std::as_const(m_queues))
        msgctl(queue, IPC_RMID, nullptr);
    m_queues.clear();
    MessageBox::setMessageHook({});
    Paths::reset();
    m_root.reset();
}

std::unique_ptr<CTClipboardClient> tst_ClipboardClient::newClient()
{
    auto client = std::make_unique<CTClipboardClient>();
    if (client->serverPid() > 0 && !m_servers.contains(client->serverPid()))
        m_servers.append(client->serverPid());
    return client;
}

void tst_ClipboardClient::stopServers()
{
    for (pid_t server : std::as_const(m_servers)) {
        kill(server, SIGCONT);
        kill(server, SIGTERM);
        // A clean end, with no sanitizer report from the server.
        const int status = reap(server);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    m_servers.clear();
    // A server that ends cleans up after itself.
    QVERIFY(!QFileInfo::exists(folder() + "BXNamespc.srv"));
}

void tst_ClipboardClient::twoClientsShareOneServer()
{
    auto first = newClient();
    QVERIFY(first->ready);
    QVERIFY(first->serverPid() > 0);
    QVERIFY(QFileInfo::exists(folder() + "BXNamespc.srv"));
    QVERIFY(QFileInfo::exists(folder() + "BXNamespc1"));

    auto second = newClient();
    QVERIFY(second->ready);
    QCOMPARE(second->serverPid(), first->serverPid()); // found, not started again
    QVERIFY(QFileInfo::exists(folder() + "BXNamespc2"));
    QCOMPARE(second->clientCount(), 2);

    first.reset();
    QVERIFY(!QFileInfo::exists(folder() + "BXNamespc1"));
    QCOMPARE(second->clientCount(), 1);

    auto third = newClient();
    QVERIFY(third->ready);
    QVERIFY(QFileInfo::exists(folder() + "BXNamespc1"));
    QCOMPARE(third->clientCount(), 2);
    QVERIFY(m_messages.isEmpty());
}

void tst_ClipboardClient::transfers_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("kind");

    QTest::newRow("text") << QByteArray("2#7#Text,ab8#Text,c#d") << 2;
    QTest::newRow("blocks") << QByteArray("1#28#TextBlock,21$<TextBlock ID=\"3\">") << 1;
    QTest::newRow("one byte") << QByteArray("x") << 1;
    QTest::newRow("longer than a message") << bytesUpTo(5000) << 1;
    QTest::newRow("every byte value") << bytesUpTo(256 * 3) << 1;
    QTest::newRow("large") << bytesUpTo(300000) << 1;
}

void tst_ClipboardClient::transfers()
{
    QFETCH(QByteArray, list);
    QFETCH(int, kind);

    auto from = newClient();
    auto to = newClient();
    QVERIFY(from->ready && to->ready);

    QVERIFY(from->putEntries(list.constData(), int(list.size())));
    QCOMPARE(to->contentLength(), int(list.size()));
    QCOMPARE(to->serverContentKind(), kind);

    QByteArray buffer(list.size() + 1, '\0');
    QCOMPARE(to->getEntries(buffer.data(), int(list.size())), int(list.size()));
    QCOMPARE(buffer.left(list.size()), list);
    QCOMPARE(buffer.at(list.size()), '\0'); // no terminator written
    // The list stays held for the next paste.
    QCOMPARE(from->getEntries(buffer.data(), int(buffer.size())), int(list.size()));
    QVERIFY(m_messages.isEmpty());
}

void tst_ClipboardClient::getNeverWritesPastTheBuffer()
{
    auto from = newClient();
    auto to = newClient();
    const QByteArray list = bytesUpTo(100);
    QVERIFY(from->putEntries(list.constData(), int(list.size())));

    // The caller sized its buffer for a shorter list than the one now held.
    QByteArray buffer(80, '#');
    QCOMPARE(to->getEntries(buffer.data(), 50), -1);
    QCOMPARE(buffer, QByteArray(80, '#'));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().startsWith("Error ...|Can not get the data from the clipboard"));

    QVERIFY(to->ready);
    QCOMPARE(to->getEntries(buffer.data(), int(buffer.size())), -1);
    buffer.resize(100);
    QCOMPARE(to->getEntries(buffer.data(), int(buffer.size())), 100);
    QCOMPARE(buffer, list);
}

void tst_ClipboardClient::emptyTransfersTouchNothing()
{
    auto client = newClient();
    QByteArray buffer(8, '#');
    QCOMPARE(client->getEntries(buffer.data(), int(buffer.size())), 0);
    QCOMPARE(buffer, QByteArray(8, '#'));

    QVERIFY(client->putEntries("abc", 0));
    QCOMPARE(client->contentLength(), 0);
    QCOMPARE(client->serverContentKind(), 0);
    QVERIFY(m_messages.isEmpty());
}

void tst_ClipboardClient::refusedPutIsReportedAndTheClientGoesOn()
{
    auto client = newClient();
    const QByteArray tooLarge(maxListBytes + 1, 'x');
    QVERIFY(!client->putEntries(tooLarge.constData(), int(tooLarge.size())));
    QCOMPARE(m_messages,
             QStringList {"Error ...|Can not put the data on the clipboard: \n\n the "
                          "daemon pastehub refused it"});
    QVERIFY(client->ready);
    QVERIFY(client->putEntries("1#6#Text,a", 10));
    QCOMPARE(client->contentLength(), 10);
}

void tst_ClipboardClient::killedClientLeavesServerServing_data()
{
    QTest::addColumn<int>("way");
    // A client killed after the server handed it a segment, before it finished the copy.
    QTest::newRow("killed in a put") << 0;
    // A client killed after asking for the list; the server's segment waits for its copy.
    QTest::newRow("killed in a get") << 1;
    // Replies to a queue that is gone or full are dropped, never waited for.
    QTest::newRow("reply queue gone") << 2;
    QTest::newRow("reply queue full") << 3;
}

void tst_ClipboardClient::killedClientLeavesServerServing()
{
    QFETCH(int, way);

    auto survivor = newClient();
    QVERIFY(survivor->putEntries("1#6#Text,a", 10));
    const int rawQueue = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    QVERIFY(rawQueue >= 0);
    m_queues.append(rawQueue);
    const int serverQueue = survivor->serverQueue();

    if (way <= 1) {
        // Everything the child sends is made before the fork; it only sends and waits.
        const Message hello = makeMessage(Register, 0, nullptr, rawQueue, 0);
        const Message ask = way == 0 ? makeMessage(Put, 64, "Ok", rawQueue, TextHeld)
                                     : makeMessage(Get, 0, "OK", rawQueue, 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            Message h = hello;
            h.body.value = getpid();
            send(serverQueue, h);
            send(serverQueue, ask);
            for (;;)
                pause();
        }
        // The server's answer arrives in the child's queue; the child never reads it.
        msqid_ds info = {};
        for (int i = 0; i < 500 && info.msg_qnum == 0; ++i) {
            QTest::qSleep(10);
            QCOMPARE(msgctl(rawQueue, IPC_STAT, &info), 0);
        }
        QCOMPARE(info.msg_qnum, msgqnum_t(1));
        kill(child, SIGKILL);
        QVERIFY(reap(child) != -1);
    } else if (way == 2) {
        msgctl(rawQueue, IPC_RMID, nullptr);
        m_queues.removeOne(rawQueue);
        QVERIFY(send(serverQueue, makeMessage(AskLength, 0, "OK", rawQueue, 0)));
    } else {
        const Message filler = makeMessage(Changed, 0, nullptr, -1, 0);
        while (send(rawQueue, filler)) { }
        QVERIFY(send(serverQueue, makeMessage(AskLength, 0, "OK", rawQueue, 0)));
        QVERIFY(send(serverQueue, makeMessage(AskClientCount, 0, "OK", rawQueue, 0)));
    }

    // The server serves on: the dead client's transfer did not change the held list.
    QCOMPARE(survivor->contentLength(), 10);
    QCOMPARE(survivor->clientCount(), 1); // the dead child's registration does not count
    const QByteArray list("1#9#Text,abcd");
    QVERIFY(survivor->putEntries(list.constData(), int(list.size())));
    QByteArray buffer(list.size(), '\0');
    QCOMPARE(survivor->getEntries(buffer.data(), int(buffer.size())), int(list.size()));
    QCOMPARE(buffer, list);
    QVERIFY(m_messages.isEmpty());
}

void tst_ClipboardClient::silentServerMakesClientGiveUp()
{
    auto client = newClient();
    auto other = newClient();
    QVERIFY(client->ready);
    CTClipboardClient::setWaitLimit(200);

    QVERIFY(kill(client->serverPid(), SIGSTOP) == 0);
    QCOMPARE(client->contentLength(), -1);
    QVERIFY(!client->ready); // counts as gone
    QByteArray buffer(4, '\0');
    QCOMPARE(client->getEntries(buffer.data(), int(buffer.size())), -1);
    QVERIFY(!client->putEntries("1#6#Text,a", 10));
    QCOMPARE(client->serverContentKind(), -1);
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(kill(client->serverPid(), SIGCONT) == 0);

    // The server itself recovers for the clients still in touch with it.
    CTClipboardClient::setWaitLimit(replyMillis);
    QCOMPARE(other->contentLength(), 0);
}

// The question asked without waiting is answered like the waiting one while the server runs,
// and gives up like it once the deadline has passed: no endless poll of a stopped server.
void tst_ClipboardClient::polledKindGivesUpAtTheDeadline()
{
    auto client = newClient();
    QVERIFY(client->ready);
    QVERIFY(client->putEntries("1#6#Text,a", 10));
    QVERIFY(client->askContentKind());
    int kind = -1;
    // The macro checks once more at the end: a kind once taken is kept, not polled again.
    QTRY_VERIFY(kind >= 0 || (kind = client->polledContentKind(QDeadlineTimer::Forever)) >= 0);
    QCOMPARE(kind, 2);

    QVERIFY(kill(client->serverPid(), SIGSTOP) == 0);
    QVERIFY(client->askContentKind());
    QCOMPARE(client->polledContentKind(QDeadlineTimer::Forever), -1); // still outstanding
    QCOMPARE(client->polledContentKind(QDeadlineTimer(0)), 0); // nothing on the system clipboard
    QVERIFY(!client->ready);
    QVERIFY(kill(client->serverPid(), SIGCONT) == 0);
}

void tst_ClipboardClient::staleRepliesAreNotTakenAsAnswers()
{
    auto client = newClient();
    QVERIFY(client->putEntries("1#6#Text,a", 10));
    // A late reply of an earlier request, and a stranger's message, wait in the client's queue.
    QVERIFY(send(client->ownQueue(), makeMessage(Length, 999, nullptr, -1, 0)));
    QVERIFY(send(client->ownQueue(), makeMessage(PutReady, 12345, nullptr, -1, 0)));
    QCOMPARE(client->contentLength(), 10);
    QVERIFY(send(client->ownQueue(), makeMessage(ClientCount, 999, nullptr, -1, 0)));
    QCOMPARE(client->clientCount(), 1);
}

void tst_ClipboardClient::changedSystemClipboardDropsHeldList()
{
    auto client = newClient();
    QVERIFY(client->putEntries("1#6#Text,a", 10));
    // However soon after the put: clients announce only another program's content.
    client->notifyClipboardChanged();
    QCOMPARE(client->serverContentKind(), 0);
    QCOMPARE(client->contentLength(), 0);
}

void tst_ClipboardClient::clipboardContentKind_data()
{
    QTest::addColumn<bool>("serverText");
    QTest::addColumn<bool>("systemText");
    QTest::addColumn<bool>("systemImage");
    QTest::addColumn<int>("kind");

    QTest::newRow("nothing anywhere") << false << false << false << 0;
    QTest::newRow("text and picture") << false << true << true << 3;
    QTest::newRow("picture") << false << false << true << 4;
    QTest::newRow("text") << false << true << false << 3;
    QTest::newRow("server wins") << true << true << true << 2;
}

void tst_ClipboardClient::clipboardContentKind()
{
    QFETCH(bool, serverText);
    QFETCH(bool, systemText);
    QFETCH(bool, systemImage);
    QFETCH(int, kind);

    auto client = newClient();
    auto *data = new QMimeData;
    if (systemText)
        data->setText(QStringLiteral("plain"));
    if (systemImage) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    if (serverText)
        QVERIFY(client->putEntries("1#6#Text,a", 10));
    QCOMPARE(client->clipboardContentKind(), kind);
    QGuiApplication::clipboard()->clear();
}

void tst_ClipboardClient::ownKeyFileIsTheLowestFreeNumber_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("taken");

    QTest::newRow("fresh folder") << QStringList() << "BXNamespc1";
    QTest::newRow("left by a killed client") << QStringList {"BXNamespc1"} << "BXNamespc2";
    QTest::newRow("a gap") << QStringList {"BXNamespc2"} << "BXNamespc1";
    // A planted link is never followed: its target stays as it was.
    QTest::newRow("planted link") << QStringList {"link:BXNamespc1"} << "BXNamespc2";
}

void tst_ClipboardClient::ownKeyFileIsTheLowestFreeNumber()
{
    QFETCH(QStringList, present);
    QFETCH(QString, taken);

    // A folder an earlier run left, as the server makes it.
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(::chmod(QFile::encodeName(folder()).constData(), 0700) == 0);
    const QString target = m_root->filePath(QStringLiteral("target"));
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly));
    targetFile.write("keep me");
    targetFile.close();
    for (const QString &name : present) {
        if (name.startsWith("link:")) {
            QVERIFY(QFile::link(target, folder() + name.mid(5)));
        } else {
            QFile file(folder() + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    auto client = newClient();
    QVERIFY(client->ready);
    const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::System);
    QVERIFY(before.contains(taken));
    client.reset();
    QVERIFY(!QFileInfo::exists(folder() + taken));
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    QCOMPARE(targetFile.readAll(), QByteArray("keep me"));
}

void tst_ClipboardClient::staleKeyFilesAreSwept_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("swept");
    QTest::newRow("owner ended") << "ended" << true;
    QTest::newRow("owner a zombie") << "zombie" << true;
    QTest::newRow("owner runs") << "runs" << false;
    QTest::newRow("no owner written") << "none" << false;
    QTest::newRow("owner half written") << "half" << false;
}

// A client killed before it could clean up leaves its key file and queue for the next start.
void tst_ClipboardClient::staleKeyFilesAreSwept()
{
    QFETCH(QString, owner);
    QFETCH(bool, swept);

    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(::chmod(QFile::encodeName(folder()).constData(), 0700) == 0);
    // A child of this test runs under this test's name, as a second instance would.
    const pid_t child = owner == "none" ? 0 : fork();
    QVERIFY(child >= 0);
    if (child == 0 && owner != "none") {
        if (owner == "runs") {
            for (;;)
                pause();
        }
        _exit(0);
    }
    // Ends the child however the test ends; a collected child's id may be another's by then.
    bool collected = false;
    const auto endChild = qScopeGuard([&] {
        if (child > 0 && !collected) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    });
    if (owner == "ended") {
        collected = reap(child) != -1;
        QVERIFY(collected);
    } else if (owner == "zombie") {
        siginfo_t info = {};
        QCOMPARE(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
    }
    QByteArray text;
    if (owner != "none")
        text = QByteArray::number(child) + (owner == "half" ? "" : "\n");

    const QString keyFile = folder() + "BXNamespc7";
    QFile file(keyFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const key_t key = keyOf(QFile::encodeName(keyFile).constData());
    const int queue = msgget(key, IPC_CREAT | 0600);
    QVERIFY(queue >= 0);

    auto client = newClient();
    QVERIFY(client->ready);
    QCOMPARE(QFileInfo::exists(keyFile), !swept);
    // By its id: the freed inode, and with it the key, may already be the new client's.
    msqid_ds info = {};
    const bool queueKept = msgctl(queue, IPC_STAT, &info) == 0;
    QCOMPARE(queueKept, !swept);
    if (queueKept)
        m_queues.append(queue);
    // The client's own key file tells the next start who owns it.
    QFile own(folder() + "BXNamespc1");
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray::number(getpid()) + "\n");
}

void tst_ClipboardClient::zombieServerIsNotTakenForRunning()
{
    // A server started by hand, then killed and not collected: a zombie named pastehub.
    const QByteArray program(PASTEHUB_PROGRAM);
    const QByteArray where = QFile::encodeName(folder());
    const pid_t zombie = fork();
    QVERIFY(zombie >= 0);
    if (zombie == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execl(program.constData(), program.constData(), where.constData(), nullptr);
        _exit(127);
    }
    sigset_t ready;
    sigemptyset(&ready);
    sigaddset(&ready, SIGUSR1);
    const timespec bound {5, 0};
    QCOMPARE(sigtimedwait(&ready, nullptr, &bound), SIGUSR1);
    kill(zombie, SIGKILL);
    for (int i = 0;
         i < 500 && !QFile(QStringLiteral("/proc/%1/status").arg(zombie)).open(QIODevice::ReadOnly);
         ++i)
        QTest::qSleep(10);
    bool isZombie = false;
    for (int i = 0; i < 500 && !isZombie; ++i) {
        QFile status(QStringLiteral("/proc/%1/status").arg(zombie));
        isZombie = status.open(QIODevice::ReadOnly) && status.readAll().contains("Z (zombie)");
        if (!isZombie)
            QTest::qSleep(10);
    }
    QVERIFY(isZombie);

    auto client = newClient();
    QVERIFY(reap(zombie) != -1);
    QVERIFY(client->ready);
    QVERIFY(client->serverPid() != zombie);
    QCOMPARE(client->contentLength(), 0);
}

void tst_ClipboardClient::startFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    QTest::newRow("no server program") << "no program"
                                       << "Error ...|Can not find file \n\n %1/share/bin/pastehub";
    QTest::newRow("server cannot make its folder")
            << "folder blocked"
            << "Error ...|Can not create a directory %1/file/BXClipboard/"
                    + QString::number(getuid())
                    + "/.\n\nProbably there is not enough space on the disk";
    // A folder others may enter, or one planted as a link, would let them reach the clipboard.
    QTest::newRow("folder open to others")
            << "folder open"
            << "Error ...|Can not create a file BXNamespc.srv.\n\nProbably there "
               "is not enough space on the disk";
    QTest::newRow("folder is a link")
            << "folder link"
            << "Error ...|Can not create a file BXNamespc.srv.\n\nProbably there "
               "is not enough space on the disk";
    QTest::newRow("server never answers")
            << "silent program"
            << "Error ...|Can not start the daemon pastehub: \n\n it does not answer";
}

void tst_ClipboardClient::startFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);

    QFile::remove(binFolder() + "/pastehub");
    if (setup == "folder blocked") {
        QVERIFY(QFile::link(QStringLiteral(PASTEHUB_PROGRAM), binFolder() + "/pastehub"));
        // The temporary folder is a file: nothing can be made below it.
        QFile file(m_root->filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        Paths::setVarTmp(file.fileName());
    } else if (setup == "folder open" || setup == "folder link") {
        QVERIFY(QFile::link(QStringLiteral(PASTEHUB_PROGRAM), binFolder() + "/pastehub"));
        const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("BXClipboard"))));
        if (setup == "folder open")
            QVERIFY(QDir().mkpath(folder())
                    && ::chmod(QFile::encodeName(folder()).constData(), 0755) == 0);
        else
            QVERIFY(QFile::link(elsewhere, QDir::cleanPath(folder())));
    } else if (setup == "silent program") {
        QFile script(binFolder() + "/pastehub");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 30\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        CTClipboardClient::setWaitLimit(300);
    }

    auto client = newClient();
    QVERIFY(!client->ready);
    QCOMPARE(client->serverPid(), 0);
    m_servers.clear();
    if (message.contains(QLatin1String("%1")))
        message = message.arg(m_root->path());
    QCOMPARE(m_messages, QStringList {message});
    client.reset();
    QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
    QVERIFY(QDir(m_root->filePath(QStringLiteral("elsewhere"))).isEmpty());
}

namespace {

// Starts the server of the given user id on its folder, as that user; 0 when it does not come up.
pid_t startServerAs(uid_t uid, const QString &folder)
{
    const QByteArray program(PASTEHUB_PROGRAM);
    const QByteArray where = QFile::encodeName(folder);
    const pid_t server = fork();
    if (server == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0
            && setresuid(uid, uid, uid) == 0)
            execl(program.constData(), program.constData(), where.constData(), nullptr);
        _exit(127);
    }
    // The server is up once its queue exists under the key of its key file.
    const QByteArray keyFile = QFile::encodeName(folder + "BXNamespc.srv");
    for (int i = 0; server > 0 && i < 500; ++i) {
        const key_t key = keyOf(keyFile.constData());
        if (key != -1 && msgget(key, 0) >= 0)
            return server;
        QTest::qSleep(10);
    }
    return 0;
}

// What a process of the given user id gets when it tries the other user's objects: one bit per
// object that did not fail with "permission denied" (0 when all did), 255 when it could not
// become that user.
int deniedTo(uid_t uid, const QString &folder, key_t key, int queue, int semaphores)
{
    const QByteArray keyFile = QFile::encodeName(folder + "BXNamespc.srv");
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0
            || setresuid(uid, uid, uid) != 0)
            _exit(255);
        int open = 0;
        const auto denied = [](int result) { return result < 0 && errno == EACCES; };
        if (!denied(::open(keyFile.constData(), O_RDONLY)))
            open |= 1;
        if (!denied(msgget(key, 0600)))
            open |= 2;
        if (!denied(semget(key, 1, 0600)))
            open |= 4;
        const Message message = makeMessage(Changed, 0, "OK", queue, 0);
        if (!denied(msgsnd(queue, &message, bodySize, IPC_NOWAIT)))
            open |= 8;
        Message received;
        if (!denied(int(msgrcv(queue, &received, bodySize, 0, IPC_NOWAIT))))
            open |= 16;
        sembuf operation {0, 0, IPC_NOWAIT}; // the semaphore rests at 0: no wait, no change
        if (!denied(semop(semaphores, &operation, 1)))
            open |= 32;
        _exit(open);
    }
    const int status = reap(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void tst_ClipboardClient::otherUsersCannotReachTheClipboard()
{
    if (geteuid() != 0)
        QSKIP("Needs root, to run servers and clients under two user ids.");
    constexpr uid_t first = 61001;
    constexpr uid_t second = 61002;
    // The test's own folder stands for /var/tmp, where every user may make folders.
    QVERIFY(::chmod(QFile::encodeName(m_root->path()).constData(), 01777) == 0);
    const QString shared = m_root->filePath(QStringLiteral("BXClipboard/"));
    const QString firstFolder = shared + QString::number(first) + "/";
    const QString secondFolder = shared + QString::number(second) + "/";
    // The servers announce themselves to their starter, this test: not wanted here.
    struct sigaction ignore = {}, previous[2];
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR1, &ignore, &previous[0]);
    sigaction(SIGUSR2, &ignore, &previous[1]);
    const pid_t firstServer = startServerAs(first, firstFolder);
    const pid_t secondServer = startServerAs(second, secondFolder);
    sigaction(SIGUSR1, &previous[0], nullptr);
    sigaction(SIGUSR2, &previous[1], nullptr);
    QVERIFY(firstServer > 0);
    QVERIFY(secondServer > 0);
    m_servers << firstServer << secondServer;

    // Each user's folder and objects are that user's alone.
    for (const auto &[uid, folder] :
         {std::pair(first, firstFolder), std::pair(second, secondFolder)}) {
        struct stat info;
        QVERIFY(lstat(QFile::encodeName(folder).constData(), &info) == 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, uid);
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
    }
    struct stat sharedInfo;
    QVERIFY(stat(QFile::encodeName(shared).constData(), &sharedInfo) == 0);
    QCOMPARE(sharedInfo.st_mode & 07777, mode_t(01777));

    const key_t key = keyOf(QFile::encodeName(firstFolder + "BXNamespc.srv").constData());
    const int queue = msgget(key, 0);
    const int semaphores = semget(key, 0, 0);
    QVERIFY(queue >= 0 && semaphores >= 0);
    msqid_ds queueInfo;
    QVERIFY(msgctl(queue, IPC_STAT, &queueInfo) == 0);
    QCOMPARE(queueInfo.msg_perm.mode & 0777, 0600);
    QCOMPARE(queueInfo.msg_perm.uid, first);
    semid_ds semaphoreInfo;
    QVERIFY(semctl(semaphores, 0, IPC_STAT, &semaphoreInfo) == 0);
    QCOMPARE(semaphoreInfo.sem_perm.mode & 0777, 0600);

    // The second user reaches none of it, by name or by id; the first user still does.
    QCOMPARE(deniedTo(second, firstFolder, key, queue, semaphores), 0);
    QCOMPARE(deniedTo(first, firstFolder, key, queue, semaphores), 1 | 2 | 4 | 8 | 16 | 32);
}

void tst_ClipboardClient::crashUnregisters()
{
    auto crashing = newClient();
    auto other = newClient();
    QCOMPARE(other->clientCount(), 2);

    CTClipboardClient::unregisterInSignalHandler();
    QVERIFY(!QFileInfo::exists(folder() + "BXNamespc1"));
    QCOMPARE(other->clientCount(), 1);
    // Once only: a second call has nothing left to do.
    CTClipboardClient::unregisterInSignalHandler();
    QCOMPARE(other->clientCount(), 1);

    crashing->ready = false; // the process would be gone by now
    crashing.reset();
    QCOMPARE(other->clientCount(), 1);
}

void tst_ClipboardClient::entriesKind_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("kind");

    QTest::newRow("text first") << QByteArray("2#7#Text,ab8#Text,c#d") << 2;
    QTest::newRow("block first") << QByteArray("2#12#TextBlock,x7#Text,a") << 1;
    QTest::newRow("empty list") << QByteArray("0#") << 1;
    QTest::newRow("no comma") << QByteArray("1#4#Text") << 2;
    QTest::newRow("longer kind") << QByteArray("1#7#Texts,a") << 1;
    QTest::newRow("no hash") << QByteArray("Text,a") << 1;
    QTest::newRow("zero before the kind") << QByteArray("1#7#\0Text,a", 11) << 1;
}

void tst_ClipboardClient::entriesKind()
{
    QFETCH(QByteArray, list);
    QFETCH(int, kind);
    QCOMPARE(CTClipboardClient::entriesKind(list.constData(), int(list.size())), kind);
}

int main(int argc, char *argv[])
{
    // As the program does: the server's answer must reach the waiting thread, not Qt's threads.
    CTClipboardClient::blockServerSignals();
    QApplication app(argc, argv);
    tst_ClipboardClient test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardclient.moc"
