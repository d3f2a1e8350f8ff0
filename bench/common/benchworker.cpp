#include "benchworker.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include <sched.h>

namespace {

constexpr int answerTimeoutMs = 600000;

} // namespace

BenchWorker::BenchWorker(const QStringList &arguments) : m_process(std::make_unique<QProcess>())
{
    // The worker's messages pass through; only its answers come here.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QCoreApplication::applicationFilePath(),
                     QStringList {QStringLiteral("--worker")} + arguments);
    if (!m_process->waitForStarted()) {
        m_failed = QStringLiteral("the worker did not start");
        return;
    }
    // Every worker of the bench runs on one processor, the one the bench started the first on:
    // processors differ in how fast they reach memory (more so in a virtual machine), and a
    // ratio of two workers' times would otherwise measure which processor each one got.
    static const int processor = sched_getcpu();
    if (processor >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        sched_setaffinity(pid_t(m_process->processId()), sizeof(one), &one);
    }
    const QByteArray answer = readLine();
    if (answer != "ready" && m_failed.isEmpty())
        m_failed = QString::fromLocal8Bit(answer);
}

BenchWorker::~BenchWorker()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(answerTimeoutMs))
        m_process->kill();
}

QByteArray BenchWorker::readLine()
{
    while (!m_process->canReadLine()) {
        if (m_process->state() == QProcess::NotRunning
            || !m_process->waitForReadyRead(answerTimeoutMs)) {
            m_failed = QStringLiteral("the worker stopped answering");
            return QByteArray();
        }
    }
    return m_process->readLine().trimmed();
}

qint64 BenchWorker::run(const QByteArray &step)
{
    if (!m_failed.isEmpty())
        return -1;
    m_process->write(step + '\n');
    bool ok = false;
    const qint64 ns = readLine().toLongLong(&ok);
    if (!ok || ns < 0) {
        if (m_failed.isEmpty())
            m_failed = QStringLiteral("the worker failed at \"%1\"").arg(QString::fromLatin1(step));
        return -1;
    }
    return ns;
}

bool isBenchWorker(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], "--worker") == 0;
}

int serveBenchSteps(const std::function<qint64(const QByteArray &)> &step)
{
    std::printf("ready\n");
    std::fflush(stdout);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        const qint64 ns = step(QByteArray(line).trimmed());
        std::printf("%lld\n", static_cast<long long>(ns));
        std::fflush(stdout);
        if (ns < 0)
            return 1;
    }
    return 0;
}

int refuseBenchSteps(const QString &reason)
{
    std::printf("%s\n", qPrintable(reason));
    std::fflush(stdout);
    return 1;
}
