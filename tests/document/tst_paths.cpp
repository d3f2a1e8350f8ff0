/*
 * Checks the file and folder names Paths returns, first with the installed defaults and then with
 * the data, temporary and home folders replaced. The replacements are static state shared by all
 * tests, so cleanup resets them after each test and the next one sees the defaults again.
 */
#include "document/paths.h"

#include <QFile>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

class tst_Paths : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Paths::reset(); }
    void installedDefaults_data();
    void installedDefaults();
    void overridesMoveEveryPath();
    void homeIsTheUserDatabases();
};

void tst_Paths::installedDefaults_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The paths are asked for while the rows are built, not in installedDefaults itself, so no
    // replacement may be in force when this function runs.
    QTest::newRow("dtd") << Paths::dtdFile()
                         << QStringLiteral("/usr/share/Brevoxa/Parvane/etc/parvane.dtd");
    QTest::newRow("splash") << Paths::splashFile()
                            << QStringLiteral("/usr/share/Brevoxa/Parvane/images/splash.bmp");
    QTest::newRow("docs") << Paths::docsFolder()
                          << QStringLiteral("/usr/share/Brevoxa/Parvane/docs/en");
    QTest::newRow("pastehub") << Paths::pastehubProgram()
                              << QStringLiteral("/usr/share/Brevoxa/bin/pastehub");
    QTest::newRow("fonts") << Paths::sharedFontsFolder()
                           << QStringLiteral("/usr/share/Brevoxa/fonts/");
    QTest::newRow("shared clipboard")
            << Paths::sharedClipboardFolder() << QStringLiteral("/var/tmp/BXClipboard/");
    // Each user has a clipboard server of their own, in a folder named after the user id.
    QTest::newRow("clipboard") << Paths::clipboardFolder()
                               << QStringLiteral("/var/tmp/BXClipboard/%1/").arg(getuid());
    QTest::newRow("run folder") << Paths::runFolder(4711)
                                << QStringLiteral("/var/tmp/Parvane_4711");
}

void tst_Paths::installedDefaults()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_Paths::overridesMoveEveryPath()
{
    // The data root is given without a trailing slash and the temporary folder with one, and
    // neither result has a doubled or missing slash. The data root stands for all of
    // /usr/share/Brevoxa, so Parvane follows it directly, whereas under the home folder Brevoxa is
    // still added.
    Paths::setDataRoot(QStringLiteral("/tmp/data"));
    Paths::setVarTmp(QStringLiteral("/tmp/vt/"));
    Paths::setHome(QStringLiteral("/tmp/h"));
    QCOMPARE(Paths::dtdFile(), QStringLiteral("/tmp/data/Parvane/etc/parvane.dtd"));
    QCOMPARE(Paths::clipboardFolder(), QStringLiteral("/tmp/vt/BXClipboard/%1/").arg(getuid()));
    QCOMPARE(Paths::userSettingsFile(), QStringLiteral("/tmp/h/Brevoxa/Parvane/etc/parvane.ini"));
}

void tst_Paths::homeIsTheUserDatabases()
{
    // The test runner gives every test a HOME of its own: the default must not follow it.
    const passwd *entry = getpwuid(getuid());
    // getpwuid returns null for a user id without an entry, so this is checked before pw_dir is
    // read.
    QVERIFY(entry);
    // A precondition of the test: if HOME were the same folder as the database entry, the next
    // comparison could not tell which of the two was used.
    QVERIFY(qEnvironmentVariable("HOME") != QFile::decodeName(entry->pw_dir));
    QCOMPARE(Paths::home(), QFile::decodeName(entry->pw_dir));
    QCOMPARE(Paths::userFolder(), QFile::decodeName(entry->pw_dir) + QStringLiteral("/Brevoxa"));
}

QTEST_MAIN(tst_Paths)
#include "tst_paths.moc"
