#ifndef PARVANE_BENCH_BENCHLINT_H
#define PARVANE_BENCH_BENCHLINT_H

#include <QStringList>

// The process's peak memory so far (ru_maxrss).
long peakKilobytes();
// One line of a step's time and the peak memory after it.
void report(const char *step, qint64 nanoseconds);

// xmllint wants the standard prologue; the body is the same lines our file holds.
bool writeLintCopy(const QStringList &body, const QString &lint);
// The same from a saved file: its body follows its own three-line prologue.
bool writeLintCopy(const QString &file, const QString &lint);
// The reference: the time `xmllint --valid --noout` takes on the file; 0 when it did not run.
qint64 validateWithXmllint(const QString &file);

#endif
