#include "app/processtable.h"
#include "app/settings.h"
#include "app/startup.h"
#include "serverfolder.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

// Runs the whole program (through the probe) as a child process.
class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void missingServerProgramEndsTheProgram();
    void runEndsCleanly_data();
    void runEndsCleanly();
    void startUpPreparesFolders();
    void mainWindowIsMadeActive();

private:
    // Runs the probe; false when it did not end within the bound.
    bool run(const QString &dataRoot, const QString &action, QProcess *probe);

    ServerFolder m_server;
};

void tst_Startup::initTestCase() { QVERIFY(m_server.setUp()); }

void tst_Startup::cleanupTestCase() { QVERIFY(m_server.stopServer()); }

bool tst_Startup::run(const QString &dataRoot, const QString &action, QProcess *probe)
{
    probe->setProgram(QStringLiteral(PARVANE_PROBE));
    probe->setArguments({dataRoot, m_server.varTmp(), m_server.home(), action});
    probe->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe->start();
    return probe->waitForFinished(120000);
}

void tst_Startup::missingServerProgramEndsTheProgram()
{
    const QString emptyRoot = m_server.path(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(emptyRoot));
    QProcess probe;
    QVERIFY(run(emptyRoot, QStringLiteral("close"), &probe));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 255);
    // The message, and no "running": the event loop never ran.
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()),
             "Error ...|Can not find file \n\n " + emptyRoot + "/bin/pastehub\n");
}

void tst_Startup::runEndsCleanly_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("File > Exit") << "exit" << false;
    QTest::newRow("window closed") << "close" << false;
    // The crash handler must still withdraw the key file.
    QTest::newRow("crash") << "crash" << true;
}

void tst_Startup::runEndsCleanly()
{
    QFETCH(QString, action);
    QFETCH(bool, crashes);
    const QString settingsFile = m_server.home() + "/Brevoxa/Parvane/etc/parvane.ini";
    QFile::remove(settingsFile);
    QProcess probe;
    QVERIFY(run(m_server.dataRoot(), action, &probe));
    QCOMPARE(probe.exitStatus(), crashes ? QProcess::CrashExit : QProcess::NormalExit);
    if (!crashes)
        QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()),
             QStringLiteral("running BXNamespc.srv BXNamespc1\n"));
    // The client's key file is gone; the server serves on for other instances.
    QCOMPARE(m_server.keyFiles(), QStringList({"BXNamespc.srv"}));
    QCOMPARE(ProcessTable().liveness(m_server.serverPid(), "pastehub"),
             ProcessTable::Liveness::Running);

    // With no settings file anywhere, closing writes the defaults; a crash writes nothing.
    QFile written(settingsFile);
    QCOMPARE(written.open(QIODevice::ReadOnly), !crashes);
    if (!crashes) {
        const QByteArray bytes = written.readAll();
        QCOMPARE(bytes.size(), 246);
        QCOMPARE(bytes, Settings().encode());
    }
}

void tst_Startup::startUpPreparesFolders()
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    QVERIFY(gone > 0);
    waitpid(gone, nullptr, 0);
    const QString stale = m_server.varTmp() + QStringLiteral("/Parvane_%1").arg(gone);
    const QString notOurs = m_server.varTmp() + "/MyParvane_old";
    QVERIFY(QDir().mkpath(stale));
    QVERIFY(QDir().mkpath(notOurs));

    QProcess probe;
    QVERIFY(run(m_server.dataRoot(), QStringLiteral("close"), &probe));
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo(notOurs).isDir());
    for (const char *folder : {"Parvane/etc", "Parvane/images", "fonts", "palettes", "patterns",
                               "gradients", "images/raster", "images/vector"})
        QVERIFY2(QFileInfo(m_server.home() + "/Brevoxa/" + folder).isDir(), folder);
}

// A display without a window manager activates no window when it is shown; the program asks
// for it, or none of the main window's shortcuts would work.
void tst_Startup::mainWindowIsMadeActive()
{
    // On screen and not active, as such a display leaves a window: here the platform activates
    // what it shows, so the window is shown first and a passing dialog takes the activation.
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        QDialog gone;
        gone.show();
        QVERIFY(QTest::qWaitForWindowActive(&gone));
    }
    QTRY_VERIFY(!QApplication::activeWindow());
    showMainWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
