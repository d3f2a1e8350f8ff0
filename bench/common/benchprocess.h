#ifndef PARVANE_BENCH_BENCHPROCESS_H
#define PARVANE_BENCH_BENCHPROCESS_H

#include <QStringList>


// Runs a program to its end with its standard error discarded; output, when given, receives its
// standard output, else that is discarded too. False when it did not start, crashed or exited
// with a status other than 0.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
// The wall time of runTool with both outputs discarded; 0 when it failed.
qint64 timeTool(const QString &program, const QStringList &arguments);

// The wall time of `xmllint --valid --noout` on the file, its output discarded; 0, with the reason
// said, when it did not run or found the file invalid.
qint64 timeXmllint(const QString &file);

// Prints what is measured, its value against the bound and the detail; true when the value is
// within the bound.
bool checkBound(const char *what, double value, double bound, const QString &detail);

#endif
