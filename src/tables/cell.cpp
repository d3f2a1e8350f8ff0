#include "tables/cell.h"

#include "document/blocks/border.h"
#include "document/fills/fillxml.h"
#include "document/paintcontext.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmltext.h"
#include "document/xml/xmlwriter.h"
#include "geometry/rectshape.h"
#include "tables/table.h"

#include <QPainter>

bool CTCell::s_textEditing = true;
bool CTCell::s_heightSignals = true;

CellKeeper::~CellKeeper() = default;

namespace {

CTTextBlock *asTextBlock(CTBlock *block)
{
    return block && block->isTextBlock() ? static_cast<CTTextBlock *>(block) : nullptr;
}

// The layout grows a cell until its outline, a unit inside the border, ends a unit below the
// last line: that unit is taken, or a row shrunk by it grows back at the cell's next layout. It
// shrinks the cell no lower than where its text's layout ended; another cell asking the row down
// stops there too, or a reopen, laying out every cell, gives rows shorter than those saved.
int heightTakenByText(const CTTextBlock &cell)
{
    const int bottom = cell.spaceTakenByText();
    return bottom > 0 ? bottom + 1 : 0;
}

} // namespace

CTCell::CTCell(CTBlock *table)
    : CTTextBlock(std::make_unique<CTRectShape>(QRect(QPoint(0, 0), QPoint(-1, -1))),
                  asTextBlock(table), DownResizableFlag)
{
    setKind(KindTableCell);
    connectTo(qobject_cast<CTTable *>(table));
}

CTCell::CTCell(CTBlock *table, const QRect &rect)
    : CTTextBlock(std::make_unique<CTRectShape>(rect), asTextBlock(table), DownResizableFlag),
      m_realWidth(rect.width()),
      m_realHeight(rect.height()),
      m_heightBehavior(rect.height())
{
    setKind(KindTableCell);
    setCellBorder();
    rewrap(0, 0);
    connectTo(qobject_cast<CTTable *>(table));
}

CTCell::CTCell(const CTCell &other)
    : CTTextBlock(std::make_unique<CTRectShape>(other.boundingRect()), other.parentBlock(),
                  DownResizableFlag),
      m_realWidth(other.m_realWidth),
      m_realHeight(other.m_realHeight),
      m_heightBehavior(other.m_heightBehavior)
{
    setKind(KindTableCell);
    std::copy(std::begin(other.m_sides), std::end(other.m_sides), std::begin(m_sides));
    setCellBorder();
    rewrap(0, 0);
    connectTo(other.table());
}

CTCell::~CTCell()
{
    if (m_keeper)
        m_keeper->forgetCell(this);
}

void CTCell::setCellBorder()
{
    if (Border *b = border()) {
        b->width() = 1;
        b->color() = Qt::black;
    }
}

void CTCell::connectTo(CTTable *table)
{
    if (!table)
        return;
    connect(this, &CTCell::increaseHeightTo, table, &CTTable::slotIncreaseHeightTo);
    connect(this, &CTCell::decreaseHeightTo, table, &CTTable::slotDecreaseHeightTo);
}

CTTable *CTCell::table() const { return qobject_cast<CTTable *>(parentBlock()); }

// ---------------------------------------------------------------------------------------------
// Sides and sizes

bool CTCell::isJoined(int side) const
{
    if (side >= Left && side <= Bottom)
        return !m_sides[side];
    if (side == AnySide)
        return !(m_sides[0] && m_sides[1] && m_sides[2] && m_sides[3]);
    return false;
}

void CTCell::setSide(int side)
{
    if (side >= Left && side <= Bottom)
        m_sides[side] = true;
}

void CTCell::clearSide(int side)
{
    if (side >= Left && side <= Bottom)
        m_sides[side] = false;
}

int CTCell::neededHeight() const
{
    if (isJoined(Left) || isJoined(Top))
        return -1;
    return std::max(heightTakenByText(*this), m_heightBehavior);
}

int CTCell::freeHeight() const
{
    if (isJoined(Left) || isJoined(Top))
        return -1;
    const int taken = heightTakenByText(*this);
    // A file being opened lays its cells out one by one: one read and not laid out yet has not
    // measured its text, and the room its line spacing or margin holds must not look free to a
    // neighbour laid out before it.
    if (m_read && taken == 0)
        return 0;
    return std::max(height() - std::max(taken, m_heightBehavior), 0);
}

void CTCell::setCellSize(int width, int height, bool keep)
{
    if (keep) {
        if (width >= 0)
            m_realWidth = width;
        if (height >= 0)
            m_realHeight = height;
    }
    const int oldWidth = this->width();
    if (width == -1)
        width = oldWidth;
    if (height == -1)
        height = this->height();
    CTTextBlock::setSize(width, height);
    if (width != oldWidth)
        rewrap(0, 0);
}

void CTCell::moveCellTo(int x, int y) { moveBy(x - left(), y - top()); }

void CTCell::moveBy(int dx, int dy) { CTTextBlock::moveBy(dx, dy); }

void CTCell::setTable(CTTable *table)
{
    CTTable *old = this->table();
    if (CTTextBlock *parent = parentBlock())
        parent->takeChild(this, false);
    if (old)
        disconnect(this, nullptr, old, nullptr);
    setParentBlock(table);
    connectTo(table);
    if (table)
        table->addChild(this);
}

int CTCell::left() const { return boundingRect().left(); }
int CTCell::top() const { return boundingRect().top(); }
int CTCell::width() const { return boundingRect().width(); }
int CTCell::height() const { return boundingRect().height(); }

// ---------------------------------------------------------------------------------------------
// Height requests, painting and events

bool CTCell::resizeBy(int, int dh)
{
    if (!s_heightSignals || m_heightBehavior == 0)
        return false;
    // A cell covered by a merged area shows no text: the rows follow the anchor, which is all
    // that shrinking looks at; were the hidden text to grow them, the heights would hang on
    // which cell was laid out last.
    if (isJoined(Left) || isJoined(Top))
        return false;
    const int h = height();
    if (dh > 0) {
        emit increaseHeightTo(this, h + dh);
    } else {
        const int wanted = std::max(h + dh, m_heightBehavior);
        if (wanted != h)
            emit decreaseHeightTo(this, wanted);
    }
    return true;
}

void CTCell::paint(QPainter *painter, const QRect &clip)
{
    CTTextBlock::paint(painter, clip);
    // A screen mark, shown by the part being edited alone: a cell left selected anywhere else
    // (rows flowed on, a change replayed over every part) shows nothing, nor does a sheet.
    if (!isVisible() || !m_selected || PaintContext::printing() || !table()
        || table() != CTTable::activeTable())
        return;
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter->fillRect(borderRect(-1, -1), Qt::blue);
    painter->setCompositionMode(mode);
}

void CTCell::activate()
{
    CTTextBlock::activate();
    if (s_textEditing) {
        if (CTTable *t = table())
            t->activate();
    }
}

void CTCell::deactivate()
{
    CTTextBlock::deactivate();
    if (s_textEditing) {
        if (CTTable *t = table())
            t->deactivate();
    }
}

void CTCell::mouseMove(QMouseEvent *event, int x, int y)
{
    if (CTTable *t = table())
        t->mouseMove(event, x + left(), y + top());
    if (s_textEditing)
        CTTextBlock::mouseMove(event, x, y);
}

void CTCell::mousePress(QMouseEvent *event, int x, int y)
{
    if (CTTable *t = table())
        t->mousePress(event, x + left(), y + top());
    if (s_textEditing)
        CTTextBlock::mousePress(event, x, y);
}

void CTCell::mouseRelease(QMouseEvent *event, int x, int y)
{
    if (CTTable *t = table())
        t->mouseRelease(event, x + left(), y + top());
    if (s_textEditing)
        CTTextBlock::mouseRelease(event, x, y);
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTCell::writeCell(CTXmlWriter *writer)
{
    QString sides;
    for (int i = 0; i < 4; ++i) {
        if (i)
            sides += QLatin1Char(',');
        sides += m_sides[i] ? QLatin1Char('1') : QLatin1Char('0');
    }
    writer->writeStartTag(writer->addElement(
            FillXml::element("Cell",
                             {{"RealWidth", NumberText::fromInt(m_realWidth)},
                              {"RealHeight", NumberText::fromInt(m_realHeight)},
                              {"HeightBehavior", NumberText::fromInt(m_heightBehavior)},
                              {"Sides", sides}})));
    CTTextBlock::writeXml(*writer, true);
    writer->writeEndTag();
}

void CTCell::readCell(CTOpen *reader, bool takeId)
{
    setKind(KindTableCell);
    m_selected = false;
    const FillXml::Values values(reader->openElement());
    m_realWidth = qBound(0, values.number(0), maxStoredSize);
    m_realHeight = qBound(0, values.number(1), maxStoredSize);
    m_heightBehavior = qBound(0, values.number(2), maxStoredSize);
    m_read = true;
    const QStringList sides = splitFields(values.text(3), QLatin1Char(','), 1);
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = NumberText::toInt(sides.value(i), &ok);
        m_sides[i] = ok && v != 0;
    }
    reader->readChildElements([&](const QString &name) {
        if (name == QLatin1String("TextBlock"))
            CTTextBlock::readXml(reader, takeId);
    });
    setCellBorder();
}
