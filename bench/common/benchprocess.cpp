/*
 * Runs other programs to their end and times them. timeXmllint() calls timeTool(), which calls
 * runTool(), so a failed start, a crash and a non-zero exit all arrive as a time of 0.
 * checkBound() stands apart and judges finished figures.
 */
#include "benchprocess.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    // Starting may take up to a minute; the run itself has no limit, since -1 turns the timeout
    // off.
    process.start(program, arguments);
    // The programs run here print a line or nothing: the pipe never fills.
    if (!process.waitForStarted(60000) || !process.waitForFinished(-1))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

qint64 timeTool(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    // The time includes starting the process. Success yields at least 1 ns, because 0 means
    // failure.
    return runTool(program, arguments) ? std::max<qint64>(timer.nsecsElapsed(), 1) : 0;
}

qint64 timeXmllint(const QString &file)
{
    const qint64 ns = timeTool(QStringLiteral("xmllint"),
                               {QStringLiteral("--valid"), QStringLiteral("--noout"), file});
    if (ns <= 0)
        std::fprintf(stderr,
                     "xmllint did not run, or found the file invalid (it comes with "
                     "libxml2-utils)\n");
    return ns;
}

bool checkBound(const char *what, double value, double bound, const QString &detail)
{
    const bool ok = value <= bound;
    std::printf("%-24s %7.2f  (at most %.2f)  %-6s %s\n", what, value, bound, ok ? "ok" : "MISSED",
                qPrintable(detail));
    return ok;
}
