#ifndef PARVANE_PROCESSTABLE_H
#define PARVANE_PROCESSTABLE_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

// What the program learns about other processes, from /proc/<digits>/status only. Lines are
// found by their key ("Name:", "State:", "Pid:"), never by position: their order differs
// between kernels.
class ProcessTable
{
public:
    enum class Liveness {
        Running, // a status file with a state other than zombie or dead
        Gone, // no such process, or a zombie or dead one
        Unknown // a status file that cannot be read or understood
    };

    struct Status
    {
        QByteArray name;
        char state = 0; // first letter of "State:", 'Z' for a zombie
        pid_t pid = 0;
    };

    explicit ProcessTable(const QString &procRoot = QStringLiteral("/proc"));

    // Reads the status of one process; false when it has no status file or the file does not
    // hold a name, a state and a positive process id.
    bool status(pid_t pid, Status *out) const;

    // Whether the process runs under the given program name.
    Liveness liveness(pid_t pid, const QByteArray &name) const;

    // The processes with exactly that name that run (zombies left out), in /proc's order.
    QList<pid_t> find(const QByteArray &name) const;

    // Sends a signal to a process id that is a real process: never 0 or negative, which would
    // reach a whole process group, and never this process itself.
    static bool signal(pid_t pid, int signalNumber);

    // The process id of a decimal text of digits only ("123"), or 0 when it is anything else.
    static pid_t parsePid(QByteArrayView digits);

private:
    QString m_root;
};

#endif
