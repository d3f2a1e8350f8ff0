#ifndef PARVANE_BENCH_BENCHWORKER_H
#define PARVANE_BENCH_BENCHWORKER_H

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>

// One size of a measurement in a process of its own. The program edits one document at a time:
// its word processor and undo stack are the newest document's. To time the same step on a small
// and a large document side by side, each document lives in a copy of the benchmark started with
// "--worker", and the steps are asked of the two copies in turns, so that the load of the machine
// weighs on both alike.
class BenchWorker
{
public:
    // Starts this program again with "--worker" and the arguments, and waits until its document
    // is set up; failed() tells when it could not.
    explicit BenchWorker(const QStringList &arguments);
    ~BenchWorker();
    BenchWorker(const BenchWorker &) = delete;
    BenchWorker &operator=(const BenchWorker &) = delete;

    // The worker's reason when it could not set up or stopped answering; empty while it serves.
    QString failed() const { return m_failed; }
    // One run of the step in the worker: the nanoseconds it took, -1 when the worker failed.
    qint64 run(const QByteArray &step);

private:
    QByteArray readLine();

    std::unique_ptr<QProcess> m_process;
    QString m_failed;
};

// Whether this process was started as a worker: its arguments are then argv[2] onwards.
bool isBenchWorker(int argc, char **argv);

// In the worker, once its document is set up: answers every step name read from standard input
// with the nanoseconds step() reports for it, until the input ends. A step answering -1 stops
// the worker. Returns the process's exit code.
int serveBenchSteps(const std::function<qint64(const QByteArray &)> &step);
// In the worker, when its document could not be set up: the reason goes to the parent.
int refuseBenchSteps(const QString &reason);

#endif
