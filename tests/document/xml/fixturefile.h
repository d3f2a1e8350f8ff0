#ifndef PARVANE_TESTS_FIXTUREFILE_H
#define PARVANE_TESTS_FIXTUREFILE_H

#include <QFile>
#include <QTemporaryDir>

// Writes bytes to a file of the test's own folder and returns its path.
inline QString writeFixture(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

#endif
