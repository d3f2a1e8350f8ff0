/*
 * Runs ProcessTable against an invented process tree in a temporary folder and, for signals,
 * against real processes. initTestCase fills the tree once with the entries 100 to 104, and the
 * tests of find and liveness then read it without changing it. They share these entries, so
 * changing one can alter what both tests expect. The status parser gets a folder of its own for
 * each row, while parsePid and signal are static and need no table.
 */
#include "app/processtable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

class tst_ProcessTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parsePid_data();
    void parsePid();
    void statusByKey_data();
    void statusByKey();
    void findsByExactName();
    void livenessWhenUnsure();
    void signalRefusesGroupsAndSelf_data();
    void signalRefusesGroupsAndSelf();
    void signalReachesChild();

private:
    void addProcess(pid_t pid, const QByteArray &status);
    QTemporaryDir m_proc;
};

void tst_ProcessTable::initTestCase()
{
    QVERIFY(m_proc.isValid());
    // The kernel's own order: Name, Umask, State, Tgid, Ngid, Pid.
    addProcess(100,
               "Name:\thelpdeck\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t100\n"
               "Ngid:\t0\nPid:\t100\nPPid:\t1\n");
    // A zombie still carries its name but has ended, so find leaves it out and liveness reports it
    // as gone.
    addProcess(101, "Name:\thelpdeck\nState:\tZ (zombie)\nPid:\t101\n");
    addProcess(102, "Name:\thelpdeck2\nState:\tR (running)\nPid:\t102\n");
    addProcess(103, "Pid:\t103\nState:\tS (sleeping)\nName:\thelpdeck\n");
    QVERIFY(QDir().mkdir(m_proc.filePath("self")));
    QVERIFY(QDir().mkdir(m_proc.filePath("104"))); // no status file
}

void tst_ProcessTable::addProcess(pid_t pid, const QByteArray &status)
{
    QVERIFY(QDir().mkpath(m_proc.filePath(QString::number(pid))));
    QFile file(m_proc.filePath(QStringLiteral("%1/status").arg(pid)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(status);
}

void tst_ProcessTable::parsePid_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pid");
    QTest::newRow("plain") << QByteArray("4711") << 4711;
    // Zero is also the answer for text that is no usable id, so this row and the malformed ones
    // expect the same.
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("leading zero") << QByteArray("0123") << 0;
    QTest::newRow("negative") << QByteArray("-5") << 0;
    QTest::newRow("plus") << QByteArray("+5") << 0;
    QTest::newRow("trailing text") << QByteArray("12a") << 0;
    QTest::newRow("blank") << QByteArray(" 12") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // 99999999999999 lies far above 2147483647, the largest 32-bit value; it has to be refused,
    // not cut down to the id of some other process.
    QTest::newRow("overflow") << QByteArray("99999999999999") << 0;
}

void tst_ProcessTable::parsePid()
{
    QFETCH(QByteArray, text);
    QTEST(int(ProcessTable::parsePid(text)), "pid");
}

void tst_ProcessTable::statusByKey_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<char>("state");
    QTest::addColumn<int>("pid");
    // On some kernels the third line is "Tgid:" or "Umask:": by position the id would read 0.
    QTest::newRow("umask before state")
            << QByteArray("Name:\tparvane\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t7\nPid:\t7\n")
            << true << QByteArray("parvane") << 'S' << 7;
    QTest::newRow("zombie") << QByteArray("Name:\tparvane\nState:\tZ (zombie)\nPid:\t7\n") << true
                            << QByteArray("parvane") << 'Z' << 7;
    QTest::newRow("name with blank")
            << QByteArray("Name:\tmy viewer\nState:\tR (running)\nPid:\t7\n") << true
            << QByteArray("my viewer") << 'R' << 7;
    // From this row on the last three columns are fillers: when ok is false, statusByKey checks
    // the return value alone.
    QTest::newRow("no pid line") << QByteArray("Name:\tparvane\nState:\tS (sleeping)\n") << false
                                 << QByteArray() << char(0) << 0;
    QTest::newRow("pid zero") << QByteArray("Name:\tparvane\nState:\tS (sleeping)\nPid:\t0\n")
                              << false << QByteArray() << char(0) << 0;
    // The parent's id is 7 as well, so a search for "Pid:" anywhere in the text would accept this
    // row. The key has to match from the start of its line.
    QTest::newRow("PPid is not Pid")
            << QByteArray("Name:\tparvane\nState:\tS (sleeping)\nPPid:\t7\n") << false
            << QByteArray() << char(0) << 0;
    QTest::newRow("empty") << QByteArray() << false << QByteArray() << char(0) << 0;
}

void tst_ProcessTable::statusByKey()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, ok);
    QTemporaryDir proc;
    QVERIFY(QDir().mkdir(proc.filePath("7")));
    QFile file(proc.filePath("7/status"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(status);
    // Closing writes out what QFile has buffered; status reads the file by its path and could
    // otherwise find it empty.
    file.close();

    ProcessTable::Status st;
    QCOMPARE(ProcessTable(proc.path()).status(7, &st), ok);
    if (ok) {
        QTEST(st.name, "name");
        QTEST(st.state, "state");
        QTEST(int(st.pid), "pid");
    }
}

void tst_ProcessTable::findsByExactName()
{
    const ProcessTable table(m_proc.path());
    QCOMPARE(table.find("helpdeck"), (QList<pid_t> {100, 103}));
    QCOMPARE(table.find("helpdeck2"), QList<pid_t> {102});
    QVERIFY(table.find("help").isEmpty());
}

void tst_ProcessTable::livenessWhenUnsure()
{
    const ProcessTable table(m_proc.path());
    QCOMPARE(table.liveness(100, "helpdeck"), ProcessTable::Liveness::Running);
    // The right id under another name counts as gone, since the system can give a freed id to a
    // new process.
    QCOMPARE(table.liveness(100, "parvane"), ProcessTable::Liveness::Gone);
    QCOMPARE(table.liveness(101, "helpdeck"), ProcessTable::Liveness::Gone);
    // Unknown is kept apart from Gone: 104 has a folder but no status to judge by, whereas 105 has
    // no folder at all.
    QCOMPARE(table.liveness(104, "helpdeck"), ProcessTable::Liveness::Unknown);
    QCOMPARE(table.liveness(105, "helpdeck"), ProcessTable::Liveness::Gone);
    QCOMPARE(table.liveness(0, "helpdeck"), ProcessTable::Liveness::Unknown);
}

void tst_ProcessTable::signalRefusesGroupsAndSelf_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("zero: the own process group") << 0;
    QTest::newRow("minus one: every process") << -1;
    QTest::newRow("negative: a process group") << -int(::getpgrp());
    QTest::newRow("own id") << int(::getpid());
}

void tst_ProcessTable::signalRefusesGroupsAndSelf()
{
    // The kernel accepts signal 0 for the own id and the own group, so false for those rows means
    // that the id itself was refused.
    QFETCH(int, pid);
    // Signal 0 only probes, so that a wrong answer cannot take the test run down.
    QVERIFY(!ProcessTable::signal(pid, 0));
}

void tst_ProcessTable::signalReachesChild()
{
    const pid_t child = ::fork();
    // The child sleeps until a signal ends it. It must not return from this function, or it would
    // carry on with the test run as a second copy.
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    QVERIFY(ProcessTable::signal(child, SIGKILL));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

QTEST_MAIN(tst_ProcessTable)
#include "tst_processtable.moc"
