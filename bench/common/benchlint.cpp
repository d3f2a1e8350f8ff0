#include "benchlint.h"

#include "document/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *step, qint64 nanoseconds)
{
    std::printf("%-8s %9.1f ms   peak %8ld kB\n", step, nanoseconds / 1e6, peakKilobytes());
}

// xmllint wants the standard prologue; the body is the same lines our file holds.
bool writeLintCopy(const QStringList &body, const QString &lint)
{
    QFile out(lint);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes
            = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Document SYSTEM \"";
    bytes += QFile::encodeName(Paths::dtdFile()) + "\">";
    for (const QString &line : body)
        bytes += '\n' + line.toLatin1();
    return out.write(bytes) == bytes.size();
}

bool writeLintCopy(const QString &file, const QString &lint)
{
    QFile in(file);
    QFile out(lint);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray saved = in.readAll();
    qsizetype bodyAt = 0;
    for (int i = 0; i < 4 && bodyAt >= 0; ++i)
        bodyAt = saved.indexOf('\n', bodyAt + (i > 0 ? 1 : 0));
    if (bodyAt < 0)
        return false;
    QByteArray bytes
            = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Document SYSTEM \"";
    bytes += QFile::encodeName(Paths::dtdFile()) + "\">";
    return out.write(bytes) == bytes.size()
            && out.write(saved.constData() + bodyAt, saved.size() - bodyAt)
            == saved.size() - bodyAt;
}

// The reference: the time xmllint takes to parse and validate the file; 0 when it did not run.
// Its peak memory comes from /usr/bin/time where there is one: our own rusage cannot tell it,
// since a forked child counts the parent's pages until it execs.
qint64 validateWithXmllint(const QString &file)
{
    const QString timeTool = QStringLiteral("/usr/bin/time");
    const bool measured = QFileInfo(timeTool).isExecutable();
    QStringList arguments {QStringLiteral("--valid"), QStringLiteral("--noout"), file};
    QString program = QStringLiteral("xmllint");
    if (measured) {
        arguments = QStringList {QStringLiteral("-f"), QStringLiteral("peak %M kB"), program}
                + arguments;
        program = timeTool;
    }
    QElapsedTimer timer;
    timer.start();
    QProcess xmllint;
    xmllint.start(program, arguments);
    const bool ran
            = xmllint.waitForFinished(600000) && xmllint.exitStatus() == QProcess::NormalExit;
    const qint64 ns = timer.nsecsElapsed();
    // /usr/bin/time answers 127 when it could not start xmllint.
    if (!ran || (measured && xmllint.exitCode() == 127)) {
        std::printf("xmllint was not run (it comes with libxml2-utils)\n");
        return 0;
    }
    QByteArray errors = xmllint.readAllStandardError().trimmed();
    QByteArray peak;
    if (measured) {
        const qsizetype lastLine = errors.lastIndexOf('\n');
        peak = errors.mid(lastLine + 1);
        errors = lastLine < 0 ? QByteArray() : errors.left(lastLine);
    }
    if (xmllint.exitCode() != 0 || !errors.isEmpty())
        std::printf("xmllint found: %s\n", errors.left(400).constData());
    std::printf("%-8s %9.1f ms   %s\n", "xmllint", ns / 1e6, peak.constData());
    return ns;
}
