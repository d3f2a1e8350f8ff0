#include "text/editing/wordprocessor.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/undo/undostack.h"
#include "geometry/prlgramm.h"
#include "text/editing/carette.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "wordprocessorfixture.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// Text that runs on past the chain's last block is not laid out; what the user sees of it and
// does to it.
class tst_OverflowingText : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_fixture.open(2); }
    void cleanup() { m_fixture.close(); }

    void lastBlockShowsTheMark_data();
    void lastBlockShowsTheMark();
    void caretStaysHiddenPastTheLastBlock();
    void selectAllHighlightsEveryShownLine_data();
    void selectAllHighlightsEveryShownLine();
    void typingOverTextPastTheLastBlockIsUndone_data();
    void typingOverTextPastTheLastBlockIsUndone();
    void typingUndoneWhereTheFirstBlockHoldsNoLine_data();
    void typingUndoneWhereTheFirstBlockHoldsNoLine();
    void pageDownLeavesTheBlockAtItsEnd_data();
    void pageDownLeavesTheBlockAtItsEnd();
    void lineKeysKeepToTheCaretsLinePastTheLastBlock_data();
    void lineKeysKeepToTheCaretsLinePastTheLastBlock();
    void lineKeysFollowTheCaretsLineIntoTheNextBlock_data();
    void lineKeysFollowTheCaretsLineIntoTheNextBlock();

private:
    CTTextBlock *page(int n) const
    {
        return static_cast<CTTextBlock *>(m_fixture.document()->page(n)->block(1));
    }
    // The text laid out over the chain, the caret at its start.
    bool load(const QString &text)
    {
        if (!m_fixture.start(text, 0))
            return false;
        page(1)->relayout();
        CTTextPosition caret = m_fixture.wp()->caret();
        caret.locate();
        m_fixture.wp()->setCaret(caret);
        m_fixture.wp()->setAnchor(caret);
        return true;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        m_fixture.wp()->blockKeyPress(&event, m_fixture.wp()->caret().block);
    }

    WordProcessorFixture m_fixture;
};

namespace {

// Two pages hold about a hundred lines.
QString textOfLines(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\r").arg(i);
    return text;
}

// The block's painted contents, on screen or printed.
QImage painted(CTTextBlock *block, bool printing = false)
{
    std::optional<PaintContext::Printing> printed;
    if (printing)
        printed.emplace();
    QImage image(block->boundingRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    block->drawContents(&painter, block->boundingRect());
    painter.end();
    return image;
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);

} // namespace

void tst_OverflowingText::lastBlockShowsTheMark_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("marked");

    QTest::newRow("fits one page") << 10 << false;
    QTest::newRow("fits both pages") << 80 << false;
    QTest::newRow("runs past the last page") << 400 << true;
}

void tst_OverflowingText::lastBlockShowsTheMark()
{
    QFETCH(int, lines);
    QFETCH(bool, marked);

    QVERIFY(load(textOfLines(lines)));
    QCOMPARE(page(1)->textContainer()->overflows(), marked);
    // In the block's bottom-right corner.
    const QImage last = painted(page(2));
    QCOMPARE(pixelsOf(last.copy(last.width() - 20, last.height() - 20, 20, 20), red) > 0, marked);
    QCOMPARE(pixelsOf(last, red) > 0, marked);
    // Only the last block carries it, and never on paper.
    QCOMPARE(pixelsOf(painted(page(1)), red), 0);
    QCOMPARE(pixelsOf(painted(page(2), true), red), 0);
}

void tst_OverflowingText::caretStaysHiddenPastTheLastBlock()
{
    QVERIFY(load(textOfLines(400)));
    CTWordProcessor *wp = m_fixture.wp();
    QSignalSpy told(wp, &CTWordProcessor::hiddenTextEntered);
    QSignalSpy placed(wp, &CTWordProcessor::CarretePosChanged);

    key(Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!wp->carette()->isVisible());
    QCOMPARE(placed.count(), 0);
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).toBool(), true);

    // What is typed goes where the caret stands, and it still is not drawn there.
    key(Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    QVERIFY(m_fixture.text().endsWith(QStringLiteral("line 399Z\r")));
    QVERIFY(!wp->carette()->isVisible());
    QCOMPARE(placed.count(), 0);
    QCOMPARE(told.count(), 1);

    key(Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(wp->carette()->isVisible());
    QCOMPARE(told.count(), 2);
    QCOMPARE(told.at(1).at(0).toBool(), false);
}

void tst_OverflowingText::selectAllHighlightsEveryShownLine_data()
{
    QTest::addColumn<int>("lines");

    QTest::newRow("fits") << 80;
    QTest::newRow("runs past the last page") << 400;
}

void tst_OverflowingText::selectAllHighlightsEveryShownLine()
{
    QFETCH(int, lines);

    QVERIFY(load(textOfLines(lines)));
    key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QVERIFY(m_fixture.wp()->hasSelection());
    for (CTTextBlock *block : {page(1), page(2)}) {
        const QImage image = painted(block);
        // Every line's row holds blue.
        for (const CTTextLine &line : block->lines()) {
            const int y = line.y + line.ascent / 2;
            bool blueInRow = false;
            for (int x = line.x; x < line.x + line.width && !blueInRow; ++x)
                blueInRow = image.pixel(x, y) == blue;
            QVERIFY2(blueInRow, qPrintable(QStringLiteral("line at %1").arg(line.y)));
        }
    }
}

void tst_OverflowingText::typingOverTextPastTheLastBlockIsUndone_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("replaced");

    QTest::newRow("a letter") << int(Qt::Key_X) << "x"
                              << "x\r";
    QTest::newRow("a tab") << int(Qt::Key_Tab) << "\t"
                           << "\t\r";
    QTest::newRow("return") << int(Qt::Key_Return) << ""
                            << "\r\r";
}

void tst_OverflowingText::typingOverTextPastTheLastBlockIsUndone()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, replaced);

    const QString text = textOfLines(400);
    QVERIFY(load(text));
    this->key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    const int frames = m_fixture.undoStack()->frameCount();
    this->key(Qt::Key(key), Qt::NoModifier, typed);
    QCOMPARE(m_fixture.text(), replaced);
    // "Cut" takes the selection out, then the typing has a frame of its own.
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames + 2);

    m_fixture.undoStack()->undo(0);
    m_fixture.undoStack()->undo(0);
    QCOMPARE(m_fixture.text(), text);
    m_fixture.undoStack()->redo(0);
    m_fixture.undoStack()->redo(0);
    QCOMPARE(m_fixture.text(), replaced);
}

void tst_OverflowingText::typingUndoneWhereTheFirstBlockHoldsNoLine_data()
{
    QTest::addColumn<int>("at");
    QTest::newRow("before the word") << 0;
    QTest::newRow("after the word") << 2;
}

// The caret stands in the first block, which holds not one line: the typing, its undo and its
// redo are laid out in the block after it.
void tst_OverflowingText::typingUndoneWhereTheFirstBlockHoldsNoLine()
{
    QFETCH(int, at);
    CTTextBlock *first = page(1);
    first->setSize(first->boundingRect().width(), 5);
    QVERIFY(m_fixture.start(QStringLiteral("ab\r"), at));
    first->relayout();
    QVERIFY(first->lines().isEmpty());
    // As the text was when the caret was put there.
    CTTextPosition caret = m_fixture.wp()->caret();
    caret.block = first;
    m_fixture.wp()->setCaret(caret);
    m_fixture.wp()->setAnchor(caret);
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCOMPARE(page(2)->flowState().charCount, 4);

    m_fixture.undoStack()->undo(0);
    QCOMPARE(m_fixture.text(), QStringLiteral("ab\r"));
    QCOMPARE(page(2)->flowState().charCount, 3);
    m_fixture.undoStack()->redo(0);
    QCOMPARE(page(2)->flowState().charCount, 4);
}

void tst_OverflowingText::pageDownLeavesTheBlockAtItsEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");

    // Line ends: soft wraps, whose blank lies past the line's width, and paragraph ends.
    QString words;
    for (int i = 0; i < 900; ++i)
        words += QStringLiteral("word ");
    const int left = ParagraphStyle::AlignLeft;
    const int justify = ParagraphStyle::AlignJustify;
    QTest::newRow("soft-wrapped lines") << words + QStringLiteral("\r") << left;
    QTest::newRow("justified lines") << words + QStringLiteral("\r") << justify;
    QTest::newRow("paragraphs") << textOfLines(80) << left;
}

void tst_OverflowingText::pageDownLeavesTheBlockAtItsEnd()
{
    QFETCH(QString, text);
    QFETCH(int, align);

    QVERIFY(load(text));
    for (Paragraph *p = page(1)->textContainer()->paragraphs().first(); p; p = p->next)
        p->style()->Align = align;
    page(1)->relayout();
    CTWordProcessor *wp = m_fixture.wp();
    key(Qt::Key_PageDown);
    QCOMPARE(wp->caret().block, page(1));
    const int endOfFirst = wp->caret().textOffset();
    key(Qt::Key_PageDown);
    QCOMPARE(wp->caret().block, page(2));
    QVERIFY(wp->caret().textOffset() > endOfFirst);
    // The chain's end: nothing further to go to, the caret stays.
    const int endOfSecond = wp->caret().textOffset();
    key(Qt::Key_PageDown);
    QCOMPARE(wp->caret().block, page(2));
    QCOMPARE(wp->caret().textOffset(), endOfSecond);
}

void tst_OverflowingText::lineKeysKeepToTheCaretsLinePastTheLastBlock_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("pushedOut");

    // The text ends in "one", a line break and "two three"; the caret stands that many
    // characters into it, out of sight.
    const int shift = int(Qt::ShiftModifier);
    const int none = int(Qt::NoModifier);
    QTest::newRow("F1 at the end of the text") << int(Qt::Key_F1) << none << 13 << ""
                                               << "one\ntwo three\r" << false;
    QTest::newRow("F1 in the last line") << int(Qt::Key_F1) << none << 7 << ""
                                         << "one\ntwo\r" << false;
    QTest::newRow("F1 before a line break") << int(Qt::Key_F1) << none << 2 << ""
                                            << "on\ntwo three\r" << false;
    QTest::newRow("F2 at the end of the text") << int(Qt::Key_F2) << none << 13 << ""
                                               << "one\n\r" << false;
    QTest::newRow("F2 after a line break") << int(Qt::Key_F2) << none << 7 << ""
                                           << "one\n three\r" << false;
    QTest::newRow("F2 in the paragraph's first line") << int(Qt::Key_F2) << none << 2 << ""
                                                      << "e\ntwo three\r" << false;
    QTest::newRow("Home, then typing") << int(Qt::Key_Home) << none << 13 << "Z"
                                       << "one\nZtwo three\r" << false;
    QTest::newRow("End, then typing") << int(Qt::Key_End) << none << 2 << "Z"
                                      << "oneZ\ntwo three\r" << false;
    QTest::newRow("Shift+Home, then typing") << int(Qt::Key_Home) << shift << 13 << "Z"
                                             << "one\nZ\r" << false;
    QTest::newRow("Shift+End, then typing") << int(Qt::Key_End) << shift << 7 << "Z"
                                            << "one\ntwoZ\r" << false;
    QTest::newRow("Shift+End over a line break") << int(Qt::Key_End) << shift << 2 << "Z"
                                                 << "onZtwo three\r" << false;
    // Caret and text were laid out, then a layout that no key started (the block made
    // smaller) pushed them past the last block: the caret keeps no row of that block.
    QTest::newRow("F2 after a layout pushed the caret's line out")
            << int(Qt::Key_F2) << none << 7 << ""
            << "one\n three\r" << true;
    QTest::newRow("F1 after a layout pushed the caret's line out")
            << int(Qt::Key_F1) << none << 2 << ""
            << "on\ntwo three\r" << true;
    // The caret on the first character the smaller block leaves out, "line 85": its offset
    // in the block is the block's length, one past its last character.
    QTest::newRow("F2 on the first character pushed out") << int(Qt::Key_F2) << none << -40 << ""
                                                          << "one\ntwo three\r" << true;
}

// The keys act on the caret's own line of the text, never on the last line shown.
void tst_OverflowingText::lineKeysKeepToTheCaretsLinePastTheLastBlock()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, tail);
    QFETCH(bool, pushedOut);

    const QString hidden = textOfLines(pushedOut ? 90 : 400);
    QVERIFY(load(hidden + QStringLiteral("one\ntwo three\r")));
    CTWordProcessor *wp = m_fixture.wp();
    CTTextPosition at = wp->caret();
    at.setTextOffset(hidden.size() + caret);
    at.updateIndexes();
    QCOMPARE(at.locate(), pushedOut);
    wp->setCaret(at);
    wp->setAnchor(at);
    if (pushedOut) {
        CTTextBlock *last = page(2);
        last->resize(CTPrlgramm(last->boundingRect(), 0, 0), 1.0, 0.5);
        page(1)->relayout();
        CTTextPosition now = wp->caret();
        QVERIFY(!now.locate());
        // The caret as that layout found it: the block tells of its new lines.
        wp->setCaret(at);
        wp->setAnchor(at);
        m_fixture.document()->slotWrapped(last);
    }

    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!typed.isEmpty())
        this->key(Qt::Key_Z, Qt::NoModifier, typed);
    QCOMPARE(m_fixture.text(), hidden + tail);
}

void tst_OverflowingText::lineKeysFollowTheCaretsLineIntoTheNextBlock_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");

    // The caret stands after "li" of "line 30".
    const int shift = int(Qt::ShiftModifier);
    const int none = int(Qt::NoModifier);
    QTest::newRow("F1") << int(Qt::Key_F1) << none << ""
                        << "li\r";
    QTest::newRow("F2") << int(Qt::Key_F2) << none << ""
                        << "ne 30\r";
    QTest::newRow("Home, then typing") << int(Qt::Key_Home) << none << "Z"
                                       << "Zline 30\r";
    QTest::newRow("End, then typing") << int(Qt::Key_End) << none << "Z"
                                      << "line 30Z\r";
    QTest::newRow("Shift+Home, then typing") << int(Qt::Key_Home) << shift << "Z"
                                             << "Zne 30\r";
}

// A layout that no key started (the first block made smaller) moved the caret's line on into
// the second block: the keys act on that line, not on the first block's last row.
void tst_OverflowingText::lineKeysFollowTheCaretsLineIntoTheNextBlock()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, line);

    const QString before = textOfLines(30);
    const QString after = textOfLines(40).mid(before.size() + QStringLiteral("line 30\r").size());
    QVERIFY(load(textOfLines(40)));
    CTWordProcessor *wp = m_fixture.wp();
    CTTextPosition at = wp->caret();
    at.setTextOffset(before.size() + 2);
    at.updateIndexes();
    QVERIFY(at.locate());
    QCOMPARE(at.block, page(1));
    wp->setCaret(at);
    wp->setAnchor(at);
    CTTextBlock *first = page(1);
    first->resize(CTPrlgramm(first->boundingRect(), 0, 0), 1.0, 0.4);
    first->relayout();
    CTTextPosition now = wp->caret();
    QVERIFY(now.locate());
    QCOMPARE(now.block, page(2));
    // The caret as that layout found it: the block tells of its new lines.
    wp->setCaret(at);
    wp->setAnchor(at);
    m_fixture.document()->slotWrapped(first);

    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!typed.isEmpty())
        this->key(Qt::Key_Z, Qt::NoModifier, typed);
    QCOMPARE(m_fixture.text(), before + line + after);
}

QTEST_MAIN(tst_OverflowingText)
#include "tst_overflowingtext.moc"
