#ifndef PARVANE_PROCESSTABLE_H
#define PARVANE_PROCESSTABLE_H

#include <QByteArray>

// One process as its /proc status file describes it.
struct ProcessStatus
{
    QByteArray name;
    QByteArray state;
    qint64 pid = 0; // 0: unknown

    bool isZombie() const { return state.contains('Z'); }
};

// Reads processes from /proc/<digits>/status only, finding each line by its key: the order
// of the lines differs between kernels.
class ProcessTable
{
public:
    // A "Pid:" that is missing or not a positive decimal number leaves pid 0.
    static ProcessStatus parseStatus(const QByteArray &text);
    // pid 0 in the result when the process does not exist or pid is not positive.
    static ProcessStatus status(qint64 pid);
};

#endif
