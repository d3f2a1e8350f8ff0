#ifndef PARVANE_PATTERNLIBRARY_H
#define PARVANE_PATTERNLIBRARY_H

#include "document/fills/patternedit.h"

#include <QByteArray>
#include <QList>

// A pattern library as its file holds it: the patterns and the library view's scroll state in
// rows (maxTop, the last page; scrollTop, where the user last scrolled to).
struct PatternLibrary
{
    QList<CTPatternEdit> patterns;
    int maxTop = 0;
    int scrollTop = 0;

    // The last page for count patterns in rows of 8, three rows to a page.
    static int maxTopFor(qsizetype count);

    // Appends the file's patterns to the library and takes its scroll state. Reading stops at
    // the end of the data: a record cut short is dropped, and a negative count is an empty
    // library. False when the data ended before what its count promised.
    bool read(const QByteArray &bytes);
    QByteArray write() const;
};

#endif
