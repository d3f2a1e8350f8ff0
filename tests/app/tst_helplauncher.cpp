#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/processtable.h"
#include "document/paths.h"

#include <QDir>
#include <QFile>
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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    for (pid_t pid : ProcessTable().find("helpdeck")) {
        if (commandLine(pid).value(1) == Paths::docsFolder()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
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
    QTRY_VERIFY(findHelpViewer());
    const pid_t first = helpViewerPid();
    QCOMPARE(commandLine(first), (QStringList {Paths::helpdeckProgram(), Paths::docsFolder(), ""}));

    QVERIFY(showHelpPage("second.html"));
    QTRY_VERIFY(findHelpViewer() && helpViewerPid() != first);
    const QList<pid_t> running = ProcessTable().find("helpdeck");
    QCOMPARE(running.size(), 1);
    QCOMPARE(commandLine(running.first()),
             (QStringList {Paths::helpdeckProgram(), Paths::docsFolder(), "second.html"}));
    QCOMPARE(ProcessTable().liveness(first, "helpdeck"), ProcessTable::Liveness::Gone);
}

void tst_HelpLauncher::missingViewerKeepsProgram()
{
    // The child finds nothing to run and ends; this process goes on and a later call works.
    QVERIFY(showHelpPage(QStringLiteral("index.html")));
    QVERIFY(showHelpPage(QStringLiteral("index.html")));
    QVERIFY(!findHelpViewer());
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
    // The browser writes its argument where the test can read it.
    const QString browser = m_dir->filePath("bin/webview");
    const QString out = m_dir->filePath("args.txt");
    QVERIFY(writeFile(browser,
                      QStringLiteral("#!/bin/sh\necho \"$*\" > '%1'\n").arg(out).toLocal8Bit()));
    QVERIFY(QFile::setPermissions(browser, QFile::ReadOwner | QFile::ExeOwner));
    openHomePage(browser);
    QVERIFY(m_messages.isEmpty());
    int status = -1;
    QVERIFY(::waitpid(-1, &status, 0) > 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), homePageAddress().toLatin1());
}

QTEST_MAIN(tst_HelpLauncher)
#include "tst_helplauncher.moc"
