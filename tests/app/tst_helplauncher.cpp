#include "app/clipboardclient.h"
#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/processtable.h"
#include "document/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList commandLine(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList args;
    for (const QByteArray &arg : bytes.split('\0'))
        args.append(QFile::decodeName(arg));
    return args;
}

// The viewers on this test's documentation folder; others on the machine are not the test's.
QList<pid_t> ourViewers()
{
    QList<pid_t> ours;
    for (pid_t pid : ProcessTable().find("helpdeck")) {
        if (commandLine(pid).value(1) == Paths::docsFolder())
            ours.append(pid);
    }
    return ours;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// This process's children, ended ones that were not reaped included.
QList<pid_t> childProcesses()
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray stat = file.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1).toInt() == ::getpid())
            found.append(entry.toInt());
    }
    return found;
}

} // namespace

class tst_HelpLauncher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondPageReplacesViewer();
    void missingViewerKeepsProgram();
    void homePageMessages_data();
    void homePageMessages();
    void browserGetsHomePage();
    void endedProgramIsReaped_data();
    void endedProgramIsReaped();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_messages;
};

void tst_HelpLauncher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Paths::setDataRoot(m_dir->path());
    QVERIFY(QDir().mkpath(m_dir->filePath("bin")));
    QVERIFY(QDir().mkpath(Paths::docsFolder()));
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

void tst_HelpLauncher::cleanup()
{
    for (pid_t pid : ourViewers()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    MessageBox::setMessageHook({});
    Paths::reset();
    m_dir.reset();
}

void tst_HelpLauncher::secondPageReplacesViewer()
{
    QVERIFY(QFile::link(QStringLiteral(HELPDECK_PROGRAM), Paths::helpdeckProgram()));
    QVERIFY(writeFile(Paths::docsFolder() + "/index.html", "<p>Index</p>"));
    QVERIFY(writeFile(Paths::docsFolder() + "/second.html", "<p>Second</p>"));

    QVERIFY(showHelpPage(QString()));
    QTRY_COMPARE(ourViewers().size(), 1);
    const pid_t first = ourViewers().first();
    QVERIFY(findHelpViewer());
    QCOMPARE(commandLine(first), (QStringList {Paths::helpdeckProgram(), Paths::docsFolder(), ""}));

    QVERIFY(showHelpPage("second.html"));
    // Stopped before the call returns, so that two viewers never run side by side.
    QCOMPARE(ProcessTable().liveness(first, "helpdeck"), ProcessTable::Liveness::Gone);
    QTRY_COMPARE(ourViewers().size(), 1);
    const pid_t second = ourViewers().first();
    QVERIFY(second != first);
    QCOMPARE(commandLine(second),
             (QStringList {Paths::helpdeckProgram(), Paths::docsFolder(), "second.html"}));
}

void tst_HelpLauncher::missingViewerKeepsProgram()
{
    // The child finds nothing to run and ends; this process goes on and a later call works.
    QVERIFY(showHelpPage(QStringLiteral("index.html")));
    QVERIFY(showHelpPage(QStringLiteral("index.html")));
    QVERIFY(ourViewers().isEmpty());
    while (::waitpid(-1, nullptr, 0) > 0) { }
}

void tst_HelpLauncher::homePageMessages_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << ""
                          << "Warning ...|Default browser for Parvane is not defined";
    QTest::newRow("folder") << "/usr/bin/"
                            << "Warning ...|You choose a directory";
    // Without a slash there is no program name to start.
    QTest::newRow("no slash") << "webview"
                              << "Warning ...|You choose a directory";
    QTest::newRow("missing") << "/no/such/browser"
                             << "Warning ...|Can not find file \n\n/no/such/browser";
}

void tst_HelpLauncher::homePageMessages()
{
    QFETCH(QString, browser);
    QFETCH(QString, message);
    openHomePage(browser);
    QCOMPARE(m_messages, QStringList {message});
}

void tst_HelpLauncher::browserGetsHomePage()
{
    // As in the program, which holds them back for the clipboard server's answer.
    CTClipboardClient::blockServerSignals();
    // The browser writes its argument and its blocked signals where the test can read them; the
    // shell reads them itself, as a waiting shell blocks signals of its own.
    const QString browser = m_dir->filePath("bin/webview");
    const QString out = m_dir->filePath("args.txt");
    QVERIFY(writeFile(browser,
                      QStringLiteral("#!/bin/sh\necho \"$*\" > '%1'\n"
                                     "while read -r line; do case $line in SigBlk*) echo \"$line\";; esac; "
                                     "done < /proc/$$/status >> '%1'\n")
                              .arg(out)
                              .toLocal8Bit()));
    QVERIFY(QFile::setPermissions(browser, QFile::ReadOwner | QFile::ExeOwner));
    openHomePage(browser);
    QVERIFY(m_messages.isEmpty());
    int status = -1;
    QVERIFY(::waitpid(-1, &status, 0) > 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.value(0), homePageAddress().toLatin1());
    QCOMPARE(lines.value(1).simplified(), QByteArray("SigBlk: 0000000000000000"));
}

void tst_HelpLauncher::endedProgramIsReaped_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("help viewer") << true;
    QTest::newRow("browser") << false;
}

void tst_HelpLauncher::endedProgramIsReaped()
{
    QFETCH(bool, viewer);
    // Ends at once, as a viewer or browser the user closes.
    const QString program = viewer ? Paths::helpdeckProgram() : m_dir->filePath("bin/webview");
    QVERIFY(writeFile(program, "#!/bin/sh\nexit 0\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const QList<pid_t> before = childProcesses();
    QVERIFY(viewer ? showHelpPage(QString()) : launchBrowser(program, QStringLiteral("webview")));
    QList<pid_t> started = childProcesses();
    for (pid_t pid : before)
        started.removeAll(pid);
    QCOMPARE(started.size(), 1);
    // Gone from the process table, not left as a zombie while the program runs on.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(started.first())),
                             10000);
}

QTEST_MAIN(tst_HelpLauncher)
#include "tst_helplauncher.moc"
