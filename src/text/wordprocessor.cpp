/*
 * Tracks which text block is being edited and logs the editing calls it receives, without changing
 * any text. activateBlock and deactivateBlock set and clear the active block; commands that take
 * no block, such as cut or selectAll, log whichever block is active at that moment. A file-wide
 * pointer, set by the constructor, makes the newest object reachable through current().
 */
#include "text/wordprocessor.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

CTWordProcessor *currentProcessor = nullptr;

QPoint at(int x, int y) { return QPoint(x, y); }

} // namespace

CTWordProcessor::CTWordProcessor() { currentProcessor = this; }

// When the newest one goes, no older one takes its place: current() is null until another is made.
CTWordProcessor::~CTWordProcessor()
{
    // A word processor made after this one stays current; none is left dangling.
    if (currentProcessor == this)
        currentProcessor = nullptr;
}

CTWordProcessor *CTWordProcessor::current() { return currentProcessor; }

void CTWordProcessor::activateBlock(CTTextBlock *block, QPoint point, bool relayout)
{
    m_activeBlock = block;
    record({QStringLiteral("activateBlock"), block, point, {}, relayout, 0});
}

void CTWordProcessor::deactivateBlock(bool erase)
{
    // Cleared before the call is logged, and the entry carries a null block; the block that was
    // left is not noted in it.
    m_activeBlock = nullptr;
    record({QStringLiteral("deactivateBlock"), nullptr, {}, {}, erase, 0});
}

void CTWordProcessor::updateCaret(bool show)
{
    record({QStringLiteral("updateCaret"), m_activeBlock, {}, {}, show, 0});
}

void CTWordProcessor::blockKeyPress(QKeyEvent *event, CTTextBlock *block)
{
    // A null event is logged with key 0.
    record({QStringLiteral("blockKeyPress"), block, {}, {}, false, event ? event->key() : 0});
}

void CTWordProcessor::blockMousePress(QMouseEvent *, int x, int y, CTTextBlock *block)
{
    // The event is not looked at; the position comes from x and y alone.
    record({QStringLiteral("blockMousePress"), block, at(x, y), {}, false, 0});
}

void CTWordProcessor::blockMouseMove(QMouseEvent *, int x, int y, CTTextBlock *block)
{
    record({QStringLiteral("blockMouseMove"), block, at(x, y), {}, false, 0});
}

void CTWordProcessor::blockMouseDoubleClick(QMouseEvent *, int x, int y, CTTextBlock *block)
{
    record({QStringLiteral("blockMouseDoubleClick"), block, at(x, y), {}, false, 0});
}

void CTWordProcessor::drawSelection(CTTextBlock *block, QPainter *, const QRect &rect)
{
    record({QStringLiteral("drawSelection"), block, {}, rect, false, 0});
}

void CTWordProcessor::setHideStatus(bool hide)
{
    record({QStringLiteral("setHideStatus"), m_activeBlock, {}, {}, hide, 0});
}

QString CTWordProcessor::cut()
{
    record({QStringLiteral("cut"), m_activeBlock, {}, {}, false, 0});
    // The returned string is null, so a caller gets no text from a cut.
    return QString();
}

QString CTWordProcessor::copy()
{
    record({QStringLiteral("copy"), m_activeBlock, {}, {}, false, 0});
    return QString();
}

void CTWordProcessor::cutSelection()
{
    record({QStringLiteral("cutSelection"), m_activeBlock, {}, {}, false, 0});
}

void CTWordProcessor::paste(const QString &)
{
    // The entry does not hold the pasted text, just the block that was active.
    record({QStringLiteral("paste"), m_activeBlock, {}, {}, false, 0});
}

void CTWordProcessor::pastePlainText(const QString &)
{
    record({QStringLiteral("pastePlainText"), m_activeBlock, {}, {}, false, 0});
}

void CTWordProcessor::selectAll()
{
    record({QStringLiteral("selectAll"), m_activeBlock, {}, {}, false, 0});
}
