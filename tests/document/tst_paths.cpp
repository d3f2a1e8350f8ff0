#include "document/paths.h"

#include <QTest>

class tst_Paths : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Paths::reset(); }
    void installedDefaults_data();
    void installedDefaults();
    void overridesMoveEveryPath();
};

void tst_Paths::installedDefaults_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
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
    QTest::newRow("clipboard") << Paths::clipboardFolder()
                               << QStringLiteral("/var/tmp/BXClipboard/");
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
    Paths::setDataRoot(QStringLiteral("/tmp/data"));
    Paths::setVarTmp(QStringLiteral("/tmp/vt/"));
    Paths::setHome(QStringLiteral("/tmp/h"));
    QCOMPARE(Paths::dtdFile(), QStringLiteral("/tmp/data/Parvane/etc/parvane.dtd"));
    QCOMPARE(Paths::clipboardFolder(), QStringLiteral("/tmp/vt/BXClipboard/"));
    QCOMPARE(Paths::userSettingsFile(), QStringLiteral("/tmp/h/Brevoxa/Parvane/etc/parvane.ini"));
    // The default home is the one the test runner set up, never the real one.
    Paths::reset();
    QCOMPARE(Paths::home(), qEnvironmentVariable("HOME"));
}

QTEST_MAIN(tst_Paths)
#include "tst_paths.moc"
