#include "../document/blocks/recordingview.h"
#include "../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/undo/undostack.h"
#include "document/viewhost.h"
#include "tablefixture.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

// A one-page document with a chain of text blocks of the given rectangles, the caret at the
// start of the first, laid out in fixed metrics. The table goes below an empty line 13 high:
// a first frame 400 x 200 takes four rows of 40, every other one five.
class ChainFixture
{
public:
    explicit ChainFixture(const QList<QRect> &rects)
    {
        CTMetricsSource::setCurrent(&m_fixed);
        CTWrapper::instance();
        document = newTextDocument(1);
        wp = CTWordProcessor::install(document.get());
        for (const QRect &r : rects) {
            CTTextBlock *b = drawTextBlock(document->page(1), r);
            if (!frames.isEmpty())
                frames.first()->appendToChain(b, false);
            frames << b;
        }
        frames.first()->rewrap(0, 2);
        wp->activateBlock(frames.first(), QPoint(0, 0), true);
        m_setupFrames = int(frameNames(document->undoStack()).size());
    }
    ~ChainFixture()
    {
        document.reset();
        CTMetricsSource::setCurrent(nullptr);
    }

    // Null when the manager refused; the anchoring paragraph keeps it otherwise.
    CTTableManager *insert(int rows, int columns, int rowHeight = 40, int columnWidth = 0,
                           int space = 0, bool fitToFrame = false)
    {
        auto manager = std::make_unique<CTTableManager>(frames.first(), rows, columns, rowHeight,
                                                        columnWidth, false, fitToFrame, space);
        if (!manager->paragraph())
            return nullptr;
        return manager.release();
    }

    QList<int> partRows(const CTTableManager *m) const
    {
        QList<int> rows;
        for (int i = 0; i < m->partCount(); ++i)
            rows << m->part(i)->rows();
        return rows;
    }
    // The chain index of each part's frame; -1 for a part out of every frame.
    QList<int> partFrames(const CTTableManager *m) const
    {
        QList<int> result;
        for (int i = 0; i < m->partCount(); ++i) {
            CTTable *p = m->part(i);
            CTTextBlock *host = p->hostBlock();
            result << (host && host->childIndex(p) >= 0 ? int(frames.indexOf(host)) : -1);
        }
        return result;
    }
    // The rows each frame of the chain shows.
    QList<int> frameRows(const CTTableManager *m) const
    {
        QList<int> rows(frames.size());
        for (int i = 0; i < m->partCount(); ++i) {
            const CTTable *p = m->part(i);
            const qsizetype frame = frames.indexOf(p->hostBlock());
            if (frame >= 0 && p->isVisible() && p->hostBlock()->childIndex(p) >= 0)
                rows[frame] += p->rows();
        }
        return rows;
    }
    QList<CTCell *> cellsOf(const CTTableManager *m) const
    {
        QList<CTCell *> cells;
        for (int i = 0; i < m->partCount(); ++i) {
            const CTTable *p = m->part(i);
            for (int r = 0; r < p->rows(); ++r) {
                for (int c = 0; c < p->columns(); ++c)
                    cells << p->cell(r, c);
            }
        }
        return cells;
    }
    // The undo frames after those of drawing the frames.
    QStringList undoFrames() const { return frameNames(document->undoStack()).mid(m_setupFrames); }
    Paragraph *anchorParagraph() const
    {
        return frames.first()->textContainer()->paragraphs().last();
    }

    CTFixedMetricsSource m_fixed;
    RecordingView view;
    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    QList<CTTextBlock *> frames;
    int m_setupFrames = 0;
};

// Whether the joined sides of the part's cells make whole rectangles: every cell of a merged
// area finds that same area. A file keeps nothing else.
bool wholeMergedAreas(const CTTable *part)
{
    for (int r = 0; r < part->rows(); ++r) {
        for (int c = 0; c < part->columns(); ++c) {
            const CTCellRange m = part->mergedArea(r, c);
            for (int i = m.topRow(); i < m.bottomRow(); ++i) {
                for (int j = m.leftColumn(); j < m.rightColumn(); ++j) {
                    if (!part->mergedArea(i, j).sameArea(m))
                        return false;
                }
            }
        }
    }
    return true;
}

const QRect smallFrame(0, 0, 400, 200);
const QRect tallFrame(0, 0, 400, 9000);

QList<QRect> stackedFrames(int count, const QRect &r)
{
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects << r.translated(0, i * (r.height() + 10));
    return rects;
}

} // namespace

class tst_TableManager : public QObject
{
    Q_OBJECT
private slots:
    void createsTable_data();
    void createsTable();
    void refusesBadValues_data();
    void refusesBadValues();
    void flowsAcrossFrames_data();
    void flowsAcrossFrames();
    void passFromALaterFrame_data();
    void passFromALaterFrame();
    void mergedBandsStayTogether();
    void growingRowPushesBandsOn();
    void rowsPushedIntoANewPartFlowOn_data();
    void rowsPushedIntoANewPartFlowOn();
    void rowTallerThanAFrameTakesOne_data();
    void rowTallerThanAFrameTakesOne();
    void columnsUndoneAfterAPartWasMadeAnew_data();
    void columnsUndoneAfterAPartWasMadeAnew();
    void atLeastRowsFollowTheirText_data();
    void atLeastRowsFollowTheirText();
    void spacedPartsFitTheirFrames_data();
    void spacedPartsFitTheirFrames();
    void spacedPropertiesUndoneAndRedone_data();
    void spacedPropertiesUndoneAndRedone();
    void shrinkingRowTakesBandsFromSeveralParts();
    void narrowedColumnsMoveGrownRowsOn_data();
    void columnsSplitInOnePartSplitInAll_data();
    void columnsSplitInOnePartSplitInAll();
    void narrowedColumnsMoveGrownRowsOn();
    void typedLinesMoveBandsOn_data();
    void typedLinesMoveBandsOn();
    void deleteAndUndoRestoreSameParts();
    void undoInsertTable();
    void backspaceDeletesTable();
    void backspaceUndoneInAReadDocument();
    void selectionOverTheTable_data();
    void selectionOverTheTable();
    void savedTwiceIsIdentical();
    void partBeyondItsPageIsNoDesktopBlock();
    void addRowsGoToLastPart();
    void tableInsertedWhereTheFirstFrameHoldsNoLine();
    void tableAfterTextInALaterFrameFlowsOn_data();
    void tableAfterTextInALaterFrameFlowsOn();
    void copiedRowsFollowTheirText_data();
    void copiedRowsFollowTheirText();
    void copiedTallRowsFlowOnWhole_data();
    void copiedTallRowsFlowOnWhole();
    void deleteWholePartDeletesTable();
    void splitRefusals_data();
    void splitRefusals();
    void mergeRemovesJoinedRow_data();
    void mergeRemovesJoinedRow();
    void mergedCellIsTheSelection();
    void rangeCuttingAMergedAreaIsRefused_data();
    void rangeCuttingAMergedAreaIsRefused();
    void addingNothingRecordsNothing_data();
    void addingNothingRecordsNothing();
    void rowsPastTheChainAreOutOfSight_data();
    void rowsPastTheChainAreOutOfSight();
    void tableTooWideForItsFrameIsMarked_data();
    void tableTooWideForItsFrameIsMarked();
    void tableInTextPastTheChainIsOutOfSight_data();
    void tableInTextPastTheChainIsOutOfSight();
    void draggedBorders_data();
    void draggedBorders();
    void init() { m_env = std::make_unique<DocumentEnvironment>(); }
    void cleanup() { m_env.reset(); }

private:
    std::unique_ptr<DocumentEnvironment> m_env;
};

void tst_TableManager::createsTable_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("space");
    QTest::addColumn<QSize>("partSize");
    QTest::addColumn<int>("firstRowHeight");
    QTest::addColumn<QList<int>>("widths");
    // (399 - 10 + 5) / 5 = 78, remainder 4 for the last columns.
    QTest::newRow("auto sizes fit the frame")
            << 4 << 5 << 0 << 0 << 0 << QSize(390, 157) << 40 << QList<int> {78, 79, 79, 79, 79};
    QTest::newRow("explicit width")
            << 2 << 3 << 40 << 50 << 0 << QSize(148, 79) << 40 << QList<int> {50, 50, 50};
    // Rows are at least 20 high, and the part as high as its rows.
    QTest::newRow("low rows") << 2 << 3 << 10 << 50 << 0 << QSize(148, 39) << 20
                              << QList<int> {50, 50, 50};
    // Columns are at least 10 wide, and the part as wide as its columns: 40 x 10 - 40 + 1.
    QTest::newRow("narrow columns")
            << 1 << 40 << 0 << 5 << 0 << QSize(361, 40) << 40 << QList<int>(40, 10);
    QTest::newRow("spacing") << 2 << 2 << 40 << 50 << 5 << QSize(114, 94) << 40
                             << QList<int> {50, 50};
}

void tst_TableManager::createsTable()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, rowHeight);
    QFETCH(int, columnWidth);
    QFETCH(int, space);
    QFETCH(QSize, partSize);
    QFETCH(int, firstRowHeight);
    QFETCH(QList<int>, widths);
    ChainFixture f({QRect(0, 0, 400, 400)});
    CTTableManager *m = f.insert(rows, columns, rowHeight, columnWidth, space);
    QVERIFY(m);
    QCOMPARE(m->partCount(), 1);
    CTTable *part = m->part(0);
    QCOMPARE(part->rows(), rows);
    QCOMPARE(part->boundingRect().size(), partSize);
    // At the left offset, where the layout put the first band: below the line of the paragraph
    // the table was inserted after.
    QCOMPARE(part->boundingRect().topLeft(), QPoint(5, 14));
    QCOMPARE(part->rowHeight(0), firstRowHeight);
    QList<int> actual;
    for (int c = 0; c < part->columns(); ++c)
        actual << part->columnWidth(c);
    QCOMPARE(actual, widths);
    QCOMPARE(m->flags(), 0x7);
    QCOMPARE(f.undoFrames(), QStringList {"Insert Table"});
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(f.view.getActiveBlock(), part->cell(0, 0));
}

void tst_TableManager::refusesBadValues_data()
{
    QTest::addColumn<bool>("withFrame");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("space");
    QTest::newRow("no frame") << false << 2 << 2 << 0;
    QTest::newRow("no rows") << true << 0 << 2 << 0;
    QTest::newRow("no columns") << true << 2 << 0 << 0;
    QTest::newRow("negative spacing") << true << 2 << 2 << -1;
    QTest::newRow("too many columns") << true << 2 << 101 << 0;
}

void tst_TableManager::refusesBadValues()
{
    QFETCH(bool, withFrame);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, space);
    ChainFixture f({smallFrame});
    CTTableManager m;
    QVERIFY(!m.createTable(withFrame ? f.frames.first() : nullptr, rows, columns, 40, 0, false,
                           false, space));
    QCOMPARE(m.partCount(), 0);
    QVERIFY(f.frames.first()->children().isEmpty());
    QCOMPARE(f.frames.first()->textContainer()->paragraphs().count(), 1);
    QVERIFY(f.undoFrames().isEmpty());
}

void tst_TableManager::flowsAcrossFrames_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("partRows");
    QTest::addColumn<QList<int>>("partFrames");
    QTest::newRow("two hundred rows in one frame")
            << QList<QRect> {tallFrame} << 200 << QList<int> {100, 100} << QList<int> {0, 0};
    QTest::newRow("one hundred fifty rows")
            << QList<QRect> {tallFrame} << 150 << QList<int> {100, 50} << QList<int> {0, 0};
    QTest::newRow("five rows a frame")
            << stackedFrames(3, smallFrame) << 12 << QList<int> {4, 5, 3} << QList<int> {0, 1, 2};
    // The last frame keeps what does not fit and reaches below.
    QTest::newRow("chain too short")
            << stackedFrames(2, smallFrame) << 12 << QList<int> {4, 8} << QList<int> {0, 1};
    // Parts of a hundred rows follow each other down from the frame.
    QTest::newRow("three parts, one short frame")
            << QList<QRect> {smallFrame} << 250 << QList<int> {100, 100, 50}
            << QList<int> {0, 0, 0};
}

void tst_TableManager::flowsAcrossFrames()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(int, rows);
    QFETCH(QList<int>, partRows);
    QFETCH(QList<int>, partFrames);
    ChainFixture f(rects);
    CTTableManager *m = f.insert(rows, 3);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), partRows);
    QCOMPARE(f.partFrames(m), partFrames);
    QCOMPARE(m->rowCount(), rows);
    // Parts sharing a frame follow each other; every part starts where its first band went.
    for (int i = 1; i < m->partCount(); ++i) {
        const QRect prev = m->part(i - 1)->boundingRect();
        const QRect here = m->part(i)->boundingRect();
        if (partFrames[i] == partFrames[i - 1])
            QCOMPARE(here.top(), prev.top() + 39 * partRows[i - 1]);
        else
            QCOMPARE(here.top(), i == 0 ? 14 : 1);
        QVERIFY(m->part(i)->isVisible());
    }
    // The chain's last frame takes what is left: every pass places the whole table.
    QCOMPARE(m->flowStart(), 0);
    QCOMPARE(m->flowPart(), 0);
    // Laid out again, the table takes the same places.
    f.frames.first()->setWrapState(0, 1);
    f.frames.first()->rewrap(0, 2);
    QCOMPARE(f.partRows(m), partRows);
    QCOMPARE(f.partFrames(m), partFrames);
}

void tst_TableManager::passFromALaterFrame_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("frame appended to the chain") << "append";
    QTest::newRow("frame linked in before the last") << "insert";
    QTest::newRow("last frame laid out") << "last";
    QTest::newRow("middle frame laid out") << "middle";
}

// A layout pass that begins in a frame after the first, inside the table, places the bands
// into that frame's own part: each part keeps the rows of its frame.
void tst_TableManager::passFromALaterFrame()
{
    QFETCH(QString, change);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    const QList<int> rows {4, 5, 3};
    QCOMPARE(f.partRows(m), rows);
    if (change == "append" || change == "insert") {
        CTTextBlock *added = drawTextBlock(f.document->page(1), smallFrame.translated(0, 700));
        if (change == "append")
            f.frames.first()->appendToChain(added, true);
        else
            f.frames.last()->insertBefore(added, true);
    } else {
        CTTextBlock *frame = f.frames.at(change == "last" ? 2 : 1);
        frame->setWrapState(0, 1);
        frame->rewrap(0, 1);
    }
    QCOMPARE(f.partRows(m), rows);
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1, change == "insert" ? -1 : 2}));
    QCOMPARE(m->rowCount(), 12);
}

void tst_TableManager::mergedBandsStayTogether()
{
    ChainFixture f({QRect(0, 0, 400, 1000), QRect(0, 1010, 400, 1000)});
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), QList<int> {12});
    // Rows 4 and 5 become one band.
    QVERIFY(m->mergeCells(m->part(0), CTCellRange(4, 0, 6, 1)));
    CTCell *anchor = m->part(0)->cell(4, 0);
    // The first frame now has room for four rows and the band's first row only.
    QVERIFY(f.frames[0]->setSize(400, 200));
    f.frames[0]->rewrap(0, 0);
    QCOMPARE(f.partRows(m), (QList<int> {4, 8}));
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1}));
    QCOMPARE(m->part(1)->cell(0, 0), anchor);
    QCOMPARE(m->part(1)->mergedArea(0, 0).bottomRow(), 2);
}

void tst_TableManager::growingRowPushesBandsOn()
{
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), (QList<int> {4, 5, 3}));
    // A taller first row leaves room for three rows in the first frame.
    CTTable *part = m->part(0);
    QVERIFY(m->resizeRows(part, {80}, 0, 1, true));
    QCOMPARE(f.partRows(m), (QList<int> {3, 5, 4}));
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1, 2}));
    f.document->undoStack()->slotUndo();
    QCOMPARE(f.partRows(m), (QList<int> {4, 5, 3}));
}

void tst_TableManager::rowsPushedIntoANewPartFlowOn_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("row above made taller") << "resize";
    QTest::newRow("lines typed above the table") << "type";
    // The range laid out ends in the first frame; the frames after it must follow.
    QTest::newRow("selected paragraph above given space") << "style";
}

// Rows the first frame gives up fill the second part past its frame: the rows it pushes on
// go into a part made for them, which lies in the next frame, below nothing.
void tst_TableManager::rowsPushedIntoANewPartFlowOn()
{
    QFETCH(QString, change);
    ChainFixture f(stackedFrames(4, smallFrame));
    CTTableManager *m = f.insert(9, 3);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), (QList<int> {4, 5}));
    if (change == "resize") {
        QVERIFY(m->resizeRows(m->part(0), {100}, 0, 1, true));
    } else if (change == "type") {
        f.wp->activateBlock(f.frames.first(), QPoint(0, 0), true);
        for (int i = 0; i < 4; ++i)
            f.wp->typeCharacter('\n', true);
    } else {
        f.wp->activateBlock(f.frames.first(), QPoint(0, 0), true);
        for (char c : QByteArrayLiteral("Price"))
            f.wp->typeCharacter(c, true);
        CTTextPosition at = f.wp->caret();
        at.setTextOffset(0);
        at.updateIndexes();
        at.locate();
        f.wp->setAnchor(at);
        f.wp->setSelectionFlag(true);
        ParagraphStyle style(*at.paragraph->style());
        Margins margins;
        margins.Top = 50;
        style.setMargins(margins, false);
        const long masks[2] = {ParagraphStyle::MarginsBit, 0};
        f.wp->setSelectionParagraphStyle(&style, masks);
    }
    QCOMPARE(f.partRows(m), (QList<int> {3, 5, 1}));
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1, 2}));
    QCOMPARE(f.frameRows(m), (QList<int> {3, 5, 1, 0}));
    for (int i = 0; i < m->partCount(); ++i)
        QCOMPARE(m->part(i)->shownHeight(), m->part(i)->height());
}

void tst_TableManager::rowTallerThanAFrameTakesOne_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("grownRows"); // shown in each frame
    QTest::addColumn<int>("frame"); // that the row takes
    // Below the empty line the first frame has less room than the row needs, but no frame has
    // more: the row starts there, under the line, and is not pushed on to leave it blank.
    QTest::newRow("first row of the table") << 0 << 0 << QList<int> {1, 5, 5, 1} << 0;
    QTest::newRow("row inside a later part") << 1 << 1 << QList<int> {4, 1, 1, 6} << 2;
}

// A row taller than any frame takes an empty frame of its own, drawn cut at its bottom; the rows
// after it follow in the next frames. Undo gives it back its height and the table its flow.
void tst_TableManager::rowTallerThanAFrameTakesOne()
{
    QFETCH(int, part);
    QFETCH(int, row);
    QFETCH(QList<int>, grownRows);
    QFETCH(int, frame);
    ChainFixture f(stackedFrames(4, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    const QList<int> before {4, 5, 3, 0};
    QCOMPARE(f.frameRows(m), before);
    const QList<CTCell *> cells = f.cellsOf(m);
    CTCell *tall = m->part(part)->cell(row, 0);
    const QList<int> behaviourBefore = m->part(part)->cellsHeightBehaviour(row, 1);
    const QList<int> heights {300};
    const QList<int> behaviours {300};
    QVERIFY(m->setCellsProperties(m->part(part), nullptr, &heights, &behaviours,
                                  CTCellRange(row, 0, row + 1, 1)));
    QCOMPARE(f.frameRows(m), grownRows);
    QCOMPARE(f.cellsOf(m), cells);
    CTTable *holder = tall->table();
    QCOMPARE(holder->hostBlock(), f.frames.at(frame));
    QCOMPARE(holder->rows(), 1);

    // The frame shows the row down to its bottom: the part's left border runs through it.
    const QRect block = f.frames.at(frame)->boundingRect();
    QImage image(block.right() + 50, block.bottom() + 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        f.frames.at(frame)->paint(&painter, image.rect());
    }
    const int x = block.left() + holder->boundingRect().left();
    for (int y : {block.center().y(), block.bottom() - 3})
        QVERIFY2(image.pixel(x, y) != qRgb(255, 255, 255), qPrintable(QString::number(y)));

    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(f.frameRows(m), before);
    QCOMPARE(tall->realHeight(), 40);
    QCOMPARE(f.cellsOf(m), cells);
    for (int i = 0; i < m->partCount(); ++i)
        QCOMPARE(rowHeights(m->part(i)), QList<int>(m->part(i)->rows(), 40));
    // The row's cells get back their height behaviour too: kept, it would hold the row tall
    // when the file is read again.
    int tallRow = -1;
    int tallColumn = -1;
    QVERIFY(tall->table()->findCell(tall, &tallRow, &tallColumn));
    QCOMPARE(tall->table()->cellsHeightBehaviour(tallRow, 1), behaviourBefore);
    stack->slotRedo();
    QCOMPARE(f.frameRows(m), grownRows);
    QCOMPARE(tall->realHeight(), 300);
    QCOMPARE(tall->heightBehavior(), 300);
}

void tst_TableManager::columnsUndoneAfterAPartWasMadeAnew_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("added columns") << true;
    QTest::newRow("inserted columns") << false;
}

// A row grown past its frame's room empties the first part, which goes; undone, the rows flow
// back over the parts that lived on and one made anew at the end. The records of the column
// change before must still reach every row once.
void tst_TableManager::columnsUndoneAfterAPartWasMadeAnew()
{
    QFETCH(bool, append);
    ChainFixture f(stackedFrames(4, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    const QList<int> before {4, 5, 3};
    QCOMPARE(f.partRows(m), before);
    const QPointer<CTTable> first = m->part(0);
    QVERIFY(append ? m->addColumns(m->part(0), 2) : m->insertColumns(m->part(0), 1, 2));
    // Taller than the room under the first frame's empty line, not than a frame.
    const QList<int> heights {190};
    const QList<int> behaviours {190};
    QVERIFY(m->setCellsProperties(m->part(0), nullptr, &heights, &behaviours,
                                  CTCellRange(0, 0, 1, 1)));
    QVERIFY(!first);
    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(f.partRows(m), before);
    const auto columnsOf = [m] {
        QList<int> columns;
        for (int i = 0; i < m->partCount(); ++i)
            columns << m->part(i)->columns();
        return columns;
    };
    const auto childCells = [m] {
        int cells = 0;
        for (int i = 0; i < m->partCount(); ++i) {
            for (CTBlock *child : m->part(i)->children())
                cells += qobject_cast<CTCell *>(child) ? 1 : 0;
        }
        return cells;
    };
    QCOMPARE(columnsOf(), (QList<int> {5, 5, 5}));
    stack->slotUndo();
    QCOMPARE(columnsOf(), (QList<int> {3, 3, 3}));
    QCOMPARE(childCells(), 12 * 3);
    QCOMPARE(f.cellsOf(m).size(), 12 * 3);
    stack->slotRedo();
    QCOMPARE(columnsOf(), (QList<int> {5, 5, 5}));
    QCOMPARE(childCells(), 12 * 5);
    QVERIFY(!f.cellsOf(m).contains(nullptr));
}

void tst_TableManager::atLeastRowsFollowTheirText_data()
{
    QTest::addColumn<int>("exactHeight"); // given to the rows first
    QTest::addColumn<int>("atLeast"); // then given as At Least
    QTest::newRow("exact rows taller than the text") << 200 << 40;
    QTest::newRow("exact rows shorter than the text") << 30 << 40;
    QTest::newRow("at least the smallest row") << 200 << 20;
    QTest::newRow("at least more than the text") << 200 << 150;
}

// Rows given an At Least height by the cells command are as tall as their text needs, as a
// layout of every cell (a reopened file) makes them; undo gives back the exact rows.
void tst_TableManager::atLeastRowsFollowTheirText()
{
    QFETCH(int, exactHeight);
    QFETCH(int, atLeast);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(3, 2);
    QVERIFY(m);
    CTTable *part = m->part(0);
    CTCell *cell = part->cell(0, 1);
    f.wp->activateBlock(cell, QPoint(0, 0), true);
    for (int i = 0; i < 6; ++i)
        f.wp->typeCharacter('\n', true);
    const int textHeight = part->rowHeight(0);
    QVERIFY(textHeight > 80);

    const CTCellRange all(0, 0, 3, 2);
    const QList<int> exact(3, exactHeight);
    const QList<int> exactBehaviour(3, 0);
    QVERIFY(m->setCellsProperties(part, nullptr, &exact, &exactBehaviour, all));
    const QList<int> exactRows = rowHeights(part);
    QCOMPARE(exactRows, QList<int>(3, exactHeight));
    const QList<int> heights(3, atLeast);
    QVERIFY(m->setCellsProperties(part, nullptr, &heights, &heights, all));
    const QList<int> grown {std::max(textHeight, atLeast), atLeast, atLeast};
    QCOMPARE(rowHeights(part), grown);
    // Laid out again, every cell keeps its row.
    for (CTCell *c : gridCells(part))
        c->rewrap(0, 0);
    QCOMPARE(rowHeights(part), grown);

    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(rowHeights(part), exactRows);
    QCOMPARE(part->cellsHeightBehaviour(0, 3), QList<int>(6, 0));
    stack->slotRedo();
    QCOMPARE(rowHeights(part), grown);
}

void tst_TableManager::spacedPartsFitTheirFrames_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QList<int>>("partRows");
    // Rows of 40 whose bands leave the second frame less room than the spacing below them.
    QTest::newRow("spacing 1") << 1 << QList<int> {5, 4, 6};
    QTest::newRow("spacing 9") << 9 << QList<int> {4, 3, 8};
}

// A part that the chain goes on from ends inside its frame, its spacing below the last row and
// its bottom line included: the rows that leave no room for them go on to the next frame.
void tst_TableManager::spacedPartsFitTheirFrames()
{
    QFETCH(int, space);
    QFETCH(QList<int>, partRows);
    // Three parts of five rows each, all of the same height.
    const QRect first(0, 0, 400, 240);
    ChainFixture f({first, smallFrame.translated(0, 250), smallFrame.translated(0, 460)});
    CTTableManager *m = f.insert(15, 3);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), (QList<int> {5, 5, 5}));
    CTTable *part = m->part(0);
    QVERIFY(m->setTableProperties(part, part->columnsWidth(-1, -1, true, true),
                                  part->rowsHeight(-1, -1, true, true), space,
                                  CTCellRange(-1, -1, -1, -1)));
    QCOMPARE(f.partRows(m), partRows);
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1, 2}));
    // Rows moved on by the new spacing keep their heights.
    for (int i = 0; i < m->partCount(); ++i)
        QCOMPARE(rowHeights(m->part(i)), QList<int>(partRows[i], 40));
    for (int i = 0; i + 1 < m->partCount(); ++i) {
        const CTTable *p = m->part(i);
        QCOMPARE(p->space(), space);
        QVERIFY2(p->boundingRect().bottom() < p->hostBlock()->boundingRect().height(),
                 qPrintable(QString::number(i)));
        QCOMPARE(p->shownHeight(), p->height());
    }
}

void tst_TableManager::spacedPropertiesUndoneAndRedone_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstSpace");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("height"); // 0: the first part's own
    QTest::addColumn<int>("partsAfter");
    QTest::newRow("even parts, spacing 9") << 15 << 0 << 9 << 0 << 3;
    QTest::newRow("short last part, spacing 9") << 14 << 0 << 9 << 0 << 3;
    QTest::newRow("short last part, spacing 1") << 14 << 0 << 1 << 0 << 3;
    // Two frames full of rows: the spacing moves some on into the third, in a part of their own.
    QTest::newRow("spacing makes a part") << 10 << 0 << 9 << 0 << 3;
    // Lower rows without spacing: the third part's rows move up, and the flow drops the part.
    QTest::newRow("spacing removed drops a part") << 10 << 9 << 0 << 100 << 2;
}

// Undo gives every part the rows and heights it had, and redo the spaced flow again: each
// part's record replays on the rows it held when recorded, not on those the flow moved since.
void tst_TableManager::spacedPropertiesUndoneAndRedone()
{
    QFETCH(int, rows);
    QFETCH(int, firstSpace);
    QFETCH(int, space);
    QFETCH(int, height);
    QFETCH(int, partsAfter);
    ChainFixture f(
            {QRect(0, 0, 400, 240), smallFrame.translated(0, 250), smallFrame.translated(0, 460)});
    CTTableManager *m = f.insert(rows, 3, 40, 0, firstSpace);
    QVERIFY(m);
    const auto state = [&] {
        QStringList s;
        for (int i = 0; i < m->partCount(); ++i) {
            QStringList heights;
            for (int h : rowHeights(m->part(i)))
                heights << QString::number(h);
            s << QStringLiteral("space %1: %2").arg(m->part(i)->space()).arg(heights.join(','));
        }
        return s;
    };
    const QStringList before = state();
    // The heights the dialog shows are those of the part it was opened on, given to every part.
    CTTable *part = m->part(0);
    if (height == 0)
        height = part->rowsHeight(-1, -1, true, true);
    QVERIFY(m->setTableProperties(part, part->columnsWidth(-1, -1, true, true), height, space,
                                  CTCellRange(-1, -1, -1, -1)));
    const QStringList after = state();
    QVERIFY(after != before);
    QCOMPARE(m->partCount(), partsAfter);
    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(state(), before);
    stack->slotRedo();
    QCOMPARE(state(), after);
}

void tst_TableManager::narrowedColumnsMoveGrownRowsOn_data()
{
    QTest::addColumn<bool>("insert"); // columns inserted before the first, else added after
    QTest::newRow("added") << false;
    QTest::newRow("inserted") << true;
}

// New columns in a table fitted to its frame narrow the others: a row whose text wraps into
// more lines grows, and the rows it pushes out of its frame go on to the next part, which has
// the new columns as well by then. Undo and redo give back each flow.
void tst_TableManager::narrowedColumnsMoveGrownRowsOn()
{
    QFETCH(bool, insert);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3, 40, 0, 0, true);
    QVERIFY(m);
    const QList<int> before = f.partRows(m);
    QCOMPARE(before, (QList<int> {4, 5, 3}));
    f.wp->activateBlock(m->part(0)->cell(1, 0), QPoint(0, 0), true);
    for (char c : QByteArrayLiteral("ab cd ef gh ij kl mn op qr st uv wx"))
        f.wp->typeCharacter(c, true);
    QCOMPARE(f.partRows(m), before);
    const int rowHeight = m->part(0)->rowHeight(1);

    CTTable *part = m->part(0);
    QVERIFY(insert ? m->insertColumns(part, 0, 3) : m->addColumns(part, 3));
    const QList<int> after = f.partRows(m);
    QVERIFY(m->part(0)->rowHeight(1) > rowHeight);
    QCOMPARE(after.first(), 3);
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1, 2}));
    for (int i = 0; i < m->partCount(); ++i) {
        const CTTable *p = m->part(i);
        QCOMPARE(p->columns(), 6);
        if (p->hostBlock()->nextLinked(false))
            QCOMPARE(p->shownHeight(), p->height());
    }
    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(f.partRows(m), before);
    QCOMPARE(m->part(0)->rowHeight(1), rowHeight);
    stack->slotRedo();
    QCOMPARE(f.partRows(m), after);
    QCOMPARE(m->part(0)->columns(), 6);
}

void tst_TableManager::columnsSplitInOnePartSplitInAll_data()
{
    QTest::addColumn<int>("splitPart");
    QTest::newRow("split in the first part") << 0;
    QTest::newRow("split in the last part") << 2;
}

// Cells split into more columns in one part split those columns in every part, the other
// parts' cells kept whole: rows a later change grows must still flow on between the parts.
void tst_TableManager::columnsSplitInOnePartSplitInAll()
{
    QFETCH(int, splitPart);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3, 40, 0, 0, true);
    QVERIFY(m);
    const QList<int> before = f.partRows(m);
    QCOMPARE(before, (QList<int> {4, 5, 3}));
    const auto columnsOf = [m] {
        QList<int> columns;
        for (int i = 0; i < m->partCount(); ++i)
            columns << m->part(i)->columns();
        return columns;
    };
    QVERIFY(m->splitCells(m->part(splitPart), CTCellRange(0, 1, 1, 2), 1, 2));
    QCOMPARE(columnsOf(), (QList<int> {4, 4, 4}));
    const CTTable *other = m->part(splitPart == 0 ? 1 : 0);
    QVERIFY(other->mergedArea(0, 1).sameArea(CTCellRange(0, 1, 1, 3)));
    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(columnsOf(), (QList<int> {3, 3, 3}));
    QCOMPARE(f.partRows(m), before);
    stack->slotRedo();
    QCOMPARE(columnsOf(), (QList<int> {4, 4, 4}));

    f.wp->activateBlock(m->part(0)->cell(1, 0), QPoint(0, 0), true);
    for (char c : QByteArrayLiteral("ab cd ef gh ij kl mn op qr st uv wx"))
        f.wp->typeCharacter(c, true);
    const int rowHeight = m->part(0)->rowHeight(1);
    QVERIFY(m->addColumns(m->part(0), 3));
    QVERIFY(m->part(0)->rowHeight(1) > rowHeight);
    QCOMPARE(f.partRows(m).first(), 3);
    for (int i = 0; i < m->partCount(); ++i) {
        const CTTable *p = m->part(i);
        QCOMPARE(p->columns(), 7);
        if (p->hostBlock()->nextLinked(false))
            QCOMPARE(p->shownHeight(), p->height());
    }
}

// A frame that gains room for more bands than the next part holds takes them from the parts
// after that one too.
void tst_TableManager::shrinkingRowTakesBandsFromSeveralParts()
{
    ChainFixture f(QList<QRect> {QRect(0, 0, 400, 400)}
                   + stackedFrames(3, smallFrame.translated(0, 410)));
    CTTableManager *m = f.insert(20, 3);
    QVERIFY(m);
    const auto resizeRow = [m](int row, int height) {
        for (int i = 0; i < m->partCount(); ++i) {
            CTTable *part = m->part(i);
            if (row < part->rows())
                return m->resizeRows(part, {height}, row, 1, true);
            row -= part->rows();
        }
        return false;
    };
    // Row 4 fills the second frame alone.
    QVERIFY(resizeRow(4, 170));
    QVERIFY(resizeRow(0, 200));
    QCOMPARE(f.frameRows(m), (QList<int> {4, 1, 5, 10}));
    // Now the first frame has room for rows 4 and 5, from two parts.
    QVERIFY(resizeRow(0, 40));
    QCOMPARE(f.frameRows(m), (QList<int> {6, 5, 5, 4}));
    QCOMPARE(f.partRows(m), (QList<int> {6, 5, 5, 4}));
}

void tst_TableManager::typedLinesMoveBandsOn_data()
{
    QTest::addColumn<int>("row"); // of the whole table
    QTest::addColumn<int>("breaks");
    QTest::addColumn<QList<int>>("grownRows"); // shown in each frame
    // Seven lines make the row over twice as high: each frame then takes one row less.
    QTest::newRow("first frame") << 1 << 6 << QList<int> {3, 5, 4};
    QTest::newRow("middle frame") << 6 << 6 << QList<int> {4, 3, 5};
    // Rows the chain cannot take stay in its last frame, reaching below it.
    QTest::newRow("last frame") << 10 << 6 << QList<int> {4, 5, 3};
    // No frame holds the row: it takes one of its own, and the rows after it go on.
    QTest::newRow("row taller than a frame") << 1 << 16 << QList<int> {1, 1, 10};
    // The first row, taller than any frame, starts under the first frame's empty line.
    QTest::newRow("first row taller than a frame") << 0 << 16 << QList<int> {1, 5, 6};
}

// Lines typed into a cell make its row taller at once: the bands that no longer fit move on into
// the next frames, and come back when the lines are deleted.
void tst_TableManager::typedLinesMoveBandsOn()
{
    QFETCH(int, row);
    QFETCH(int, breaks);
    QFETCH(QList<int>, grownRows);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    const QList<int> before {4, 5, 3};
    QCOMPARE(f.partRows(m), before);
    const QList<CTCell *> cells = f.cellsOf(m);
    CTCell *cell = cells.at(row * 3 + 1);
    // No part reaches below a frame that has a next one, and none leaves room in its frame for
    // the first row of the part after it.
    const auto flowIsTight = [&] {
        const CTTable *previous = nullptr;
        for (int i = 0; i < m->partCount(); ++i) {
            const CTTable *p = m->part(i);
            if (p->rows() == 0)
                continue;
            if (previous) {
                const CTTextBlock *frame = previous->hostBlock();
                if (frame == p->hostBlock()
                    || previous->boundingRect().bottom() + p->rowHeight(0)
                            < frame->boundingRect().height())
                    return false;
            }
            const CTTextBlock *frame = p->hostBlock();
            // A band taller than a frame takes one of its own, cut at its bottom.
            if (frame->nextLinked(false) && p->rowBands() > 1
                && p->boundingRect().bottom() >= frame->boundingRect().height())
                return false;
            previous = p;
        }
        return true;
    };

    f.wp->activateBlock(cell, QPoint(0, 0), true);
    for (int i = 0; i < breaks; ++i) {
        f.wp->typeCharacter('\n', true);
        QVERIFY2(flowIsTight(), qPrintable(QString::number(i)));
    }
    QVERIFY(cell->height() > 2 * 40);
    QCOMPARE(f.frameRows(m), grownRows);
    QCOMPARE(f.cellsOf(m), cells);
    // Laid out again, the table keeps its places.
    f.frames.first()->setWrapState(0, 1);
    f.frames.first()->rewrap(0, 2);
    QCOMPARE(f.frameRows(m), grownRows);
    QVERIFY(flowIsTight());

    for (int i = 0; i < breaks; ++i) {
        f.wp->deleteBackward(true, true, "Typing Text ");
        QVERIFY2(flowIsTight(), qPrintable(QString::number(i)));
    }
    QCOMPARE(f.partRows(m), before);
    QCOMPARE(f.frameRows(m), before);
    QCOMPARE(f.cellsOf(m), cells);
}

void tst_TableManager::deleteAndUndoRestoreSameParts()
{
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(12, 3);
    QVERIFY(m);
    QList<QPointer<CTTable>> parts;
    for (int i = 0; i < m->partCount(); ++i)
        parts << m->part(i);
    const QList<CTCell *> cells = f.cellsOf(m);
    const QList<int> frames = f.partFrames(m);

    m->deleteTable();
    QCOMPARE(f.undoFrames(), (QStringList {"Insert Table", "Delete Table"}));
    QCOMPARE(f.partFrames(m), (QList<int> {-1, -1, -1}));
    QVERIFY(!f.anchorParagraph()->tableManager());
    for (CTTextBlock *frame : std::as_const(f.frames))
        QVERIFY(frame->children().isEmpty());

    f.document->undoStack()->slotUndo();
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(f.partFrames(m), frames);
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(m->part(i), parts[i].data());
    QCOMPARE(f.cellsOf(m), cells);

    f.document->undoStack()->slotRedo();
    QVERIFY(!f.anchorParagraph()->tableManager());
    QCOMPARE(f.partFrames(m), (QList<int> {-1, -1, -1}));
}

void tst_TableManager::undoInsertTable()
{
    ChainFixture f({smallFrame});
    CTTableManager *m = f.insert(3, 2);
    QVERIFY(m);
    QPointer<CTTable> part = m->part(0);
    const QList<CTCell *> cells = f.cellsOf(m);
    f.document->undoStack()->slotUndo();
    QCOMPARE(f.frames[0]->textContainer()->paragraphs().count(), 1);
    QVERIFY(!f.frames[0]->textContainer()->paragraphs().first()->tableManager());
    QVERIFY(part && f.frames[0]->childIndex(part) < 0);
    f.document->undoStack()->slotRedo();
    QCOMPARE(f.frames[0]->textContainer()->paragraphs().count(), 2);
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(f.frames[0]->childIndex(part), 0);
    QCOMPARE(f.cellsOf(m), cells);
}

// BackSpace at the start of the paragraph under a table takes the table in one key, and one
// undo brings back the table and the paragraph it anchors.
void tst_TableManager::backspaceDeletesTable()
{
    ChainFixture f({smallFrame});
    CTTableManager *m = f.insert(3, 2);
    QVERIFY(m);
    QPointer<CTTable> part = m->part(0);
    const QStringList before = f.undoFrames();
    // The caret goes back to the anchoring paragraph's start, after the table.
    QVERIFY(f.wp->activateBlock(f.frames[0], QPoint(0, 0), true) == 0);
    CTTextPosition caret = f.wp->caret();
    caret.setTextOffset(1);
    caret.updateIndexes();
    caret.locate();
    f.wp->setCaret(caret);
    f.wp->setAnchor(caret);
    f.wp->deleteBackward(true, true, "Typing Text ");
    QCOMPARE(f.frames[0]->textContainer()->paragraphs().count(), 1);
    QVERIFY(!f.frames[0]->textContainer()->paragraphs().first()->tableManager());
    QVERIFY(part && f.frames[0]->childIndex(part) < 0);
    QCOMPARE(f.undoFrames(), before + QStringList {"Delete Table"});
    CTUndoStack *stack = f.document->undoStack();
    stack->slotUndo();
    QCOMPARE(stack->doneCount(), stack->frameCount() - 1);
    QCOMPARE(f.frames[0]->textContainer()->paragraphs().count(), 2);
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QVERIFY(part && f.frames[0]->childIndex(part) >= 0 && part->isVisible());
    stack->slotRedo();
    QVERIFY(!f.frames[0]->textContainer()->paragraphs().first()->tableManager());
    QCOMPARE(f.frames[0]->textContainer()->paragraphs().count(), 1);
}

// A table read from a file knows its paragraph but not yet the text holding it. Deleted by
// BackSpace after a paragraph was added above it, its undo anchors it in that paragraph again,
// not in the one standing where it stood when read.
void tst_TableManager::backspaceUndoneInAReadDocument()
{
    const QString file = m_env->path(QStringLiteral("table.xml"));
    ChainFixture f({smallFrame});
    f.wp->typeCharacter('a', true);
    QVERIFY(f.insert(3, 2));
    QVERIFY(f.document->save(file));
    f.document.reset();
    f.document = readDocument(file);
    QVERIFY(f.document);
    CTWordProcessor *wp = CTWordProcessor::install(f.document.get());
    auto *frame = static_cast<CTTextBlock *>(f.document->page(1)->blocks().at(1));
    frame->invalidate(true);
    CTTextContainer *text = frame->textContainer();
    CTTableManager *m = text->paragraphs().last()->tableManager();
    QVERIFY(m);
    const QPointer<CTTable> part = m->part(0);
    QVERIFY(wp->activateBlock(frame, QPoint(0, 0), true) == 0);
    const auto caretAt = [&](int offset) {
        CTTextPosition at = wp->caret();
        at.setTextOffset(offset);
        at.updateIndexes();
        at.locate();
        wp->setCaret(at);
        wp->setAnchor(at);
    };
    caretAt(0);
    wp->typeCharacter('\r', true);
    QCOMPARE(text->plainText(), QStringLiteral("\ra\r\r"));
    QCOMPARE(text->paragraphs().last()->tableManager(), m);
    caretAt(3);
    wp->deleteBackward(true, true, "Typing Text ");
    QCOMPARE(text->plainText(), QStringLiteral("\ra\r"));
    QVERIFY(part && frame->childIndex(part) < 0);
    f.document->undoStack()->slotUndo();
    QCOMPARE(text->plainText(), QStringLiteral("\ra\r\r"));
    QCOMPARE(text->paragraphs().last()->tableManager(), m);
    QVERIFY(!text->paragraphs().at(1)->tableManager());
    QCOMPARE(m->paragraph(), text->paragraphs().last());
    QVERIFY(part && frame->childIndex(part) >= 0);
}

void tst_TableManager::selectionOverTheTable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("left"); // the text afterwards
    QTest::addColumn<bool>("tableStays");
    // "ab", the table, "cd": the table is anchored in the paragraph "cd".
    QTest::newRow("cut over the anchoring paragraph") << "cut" << 0 << 4 << "d\r" << false;
    QTest::newRow("cut of the paragraph end above") << "cut" << 1 << 3 << "acd\r" << false;
    QTest::newRow("cut after the table") << "cut" << 3 << 4 << "ab\rd\r" << true;
    QTest::newRow("bold over the table") << "bold" << 0 << 4 << "ab\rcd\r" << true;
}

// A table goes with the paragraph that anchors it when a selection takes that paragraph out,
// and comes back with it on undo; put back in (bold), it stays in its frames.
void tst_TableManager::selectionOverTheTable()
{
    QFETCH(QString, action);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, left);
    QFETCH(bool, tableStays);
    ChainFixture f(stackedFrames(2, smallFrame));
    CTWordProcessor *wp = f.wp;
    wp->typeCharacter('a', true);
    wp->typeCharacter('b', true);
    CTTableManager *m = f.insert(8, 3);
    QVERIFY(m);
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1}));
    QList<QPointer<CTTable>> parts {m->part(0), m->part(1)};
    const QList<CTCell *> cells = f.cellsOf(m);
    QVERIFY(f.wp->activateBlock(f.frames[0], QPoint(0, 0), true) == 0);
    wp->moveTextEnd();
    wp->typeCharacter('c', true);
    wp->typeCharacter('d', true);
    CTTextContainer *text = f.frames[0]->textContainer();
    QCOMPARE(text->plainText(), QStringLiteral("ab\rcd\r"));

    const auto select = [&] {
        CTTextPosition at = wp->caret();
        at.setTextOffset(from);
        at.updateIndexes();
        at.locate();
        wp->setAnchor(at);
        at.setTextOffset(to);
        at.updateIndexes();
        at.locate();
        wp->setCaret(at);
        wp->setSelectionFlag(true);
    };
    const auto tableIn = [&](bool in) {
        for (int i = 0; i < parts.size(); ++i) {
            if (!parts[i])
                return false;
            const int frame = f.frames[i]->childIndex(parts[i]) >= 0 ? i : -1;
            if (frame != (in ? i : -1) || parts[i]->hostBlock() != f.frames[i])
                return false;
        }
        return f.cellsOf(m) == cells;
    };
    select();
    if (action == "cut")
        wp->cutSelection();
    else
        wp->setBold(true);
    QCOMPARE(text->plainText(), left);
    QVERIFY(tableIn(tableStays));
    f.document->undoStack()->slotUndo();
    QCOMPARE(text->plainText(), QStringLiteral("ab\rcd\r"));
    QVERIFY(tableIn(true));
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(m->paragraph(), f.anchorParagraph());
    QCOMPARE(f.frameRows(m), (QList<int> {4, 4}));
    f.document->undoStack()->slotRedo();
    QCOMPARE(text->plainText(), left);
    QVERIFY(tableIn(tableStays));
}

void tst_TableManager::savedTwiceIsIdentical()
{
    const QString first = m_env->path(QStringLiteral("first.xml"));
    const QString second = m_env->path(QStringLiteral("second.xml"));
    {
        ChainFixture f(stackedFrames(2, smallFrame));
        CTTableManager *m = f.insert(8, 3);
        QVERIFY(m);
        QCOMPARE(f.partRows(m), (QList<int> {4, 4}));
        QVERIFY(m->mergeCells(m->part(0), CTCellRange(0, 0, 2, 2)));
        QVERIFY(m->mergeCells(m->part(1), CTCellRange(1, 1, 2, 3)));
        QVERIFY(f.document->save(first));
        f.document.reset();
        auto read = readDocument(first);
        QVERIFY(read);
        CTPage *page = read->page(1);
        QVERIFY(page);
        QCOMPARE(page->blocks().size(), 3);
        auto *head = static_cast<CTTextBlock *>(page->blocks().at(1));
        // Both parts were read into the first frame; laying the chain out places the second.
        for (CTBlock *b : page->blocks())
            b->invalidate(false);
        head->invalidate(true);
        Paragraph *anchor = head->textContainer()->paragraphs().last();
        QVERIFY(anchor->tableManager());
        QCOMPARE(f.partRows(anchor->tableManager()), (QList<int> {4, 4}));
        QCOMPARE(anchor->tableManager()->part(1)->hostBlock(), page->blocks().at(2));
        QVERIFY(read->save(second));
    }
    QCOMPARE(fileBytes(second), fileBytes(first));
}

// A table longer than its page overhangs it until the chain gives it more frames; its parts stay
// in their frame and their cells are drawn with them, also after saving and reading.
void tst_TableManager::partBeyondItsPageIsNoDesktopBlock()
{
    const QString path = m_env->path(QStringLiteral("tall.xml"));
    {
        ChainFixture f({smallFrame});
        CTTableManager *m = f.insert(40, 3);
        QVERIFY(m);
        CTTable *part = m->part(0);
        QVERIFY(!f.document->page(1)->rect().contains(part->documentRect()));
        QVERIFY(!part->isDesktopBlock());
        QVERIFY(!part->cell(0, 0)->hasDesktopAncestor());
        QVERIFY(f.document->save(path));
    }
    // As an earlier version stored such a part: with the desktop flag.
    QByteArray bytes = fileBytes(path);
    const qsizetype table = bytes.indexOf("<Table ");
    const qsizetype flags = bytes.indexOf(" Flags=\"", table);
    QVERIFY(table > 0 && flags > table);
    const qsizetype end = bytes.indexOf('"', flags + 8);
    bytes.replace(flags, end + 1 - flags, " Flags=\"19\"");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    auto read = readDocument(path);
    QVERIFY(read);
    auto *head = static_cast<CTTextBlock *>(read->page(1)->blocks().at(1));
    head->invalidate(true);
    CTTableManager *m = head->textContainer()->paragraphs().last()->tableManager();
    QVERIFY(m);
    QVERIFY(!m->part(0)->isDesktopBlock());
    QVERIFY(!m->part(0)->cell(0, 0)->hasDesktopAncestor());
}

void tst_TableManager::addRowsGoToLastPart()
{
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(7, 2);
    QVERIFY(m);
    QCOMPARE(f.partRows(m), (QList<int> {4, 3}));
    QVERIFY(m->addRows(m->part(0), 2));
    QCOMPARE(f.partRows(m), (QList<int> {4, 5}));
    QCOMPARE(f.undoFrames(), (QStringList {"Insert Table", "Add Rows"}));
    f.document->undoStack()->slotUndo();
    QCOMPARE(f.partRows(m), (QList<int> {4, 3}));
}

void tst_TableManager::tableAfterTextInALaterFrameFlowsOn_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("partRows");
    QTest::newRow("rows added") << "add" << QList<int> {4, 1};
    QTest::newRow("row made taller") << "taller" << QList<int> {1, 1};
    QTest::newRow("lines typed into a cell") << "type" << QList<int> {1, 1};
}

// A table below text in the chain's second frame grows: the pass begins in the frame before,
// which ends at the same word as before, and still the rows that no longer fit go on into the
// third frame instead of staying out of sight in the second.
void tst_TableManager::tableAfterTextInALaterFrameFlowsOn()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, partRows);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTextBlock *second = f.frames.at(1);
    while (second->lines().size() < 2) {
        for (const char c : QByteArrayLiteral("words upon words "))
            f.wp->typeCharacter(c, false);
    }
    f.wp->typeParagraphBreak(false);
    CTTableManager *m = f.insert(1, 2);
    QVERIFY(m);
    QCOMPARE(f.partFrames(m), QList<int> {1});
    // The parts are looked up anew: a part whose rows all move on is dropped.
    if (change == "add") {
        QVERIFY(m->addRows(m->part(0), 4));
    } else if (change == "taller") {
        QVERIFY(m->addRows(m->part(0), 1));
        QVERIFY(m->resizeRows(m->part(0), {140}, 1, 1, true));
    } else {
        QVERIFY(m->addRows(m->part(0), 1));
        f.wp->activateBlock(m->part(0)->cell(0, 0), QPoint(0, 0), true);
        for (int i = 0; i < 9; ++i)
            f.wp->typeCharacter('\n', true);
    }
    QCOMPARE(f.partRows(m), partRows);
    QCOMPARE(f.partFrames(m), (QList<int> {1, 2}));
    QCOMPARE(m->part(0)->shownHeight(), m->part(0)->height());
}

// The caret stands in a first frame too low for a line: the text and the table inserted there
// are laid out in the next frame, which starts at the same word as before.
void tst_TableManager::tableInsertedWhereTheFirstFrameHoldsNoLine()
{
    ChainFixture f({QRect(0, 0, 400, 5), QRect(0, 100, 400, 400)});
    QVERIFY(f.frames.first()->lines().isEmpty());
    CTTableManager *m = f.insert(2, 2);
    QVERIFY(m);
    QCOMPARE(f.partFrames(m), QList<int> {1});
    QCOMPARE(f.frameRows(m), (QList<int> {0, 2}));
}

void tst_TableManager::copiedRowsFollowTheirText_data()
{
    QTest::addColumn<bool>("insert"); // before the grown row, else added after it
    QTest::newRow("added") << false;
    QTest::newRow("inserted") << true;
}

// New rows copy a row its text made taller, but their own text is empty: they keep no more than
// their least height, as a reopened file lays them out.
void tst_TableManager::copiedRowsFollowTheirText()
{
    QFETCH(bool, insert);
    const QString first = m_env->path(QStringLiteral("first.xml"));
    const QString second = m_env->path(QStringLiteral("second.xml"));
    ChainFixture f({QRect(0, 0, 400, 400)});
    CTTableManager *m = f.insert(1, 2);
    QVERIFY(m);
    CTTable *part = m->part(0);
    f.wp->activateBlock(part->cell(0, 0), QPoint(0, 0), true);
    for (int i = 0; i < 4; ++i)
        f.wp->typeCharacter('\n', true);
    const int grown = part->rowHeight(0);
    QVERIFY(grown > 40);
    QVERIFY(insert ? m->insertRows(part, 0, 2) : m->addRows(part, 2));
    const QList<int> heights = insert ? QList<int> {40, 40, grown} : QList<int> {grown, 40, 40};
    QCOMPARE(rowHeights(part), heights);
    QCOMPARE(part->height(), part->fullHeight());
    f.document->undoStack()->slotUndo();
    QCOMPARE(rowHeights(part), QList<int> {grown});
    f.document->undoStack()->slotRedo();
    QCOMPARE(rowHeights(part), heights);
    QVERIFY(f.document->save(first));
    f.document.reset();

    auto read = readDocument(first);
    QVERIFY(read);
    auto *head = static_cast<CTTextBlock *>(read->page(1)->blocks().at(1));
    head->invalidate(true);
    QVERIFY(read->save(second));
    QCOMPARE(fileBytes(second), fileBytes(first));
}

void tst_TableManager::copiedTallRowsFlowOnWhole_data()
{
    QTest::addColumn<bool>("insert"); // before the grown row, else added after it
    QTest::addColumn<QList<int>>("partRows");
    QTest::newRow("added") << false << QList<int> {3, 2};
    QTest::newRow("inserted") << true << QList<int> {4, 1};
}

// The copies of a row too tall for the frame to take another shrink to their empty text while
// they are made: the rows then fit anew, and the flow must not move them on before the part has
// every copy in place.
void tst_TableManager::copiedTallRowsFlowOnWhole()
{
    QFETCH(bool, insert);
    QFETCH(QList<int>, partRows);
    ChainFixture f(stackedFrames(3, smallFrame));
    CTTableManager *m = f.insert(1, 2);
    QVERIFY(m);
    CTTable *part = m->part(0);
    f.wp->activateBlock(part->cell(0, 0), QPoint(0, 0), true);
    while (part->rowHeight(0) <= 100)
        f.wp->typeCharacter('\n', true);
    const int grown = part->rowHeight(0);
    const int width = part->width();
    QVERIFY(insert ? m->insertRows(part, 0, 4) : m->addRows(part, 4));
    const auto allHeights = [m] {
        QList<int> heights;
        for (int i = 0; i < m->partCount(); ++i)
            heights << rowHeights(m->part(i));
        return heights;
    };
    QList<int> heights(4, 40);
    heights.insert(insert ? 4 : 0, grown);
    QCOMPARE(allHeights(), heights);
    QCOMPARE(f.partRows(m), partRows);
    QCOMPARE(f.partFrames(m), (QList<int> {0, 1}));
    f.document->undoStack()->slotUndo();
    QCOMPARE(f.partRows(m), QList<int> {1});
    QCOMPARE(allHeights(), QList<int> {grown});
    // Undoing the inserted rows empties the part for a moment: it keeps its columns' width
    // for the row that flows back.
    QCOMPARE(m->part(0)->width(), width);
    f.document->undoStack()->slotRedo();
    QCOMPARE(allHeights(), heights);
    QCOMPARE(f.partRows(m), partRows);
}

void tst_TableManager::deleteWholePartDeletesTable()
{
    ChainFixture f({smallFrame});
    CTTableManager *m = f.insert(3, 2);
    QVERIFY(m);
    QVERIFY(m->deleteRows(m->part(0), 0, 3));
    QCOMPARE(f.undoFrames(), (QStringList {"Insert Table", "Delete Table"}));
    QVERIFY(!f.anchorParagraph()->tableManager());
    f.document->undoStack()->slotUndo();
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(f.partRows(m), QList<int> {3});
    QVERIFY(m->deleteColumns(m->part(0), 0, 2));
    QVERIFY(!f.anchorParagraph()->tableManager());
}

void tst_TableManager::splitRefusals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("halves") << 2 << 3 << true;
    QTest::newRow("doubles") << 8 << 12 << true;
    QTest::newRow("one row") << 1 << 6 << true;
    QTest::newRow("neither divides") << 3 << 4 << false;
    QTest::newRow("zero") << 0 << 6 << false;
}

void tst_TableManager::splitRefusals()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, accepted);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(4, 6, 40, 20);
    QVERIFY(m);
    const QStringList before = f.undoFrames();
    QCOMPARE(m->splitCells(m->part(0), CTCellRange(0, 0, 4, 6), rows, columns), accepted);
    if (!accepted)
        QCOMPARE(f.undoFrames(), before);
    else
        QCOMPARE(f.undoFrames().last(), QStringLiteral("Split Cells"));
}

void tst_TableManager::mergeRemovesJoinedRow_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<CTCellRange>("range");
    QTest::newRow("two rows of two columns") << 2 << CTCellRange(0, 0, 2, 2);
    QTest::newRow("two rows of three columns") << 3 << CTCellRange(0, 0, 2, 3);
    QTest::newRow("the last two rows") << 3 << CTCellRange(1, 0, 3, 3);
    QTest::newRow("two whole columns") << 3 << CTCellRange(0, 1, 3, 3);
}

// Whole rows (columns) merged are joined into one: the part keeps its size, the joined row
// spans what the rows did, and undo gives back each row with its height and least height.
void tst_TableManager::mergeRemovesJoinedRow()
{
    QFETCH(int, columns);
    QFETCH(CTCellRange, range);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(3, columns);
    QVERIFY(m);
    CTTable *part = m->part(0);
    const QSize size = part->boundingRect().size();
    const QList<int> heights = rowHeights(part);
    const QList<int> widths = columnWidths(part);
    const QList<int> behaviours = part->cellsHeightBehaviour(0, 3);
    const bool rows = range.columnCount() == columns;
    QVERIFY(m->mergeCells(part, range));
    QCOMPARE(f.undoFrames().last(), QStringLiteral("Merge Cells"));
    QCOMPARE(part->boundingRect().size(), size);
    if (rows) {
        QCOMPARE(part->rows(), 2);
        QCOMPARE(part->rowHeight(range.topRow()),
                 heights.at(range.topRow()) + heights.at(range.topRow() + 1) - 1);
    } else {
        QCOMPARE(part->columns(), columns - 1);
        QCOMPARE(rowHeights(part), heights);
    }
    const QList<int> merged = rowHeights(part);

    f.document->undoStack()->slotUndo();
    QCOMPARE(part->rows(), 3);
    QCOMPARE(part->columns(), columns);
    QVERIFY(!part->cell(range.topRow(), range.leftColumn())->isJoined(CTCell::AnySide));
    QCOMPARE(rowHeights(part), heights);
    QCOMPARE(columnWidths(part), widths);
    QCOMPARE(part->cellsHeightBehaviour(0, 3), behaviours);
    for (const CTCell *cell : gridCells(part))
        QCOMPARE(cell->height(), cell->realHeight());
    QCOMPARE(part->boundingRect().size(), size);

    f.document->undoStack()->slotRedo();
    QCOMPARE(rowHeights(part), merged);
    QCOMPARE(part->boundingRect().size(), size);
}

// Merging the selection leaves the merged cell selected, and only it: the column that merging
// joined into its neighbour takes the selection's place no more, so the next command acts on
// the merged cell alone.
void tst_TableManager::mergedCellIsTheSelection()
{
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(2, 3);
    QVERIFY(m);
    CTTable *part = m->part(0);
    part->selection().setArea(0, 0, 2, 2);
    part->setSelected(part->selection(), true);
    QVERIFY(m->mergeCells(part, part->selection()));
    QCOMPARE(part->columns(), 2); // columns A and B are one
    QVERIFY(part->selection().sameArea(CTCellRange(0, 0, 2, 1)));
    QVERIFY(part->cell(0, 0)->isSelected());
    QVERIFY(!part->cell(0, 1)->isSelected());
    QVERIFY(!part->cell(1, 1)->isSelected());
    // Delete > Column as the command gives it the selection.
    QVERIFY(m->deleteColumns(part, part->selection().leftColumn(),
                             part->selection().columnCount()));
    QCOMPARE(f.anchorParagraph()->tableManager(), m);
    QCOMPARE(part->columns(), 1);
}

void tst_TableManager::rangeCuttingAMergedAreaIsRefused_data()
{
    QTest::addColumn<QList<CTCellRange>>("before");
    QTest::addColumn<CTCellRange>("range");
    QTest::newRow("down through merged row pairs")
            << QList<CTCellRange> {CTCellRange(1, 0, 2, 2), CTCellRange(2, 0, 3, 2)}
            << CTCellRange(0, 0, 3, 1);
    QTest::newRow("across a merged column")
            << QList<CTCellRange> {CTCellRange(0, 1, 3, 2)} << CTCellRange(1, 0, 2, 2);
}

// Merge is not offered for a selection that takes part of a merged area; given such a range the
// command changes nothing and records nothing, so the grid keeps whole merged areas only.
void tst_TableManager::rangeCuttingAMergedAreaIsRefused()
{
    QFETCH(QList<CTCellRange>, before);
    QFETCH(CTCellRange, range);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(4, 3);
    QVERIFY(m);
    CTTable *part = m->part(0);
    for (const CTCellRange &area : before)
        QVERIFY(m->mergeCells(part, area));
    const QStringList areas = mergedAreas(part);
    const QStringList frames = f.undoFrames();
    const bool merged = m->mergeCells(part, range);
    QVERIFY(wholeMergedAreas(part));
    QVERIFY(!merged);
    QCOMPARE(mergedAreas(part), areas);
    QCOMPARE(f.undoFrames(), frames);
}

void tst_TableManager::addingNothingRecordsNothing_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("count");
    QTest::newRow("no rows") << true << 0;
    QTest::newRow("more rows than a part holds") << true << 98;
    QTest::newRow("no columns") << false << 0;
    QTest::newRow("more columns than a table holds") << false << 99;
}

// A count that adds nothing records no undo step.
void tst_TableManager::addingNothingRecordsNothing()
{
    QFETCH(bool, rows);
    QFETCH(int, count);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(3, 2);
    QVERIFY(m);
    const QStringList before = f.undoFrames();
    CTTable *part = m->part(0);
    QVERIFY(!(rows ? m->addRows(part, count) : m->addColumns(part, count)));
    QCOMPARE(f.undoFrames(), before);
    QCOMPARE(part->rows(), 3);
    QCOMPARE(part->columns(), 2);
}

// Rows the chain's last frame has no room for are out of sight like text past it: nothing of
// the table is drawn below the frame, the rows that fit are drawn whole, and the overflow mark
// shows over the table.
void tst_TableManager::rowsPastTheChainAreOutOfSight_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("shownRows");
    QTest::newRow("table taller than its frame") << QList<QRect> {smallFrame} << 10 << 4;
    // As after the page under a flowing table is deleted.
    QTest::newRow("rows past the chain's last frame") << stackedFrames(2, smallFrame) << 12 << 5;
}

void tst_TableManager::rowsPastTheChainAreOutOfSight()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(int, rows);
    QFETCH(int, shownRows);
    ChainFixture f(rects);
    CTTableManager *m = f.insert(rows, 3);
    QVERIFY(m);
    CTTextBlock *frame = f.frames.last();
    CTTable *part = m->part(m->partCount() - 1);
    QCOMPARE(part->hostBlock(), frame);
    const QRect block = frame->boundingRect();
    // The part in the page's coordinates, reaching below its frame.
    const QRect across = part->boundingRect().translated(block.topLeft());
    QVERIFY(across.bottom() > block.bottom());
    const QColor desk(128, 128, 128);
    QImage image(block.right() + 50, block.bottom() + 500, QImage::Format_RGB32);
    image.fill(desk);
    {
        QPainter painter(&image);
        for (CTTextBlock *b : std::as_const(f.frames))
            b->paint(&painter, image.rect());
    }
    const auto rowDiffers = [&image, &across](int y, QRgb from) {
        for (int x = across.left(); x <= across.right(); ++x) {
            if (image.pixel(x, y) != from)
                return true;
        }
        return false;
    };
    // The frame's bottom border runs on under the part as beside it.
    const QRgb borderColor = image.pixel(block.left() + 2, block.bottom());
    QVERIFY(borderColor != desk.rgb() && borderColor != qRgb(255, 255, 255));
    QVERIFY(!rowDiffers(block.bottom(), borderColor));
    // Nothing of the part below the frame: no cells, no border, no fill.
    for (int y = block.bottom() + 2; y < image.height(); ++y)
        QVERIFY2(!rowDiffers(y, desk.rgb()), qPrintable(QString::number(y)));
    // The line below the last row that fits, and the frame's fill under it.
    const int shownBottom = across.top() + part->rowTop(shownRows);
    QVERIFY(shownBottom <= block.bottom());
    QVERIFY(rowDiffers(shownBottom, qRgb(255, 255, 255)));
    for (int y = shownBottom + 2; y < block.bottom() - 12; ++y)
        QVERIFY2(!rowDiffers(y, qRgb(255, 255, 255)), qPrintable(QString::number(y)));
    // The mark's box in the frame's bottom-right corner.
    QVERIFY(frame->textContainer()->overflows());
    const QRect box(block.right() - 11, block.bottom() - 11, 10, 10);
    QCOMPARE(image.pixelColor(box.left(), box.center().y()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(box.center().x(), box.top()), QColor(Qt::red));
}

void tst_TableManager::tableTooWideForItsFrameIsMarked_data()
{
    QTest::addColumn<int>("width"); // given in the properties; 0 keeps the width
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("addedColumns");
    QTest::addColumn<bool>("marked");
    QTest::newRow("as inserted") << 0 << 0 << 0 << false;
    QTest::newRow("narrower") << 200 << 0 << 0 << false;
    QTest::newRow("width 9999") << 9999 << 0 << 0 << true;
    QTest::newRow("spacing 99") << 0 << 99 << 0 << true;
    QTest::newRow("columns added") << 0 << 0 << 3 << true;
}

// A table that reaches out past its frame's right edge is cut off there on the sheet: the frame
// shows the mark of text that runs on past the chain, over the table, on screen only.
void tst_TableManager::tableTooWideForItsFrameIsMarked()
{
    QFETCH(int, width);
    QFETCH(int, space);
    QFETCH(int, addedColumns);
    QFETCH(bool, marked);
    ChainFixture f({QRect(0, 0, 400, 700)});
    CTTableManager *m = f.insert(3, 4);
    QVERIFY(m);
    CTTable *part = m->part(0);
    const CTCellRange whole(-1, -1, -1, -1);
    if (width || space) {
        QVERIFY(m->setTableProperties(part, width ? width : part->columnsWidth(-1, -1, true, true),
                                      part->rowsHeight(-1, -1, true, true), space, whole));
    }
    if (addedColumns)
        QVERIFY(m->addColumns(part, addedColumns));
    CTTextBlock *frame = f.frames.first();
    const QRect block = frame->boundingRect();
    QCOMPARE(part->boundingRect().right() >= block.width(), marked);
    QVERIFY(!frame->textContainer()->overflows());
    const auto painted = [&] {
        QImage image(part->boundingRect().right() + 50, block.bottom() + 50, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        frame->paint(&painter, image.rect());
        return image;
    };
    const QImage image = painted();
    const QRect box(block.right() - 11, block.bottom() - 11, 10, 10);
    QCOMPARE(image.pixelColor(box.left(), box.center().y()) == QColor(Qt::red), marked);
    QCOMPARE(image.pixelColor(box.center().x(), box.top()) == QColor(Qt::red), marked);
    // The sheet shows the table as far as the paper goes, without the mark.
    PaintContext::Printing printing;
    const QImage sheet = painted();
    QVERIFY(sheet.pixelColor(box.left(), box.center().y()) != QColor(Qt::red));
}

void tst_TableManager::tableInTextPastTheChainIsOutOfSight_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::newRow("one frame") << QList<QRect> {smallFrame};
    QTest::newRow("the chain's last frame") << stackedFrames(2, smallFrame);
}

// A table inserted at the end of text that runs past the chain's last frame (as when a picture
// beside it pushes the end out) is out of sight with that text: not drawn over the text shown at
// the top of the frame.
void tst_TableManager::tableInTextPastTheChainIsOutOfSight()
{
    QFETCH(QList<QRect>, rects);
    ChainFixture f(rects);
    CTTextBlock *last = f.frames.last();
    while (!last->textContainer()->overflows()) {
        for (const char c : QByteArrayLiteral("words upon words "))
            f.wp->typeCharacter(c, false);
        f.wp->typeParagraphBreak(false);
    }
    f.wp->moveTextEnd();
    const auto painted = [&f] {
        const QPoint corner = f.frames.last()->boundingRect().bottomRight();
        QImage image(corner.x() + 50, corner.y() + 300, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        for (CTTextBlock *b : std::as_const(f.frames))
            b->paint(&painter, image.rect());
        return image;
    };
    const QImage before = painted();
    struct ActivationRecorder : ViewHost
    {
        CTBlock *block = nullptr;
        void setActiveBlock(CTBlock *b) override { block = b; }
    } activated;
    ViewHost::setCurrent(&activated);
    const auto restore = qScopeGuard([] { ViewHost::setCurrent(nullptr); });
    auto manager = std::make_unique<CTTableManager>(last, 3, 2, 40, 0, false, false, 0);
    QVERIFY(manager->paragraph());
    CTTableManager *m = manager.release();
    CTTable *part = m->part(0);
    QCOMPARE(part->hostBlock(), last);
    QVERIFY(part->boundingRect().top() >= last->boundingRect().height());
    QVERIFY(painted() == before);
    // The caret stays in the text, out of sight with it, rather than in a cell no one sees.
    QCOMPARE(activated.block, nullptr);
}

void tst_TableManager::draggedBorders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QString>("frame");
    QTest::newRow("row border up beyond the row")
            << int(ResizeRow) << QPoint(0, -100) << QList<int> {20, 40} << QList<int> {50, 50}
            << QStringLiteral("Resize Rows");
    QTest::newRow("column border right") << int(ResizeColumn) << QPoint(7, 0) << QList<int> {40, 40}
                                         << QList<int> {57, 50} << QStringLiteral("Resize Columns");
    // With Control the part keeps its size.
    QTest::newRow("row border with control")
            << int(MoveRowBorder) << QPoint(0, -100) << QList<int> {20, 60} << QList<int> {50, 50}
            << QStringLiteral("Resize Rows");
    QTest::newRow("column border with control")
            << int(MoveColumnBorder) << QPoint(10, 0) << QList<int> {40, 40} << QList<int> {60, 40}
            << QStringLiteral("Resize Columns");
}

void tst_TableManager::draggedBorders()
{
    QFETCH(int, mode);
    QFETCH(QPoint, delta);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, widths);
    QFETCH(QString, frame);
    ChainFixture f({tallFrame});
    CTTableManager *m = f.insert(2, 2, 40, 50);
    QVERIFY(m);
    CTTable *part = m->part(0);
    emit part->internalResize(part, SelectionMode(mode), 0, 0, delta);
    QCOMPARE((QList<int> {part->rowHeight(0), part->rowHeight(1)}), heights);
    QCOMPARE((QList<int> {part->columnWidth(0), part->columnWidth(1)}), widths);
    QCOMPARE(f.undoFrames().last(), frame);
    QCOMPARE(f.undoFrames().size(), 2);
}

QTEST_MAIN(tst_TableManager)

#include "tst_tablemanager.moc"
