#ifndef PARVANE_TST_FILECASES_H
#define PARVANE_TST_FILECASES_H

#include "document/file/file.h"

#include <QByteArray>
#include <QTest>

// Seeks on a file of 100 bytes whose position is 50; both file kinds clamp alike.
inline void addSeekRows()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("whence");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("position");
    QTest::newRow("back from end") << -10 << 2 << 90 << 90;
    QTest::newRow("past end from end") << 5 << 2 << 100 << 100;
    QTest::newRow("before start from end") << -500 << 2 << 0 << 0;
    QTest::newRow("before start from current") << -200 << 1 << 0 << 0;
    QTest::newRow("forward from current") << 20 << 1 << 70 << 70;
    QTest::newRow("past end from current") << 60 << 1 << 100 << 100;
    QTest::newRow("past end from start") << 500 << 0 << 100 << 100;
    QTest::newRow("negative from start") << -1 << 0 << 0 << 0;
    QTest::newRow("from start") << 42 << 0 << 42 << 42;
    QTest::newRow("unknown whence") << 0 << 3 << -1 << 50;
    QTest::newRow("negative whence") << 0 << -1 << -1 << 50;
}

// The whole content, read from the start; the position ends at the end.
inline QByteArray readAll(CTFile &file)
{
    QByteArray content(qMax(file.size(), 0), '\0');
    if (file.rewind() != 0 || file.read(content.data(), content.size()) != content.size())
        return QByteArray("<unreadable>");
    return content;
}

#endif
