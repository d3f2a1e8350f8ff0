#include "app/processtable.h"

#include <QTest>

#include <unistd.h>

class tst_ProcessTable : public QObject
{
    Q_OBJECT
private slots:
    void parseStatus_data();
    void parseStatus();
    void status_data();
    void status();
};

void tst_ProcessTable::parseStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("zombie");
    QTest::addColumn<qint64>("pid");

    QTest::newRow("usual order") << QByteArray(
            "Name:\tpastehub\nUmask:\t0022\nState:\tS (sleeping)\n"
            "Tgid:\t812\nNgid:\t0\nPid:\t812\nPPid:\t1\n")
                                 << QByteArray("pastehub") << false << qint64(812);
    // On this kernel the third line is Tgid or Umask, not Pid: keys, never positions.
    QTest::newRow("pid far down") << QByteArray(
            "Name:\thelpdeck\nUmask:\t0022\nState:\tR (running)\n"
            "Tgid:\t9\nNgid:\t0\nPid:\t4711\n")
                                  << QByteArray("helpdeck") << false << qint64(4711);
    QTest::newRow("zombie") << QByteArray("Name:\tpastehub\nState:\tZ (zombie)\nPid:\t77\n")
                            << QByteArray("pastehub") << true << qint64(77);
    QTest::newRow("pid zero") << QByteArray("Name:\tx\nState:\tS\nPid:\t0\n") << QByteArray("x")
                              << false << qint64(0);
    QTest::newRow("pid negative") << QByteArray("Name:\tx\nPid:\t-5\n") << QByteArray("x") << false
                                  << qint64(0);
    QTest::newRow("pid not a number")
            << QByteArray("Name:\tx\nPid:\t12abc\n") << QByteArray("x") << false << qint64(0);
    // PPid and TracerPid end in "Pid" but are other keys.
    QTest::newRow("only other pids") << QByteArray("Name:\tx\nPPid:\t1\nTracerPid:\t0\n")
                                     << QByteArray("x") << false << qint64(0);
    QTest::newRow("name with blanks") << QByteArray("Name:\t my prog \nPid:\t3\n")
                                      << QByteArray("my prog") << false << qint64(3);
    QTest::newRow("empty") << QByteArray() << QByteArray() << false << qint64(0);
}

void tst_ProcessTable::parseStatus()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(bool, zombie);
    QFETCH(qint64, pid);

    const ProcessStatus status = ProcessTable::parseStatus(text);
    QCOMPARE(status.name, name);
    QCOMPARE(status.isZombie(), zombie);
    QCOMPARE(status.pid, pid);
}

void tst_ProcessTable::status_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<bool>("found");

    QTest::newRow("own process") << qint64(getpid()) << true;
    QTest::newRow("zero") << qint64(0) << false;
    QTest::newRow("negative") << qint64(-1) << false;
    QTest::newRow("init") << qint64(1) << true; // init always runs
    QTest::newRow("no such process") << qint64(0x7fffffff) << false;
}

void tst_ProcessTable::status()
{
    QFETCH(qint64, pid);
    QFETCH(bool, found);

    const ProcessStatus status = ProcessTable::status(pid);
    QCOMPARE(status.pid, found ? pid : 0);
    if (found)
        QVERIFY(!status.name.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ProcessTable)
#include "tst_processtable.moc"
