/*
 * Holds a grid of gradient cells, each with a rectangle inside one fixed square, and scales that
 * square over whatever is to be filled. Rectangles and polygons are normally painted by way of
 * pixmap(), which renders the cells into an image through drawCells() and cellTarget().
 * fillShown() instead works out single pixels and copies them into the painter's image, which is
 * allowed only after takesShownPixels() has agreed. The XML form is read by position, so
 * writeXml() and readXml() must keep the same order of attributes and cells.
 */
#include "document/fills/gradientfieldedit.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/freetext.h"
#include "document/paintcontext.h"
#include "document/printedpicture.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>

namespace {

constexpr int squareLeft = CTGradientFieldEdit::square.left();
constexpr int squareTop = CTGradientFieldEdit::square.top();
constexpr int squareSize = CTGradientFieldEdit::square.width();
// cellTarget() divides both axes by squareSize, which is right only while the square is as high as
// it is wide.
static_assert(CTGradientFieldEdit::square.height() == squareSize);

} // namespace

// The one cell made here covers the whole square.
CTGradientFieldEdit::CTGradientFieldEdit() : m_name(QStringLiteral("default"))
{
    m_cells[0][0] = std::make_unique<Gradient>();
    m_cellRects[0][0] = square;
}

CTGradientFieldEdit::CTGradientFieldEdit(const CTGradientFieldEdit &other) : CTGradientFieldEdit()
{
    *this = other;
}

CTGradientFieldEdit::~CTGradientFieldEdit() = default;

// Copies deeply, so the two fields never share a Gradient; an empty source cell becomes a default
// one. Only cells within the other's grid are copied: those beyond it stay as they were here.
CTGradientFieldEdit &CTGradientFieldEdit::operator=(const CTGradientFieldEdit &other)
{
    if (this == &other)
        return *this;
    m_columns = other.m_columns;
    m_rows = other.m_rows;
    m_name = other.m_name;
    for (int i = 0; i < m_columns; ++i) {
        for (int j = 0; j < m_rows; ++j) {
            m_cellRects[i][j] = other.m_cellRects[i][j];
            const Gradient *source = other.m_cells[i][j].get();
            m_cells[i][j]
                    = source ? std::make_unique<Gradient>(*source) : std::make_unique<Gradient>();
        }
    }
    return *this;
}

bool CTGradientFieldEdit::operator==(const CTGradientFieldEdit &other) const
{
    if (m_columns != other.m_columns || m_rows != other.m_rows || m_name != other.m_name)
        return false;
    for (int i = 0; i < m_columns; ++i) {
        for (int j = 0; j < m_rows; ++j) {
            const Gradient *a = m_cells[i][j].get();
            const Gradient *b = other.m_cells[i][j].get();
            // Two empty cells are equal, but an empty cell differs from a present one, even from
            // one with default values.
            if ((a && b) ? *a != *b : a != b)
                return false;
            if (m_cellRects[i][j] != other.m_cellRects[i][j])
                return false;
        }
    }
    return true;
}

// Counts outside 1 to maxCells are pulled to the nearest bound. Shrinking keeps the cells left
// outside, so growing again brings them back with their settings. Rectangles are not touched: new
// cells must be placed with setCellRect().
void CTGradientFieldEdit::setGrid(int columns, int rows)
{
    m_columns = qBound(1, columns, maxCells);
    m_rows = qBound(1, rows, maxCells);
    fillGrid();
}

void CTGradientFieldEdit::fillGrid()
{
    for (int i = 0; i < m_columns; ++i)
        for (int j = 0; j < m_rows; ++j)
            if (!m_cells[i][j])
                m_cells[i][j] = std::make_unique<Gradient>();
}

// Tests against the size of the storage, not against m_columns and m_rows, so a cell may be made
// or placed before the grid is grown to include it.
bool CTGradientFieldEdit::inGrid(int column, int row)
{
    return column >= 0 && column < maxCells && row >= 0 && row < maxCells;
}

QRect CTGradientFieldEdit::cellRect(int column, int row) const
{
    return inGrid(column, row) ? m_cellRects[column][row] : QRect();
}

// Positions multiply before dividing, so rounding does not add up from cell to cell. Were the
// square 100 wide, three columns would start at 0, 33 and 66 from its left and each be 33 wide,
// leaving one pixel uncovered. Both counts must be at least 1.
QRect CTGradientFieldEdit::evenCellRect(int column, int row, int columns, int rows)
{
    return QRect(square.left() + square.width() * column / columns,
                 square.top() + square.height() * row / rows, square.width() / columns,
                 square.height() / rows);
}

// The 64-bit parameters keep x + w - 1 from overflowing when a file holds numbers near the limit
// of int. The far edge is inclusive, hence the - 1.
bool CTGradientFieldEdit::cellIsSound(qint64 x, qint64 y, qint64 w, qint64 h, const Gradient &cell)
{
    const auto inPercent = [](int value) { return value >= 0 && value <= 100; };
    const bool inSquare = w >= 1 && h >= 1 && x >= square.left() && y >= square.top()
            && x + w - 1 <= square.right() && y + h - 1 <= square.bottom();
    return inSquare && inPercent(cell.Width) && inPercent(cell.Offset) && inPercent(cell.Point.x())
            && inPercent(cell.Point.y());
}

void CTGradientFieldEdit::setCellRect(int left, int top, int right, int bottom, int column, int row)
{
    // The corners are inclusive: left 0 and right 9 make a rectangle 10 wide.
    if (inGrid(column, row))
        m_cellRects[column][row] = QRect(QPoint(left, top), QPoint(right, bottom));
}

// Replaces any cell already there, so pointers handed out earlier for this place become invalid.
// The field keeps ownership of the new one.
Gradient *CTGradientFieldEdit::createCell(int column, int row)
{
    if (!inGrid(column, row))
        return nullptr;
    m_cells[column][row] = std::make_unique<Gradient>();
    return m_cells[column][row].get();
}

// Null outside the storage or where no cell was made. The field owns the cell, and changes through
// the pointer act on it directly.
Gradient *CTGradientFieldEdit::cell(int column, int row) const
{
    return inGrid(column, row) ? m_cells[column][row].get() : nullptr;
}

QRect CTGradientFieldEdit::cellTarget(int x1, int y1, int x2, int y2, int column, int row) const
{
    const QRect r = cellRect(column, row);
    const int wa = x2 - x1 + 1;
    const int ha = y2 - y1 + 1;
    // The 2 extra pixels close the gaps that rounding down would leave between neighbours. With wa
    // 100 and squareSize 300, a cell 100 wide starting 100 from the left runs from 33 to 67, and
    // the next starts at 66.
    return QRect(x1 + ((r.left() - squareLeft) * wa) / squareSize,
                 y1 + ((r.top() - squareTop) * ha) / squareSize, (wa * r.width()) / squareSize + 2,
                 (ha * r.height()) / squareSize + 2);
}

void CTGradientFieldEdit::drawCells(QPainter *painter, int x1, int y1, int x2, int y2, bool clip,
                                    const QRegion *shown) const
{
    // The order matters because targets overlap: the later cell covers the edge of the earlier
    // one. shownPixels() must go through the cells in the same order to give the same picture.
    for (int i = 0; i < m_columns; ++i)
        for (int j = 0; j < m_rows; ++j)
            if (const Gradient *c = m_cells[i][j].get())
                c->draw(painter, cellTarget(x1, y1, x2, y2, i, j), clip, shown);
}

QImage CTGradientFieldEdit::pixmap(int width, int height, const QRegion *shown) const
{
    if (width < 1 || height < 1)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    // Cells whose rectangles leave part of the square uncovered show white there.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawCells(&painter, 0, 0, width - 1, height - 1, true, shown);
    painter.end();
    return image;
}

namespace {

// Device pixels per pixel of the drawing for a gradient: a printed sheet is finer than the
// drawing's pixels, and the gradient is worked out at its resolution, not enlarged.
double sheetFactor(const QPainter *painter)
{
    return PaintContext::printing() ? PrintedPicture::factor(painter) : 1.0;
}

// Rounds to the nearest pixel and never below 1: a side of 3 at factor 2.5 becomes 8.
QSize finer(QSize size, double factor)
{
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

} // namespace

void CTGradientFieldEdit::fillRect(QPainter *painter, int left, int top, int right,
                                   int bottom) const
{
    const QRect target(QPoint(left, top), QPoint(right, bottom));
    if (const double factor = sheetFactor(painter); factor > 1 && !target.isEmpty()) {
        const QSize size = finer(target.size(), factor);
        PrintedPicture::draw(painter, QRectF(target), pixmap(size.width(), size.height()));
        return;
    }
    // A target with right before left yields a null image here, and drawing that paints nothing.
    painter->drawImage(left, top, pixmap(right - left + 1, bottom - top + 1));
}

// dx and dy move only the clip, not the image, and count only when shown is not given. The
// painter's clipping is switched off at the end, so a caller that needs its own clip must set it
// again.
void CTGradientFieldEdit::fillPolygon(QPainter *painter, const QPolygon &points, int dx, int dy,
                                      const QRegion *shown) const
{
    const QRect b = points.boundingRect();
    if (const double factor = sheetFactor(painter); factor > 1 && !b.isEmpty()) {
        const QSize size = finer(b.size(), factor);
        // When printing, the new clip narrows the one in force; the branches further down replace
        // it.
        if (shown)
            painter->setClipRegion(*shown, Qt::IntersectClip);
        else
            painter->setClipRegion(QRegion(points.translated(dx, dy), Qt::OddEvenFill),
                                   Qt::IntersectClip);
        PrintedPicture::draw(painter, QRectF(b), pixmap(size.width(), size.height()));
        painter->setClipping(false);
        return;
    }
    if (shown) {
        // Only these pixels count: the image need hold no more, and the clip may be them.
        const QRegion inImage = shown->translated(-b.topLeft());
        const QImage image = pixmap(b.width(), b.height(), &inImage);
        painter->setClipRegion(*shown);
        painter->drawImage(b.topLeft(), image);
        painter->setClipping(false);
        return;
    }
    const QImage image = pixmap(b.width(), b.height());
    painter->setClipRegion(QRegion(points.translated(dx, dy), Qt::OddEvenFill));
    painter->drawImage(b.topLeft(), image);
    painter->setClipping(false);
}

// On false nothing has been painted, so another way of filling can still be used. The order of the
// tests matters: the cast to QImage is valid only once takesShownPixels() has found the device to
// be an image.
bool CTGradientFieldEdit::fillShown(QPainter *painter, const QPolygon &points,
                                    const QRegion &shown) const
{
    ShownPixels pixels;
    if (!takesShownPixels(painter)
        || !shownPixels(points, shown, static_cast<QImage *>(painter->device())->rect(), &pixels))
        return false;
    putShownPixels(painter, pixels);
    return true;
}

bool CTGradientFieldEdit::takesShownPixels(QPainter *painter) const
{
    // The pixels go straight into the picture, as drawing the image through the clip would
    // put them, where that is plain copying.
    const QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *device = painter->device();
    // Raw copying ignores the painter's state, so each setting that would move or blend the pixels
    // rules it out.
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || device->devType() != QInternal::Image || !painter->deviceTransform().isIdentity()
        || !painter->worldTransform().isIdentity() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto *picture = static_cast<QImage *>(device);
    const QImage::Format format = picture->format();
    // scanLine() on an image that shares its data would first make a copy, so the picture must be
    // its sole owner. The three formats hold 32 bits per pixel, and an opaque colour has the same
    // value in each of them.
    if (!picture->isDetached()
        || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied))
        return false;
    // drawLinearPixels() refuses such cells as well; asking first saves rendering the others in
    // vain.
    for (int i = 0; i < m_columns; ++i)
        for (int j = 0; j < m_rows; ++j)
            if (const Gradient *c = m_cells[i][j].get();
                c && (c->Style != 0 || c->Color_1.alpha() != 255 || c->Color_2.alpha() != 255))
                return false;
    return true;
}

bool CTGradientFieldEdit::shownPixels(const QPolygon &points, const QRegion &shown,
                                      const QRect &picture, ShownPixels *out) const
{
    const QRect bounds = points.boundingRect();
    if (bounds.isEmpty())
        return false;
    // Cut to the picture and the polygon's bounds, then moved so that the bounds start at 0, 0, as
    // face and mask do. The region handed out is moved back to the picture's coordinates.
    const QRegion inImage = (shown & picture & bounds).translated(-bounds.topLeft());
    out->region = inImage.translated(bounds.topLeft());
    out->pixels.clear();
    // Nothing to show is a success with no pixels, not a refusal.
    if (inImage.isEmpty())
        return true;
    // Where no line reaches, the picture would be white.
    QImage face(bounds.size(), QImage::Format_RGB32);
    face.fill(Qt::white);
    // One mask serves all cells, as drawLinearPixels() whitens it again before drawing on it.
    QImage mask(bounds.size(), QImage::Format_RGB32);
    const int right = bounds.width() - 1;
    const int bottom = bounds.height() - 1;
    for (int i = 0; i < m_columns; ++i)
        for (int j = 0; j < m_rows; ++j)
            if (const Gradient *c = m_cells[i][j].get(); c
                && !c->drawLinearPixels(cellTarget(0, 0, right, bottom, i, j), inImage, &mask,
                                        &face, QPoint(0, 0)))
                return false;
    // Pixels are packed without gaps, rectangle by rectangle and row by row. putShownPixels()
    // walks the region in the same order and relies on this.
    for (const QRect &r : inImage)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(face.constScanLine(y)) + r.left();
            out->pixels.insert(out->pixels.end(), row, row + r.width());
        }
    return true;
}

// Checks nothing itself: the device must have passed takesShownPixels() and the region must lie
// within the picture, as shownPixels() ensures. The painter's clip is bypassed, so the region must
// already allow for it.
void CTGradientFieldEdit::putShownPixels(QPainter *painter, const ShownPixels &shown)
{
    auto *picture = static_cast<QImage *>(painter->device());
    const QRgb *from = shown.pixels.data();
    for (const QRect &r : shown.region)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::copy_n(from, r.width(), reinterpret_cast<QRgb *>(picture->scanLine(y)) + r.left());
            from += r.width();
        }
}

void CTGradientFieldEdit::renderCache(QPainter *, int left, int top, int right, int bottom,
                                      bool clip)
{
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // An empty area drops the earlier cache instead of leaving an outdated picture in it.
    if (width < 1 || height < 1) {
        m_cache = QImage();
        return;
    }
    m_cache = QImage(width, height, QImage::Format_RGB32);
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    drawCells(&painter, left, top, right, bottom, clip);
}

void CTGradientFieldEdit::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    // readXml() takes these by index: columns 0, rows 1, name 2. A new attribute may only go at
    // the end.
    auto field = FillXml::element("GradientField",
                                  {{"ColumnField", fromInt(m_columns)},
                                   {"RowField", fromInt(m_rows)},
                                   {"NameField", encodeAttributeText(m_name)}});
    writer->writeStartTag(writer->addElement(std::move(field)));
    // Stands in for an empty cell. Each grid place must write an element, or the cells after it
    // would be read back into the wrong places.
    const Gradient fallback;
    for (int i = 0; i < m_columns; ++i) {
        for (int j = 0; j < m_rows; ++j) {
            const Gradient &c = m_cells[i][j] ? *m_cells[i][j] : fallback;
            const QRect &r = m_cellRects[i][j];
            // Left, top, width and height, not two corners; readCell() turns them back into
            // inclusive corners.
            const QString rect = FillXml::pointText(r.topLeft()) + QLatin1Char(',')
                    + FillXml::pointText(QPoint(r.width(), r.height()));
            FillXml::writeEmpty(writer,
                                FillXml::element("Gradient",
                                                 {{"Rect", rect},
                                                  {"Color_1", colorToRgbText(c.Color_1)},
                                                  {"Color_2", colorToRgbText(c.Color_2)},
                                                  {"Angle", fromInt(c.Angle)},
                                                  {"Offset", fromInt(c.Offset)},
                                                  {"Style", fromInt(c.Style)},
                                                  {"Width", fromInt(c.Width)},
                                                  {"Point", FillXml::pointText(c.Point)}}));
        }
    }
    writer->writeEndTag();
}

void CTGradientFieldEdit::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    m_columns = qBound(1, values.number(0), maxCells);
    // The lower bound of 1 also keeps the division by m_rows below from dividing by zero.
    m_rows = qBound(1, values.number(1), maxCells);
    m_name = decodeAttributeText(values.text(2));
    if (const CTParserTreeItemList *children = reader->children()) {
        for (size_t c = 0; c < children->size(); ++c) {
            const CTParserTreeItem *item = (*children)[c].get();
            if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item))
                continue;
            // Children fill the grid column by column, as they were written.
            const size_t column = c / size_t(m_rows);
            // The column never falls as c grows, so the first child past the last column ends the
            // reading. With 3 rows, child 7 goes to column 2, row 1.
            if (column >= size_t(m_columns))
                break;
            reader->child(int(c));
            readCell(reader, int(column), int(c % size_t(m_rows)));
        }
    }
    reader->up();
    // With fewer children than places, the places left over keep the gradient they had or get a
    // default one.
    fillGrid();
}

void CTGradientFieldEdit::readCell(CTOpen *reader, int column, int row)
{
    const FillXml::Values values(reader->openElement());
    const qint64 left = values.field(0, 0);
    const qint64 top = values.field(0, 1);
    const qint64 width = values.field(0, 2);
    const qint64 height = values.field(0, 3);
    // Never null here, since readXml() passes only places within the bounded grid.
    Gradient *c = createCell(column, row);
    c->Color_1 = colorFromRgbText(values.text(1));
    c->Color_2 = colorFromRgbText(values.text(2));
    c->Angle = values.number(3);
    c->Offset = values.number(4);
    // Taken as it stands: a style other than 0, 1 or 2 makes the gradient draw nothing.
    c->Style = values.number(5);
    c->Width = values.number(6);
    c->Point = QPoint(values.field(7, 0), values.field(7, 1));
    if (cellIsSound(left, top, width, height, *c)) {
        // A left of 10 and a width of 20 give the inclusive right edge 29. The casts lose nothing,
        // since cellIsSound() has held the values within the square.
        setCellRect(int(left), int(top), int(left + width - 1), int(top + height - 1), column, row);
        return;
    }
    // A cell no editor makes would be drawn out of bounds or for ever: it gets its even place
    // and per-cent values within 0..100.
    m_cellRects[column][row] = evenCellRect(column, row, m_columns, m_rows);
    c->Offset = qBound(0, c->Offset, 100);
    c->Width = qBound(0, c->Width, 100);
    c->Point = QPoint(qBound(0, c->Point.x(), 100), qBound(0, c->Point.y(), 100));
}
