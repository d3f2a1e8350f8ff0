/*
 * Reads the name, state and id of processes from the text files below a root folder, and sends
 * signals to them. status() is the one reader; liveness() and find() judge by what it returns, and
 * both count a zombie as ended. Nothing is cached, so an answer can be out of date by the time
 * signal() is called with it.
 */
#include "app/processtable.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <unistd.h>

namespace {

// A status file is a few hundred bytes; anything longer is not one.
constexpr qint64 maxStatusSize = 16 * 1024;

// Gives "bash" for the line "Name:\tbash", or an empty view when the key differs. The result
// points into the line, so it must be copied to outlive it.
QByteArrayView valueOf(QByteArrayView line, QByteArrayView key)
{
    if (!line.startsWith(key))
        return {};
    return line.sliced(key.size()).trimmed();
}

bool isGoneState(char state)
{
    // Z zombie, X dead: the program behind the id has ended.
    return state == 'Z' || state == 'X' || state == 'x';
}

} // namespace

ProcessTable::ProcessTable(const QString &procRoot) : m_root(procRoot) { }

pid_t ProcessTable::parsePid(QByteArrayView digits)
{
    // Refusing a leading zero rules out "0" as well as "007".
    if (digits.isEmpty() || digits.front() == '0')
        return 0;
    // from_chars() would accept a minus sign, so the digits are checked first.
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), pid);
    // A number too large for pid_t ends here as 0.
    if (error != std::errc() || end != digits.end())
        return 0;
    return pid;
}

bool ProcessTable::status(pid_t pid, Status *out) const
{
    if (pid <= 0)
        return false;
    QFile file(m_root + QStringLiteral("/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(maxStatusSize);
    Status found;
    bool hasName = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("Name:")) {
            found.name = valueOf(line, "Name:").toByteArray();
            hasName = true;
        } else if (line.startsWith("State:")) {
            const QByteArrayView state = valueOf(line, "State:");
            found.state = state.isEmpty() ? 0 : state.front();
        } else if (line.startsWith("Pid:")) {
            found.pid = parsePid(valueOf(line, "Pid:"));
        }
    }
    // On failure the caller's *out stays untouched.
    if (!hasName || found.state == 0 || found.pid <= 0)
        return false;
    *out = found;
    return true;
}

ProcessTable::Liveness ProcessTable::liveness(pid_t pid, const QByteArray &name) const
{
    if (pid <= 0)
        return Liveness::Unknown;
    Status st;
    if (status(pid, &st)) {
        // A different name means the id now belongs to another program, so the one asked about has
        // ended.
        if (isGoneState(st.state) || st.name != name)
            return Liveness::Gone;
        return Liveness::Running;
    }
    // Only a missing process folder is proof that the process has ended.
    const bool missing = !QFileInfo::exists(m_root + QStringLiteral("/%1").arg(pid));
    return missing ? Liveness::Gone : Liveness::Unknown;
}

QList<pid_t> ProcessTable::find(const QByteArray &name) const
{
    QList<pid_t> found;
    const QStringList entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // Folders that are not processes have names other than digits and give 0.
        const pid_t pid = parsePid(entry.toLatin1());
        Status st;
        if (pid > 0 && status(pid, &st) && st.pid == pid && st.name == name
            && !isGoneState(st.state))
            found.append(pid);
    }
    return found;
}

bool ProcessTable::signal(pid_t pid, int signalNumber)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    // Also false when the process has ended or may not be signalled.
    return ::kill(pid, signalNumber) == 0;
}
