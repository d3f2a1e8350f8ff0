#include "documentchecker.h"

#include "../common/textblocks.h"

#include "app/documentprinter.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/xml/numbertext.h"
#include "document/xml/xmlwriter.h"
#include "geometry/gshape.h"
#include "geometry/shapeoutline.h"
#include "tables/cell.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/layout/wrapper.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"
#include "views/documentview.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

QList<CTPage *> pagesOf(const CTDocument &document)
{
    QList<CTPage *> pages;
    for (int n = 1; n <= document.pageCount(); ++n) {
        if (CTPage *page = document.page(uint(n)))
            pages.append(page);
    }
    return pages;
}

// A table part's cells row by row, each row left to right, as the file keeps them; then any
// cell of its child list the grid does not hold. The child list keeps the order the cells were
// made in, which rows and columns inserted before others do not follow and reading restores.
QList<CTTextBlock *> cellsOf(const CTTable &part)
{
    QList<CTTextBlock *> cells;
    QSet<const CTBlock *> seen;
    const auto add = [&](CTCell *cell) {
        if (cell && !seen.contains(cell)) {
            seen.insert(cell);
            cells.append(cell);
        }
    };
    for (int r = 0; r < part.rows(); ++r) {
        for (int c = 0; c < part.columns(); ++c)
            add(part.cell(r, c));
    }
    for (CTBlock *child : part.children())
        add(qobject_cast<CTCell *>(child));
    return cells;
}

// The table parts a block holds, in the order of the paragraphs anchoring their tables in its
// text, each table's parts in turn; parts no paragraph of the text anchors come last. The child
// list keeps the order the parts were made in, which a table inserted above another does not
// follow and reading restores.
QList<CTTable *> partsInTextOrder(const CTTextBlock &host)
{
    QHash<const CTTableManager *, int> anchorAt;
    if (const CTTextContainer *text = host.textContainer()) {
        int index = 0;
        for (const Paragraph *p : text->paragraphs()) {
            if (p->tableManager() && !anchorAt.contains(p->tableManager()))
                anchorAt.insert(p->tableManager(), index);
            ++index;
        }
    }
    QList<CTTable *> parts;
    for (CTBlock *child : host.children()) {
        if (auto *part = qobject_cast<CTTable *>(child))
            parts.append(part);
    }
    const auto place = [&](const CTTable *part) {
        const CTTableManager *manager = part->manager();
        const int anchor = manager ? anchorAt.value(manager, INT_MAX) : INT_MAX;
        return std::pair(anchor, anchor == INT_MAX ? 0 : manager->partIndex(part));
    };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const CTTable *a, const CTTable *b) { return place(a) < place(b); });
    return parts;
}

// Every text block, children after their parent, pages in order; a block's table parts where
// its first one stands, in the order of its text; a table's cells in the order of its grid.
QList<CTTextBlock *> textBlocksOf(const CTDocument &document)
{
    QList<CTTextBlock *> found;
    for (CTPage *page : pagesOf(document))
        collectTextBlocks(page->blocks(), &found);
    QList<CTTextBlock *> blocks;
    QSet<const CTBlock *> partsTaken;
    for (CTTextBlock *block : found) {
        if (qobject_cast<CTCell *>(block) && qobject_cast<CTTable *>(block->parentBlock()))
            continue;
        auto *part = qobject_cast<CTTable *>(block);
        if (!part || !part->parentBlock()) {
            blocks.append(block);
            if (part)
                blocks.append(cellsOf(*part));
            continue;
        }
        if (partsTaken.contains(part))
            continue;
        for (CTTable *p : partsInTextOrder(*part->parentBlock())) {
            partsTaken.insert(p);
            blocks.append(p);
            blocks.append(cellsOf(*p));
        }
    }
    return blocks;
}

// A chain's blocks from its head.
QList<CTTextBlock *> chainOf(CTTextBlock *head)
{
    QList<CTTextBlock *> chain;
    for (CTTextBlock *b = head; b && !chain.contains(b); b = b->nextLinked(false))
        chain.append(b);
    return chain;
}

// The text as the user reads it: a drop cap's letters are kept apart from their paragraph.
QString textOf(const CTTextContainer &container)
{
    QString text;
    for (const Paragraph *p : container.paragraphs()) {
        if (p->hasDropCap())
            text += QString::fromLatin1(p->dropCapText());
        text += QString::fromLatin1(p->text());
    }
    return text;
}

// Where the position stands in the text as textOf reads it, and the ends of its paragraph
// there; -1 when it is in other text. A drop cap's letters stand before their paragraph's runs,
// and a position past the drop cap stands after them; the paragraph offset counts a drop cap
// passed as one place.
int readingLength(const Paragraph *p)
{
    return (p->hasDropCap() ? int(p->dropCapText().size()) : 0) + int(p->text().size());
}

int readingOffset(const CTTextContainer &container, const CTTextPosition &position,
                  int *paragraphFrom = nullptr, int *paragraphTo = nullptr)
{
    int offset = 0;
    for (const Paragraph *p : container.paragraphs()) {
        const int cap = p->hasDropCap() ? int(p->dropCapText().size()) : 0;
        const int length = readingLength(p);
        if (p == position.paragraph) {
            const bool pastCap = cap > 0 && !position.beforeDropCap;
            const int inRuns = position.paragraphOffset() - (pastCap ? 1 : 0);
            if (paragraphFrom)
                *paragraphFrom = offset;
            if (paragraphTo)
                *paragraphTo = offset + length;
            return offset + (pastCap ? cap : 0) + inRuns;
        }
        offset += length;
    }
    return -1;
}

// The first block of a chain of text (table parts are laid out by their table).
bool isChainHead(CTTextBlock *block)
{
    return !qobject_cast<CTTable *>(block) && block->textContainer() && !block->prevLinked(false);
}

int laidOutCount(const QList<CTTextBlock *> &chain)
{
    int laidOut = 0;
    // A block the text does not reach keeps the count of its last layout.
    for (CTTextBlock *b : chain) {
        if (b->wrapState() != -2)
            laidOut += b->flowState().charCount;
    }
    return laidOut;
}

QString sortedCharacters(const QStringList &texts)
{
    QString all;
    for (const QString &t : texts) {
        for (const QChar c : t) {
            // A chain split or joined gains or loses its closing paragraph mark.
            if (c != QLatin1Char('\r'))
                all.append(c);
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Paragraph ends and line breaks written out: printed as they are, two texts that differ only
// in them read alike.
QString clip(const QString &text)
{
    QString shown = text.size() > 200 ? text.left(200) + QStringLiteral("...") : text;
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return shown;
}

// Every corner in order, so that a finding shows how two outlines differ.
QString pointList(const QPolygon &outline)
{
    QStringList points;
    for (const QPoint &p : outline)
        points.append(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()));
    return points.join(QLatin1Char(' '));
}

// The same corners in the same cyclic order, from any corner and either way round: a block
// resized past its opposite handle or flipped keeps its corners in the order its handles moved,
// while a read block starts at its top left. The user sees the same outline, and what the flip
// means for the block's content is in the saved bytes, compared as well.
double distanceToSegment(QPointF p, QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const double length2 = QPointF::dotProduct(d, d);
    const double t
            = length2 > 0 ? std::clamp(QPointF::dotProduct(p - from, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = p - (from + t * d);
    return std::hypot(off.x(), off.y());
}

// Every point along a's sides, a unit apart, lies within tolerance of b's sides.
bool tracedWithin(const QPolygon &a, const QPolygon &b, int tolerance)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const auto nearB = [&](QPointF p) {
        for (qsizetype j = 0; j < m; ++j) {
            if (distanceToSegment(p, b.at(j), b.at((j + 1) % m)) <= tolerance)
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF from = a.at(i);
        const QPointF to = a.at((i + 1) % n);
        const int steps
                = std::max(1, int(std::ceil(std::hypot(to.x() - from.x(), to.y() - from.y()))));
        for (int k = 0; k < steps; ++k) {
            if (!nearB(from + (to - from) * (double(k) / steps)))
                return false;
        }
    }
    return true;
}

// Outlines laid out again when read may also sample a side differently: a side under three
// units is kept straight, a longer one is drawn as a curve of many points along the same line.
// There the sides are compared, not the points.
bool sameOutline(const QPolygon &a, const QPolygon &b, int tolerance)
{
    if (a.size() != b.size())
        return tolerance > 0 && !a.isEmpty() && !b.isEmpty() && tracedWithin(a, b, tolerance)
                && tracedWithin(b, a, tolerance);
    const qsizetype n = a.size();
    if (n == 0)
        return true;
    const auto near = [tolerance](QPoint p, QPoint q) {
        return std::abs(p.x() - q.x()) <= tolerance && std::abs(p.y() - q.y()) <= tolerance;
    };
    for (qsizetype start = 0; start < n; ++start) {
        for (const qsizetype step : {qsizetype(1), n - 1}) {
            qsizetype i = 0;
            while (i < n && near(a.at(i), b.at((start + i * step) % n)))
                ++i;
            if (i == n)
                return true;
        }
    }
    return tolerance > 0 && tracedWithin(a, b, tolerance) && tracedWithin(b, a, tolerance);
}

// A part's rows' shares of its height, written as the file writes "YScale".
QString rowSharesOf(const CTTable &part)
{
    long long sum = 0;
    for (int r = 0; r < part.rows(); ++r)
        sum += part.rowHeight(r);
    QStringList shares;
    for (int r = 0; r < part.rows(); ++r) {
        const float share = sum > 0 ? float(part.rowHeight(r)) / float(sum) : 0.0f;
        shares << NumberText::fromDouble(double(share));
    }
    return shares.join(QLatin1Char(','));
}

// Saved lines that match, or that differ only in numbers by at most one unit within an
// auto-shape kept as frame and handles (a positive class).
bool sameSavedLines(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> la = a.split('\n');
    const QList<QByteArray> lb = b.split('\n');
    if (la.size() != lb.size())
        return false;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    bool inLaidOutShape = false;
    for (qsizetype i = 0; i < la.size(); ++i) {
        const QString x = QString::fromLatin1(la.at(i));
        if (x.contains(QLatin1String("<AutoShape ")))
            inLaidOutShape = !x.contains(QLatin1String("class=\"-"));
        else if (x.contains(QLatin1String("</AutoShape>")))
            inLaidOutShape = false;
        if (la.at(i) == lb.at(i))
            continue;
        const QString y = QString::fromLatin1(lb.at(i));
        if (!inLaidOutShape || !x.contains(QLatin1String("<Node ")))
            return false;
        QString xs = x, ys = y;
        xs.replace(number, QStringLiteral("#"));
        ys.replace(number, QStringLiteral("#"));
        if (xs != ys)
            return false;
        auto mx = number.globalMatch(x);
        auto my = number.globalMatch(y);
        while (mx.hasNext() && my.hasNext()) {
            if (std::abs(mx.next().captured().toLongLong() - my.next().captured().toLongLong()) > 1)
                return false;
        }
    }
    return true;
}

// Row shares that differ by no more than rounding to whole units does: half a percent each.
bool closeShares(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char(','));
    const QStringList y = b.split(QLatin1Char(','));
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (std::abs(x.at(i).toDouble() - y.at(i).toDouble()) > 0.005)
            return false;
    }
    return true;
}

// Saved lines that match, or whose only difference is a table part's "YScale" where one side
// is its rows' true shares of their heights: the found one, or the expected one when the found
// is within rounding of it. Rows that move between parts or grow with their text take shares
// worked out from their heights, which undo does not record; a refit of a whole part, or a
// table made again by a redo, keeps the shares it was made with. The heights themselves are on
// the cells' lines.
bool sameBesideRowShares(const QByteArray &a, const QByteArray &b, const QSet<QString> &shares)
{
    const QList<QByteArray> la = a.split('\n');
    const QList<QByteArray> lb = b.split('\n');
    if (la.size() != lb.size())
        return false;
    static const QRegularExpression yScale(QStringLiteral(" YScale=\"([^\"]*)\""));
    for (qsizetype i = 0; i < la.size(); ++i) {
        if (la.at(i) == lb.at(i))
            continue;
        QString x = QString::fromLatin1(la.at(i));
        QString y = QString::fromLatin1(lb.at(i));
        const QRegularExpressionMatch found = yScale.match(y);
        const QRegularExpressionMatch expected = yScale.match(x);
        if (!x.contains(QLatin1String("<Table ")) || !found.hasMatch() || !expected.hasMatch())
            return false;
        if (!shares.contains(found.captured(1))
            && !(shares.contains(expected.captured(1))
                 && closeShares(expected.captured(1), found.captured(1))))
            return false;
        x.replace(yScale, QString());
        y.replace(yScale, QString());
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

QByteArray DocumentChecker::savedBytes(CTDocument &document)
{
    CTXmlWriter writer;
    const QStringList *lines = document.writeXml(&writer);
    if (!lines)
        return QByteArray();
    QStringList kept = *lines;
    // The name is the file's once saved: the user sees a new title, not a new document.
    static const QRegularExpression name(QStringLiteral(" DocName=\"[^\"]*\""));
    if (!kept.isEmpty())
        kept.first().replace(name, QString());
    // A table's status says whether it holds the caret or a selection, not what it shows.
    static const QRegularExpression status(QStringLiteral("^(\\s*<Table .*) Status=\"[^\"]*\""));
    // Nor is the size measured for a drop cap that the paragraph no longer has.
    static const QRegularExpression noDropCap(QStringLiteral(" DropCapData=\"-?\\d+,-?\\d+,0,\""));
    // A table's part is made anew when the table flows through other blocks, and takes a new
    // identifier with it; nothing in the file refers to a part's identifier, and what it shows
    // is compared below it.
    static const QRegularExpression partId(QStringLiteral("^(\\s*<TextBlock) ID=\"\\d+\""));
    static const QRegularExpression tableStart(QStringLiteral("^\\s*<Table "));
    // A line is searched for the plain text first: the expressions are slow on every line.
    for (qsizetype i = 1; i < kept.size(); ++i) {
        if (kept.at(i - 1).contains(u"<Table ") && tableStart.match(kept.at(i - 1)).hasMatch())
            kept[i].replace(partId, QStringLiteral("\\1 ID=\"part\""));
    }
    for (QString &line : kept) {
        if (line.contains(u" Status=\""))
            line.replace(status, QStringLiteral("\\1"));
        if (line.contains(u" DropCapData=\""))
            line.replace(noDropCap, QStringLiteral(" DropCapData=\"0,0,0,\""));
    }
    return kept.join(u'\n').toLatin1();
}

DocumentChecker::View DocumentChecker::viewOf(CTDocument &document)
{
    View view;
    view.bytes = savedBytes(document);
    view.pages = document.pageCount();
    QHash<const void *, int> tableIndex;
    for (CTTextBlock *block : textBlocksOf(document)) {
        if (auto *part = qobject_cast<CTTable *>(block)) {
            const void *key = part->manager() ? static_cast<const void *>(part->manager())
                                              : static_cast<const void *>(part);
            if (!tableIndex.contains(key)) {
                tableIndex.insert(key, int(view.tables.size()));
                view.tables.append(TableShape {0, part->columns()});
            }
            view.tables[tableIndex.value(key)].rows += part->rows();
            view.rowShares.insert(rowSharesOf(*part));
            continue;
        }
        if (block->textContainer() && !block->prevLinked(false)) {
            for (CTTextBlock *b : chainOf(block))
                view.chainOfBlock.insert(b, int(view.chainTexts.size()));
            view.chainTexts.append(textOf(*block->textContainer()));
        }
    }
    for (CTBlock *block : document.userBlocks()) {
        std::unique_ptr<CTGShape> shape = block->documentShape();
        QPolygon outline = shape ? shape->polygon() : QPolygon(block->documentRect());
        if (block->page())
            outline.translate(-block->page()->rect().topLeft());
        view.outlines.append(outline);
        view.laidOutWhenRead.append(block->outline() && block->outline()->isParametric());
    }
    return view;
}

QString DocumentChecker::compare(const View &expected, const View &actual)
{
    return compareWith(expected, actual, false);
}

QString DocumentChecker::compareReread(const View &saved, const View &read)
{
    return compareWith(saved, read, true);
}

QString DocumentChecker::compareWith(const View &expected, const View &actual, bool reread)
{
    if (expected.pages != actual.pages)
        return QStringLiteral("pages %1, expected %2").arg(actual.pages).arg(expected.pages);
    if (expected.chainTexts != actual.chainTexts) {
        return QStringLiteral("chain texts differ:\n  expected [%1]\n  found    [%2]")
                .arg(clip(expected.chainTexts.join(QStringLiteral("|"))),
                     clip(actual.chainTexts.join(QStringLiteral("|"))));
    }
    if (const QString tables = sameTables(expected, actual); !tables.isEmpty())
        return tables;
    if (expected.outlines != actual.outlines) {
        for (qsizetype i = 0; i < std::max(expected.outlines.size(), actual.outlines.size()); ++i) {
            const QPolygon a = expected.outlines.value(i);
            const QPolygon b = actual.outlines.value(i);
            const int tolerance = reread && expected.laidOutWhenRead.value(i) ? 3 : 0;
            if (!sameOutline(a, b, tolerance)) {
                return QStringLiteral("block %1 outline differs: expected %2, found %3")
                        .arg(i)
                        .arg(pointList(a), pointList(b));
            }
        }
    }
    if (expected.bytes != actual.bytes && !(reread && sameSavedLines(expected.bytes, actual.bytes))
        && !sameBesideRowShares(expected.bytes, actual.bytes, actual.rowShares))
        return QStringLiteral("saved bytes differ: ")
                + firstDifference(expected.bytes, actual.bytes);
    return QString();
}

QString DocumentChecker::sameCharacters(const View &before, const View &after)
{
    if (sortedCharacters(before.chainTexts) != sortedCharacters(after.chainTexts)) {
        return QStringLiteral("text changed:\n  before [%1]\n  after  [%2]")
                .arg(clip(before.chainTexts.join(QStringLiteral("|"))),
                     clip(after.chainTexts.join(QStringLiteral("|"))));
    }
    return QString();
}

QString DocumentChecker::sameTables(const View &before, const View &after, TableOrder order)
{
    const auto sorted = [order](QList<TableShape> tables) {
        if (order == TableOrder::Any) {
            std::sort(tables.begin(), tables.end(), [](const TableShape &a, const TableShape &b) {
                return std::pair(a.rows, a.columns) < std::pair(b.rows, b.columns);
            });
        }
        return tables;
    };
    if (sorted(before.tables) == sorted(after.tables))
        return QString();
    QStringList a;
    QStringList b;
    for (const TableShape &t : before.tables)
        a << QStringLiteral("%1x%2").arg(t.rows).arg(t.columns);
    for (const TableShape &t : after.tables)
        b << QStringLiteral("%1x%2").arg(t.rows).arg(t.columns);
    return QStringLiteral("tables (rows x columns) were %1, are %2")
            .arg(a.join(QLatin1Char(' ')), b.join(QLatin1Char(' ')));
}

QString DocumentChecker::layoutFault(CTDocument &document)
{
    for (CTTextBlock *block : textBlocksOf(document)) {
        if (!isChainHead(block))
            continue;
        const int length = int(block->textContainer()->plainText().size());
        const int laidOut = laidOutCount(chainOf(block));
        if (laidOut > length) {
            return QStringLiteral("a chain lays out %1 characters but holds %2")
                    .arg(laidOut)
                    .arg(length);
        }
    }
    return QString();
}

namespace {

// A table part in the block keeps rows out of sight below it: the table's flow filled the block,
// and the text after the table has no room there either.
bool holdsHiddenRows(const CTTextBlock *block)
{
    for (CTBlock *child : block->children()) {
        const auto *part = qobject_cast<const CTTable *>(child);
        if (part && part->shownHeight() < part->height())
            return true;
    }
    return false;
}

// The place of the character at offset in the chain's text: its paragraph, and the word it
// lies in with the characters of that word before it.
struct TextPoint
{
    const Paragraph *paragraph = nullptr;
    const Word *word = nullptr;
    int charInWord = 0;
    int inParagraph = 0; // characters of the paragraph before the point
};

TextPoint pointAt(const CTTextContainer &container, int offset)
{
    for (const Paragraph *p : container.paragraphs()) {
        const int size = int(p->text().size());
        if (offset >= size) {
            offset -= size;
            continue;
        }
        int before = 0;
        for (const Word *w : p->words()) {
            if (offset < w->count)
                return {p, w, offset, before + offset};
            offset -= w->count;
            before += w->count;
        }
        return {p, nullptr, 0, before};
    }
    return {};
}

const ParagraphStyle &styleOf(const Paragraph *p)
{
    static const ParagraphStyle fallback;
    return p->style() ? *p->style() : fallback;
}

// Where the block's first line of the paragraph goes, with the paragraph's margins set on the
// block's outline as the layout sets them: below the table rows the paragraph anchors in the
// block, else at the block's top.
int firstLineTop(const Paragraph *paragraph, const CTTextBlock *block, CTShapeOutline *outline)
{
    int top = 1;
    if (CTTableManager *manager = paragraph->tableManager()) {
        for (const CTRowBand &band : manager->rowLayout().bands) {
            if (band.frame == block)
                top = std::max(top, band.y + band.height);
        }
    }
    const ParagraphStyle &style = styleOf(paragraph);
    const Margins margins = style.margins() ? *style.margins() : Margins();
    outline->setTextMargins(unsigned(std::clamp(margins.Left, 0, 0x7fff)),
                            unsigned(std::clamp(margins.Right, 0, 0x7fff)));
    return int(std::clamp<qint64>(qint64(top) + margins.Top, 0, 0xffff));
}

// The width of the paragraph's letter at offset, as the layout measures the one letter a line
// takes when it cuts a word there.
int letterWidth(const Paragraph *paragraph, int offset)
{
    for (const Titbit *run : paragraph->titbits()) {
        if (offset >= run->count) {
            offset -= std::max(run->count, 0);
            continue;
        }
        if (!run->fontAttr() || offset >= run->text.size())
            return 1;
        return CTRunMetrics(run->attributes.get()).charWidth(uchar(run->text[offset]));
    }
    return 1;
}

// The least the paragraph's first line takes beside its drop cap: the first word whole, or its
// first letter when the word may be cut.
int firstPieceWidth(const Paragraph *paragraph)
{
    const Word *w = paragraph->words().first();
    if (!w || w->kind == Word::Tab)
        return 1;
    const int whole = std::clamp(w->width, 1, 0x7fff);
    if (!styleOf(paragraph).Hyphenate || w->space < 0)
        return whole;
    return std::min(whole, letterWidth(paragraph, 0));
}

// The paragraph's drop cap fits nowhere in the block, or it leaves no room for the first line
// either beside it or below it: the paragraph cannot start a line there, so the block stays
// without lines although the text reached it.
bool dropCapOutgrows(const TextPoint &at, const CTTextBlock *block, CTShapeOutline *outline)
{
    const Paragraph *paragraph = at.paragraph;
    if (!paragraph->hasDropCap() || !paragraph->style())
        return false;
    const DropCapsStyle *dropCaps = paragraph->style()->dropCaps();
    if (!dropCaps || dropCaps->Position == DropCapsStyle::None)
        return false;
    const QRect capital = paragraph->dropCapRect();
    if (outline->lineRect(0, capital.height(), capital.width() + 1).width() <= 0)
        return true;
    // Only the block that starts the paragraph holds its first line.
    const Word *first = paragraph->words().first();
    if (!first || at.word != first || at.charInWord > 0)
        return false;
    const QRect placed = outline->lineRect(firstLineTop(paragraph, block, outline),
                                           capital.height(), capital.width() + 1);
    if (placed.width() <= 0)
        return true;
    const int height = std::clamp(first->ascent, 0, 255) + std::clamp(first->descent, 0, 255);
    const qint64 after
            = qint64(dropCaps->Distance) + std::clamp(styleOf(paragraph).FirstLine, 0, 0x7fff);
    const qint64 piece = firstPieceWidth(paragraph);
    const auto width = [](qint64 w) { return int(std::clamp<qint64>(w, 1, 0x7fff)); };
    const int top
            = int(std::clamp<qint64>(qint64(placed.top()) + dropCaps->VerticalPos, 0, 0xffff));
    const int bottom = placed.top() + capital.height() - 1;
    return outline->lineRect(top, height, width(capital.width() + after + piece)).width() <= 0
            && outline->lineRect(bottom, height, width(after + piece)).width() <= 0;
}

// The word that starts the block's first line has no room anywhere in the block: too tall for
// it, or too wide with no hyphenation to cut it.
bool wordOutgrows(const TextPoint &at, const CTTextBlock *block, CTShapeOutline *outline)
{
    const ParagraphStyle &style = styleOf(at.paragraph);
    const Word *w = at.word;
    const int height = std::clamp(w->ascent, 0, 255) + std::clamp(w->descent, 0, 255);
    // A cut takes one letter at least, as wide as the layout measures it.
    const bool cut = (style.Hyphenate && w->space >= 0) || at.charInWord > 0;
    int width = 1;
    if (w->kind != Word::Tab) {
        const int whole = std::clamp(w->width, 1, 0x7fff);
        width = cut ? std::clamp(letterWidth(at.paragraph, at.inParagraph), 1, whole) : whole;
    }
    int indent = 0;
    if (!cut && !at.paragraph->hasDropCap()) {
        const bool firstLine = w == at.paragraph->words().first();
        indent = std::clamp(firstLine ? style.FirstLine : -style.FirstLine, 0, 0x7fff);
    }
    width += indent;
    // A tab starting the line reaches its stop, whatever its alignment: the line is at least as
    // wide as the stop after the indent. A copy is asked, so that the text's own stop stays.
    if (w->kind == Word::Tab && !cut && style.tabs()) {
        TabStyle tabs(*style.tabs());
        tabs.findNextTab(indent);
        width = std::max(width, std::clamp(tabs.currentTab()->Position, 1, 0x7fff));
    }
    return outline->lineRect(firstLineTop(at.paragraph, block, outline), height, width).width()
            <= 0;
}

// Lines kept together from the block's start do not all fit it, so the layout takes them all
// back. The rest of the paragraph needs at least as many lines as its forced breaks make or as
// its words' widths fill at the block's full width; the block holds at most as many as its
// height gives lines as low as the lowest of those words.
bool keptLinesOutgrow(const TextPoint &at, const CTTextBlock *block, CTShapeOutline *outline)
{
    const ParagraphStyle &style = styleOf(at.paragraph);
    // Lines before the first kept one stay where they fit.
    if (!style.KeepLine || (!style.AllLines && style.StartKeepLine > 1))
        return false;
    // Lines drawn over each other make no bound.
    if (style.LineSpace < 0
        && (style.LineSpaceType == ParagraphStyle::Multiple
            || style.LineSpaceType == ParagraphStyle::Exact))
        return false;
    qint64 widths = 0;
    int breaks = 0;
    int lowest = 255 * 2;
    bool tabs = false;
    for (const Word *w = at.word; w; w = w->next) {
        lowest = std::min(lowest, std::clamp(w->ascent, 0, 255) + std::clamp(w->descent, 0, 255));
        tabs = tabs || w->kind == Word::Tab;
        breaks += w->kind == Word::LineBreak ? 1 : 0;
        if (w != at.word || at.charInWord == 0)
            widths += std::clamp(w->width, 0, 0x7fff);
    }
    const int blockWidth = std::max(outline->width(), 1);
    // Text after a right or centred tab stop need not widen its line.
    const qint64 needed
            = std::max<qint64>(breaks + 1, tabs ? 1 : (widths + blockWidth - 1) / blockWidth);
    const qint64 advance = lowest + qint64(CTWrapper::lineSpaceExtra(style, lowest));
    const qint64 room
            = qint64(outline->height()) + 1 - firstLineTop(at.paragraph, block, outline) - lowest;
    if (advance <= 0)
        return false;
    const qint64 fitting = room < 0 ? 0 : room / advance + 1;
    return needed > fitting && (style.AllLines || fitting < style.EndKeepLine);
}

// The text at offset cannot start in the block by the layout's rules, so the block rightly
// stays without lines although the text reached it.
bool fitsNowhereIn(const CTTextContainer &container, int offset, const CTTextBlock *block)
{
    const TextPoint at = pointAt(container, offset);
    CTShapeOutline *outline = block->shapeOutline();
    // A block that grows makes room for whatever comes.
    if (!at.paragraph || !outline || block->getFlags(CTBlock::DownResizableFlag)
        || block->getFlags(CTBlock::RightResizableFlag))
        return false;
    if (dropCapOutgrows(at, block, outline))
        return true;
    return at.word && (wordOutgrows(at, block, outline) || keptLinesOutgrow(at, block, outline));
}

// A lone band that no block of the chain from its own on has the height for is cut at the
// block's bottom: a row, or rows that cells merged across them hold together. Taller than its
// whole block, it may have passed on an empty block.
bool isCutBand(const CTTable *part, const CTTextBlock *frame, int shown)
{
    if (part->rowBands() != 1 || shown <= 0)
        return false;
    if (part->height() > frame->documentRect().height())
        return true;
    for (const CTTextBlock *b = frame->nextLinked(false); b; b = b->nextLinked(false)) {
        if (part->height() <= b->documentRect().height())
            return false;
    }
    return true;
}

} // namespace

QString DocumentChecker::unlaidTextFault(CTDocument &document)
{
    for (CTTextBlock *block : textBlocksOf(document)) {
        if (!isChainHead(block))
            continue;
        const QList<CTTextBlock *> chain = chainOf(block);
        const int length = int(block->textContainer()->plainText().size());
        const int laidOut = laidOutCount(chain);
        const int lastState = chain.last()->wrapState();
        if (laidOut < length && lastState != -1 && !holdsHiddenRows(chain.last())
            && !fitsNowhereIn(*block->textContainer(), laidOut, chain.last())) {
            return QStringLiteral("a chain of %1 blocks holds %2 characters but lays out %3, and "
                                  "its last block (wrap state %4) has room for them")
                    .arg(chain.size())
                    .arg(length)
                    .arg(laidOut)
                    .arg(lastState);
        }
    }
    return QString();
}

QString DocumentChecker::printedPageFault(CTDocumentView &view, CTPage &page)
{
    const QRect onScreen = view.pageScreenRect(&page);
    if (onScreen.isEmpty() || !view.showsPage(&page))
        return {};
    QImage sheet(onScreen.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setWindow(0, 0, page.width(), page.height());
    painter.setViewport(sheet.rect());
    printPage(page, &painter);
    painter.end();
    const PaintContext::Printing printing;
    const QImage shown = view.picture(onScreen);
    if (shown == sheet)
        return {};
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (shown.pixel(x, y) != sheet.pixel(x, y)) {
                const int n = page.document() ? page.document()->pageNumber(&page) : 0;
                return QStringLiteral("page %1 prints otherwise than the view shows it without "
                                      "its marks: first at pixel (%2, %3), printed %4, shown %5")
                        .arg(n)
                        .arg(x)
                        .arg(y)
                        .arg(QColor(sheet.pixel(x, y)).name(), QColor(shown.pixel(x, y)).name());
            }
        }
    }
    return QStringLiteral("page prints otherwise than the view shows it");
}

QString DocumentChecker::tableOverflowFault(CTDocument &document)
{
    for (CTTextBlock *block : textBlocksOf(document)) {
        auto *part = qobject_cast<CTTable *>(block);
        CTTextBlock *frame = part ? part->hostBlock() : nullptr;
        if (!frame || part->rows() < 2)
            continue;
        // The rows drawn: down to the line below the last band that ends inside the block. The
        // part's own bottom lies a cell spacing and its border further down. A part none of
        // whose bands is in sight (a table in text past the chain's end) draws nothing,
        // wherever it lies.
        const int shown = part->shownHeight();
        const int bottom = part->documentRect().top() + shown;
        if (shown > 0 && bottom > frame->documentRect().bottom() + 1) {
            return QStringLiteral("a table part of %1 rows draws rows down to %2, below its "
                                  "block's bottom %3")
                    .arg(part->rows())
                    .arg(bottom)
                    .arg(frame->documentRect().bottom());
        }
        // A block hanging out of its page is drawn whole beside the pages, rows and text alike;
        // one left on its page has nothing that shows what it holds past the page's bottom.
        const bool besideThePages = frame->isDesktopBlock() || frame->hasDesktopAncestor();
        // Like the block's, the page's bottom is its last line: the rows may end just below it.
        if (shown > 0 && frame->page() && !besideThePages
            && bottom > frame->page()->rect().bottom() + 1) {
            return QStringLiteral("a table part of %1 rows draws rows down to %2, past its "
                                  "page's bottom %3")
                    .arg(part->rows())
                    .arg(bottom)
                    .arg(frame->page()->rect().bottom());
        }
        // Rows out of sight belong after the chain's last block, where the overflow mark tells
        // of them; in a block the chain goes on from they should have gone on with it.
        const CTTextContainer *chain = frame->textContainer();
        if (shown < part->height() && !isCutBand(part, frame, shown) && chain
            && chain->lastBlock() != frame && frame->nextLinked(false)) {
            return QStringLiteral("a table part of %1 rows shows %2 of its height %3 in a block "
                                  "its chain goes on from")
                    .arg(part->rows())
                    .arg(shown)
                    .arg(part->height());
        }
    }
    return QString();
}

QString DocumentChecker::typingFault(const CTTextPosition &caret, QChar typed, bool changed,
                                     bool caretWasShown, bool announced)
{
    if (typed.isNull() || announced || (!changed && !caretWasShown))
        return QString();
    if (!caret.block || !caret.block->textContainer()) {
        return caretWasShown ? QStringLiteral("typed '%1' while the caret was shown: the caret is "
                                              "gone, and nothing said why")
                                       .arg(typed)
                             : QString();
    }
    const QString text = textOf(*caret.block->textContainer());
    const int place = readingOffset(*caret.block->textContainer(), caret);
    const int at = place >= 0 ? place - 1 : -1;
    if (at >= 0 && at < text.size() && text.at(at) == typed)
        return QString();
    return QStringLiteral("typed '%1' is not before the caret at %2 of \"%3\"%4")
            .arg(typed)
            .arg(at + 1)
            .arg(text.left(120),
                 changed ? QString()
                         : QStringLiteral(": the key changed nothing while the caret was shown, "
                                          "and nothing said why"));
}

QString DocumentChecker::linkOrderFault(const View &before, CTDocument &document)
{
    QHash<int, int> blocksOfChain;
    for (const int c : before.chainOfBlock)
        ++blocksOfChain[c];
    for (CTTextBlock *block : textBlocksOf(document)) {
        if (!isChainHead(block))
            continue;
        const QList<CTTextBlock *> chain = chainOf(block);
        // The former chains in the order of their blocks, each once.
        QList<int> former;
        QHash<int, int> seen;
        for (CTTextBlock *b : chain) {
            const int c = before.chainOfBlock.value(b, -1);
            if (c < 0)
                continue;
            if (former.isEmpty() || former.last() != c)
                former.append(c);
            ++seen[c];
        }
        // Judged only where whole chains were joined, one after another: a block taken out of
        // a chain leaves its text behind.
        if (former.size() < 2 || seen.size() != former.size())
            continue;
        bool whole = true;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            whole = whole && it.value() == blocksOfChain.value(it.key());
        if (!whole)
            continue;
        QString expected;
        for (const int c : former)
            expected += before.chainTexts.value(c);
        expected.remove(QLatin1Char('\r'));
        const QString found = textOf(*block->textContainer()).remove(QLatin1Char('\r'));
        if (found != expected) {
            return QStringLiteral("the linked chain reads [%1], its blocks' texts in their order "
                                  "were [%2]")
                    .arg(clip(found), clip(expected));
        }
    }
    return QString();
}

QStringList DocumentChecker::printsOf(const QList<CTBlock *> &blocks)
{
    QStringList prints;
    for (CTBlock *block : blocks) {
        std::unique_ptr<CTGShape> shape = block->documentShape();
        QPolygon outline = shape ? shape->polygon() : QPolygon(block->documentRect());
        outline.translate(-outline.boundingRect().topLeft());
        prints.append(QLatin1String(block->metaObject()->className()) + QLatin1Char(' ')
                      + pointList(outline));
    }
    return prints;
}

QString DocumentChecker::pastedOrderFault(const QStringList &copied, const QStringList &pasted)
{
    QStringList a = copied;
    QStringList b = pasted;
    a.sort();
    b.sort();
    if (copied.size() < 2 || a != b || copied == pasted)
        return QString();
    return QStringLiteral("pasted blocks stack as\n  %1\nwhere the copied ones stacked as\n  %2")
            .arg(pasted.join(QStringLiteral("\n  ")), copied.join(QStringLiteral("\n  ")));
}

QString DocumentChecker::treeChoiceFault(int chosenPage, const QList<int> &newBlockPages,
                                         int pagesRemoved, bool chosenRemoved)
{
    if (chosenPage <= 0)
        return QString();
    for (const int page : newBlockPages) {
        if (page != chosenPage) {
            return QStringLiteral("page %1 was chosen in the layout tree, and the paste put a "
                                  "block on page %2")
                    .arg(chosenPage)
                    .arg(page);
        }
    }
    if (pagesRemoved > 0 && !chosenRemoved) {
        return QStringLiteral("page %1 was chosen in the layout tree, and Delete took out %2 "
                              "other pages")
                .arg(chosenPage)
                .arg(pagesRemoved);
    }
    return QString();
}

QString DocumentChecker::modifiedFault(const View &before, const View &after, bool wasModified,
                                       bool isModified, bool saved, bool changesNothing)
{
    if (saved)
        return isModified ? QStringLiteral("the document is still modified after a save")
                          : QString();
    if (before.bytes != after.bytes && !isModified) {
        return QStringLiteral("the document changed but is not marked modified: ")
                + firstDifference(before.bytes, after.bytes);
    }
    if (changesNothing && !wasModified && isModified)
        return QStringLiteral("an action that changes nothing marked the document modified");
    return QString();
}

QString DocumentChecker::recordedFault(bool recorded, bool isModified, bool saved)
{
    if (recorded && !isModified && !saved)
        return QStringLiteral("the action recorded an undo step but left the document unmodified");
    return QString();
}

QString DocumentChecker::wellFormedFault(const QByteArray &file)
{
    // The file's own form: an empty line, three prologue lines that no XML parser takes, then
    // one tag per line, text written as it is with "&" unescaped and no other character
    // referred to but "<", ">" and the double quote.
    static const QByteArray prologue = QByteArrayLiteral(
            "\n<?XML VERSION=\"1.0\"  RMD=\"ALL\"?>\n"
            "<!DOCTYPE library SYSTEM  \"/usr/share/Brevoxa/Parvane/etc/parvane.dtd\">\n"
            "<?XML ENCODING=\"ISO-Latin -1\"?>\n");
    if (!file.startsWith(prologue))
        return QStringLiteral("the saved file does not start with the prologue: ")
                + clip(QString::fromLatin1(file.left(prologue.size())));
    QString elements = QString::fromLatin1(file.mid(prologue.size()));
    static const QRegularExpression bareAmpersand(QStringLiteral("&(?!#(60|62|34);)"));
    elements.replace(bareAmpersand, QStringLiteral("&amp;"));
    // Characters that XML keeps out of any document are the text's as the user typed them.
    for (QChar &c : elements) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = QLatin1Char(' ');
    }
    QXmlStreamReader reader(elements);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return {};
    const QStringList lines = elements.split(u'\n');
    const qint64 line = reader.lineNumber();
    return QStringLiteral("the saved file's elements are not well-formed XML: %1 at line %2, "
                          "column %3: %4")
            .arg(reader.errorString())
            .arg(line + 4)
            .arg(reader.columnNumber())
            .arg(clip(lines.value(line - 1)));
}

QString DocumentChecker::printedFileFault(const QByteArray &pdf, int sheets, bool landscape)
{
    // The writer keeps every page's dictionary, with its size, in plain text.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+"
                           "(-?[\\d.]+)\\s*\\]"));
    const QString text = QString::fromLatin1(pdf);
    qsizetype found = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++found;
    if (found != sheets) {
        return QStringLiteral("the print holds %1 pages, where the range and copies asked for %2")
                .arg(found)
                .arg(sheets);
    }
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double width = m.captured(3).toDouble() - m.captured(1).toDouble();
        const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
        if (width != height && (width > height) != landscape) {
            return QStringLiteral("a printed page is %1 by %2 points, not %3 as asked")
                    .arg(width)
                    .arg(height)
                    .arg(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        }
    }
    return {};
}

QString DocumentChecker::firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> la = a.split('\n');
    const QList<QByteArray> lb = b.split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        if (la.value(i) != lb.value(i)) {
            // Long lines are shown from a little before where they part.
            const QByteArray &x = la.value(i);
            const QByteArray &y = lb.value(i);
            qsizetype at = 0;
            while (at < x.size() && at < y.size() && x.at(at) == y.at(at))
                ++at;
            const qsizetype from = at > 200 ? at - 100 : 0;
            return QStringLiteral("line %1%2\n  expected: %3\n  found:    %4")
                    .arg(i + 1)
                    .arg(from > 0 ? QStringLiteral(", from character %1").arg(from + 1) : QString(),
                         QString::fromLatin1(x.mid(from, 300)),
                         QString::fromLatin1(y.mid(from, 300)));
        }
    }
    return QStringLiteral("no line differs");
}

namespace {

// The first place at which a and b differ from the front, and from the back, each as far as
// the shorter text lets it go: between them lie all the ways to read one as the other with one
// piece cut out or put in.
std::pair<int, int> sharedEnds(const QString &a, const QString &b)
{
    const int shorter = int(std::min(a.size(), b.size()));
    int front = 0;
    while (front < shorter && a.at(front) == b.at(front))
        ++front;
    int back = 0;
    while (back < shorter && a.at(a.size() - 1 - back) == b.at(b.size() - 1 - back))
        ++back;
    return {front, back};
}

} // namespace

QString DocumentChecker::tableFlowFault(CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    for (CTPage *page : pagesOf(document))
        collectTextBlocks(page->blocks(), &blocks);
    // Per block: the stretches of it that parts draw rows in, and the part drawing each.
    QHash<const CTTextBlock *, QList<std::pair<QRect, const CTTable *>>> drawn;
    for (CTTextBlock *head : std::as_const(blocks)) {
        if (!isChainHead(head))
            continue;
        const QList<CTTextBlock *> chain = chainOf(head);
        const int laidOut = laidOutCount(chain);
        int offset = 0;
        for (const Paragraph *p : head->textContainer()->paragraphs()) {
            const int start = offset;
            offset += int(p->text().size());
            CTTableManager *manager = p->tableManager();
            // A table in text no block reached keeps the places of its last layout.
            if (!manager || start >= laidOut)
                continue;
            int lastFrame = -1;
            int lastPart = -1;
            for (int i = 0; i < manager->partCount(); ++i) {
                const CTTable *part = manager->part(i);
                if (!part || part->rows() == 0)
                    continue;
                const CTTextBlock *frame = part->hostBlock();
                const int at = int(chain.indexOf(const_cast<CTTextBlock *>(frame)));
                const QString which = QStringLiteral("part %1 (%2 rows) of a table of %3 parts")
                                              .arg(i)
                                              .arg(part->rows())
                                              .arg(manager->partCount());
                if (at < 0)
                    return which + QStringLiteral(" lies in a block outside its chain");
                if (at <= lastFrame) {
                    return which
                            + QStringLiteral(" lies in block %1 of its chain of %2, where part "
                                             "%3 lies or after it")
                                      .arg(at)
                                      .arg(chain.size())
                                      .arg(lastPart);
                }
                lastFrame = at;
                lastPart = i;
                const bool last = frame == chain.last();
                const int shown = part->isVisible() ? std::max(part->shownHeight(), 0) : 0;
                if (!last && !isCutBand(part, frame, shown) && shown < part->height()) {
                    return which
                            + QStringLiteral(" draws %1 of its height %2 in block %3 of its "
                                             "chain of %4: rows the chain goes on from are "
                                             "drawn nowhere")
                                      .arg(shown)
                                      .arg(part->height())
                                      .arg(at)
                                      .arg(chain.size());
                }
                if (shown <= 0)
                    continue;
                const QRect rect = part->documentRect();
                if (rect.top() < frame->documentRect().top()) {
                    return which
                            + QStringLiteral(" starts at %1, above its block's top %2")
                                      .arg(rect.top())
                                      .arg(frame->documentRect().top());
                }
                const QRect rows(rect.left(), rect.top(), std::max(rect.width(), 1), shown);
                for (const auto &[other, otherPart] : drawn.value(frame)) {
                    if (other.intersects(rows)) {
                        return which
                                + QStringLiteral(" draws rows %1 to %2 over another part's %3 "
                                                 "to %4 in the same block")
                                          .arg(rows.top())
                                          .arg(rows.bottom())
                                          .arg(other.top())
                                          .arg(other.bottom());
                    }
                }
                drawn[frame].append({rows, part});
            }
        }
    }
    return QString();
}

QString DocumentChecker::hiddenDropCapFault(CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    for (CTPage *page : pagesOf(document))
        collectTextBlocks(page->blocks(), &blocks);
    for (CTTextBlock *head : std::as_const(blocks)) {
        if (!isChainHead(head))
            continue;
        const int laidOut = laidOutCount(chainOf(head));
        int offset = 0;
        for (const Paragraph *p : head->textContainer()->paragraphs()) {
            const int start = offset;
            offset += int(p->text().size());
            if (start >= laidOut)
                break;
            if (!p->hasDropCap() || p->dropCapText().isEmpty() || !p->style()
                || !p->style()->dropCaps()
                || p->style()->dropCaps()->Position == DropCapsStyle::None)
                continue;
            const QRect capital = p->dropCapRect();
            if (capital.width() <= 0 || capital.height() <= 0) {
                return QStringLiteral("the drop cap \"%1\" of a laid-out paragraph is drawn %2 x "
                                      "%3: its letters are out of the text and out of sight")
                        .arg(QString::fromLatin1(p->dropCapText()))
                        .arg(capital.width())
                        .arg(capital.height());
            }
        }
    }
    return QString();
}

DocumentChecker::KeyStart DocumentChecker::keyStart(const CTTextPosition &caret,
                                                    const CTTextPosition *anchor)
{
    KeyStart start;
    const CTTextContainer *container = caret.block ? caret.block->textContainer() : nullptr;
    if (!container)
        return start;
    start.caret = readingOffset(*container, caret, &start.paragraphFrom, &start.paragraphTo);
    if (start.caret < 0)
        return start;
    // Shift+End takes the row's end mark in: the caret then stands at the next paragraph's
    // start but is still shown on that row, whose paragraph the next line key keeps to.
    if (start.caret == start.paragraphFrom && caret.line) {
        CTTextPosition located = caret;
        located.locate();
        const Paragraph *before = nullptr;
        for (const Paragraph *p : container->paragraphs()) {
            if (p == caret.paragraph)
                break;
            before = p;
        }
        if (before && (located.block != caret.block || located.lineIndex != caret.lineIndex)) {
            start.paragraphTo = start.paragraphFrom;
            start.paragraphFrom -= readingLength(before);
        }
    }
    start.block = caret.block;
    start.text = textOf(*container);
    if (anchor) {
        const int other = readingOffset(*container, *anchor);
        if (other >= 0 && other != start.caret) {
            start.selectionFrom = std::min(other, start.caret);
            start.selectionTo = std::max(other, start.caret);
        }
    }
    return start;
}

QString DocumentChecker::deletingKeyFault(const KeyStart &start, Deletion direction)
{
    const CTTextContainer *container = start.block ? start.block->textContainer() : nullptr;
    if (!container)
        return QString();
    const QString now = textOf(*container);
    if (now == start.text)
        return QString();
    const int cut = int(start.text.size() - now.size());
    const auto [front, back] = sharedEnds(start.text, now);
    const QString where
            = QStringLiteral(" (caret at %1%2) of \"%3\", now \"%4\"")
                      .arg(start.caret)
                      .arg(start.selectionFrom < 0 ? QString()
                                                   : QStringLiteral(", selection %1 to %2")
                                                             .arg(start.selectionFrom)
                                                             .arg(start.selectionTo))
                      .arg(clip(start.text.left(300)), clip(now.left(300)));
    // One piece cut out: the texts share all but it, from the front and from the back.
    if (cut <= 0 || front + back < int(now.size()))
        return QStringLiteral("a key that deletes put text in") + where;
    // The piece may start anywhere from lowest to highest: a run of equal letters reads alike
    // whichever of them went.
    const int highest = front;
    const int lowest = int(now.size()) - back;
    const bool forward = direction == Deletion::Forward || direction == Deletion::ToLineEnd;
    const bool lineWise = direction == Deletion::ToLineEnd || direction == Deletion::ToLineStart;
    const int from = forward ? start.caret : start.caret - cut;
    const bool atCaret = lowest <= from && from <= highest
            && (!lineWise || (from >= start.paragraphFrom && from + cut < start.paragraphTo));
    const bool selected = start.selectionFrom >= 0
            && std::max(start.selectionFrom, lowest) <= std::min(start.selectionTo - cut, highest);
    if (atCaret || selected)
        return QString();
    return QStringLiteral("a key that deletes took %1 characters out at %2").arg(cut).arg(highest)
            + where;
}

QString DocumentChecker::lineKeyFault(const KeyStart &start, const CTTextPosition &caret)
{
    // Another block of the chain holds the same text: the caret may go there.
    if (!start.block || !caret.block || !start.block->textContainer()
        || caret.block->textContainer() != start.block->textContainer())
        return QString();
    const CTTextContainer &container = *caret.block->textContainer();
    // The key moves the caret only: in other text its places mean nothing.
    if (textOf(container) != start.text)
        return QString();
    const int at = readingOffset(container, caret);
    if (at >= start.paragraphFrom && at <= start.paragraphTo)
        return QString();
    return QStringLiteral("a key to the line's start or end took the caret from %1 to %2, out of "
                          "its paragraph (%3 to %4) of \"%5\"")
            .arg(start.caret)
            .arg(at)
            .arg(start.paragraphFrom)
            .arg(start.paragraphTo)
            .arg(clip(start.text.left(300)));
}

QList<std::pair<CTTextBlock *, CTTableManager *>> DocumentChecker::anchoredTables(
        CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    for (CTPage *page : pagesOf(document))
        collectTextBlocks(page->blocks(), &blocks);
    QList<std::pair<CTTextBlock *, CTTableManager *>> tables;
    for (CTTextBlock *head : std::as_const(blocks)) {
        if (!isChainHead(head))
            continue;
        for (const Paragraph *p : head->textContainer()->paragraphs()) {
            if (p->tableManager())
                tables.append({head, p->tableManager()});
        }
    }
    return tables;
}

QStringList DocumentChecker::cellTexts(const CTTableManager &table)
{
    QStringList texts;
    for (int i = 0; i < table.partCount(); ++i) {
        if (const CTTable *part = table.part(i)) {
            for (CTTextBlock *cell : cellsOf(*part))
                texts.append(cell->textContainer() ? textOf(*cell->textContainer()) : QString());
        }
    }
    return texts;
}

bool DocumentChecker::overflows(CTTextBlock *head)
{
    return head && head->textContainer()
            && laidOutCount(chainOf(head)) < int(head->textContainer()->plainText().size());
}

QString DocumentChecker::pastedTablesFault(const QList<QStringList> &before,
                                           const QList<QStringList> &copied,
                                           const QList<QStringList> &after)
{
    if (copied.isEmpty() || after.size() != before.size() + copied.size())
        return QString();
    // What is there now that was not before, table by table.
    QList<QStringList> made = after;
    for (const QStringList &table : before) {
        const qsizetype at = made.indexOf(table);
        if (at >= 0)
            made.removeAt(at);
    }
    QList<QStringList> expected = copied;
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    if (made == expected)
        return QString();
    const auto shown = [](const QList<QStringList> &tables) {
        QStringList parts;
        for (const QStringList &cells : tables)
            parts.append(QLatin1Char('[') + clip(cells.join(QLatin1Char('|'))) + QLatin1Char(']'));
        return parts.join(QLatin1Char(' '));
    };
    return QStringLiteral("the paste made tables whose cells hold %1, the tables copied held %2")
            .arg(shown(made), shown(expected));
}
