/*
 * Turns a pattern library into bytes and back through QDataStream. Both directions call
 * LibraryStream::prepare first and share one layout: count, maxTop, scrollTop, then for each
 * pattern three integers, three colours and the style. A change to the order or the integer widths
 * on one side needs the same change on the other, or saved libraries no longer read back.
 */
#include "colour/fills/patternlibrary.h"

#include "colour/fills/librarystream.h"

#include <QDataStream>
#include <QIODevice>

int PatternLibrary::maxTopFor(qsizetype count)
{
    // Rounds up to whole rows: 25 patterns give 32 / 8 = 4 rows and a last page at row 1, while 24
    // or fewer fit on one page and give 0.
    const qsizetype rows = (count + 7) / 8;
    return int(qMax<qsizetype>(0, rows - 3));
}

bool PatternLibrary::read(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    LibraryStream::prepare(stream);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Returns before the scroll state is read, so maxTop and scrollTop keep the values they had.
    if (count < 0)
        return true;
    qint32 top = 0;
    qint32 scrolled = 0;
    stream >> top >> scrolled;
    if (stream.status() != QDataStream::Ok)
        return false;
    maxTop = top;
    scrollTop = scrolled;
    // No room is reserved from the count: it may promise far more than the data holds.
    for (qint32 i = 0; i < count; ++i) {
        qint32 width = 0, thickF = 0, thickS = 0, style = 0;
        stream >> width >> thickF >> thickS;
        const QColor penF = LibraryStream::readColor(stream);
        const QColor penS = LibraryStream::readColor(stream);
        const QColor bkg = LibraryStream::readColor(stream);
        stream >> style;
        // QDataStream holds on to its first error, so one check covers the whole record. Patterns
        // appended before it stay in the list.
        if (stream.status() != QDataStream::Ok)
            return false;
        CTPatternEdit pattern;
        pattern.setPatternWidth(width);
        pattern.setThickF(thickF);
        pattern.setThickS(thickS);
        pattern.setPenFColor(penF);
        pattern.setPenSColor(penS);
        pattern.setBkgColor(bkg);
        pattern.setPatternStyle(style);
        patterns.append(pattern);
    }
    return true;
}

QByteArray PatternLibrary::write() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    LibraryStream::prepare(stream);
    stream << qint32(patterns.size()) << qint32(maxTop) << qint32(scrollTop);
    for (const CTPatternEdit &pattern : patterns) {
        stream << qint32(pattern.patternWidth()) << qint32(pattern.thickF())
               << qint32(pattern.thickS());
        LibraryStream::writeColor(stream, pattern.penFColor());
        LibraryStream::writeColor(stream, pattern.penSColor());
        LibraryStream::writeColor(stream, pattern.bkgColor());
        stream << qint32(pattern.patternStyle());
    }
    return bytes;
}
