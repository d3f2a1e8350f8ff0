#include "app/processtable.h"

#include <QFile>
#include <QList>

#include <charconv>

namespace {

// The status file is a few hundred bytes; the keys we need are near its start.
constexpr qint64 statusBytes = 4096;

} // namespace

ProcessStatus ProcessTable::parseStatus(const QByteArray &text)
{
    ProcessStatus status;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (key == "Name")
            status.name = value;
        else if (key == "State")
            status.state = value;
        else if (key == "Pid") {
            qint64 pid = 0;
            const char *end = value.constData() + value.size();
            const auto parsed = std::from_chars(value.constData(), end, pid);
            status.pid = (parsed.ec == std::errc() && parsed.ptr == end && pid > 0) ? pid : 0;
        }
    }
    return status;
}

ProcessStatus ProcessTable::status(qint64 pid)
{
    if (pid <= 0)
        return ProcessStatus();
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return ProcessStatus();
    ProcessStatus status = parseStatus(file.read(statusBytes));
    // A file that names another process is no answer for this one.
    if (status.pid != pid)
        return ProcessStatus();
    return status;
}
