#include "text/editing/wordprocessor.h"

#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "text/editing/carette.h"
#include "text/editing/texteditor.h"
#include "text/editing/undotyping.h"
#include "text/model/inlineblock.h"
#include "text/model/metricssource.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "wordprocessorfixture.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keys by one character each: text as typed, and a few control characters for the others.
constexpr char backspace = '\b';
constexpr char deleteKey = 0x7f;
constexpr char returnKey = '\r';
constexpr char shiftReturn = '\n';
constexpr char controlReturn = 0x01;
constexpr char home = 0x02;
constexpr char controlB = 0x03;
constexpr char insertKey = 0x04;
constexpr char f1 = 0x05; // deletes to the line end
constexpr char f2 = 0x06; // deletes to the line start
constexpr char shiftEnd = 0x07;

QKeyEvent keyFor(char c)
{
    switch (c) {
    case backspace:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    case deleteKey:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    case returnKey:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    case shiftReturn:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    case controlReturn:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    case home:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    case controlB:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02"));
    case '\t':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case insertKey:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    case f1:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    case f2:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    case shiftEnd:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
    default:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                         QString(QLatin1Char(c)));
    }
}

} // namespace

class tst_WordProcessor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fixture.close(); }

    void undoFrames_data();
    void undoFrames();
    void typingUndoneAndRedone_data();
    void typingUndoneAndRedone();
    void redoTypesWithTheAttributesTyped_data();
    void redoTypesWithTheAttributesTyped();
    void offsetsFollowEdits_data();
    void offsetsFollowEdits();
    void enteringAndLeavingABlock();
    void controlBSelectsAll();
    void overwrite_data();
    void overwrite();
    void blockWithoutTextIgnoresEverything();
    void closedDocumentLeavesNoWordProcessor();
    void removingTheEditedBlockEndsEditing_data();
    void removingTheEditedBlockEndsEditing();
    void backspaceOverAnInlineBlockRecordsNothing();
    void caretFollowsTyping();
    void receiverMayKeepTheCaretHidden();
    void clickPlacesTheCaret();
    void shiftExtendsTheSelection();
    void lineDeletionFromPastARowsEndMark_data();
    void lineDeletionFromPastARowsEndMark();
    void firstKeyModifiesTheDocument_data();
    void firstKeyModifiesTheDocument();
    void undoLevelLoweredWhileTyping_data();
    void undoLevelLoweredWhileTyping();
    void sectionLeavesWithTheCaret_data();
    void sectionLeavesWithTheCaret();
    void droppedTextLeavesWithTheCaret();
    void linkingKeepsTheCaretInTheChainsText_data();
    void linkingKeepsTheCaretInTheChainsText();
    void caretFollowsALayoutStartedElsewhere_data();
    void caretFollowsALayoutStartedElsewhere();
    void onlyPageNoticesWaitForTheEventLoop_data();
    void onlyPageNoticesWaitForTheEventLoop();
    void rangeTakenAcrossBlocksLeavesNoLines_data();
    void rangeTakenAcrossBlocksLeavesNoLines();

private:
    CTTextBlock *block() const { return m_fixture.block(); }
    // The block's text: paragraphs as given, the caret before character k of the text.
    void start(const QString &text, int k) { QVERIFY(m_fixture.start(text, k)); }
    void press(const QByteArray &keys);
    QString text() const { return m_fixture.text(); }
    // The first paragraph whose offset from the text's start, or whose paragraph found from an
    // offset, differs from what the plain text says; empty when all agree.
    QString offsetsDisagree() const;

    WordProcessorFixture m_fixture;
    CTDocument *m_document = nullptr;
    CTWordProcessor *m_wp = nullptr;
};

void tst_WordProcessor::init()
{
    m_fixture.open();
    m_document = m_fixture.document();
    m_wp = m_fixture.wp();
}

void tst_WordProcessor::press(const QByteArray &keys)
{
    for (const char c : keys) {
        QKeyEvent event = keyFor(c);
        m_wp->blockKeyPress(&event, block());
    }
}

void tst_WordProcessor::undoFrames_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("afterUndo");

    const QString typing = QStringLiteral("Typing Text");
    QTest::newRow("a caret move ends the typing run") << QString() << 0
                                                      << QByteArray("abc\x02"
                                                                    "d")
                                                      << QStringList {typing, typing} << "abc\r";
    QTest::newRow("backspace joins the typing run")
            << QString() << 0 << QByteArray("ab\bc") << QStringList {typing} << "\r";
    QTest::newRow("backspace in untouched text")
            << "xy\r" << 2 << QByteArray("\b\b") << QStringList {QStringLiteral("Typing Text ")}
            << "xy\r";
    QTest::newRow("each delete its own frame")
            << "xyz\r" << 0 << QByteArray("\x7f\x7f")
            << QStringList {QStringLiteral("Delete Symbol"), QStringLiteral("Delete Symbol")}
            << "yz\r";
    QTest::newRow("return is a frame of its own")
            << QString() << 0 << QByteArray("ab\rc")
            << QStringList {typing, QStringLiteral("Enter"), typing} << "ab\r\r";
    QTest::newRow("shift return joins the typing run")
            << QString() << 0 << QByteArray("a\nb") << QStringList {typing} << "\r";
    QTest::newRow("control return does nothing")
            << QString() << 0 << QByteArray("a\x01") << QStringList {typing} << "\r";
    QTest::newRow("backspace at a paragraph start")
            << "ab\rcd\r" << 3 << QByteArray("\b")
            << QStringList {QStringLiteral("Paragraph Attributes"), QStringLiteral("Typing Text ")}
            << "ab\rcd\r";
    // Select All leaves the caret at the text end; F1 there takes nothing but the selection.
    QTest::newRow("select all ends the typing run")
            << "xy\r" << 0 << QByteArray("a\x03\x05\b")
            << QStringList {typing, QStringLiteral("Typing Text ")} << "axy\r";
}

void tst_WordProcessor::undoFrames()
{
    QFETCH(QString, initial);
    QFETCH(int, at);
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, frames);
    QFETCH(QString, afterUndo);

    start(initial, at);
    const int before = m_document->undoStack()->frameCount();
    press(keys);
    QCOMPARE(frameNames(m_document->undoStack()).mid(before), frames);
    m_document->undoStack()->slotUndo();
    QCOMPARE(text(), afterUndo);
}

void tst_WordProcessor::typingUndoneAndRedone_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("typed");

    QTest::newRow("typed, taken back, typed") << QString() << 0 << QByteArray("ab\bc") << "ac\r";
    QTest::newRow("three backspaces in order") << "xyz\r" << 3 << QByteArray("\b\b\b") << "\r";
    QTest::newRow("line break and tab") << QString() << 0 << QByteArray("a\n\tb") << "a\n\tb\r";
    QTest::newRow("paragraph join") << "ab\rcd\r" << 3 << QByteArray("\b") << "abcd\r";
    QTest::newRow("typed, all selected, backspaced at the end")
            << "xy\r" << 0 << QByteArray("a\x03\x05\b") << "ax\r";
}

void tst_WordProcessor::typingUndoneAndRedone()
{
    QFETCH(QString, initial);
    QFETCH(int, at);
    QFETCH(QByteArray, keys);
    QFETCH(QString, typed);

    start(initial, at);
    const QString before = text();
    CTUndoStack *stack = m_document->undoStack();
    const int frames = stack->frameCount();
    press(keys);
    QCOMPARE(text(), typed);
    while (stack->doneCount() > frames)
        stack->slotUndo();
    QCOMPARE(text(), before);
    while (stack->doneCount() < stack->frameCount())
        stack->slotRedo();
    QCOMPARE(text(), typed);
}

void tst_WordProcessor::redoTypesWithTheAttributesTyped_data()
{
    QTest::addColumn<bool>("inherited");

    // The typing attributes change under an open run when the text the caret stood after goes,
    // without the run being ended.
    QTest::newRow("script set to none") << false;
    QTest::newRow("script inherited") << true;
}

void tst_WordProcessor::redoTypesWithTheAttributesTyped()
{
    QFETCH(bool, inherited);

    start(QString(), 0);
    CTUndoStack *stack = m_document->undoStack();
    const int frames = stack->frameCount();
    m_wp->setScript(2);
    press("a");
    QVERIFY(m_wp->typingRecord());
    FontAttr plain = *m_wp->fontAttr();
    plain.Script = 0;
    if (inherited)
        plain.Inherited |= BaseAttr::ScriptBit;
    m_wp->editor()->setFontAttr(&plain);
    press("b");
    const auto runs = [&] {
        QStringList found;
        for (const Titbit *run : block()->textContainer()->paragraphs().first()->titbits()) {
            const FontAttr *attributes = run->fontAttr();
            found << QStringLiteral("%1:%2:%3")
                             .arg(QString::fromLatin1(run->text))
                             .arg(attributes ? attributes->Script : -1)
                             .arg(attributes ? attributes->Inherited : -1);
        }
        return found;
    };
    const QStringList typed = runs();
    while (stack->doneCount() > frames)
        stack->slotUndo();
    QCOMPARE(text(), QStringLiteral("\r"));
    while (stack->doneCount() < stack->frameCount())
        stack->slotRedo();
    QCOMPARE(runs(), typed);
}

QString tst_WordProcessor::offsetsDisagree() const
{
    CTLinkedList<Paragraph> &paragraphs = block()->textContainer()->paragraphs();
    const QString plain = text();
    int start = 0;
    for (int i = 0; i < paragraphs.count(); ++i) {
        CTTextPosition position = m_wp->caret();
        position.paragraphList = &paragraphs;
        position.paragraph = paragraphs.at(i);
        position.toParagraphStart();
        if (position.textOffset() != start)
            return QStringLiteral("paragraph %1 starts at %2, not %3")
                    .arg(i)
                    .arg(position.textOffset())
                    .arg(start);
        const int end = int(plain.indexOf(QLatin1Char('\r'), start)) + 1;
        position.setTextOffset(end - 1);
        if (end > 0 && position.paragraph != paragraphs.at(i))
            return QStringLiteral("offset %1 is not found in paragraph %2").arg(end - 1).arg(i);
        start = end;
    }
    return QString();
}

// Each step puts the caret at an offset, or selects "from-to", and types; after every step,
// undo and redo, the offsets the undo records keep must still name the same characters.
void tst_WordProcessor::offsetsFollowEdits_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("edited");

    const QString four = QStringLiteral("one\rtwo two\rthree\rfour four four\r");
    QTest::newRow("typed early, then late") << 1 << four << QStringList {"1:xyz", "21:ab", "0:q"}
                                            << "qoxyzne\rtwo two\rthree\rabfour four four\r";
    QTest::newRow("paragraphs split and joined")
            << 1 << four << QStringList {"2:\r", "5:\b", "12:\r\r", "25:k"}
            << "on\retwo two\r\r\rthree\rfour kfour four\r";
    QTest::newRow("tab and line break") << 1 << four << QStringList {"3:\t\n", "14:\b\b", "20:m"}
                                        << "one\t\n\rtwo twthree\rfomur four four\r";
    QTest::newRow("selection across paragraphs replaced")
            << 1 << four << QStringList {"2-10:X", "9:y", "1:\b"}
            << "nXo\rthreye\rfour four four\r";

    // A story running on into the default block of the second page: strokes there after
    // changes before it.
    QString story;
    for (int i = 0; i < 100; ++i)
        story += QStringLiteral("paragraph %1 of a story long enough for two pages\r").arg(i);
    const int late = int(story.size()) - 30;
    const QStringList steps {QStringLiteral("%1:zz").arg(late), QStringLiteral("5:\r"),
                             QStringLiteral("%1:\b\b\b").arg(late + 3), QStringLiteral("60:w"),
                             QStringLiteral("%1:v").arg(late + 1)};
    QString edited = story;
    edited.insert(late, QStringLiteral("zz"));
    edited.insert(5, QLatin1Char('\r'));
    edited.remove(late, 3); // the two z and the character before them
    edited.insert(60, QLatin1Char('w'));
    edited.insert(late + 1, QLatin1Char('v'));
    QTest::newRow("across linked blocks") << 2 << story << steps << edited;
}

void tst_WordProcessor::offsetsFollowEdits()
{
    QFETCH(int, pages);
    QFETCH(QString, initial);
    QFETCH(QStringList, steps);
    QFETCH(QString, edited);

    if (pages > 1) {
        m_fixture.close();
        m_fixture.open(pages);
        m_document = m_fixture.document();
        m_wp = m_fixture.wp();
    }
    start(initial, 0);
    CTUndoStack *stack = m_document->undoStack();
    const int frames = stack->frameCount();
    for (const QString &step : steps) {
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        const QStringList ends = step.left(colon).split(QLatin1Char('-'));
        m_wp->closeTypingRun();
        if (ends.size() == 2) {
            m_fixture.select(ends[0].toInt(), ends[1].toInt());
        } else {
            CTTextPosition caret = m_wp->caret();
            caret.setTextOffset(ends[0].toInt());
            caret.updateIndexes();
            caret.locate();
            m_wp->setCaret(caret);
            m_wp->setAnchor(caret);
            m_wp->setSelectionFlag(false);
        }
        const QByteArray keys = step.mid(colon + 1).toLatin1();
        for (const char c : keys) {
            QKeyEvent event = keyFor(c);
            m_wp->blockKeyPress(&event, m_wp->caret().block);
        }
        QCOMPARE(offsetsDisagree(), QString());
    }
    if (pages > 1)
        QVERIFY(m_wp->caret().block != block()); // the last stroke went into the second block
    QCOMPARE(text(), edited);
    while (stack->doneCount() > frames) {
        stack->slotUndo();
        QCOMPARE(offsetsDisagree(), QString());
    }
    QCOMPARE(text(), initial);
    while (stack->doneCount() < stack->frameCount()) {
        stack->slotRedo();
        QCOMPARE(offsetsDisagree(), QString());
    }
    QCOMPARE(text(), edited);
}

void tst_WordProcessor::enteringAndLeavingABlock()
{
    QSignalSpy active(m_wp, &CTWordProcessor::activate);
    block()->activate();
    QVERIFY(m_wp->isActive());
    QCOMPARE(m_wp->caret().block, block());
    block()->deactivate();
    QVERIFY(!m_wp->isActive());
    QCOMPARE(active.count(), 2);
    QCOMPARE(active.at(0).at(0).toBool(), true);
    QCOMPARE(active.at(1).at(0).toBool(), false);
}

void tst_WordProcessor::controlBSelectsAll()
{
    start(QStringLiteral("ab\rcd\r"), 1);
    QSignalSpy changed(m_wp, &CTWordProcessor::SelectionChanged);
    press(QByteArray(1, controlB));
    QVERIFY(m_wp->hasSelection());
    QCOMPARE(m_wp->anchor().textOffset(), 0);
    QCOMPARE(m_wp->caret().textOffset(), 5); // before the last paragraph end
    QVERIFY(changed.count() >= 1);
    // Typing replaces the selection under the frame "Cut".
    press("x");
    QCOMPARE(text(), QStringLiteral("x\r"));
    QCOMPARE(frameNames(m_document->undoStack()).last(), QStringLiteral("Typing Text"));
    QVERIFY(frameNames(m_document->undoStack()).contains(QStringLiteral("Cut")));
}

void tst_WordProcessor::overwrite_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("frames");

    QTest::newRow("over a character")
            << 1 << false << "axc\r" << QStringList {QStringLiteral("Typing Text ")};
    QTest::newRow("at the end of the text")
            << 3 << false << "abcx\r" << QStringList {QStringLiteral("Typing Text")};
    QTest::newRow("over a selection: removed, nothing typed")
            << 0 << true << "\r" << QStringList {QStringLiteral("Cut")};
}

void tst_WordProcessor::overwrite()
{
    QFETCH(int, at);
    QFETCH(bool, selectAll);
    QFETCH(QString, result);
    QFETCH(QStringList, frames);

    start(QStringLiteral("abc\r"), at);
    press(QByteArray(1, insertKey));
    QVERIFY(m_wp->isOverwrite());
    if (selectAll)
        m_wp->selectAll();
    const int before = m_document->undoStack()->frameCount();
    press("x");
    QCOMPARE(text(), result);
    QCOMPARE(frameNames(m_document->undoStack()).mid(before), frames);
}

void tst_WordProcessor::blockWithoutTextIgnoresEverything()
{
    start(QStringLiteral("ab\r"), 2);
    CTTextBlock *empty = drawTextBlock(m_document->page(1), QRect(300, 300, 50, 50));
    empty->setWrapState(-2, 1);
    QCOMPARE(m_wp->activateBlock(empty, QPoint(0, 0), true), -2);
    QCOMPARE(m_wp->caret().block, block());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    m_wp->blockMousePress(&click, 5, 5, empty);
    m_wp->blockMouseDoubleClick(&click, 5, 5, empty);
    QCOMPARE(m_wp->caret().block, block());
    QCOMPARE(m_wp->caret().textOffset(), 2);
}

void tst_WordProcessor::closedDocumentLeavesNoWordProcessor()
{
    start(QString(), 0);
    press("ab");
    QCOMPARE(CTWordProcessor::current(), m_wp);
    m_fixture.close();
    QCOMPARE(CTWordProcessor::current(), nullptr);
    // A record that runs later finds no word processor and does nothing.
    CTUndoTyping late(false, "Typing Text", FontAttr());
    late.addCharacter('a', 2);
    late.undo();
    late.redo();
}

void tst_WordProcessor::removingTheEditedBlockEndsEditing_data()
{
    QTest::addColumn<bool>("linked"); // the drawn block linked before the page's block
    QTest::addColumn<bool>("caretInDrawn");
    QTest::newRow("a block alone") << false << true;
    QTest::newRow("the first block of a chain") << true << true;
    QTest::newRow("another block of the chain") << true << false;
}

// Deleting a block ends editing in it, chain or not; a caret left there formatted the text its
// chain kept, recording undo against the removed block, so that undo missed that text.
void tst_WordProcessor::removingTheEditedBlockEndsEditing()
{
    QFETCH(bool, linked);
    QFETCH(bool, caretInDrawn);
    start(QStringLiteral("ab\rcd\ref\r"), 1);
    // Two lines high: linked first, the block shows the first paragraphs, the page's the rest.
    CTTextBlock *drawn = drawTextBlock(m_document->page(1), QRect(300, 300, 80, 25));
    if (linked) {
        drawn->slotLinkBefore();
        drawn->linkTo(block());
        QCOMPARE(chainOf(block()), (QList<CTTextBlock *> {drawn, block()}));
    }
    CTTextBlock *edited = caretInDrawn ? drawn : block();
    QCOMPARE(m_wp->activateBlock(edited, QPoint(0, 0), true), 0);
    QKeyEvent key = keyFor('x');
    m_wp->blockKeyPress(&key, edited);
    QCOMPARE(m_wp->caret().block, edited);

    QVERIFY(m_document->page(1)->removeBlock(drawn, true));
    if (caretInDrawn) {
        QVERIFY(!m_wp->isActive());
    } else {
        QCOMPARE(m_wp->caret().block, block());
        QCOMPARE(m_wp->caret().paragraphList, &block()->textContainer()->paragraphs());
    }
    // The chain's text, typed letter included, stays with the page's block.
    if (linked)
        QVERIFY(text().contains(QLatin1Char('x')));
}

void tst_WordProcessor::backspaceOverAnInlineBlockRecordsNothing()
{
    start(QStringLiteral("ab\r"), 0);
    // "a", a block standing in the text, "b".
    CTTextBlock *picture = drawTextBlock(m_document->page(1), QRect(300, 300, 20, 20));
    Paragraph *p = block()->textContainer()->paragraphs().first();
    Titbit *first = p->titbits().first();
    auto rest = std::make_unique<Titbit>();
    rest->text = first->text.mid(1);
    rest->count = 2;
    rest->attributes = first->attributes->clone();
    first->text.truncate(1);
    first->count = 1;
    auto inlineRun = std::make_unique<Titbit>();
    inlineRun->count = 1;
    inlineRun->width = 20;
    inlineRun->attributes = std::make_unique<InlineBlock>(picture);
    Titbit *inserted = p->titbits().insertAfter(std::move(inlineRun), first);
    p->titbits().insertAfter(std::move(rest), inserted);
    p->rebuildWords();
    CTTextContainer::measureParagraph(p);
    block()->resetFlowState();
    CTTextPosition after;
    after.block = block();
    after.paragraphList = &block()->textContainer()->paragraphs();
    after.setTextOffset(2);
    m_wp->setCaret(after);
    m_wp->setAnchor(after);

    press(QByteArray(1, backspace));
    QCOMPARE(p->titbits().count(), 1);
    QCOMPARE(frameNames(m_document->undoStack()).last(), QStringLiteral("Typing Text "));
    m_document->undoStack()->slotUndo();
    // Undo has no block to put back, and types no control character in its place.
    QCOMPARE(text(), QStringLiteral("ab\r"));
}

void tst_WordProcessor::caretFollowsTyping()
{
    start(QString(), 0);
    press("abc");
    QVERIFY(m_wp->caret().line);
    QCOMPARE(m_wp->caret().xInLine, 30);
    CTCarette *caret = m_wp->carette();
    QVERIFY(caret->isVisible());
    QVERIFY(caret->isBlinking());
    QCOMPARE(caret->block(), block());
    const CTTextLine &line = block()->lines().first();
    QCOMPARE(caret->position().x(), line.x + 30);
    // The image is in the view's picture, and a blink takes it away again.
    const QImage drawn = m_fixture.view()->backBuffer();
    caret->blink();
    QVERIFY(m_fixture.view()->backBuffer() != drawn);
    caret->blink();
    QCOMPARE(m_fixture.view()->backBuffer(), drawn);
}

void tst_WordProcessor::receiverMayKeepTheCaretHidden()
{
    start(QStringLiteral("ab\r"), 0);
    QObject::connect(
            m_wp, &CTWordProcessor::CarretePosChanged, m_wp,
            [](CTTextBlock *, QPoint, QPoint, bool &show) { show = false; }, Qt::DirectConnection);
    m_wp->setSelectionFlag(true);
    press("x");
    QVERIFY(!m_wp->carette()->isVisible());
    QCOMPARE(text(), QStringLiteral("xab\r"));
}

void tst_WordProcessor::clickPlacesTheCaret()
{
    start(QStringLiteral("ab cd\r"), 0);
    const CTTextLine line = block()->lines().first();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    m_wp->blockMousePress(&click, line.x + 16, line.y + 5, block());
    QCOMPARE(m_wp->caret().textOffset(), 2);
    // A double click selects the word with its trailing blank.
    m_wp->blockMouseDoubleClick(&click, line.x + 4, line.y + 5, block());
    QVERIFY(m_wp->hasSelection());
    QCOMPARE(m_wp->anchor().textOffset(), 0);
    QCOMPARE(m_wp->caret().textOffset(), 3);
}

namespace {

// Pixels of the selection's blue in the block's painted contents.
int bluePixels(CTTextBlock *block)
{
    QImage image(block->boundingRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    block->drawContents(&painter, block->boundingRect());
    painter.end();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
    return blue;
}

} // namespace

void tst_WordProcessor::shiftExtendsTheSelection()
{
    start(QStringLiteral("abcdef\r"), 6);
    QSignalSpy masks(m_wp, &CTWordProcessor::signalSelectMask);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
        m_wp->blockKeyPress(&left, block());
    }
    QVERIFY(m_wp->hasSelection());
    QCOMPARE(m_wp->anchor().textOffset(), 6);
    QCOMPARE(m_wp->caret().textOffset(), 3);
    QCOMPARE(masks.count(), 3);
    QCOMPARE(masks.last().at(0).toLongLong(), 0); // one run: nothing differs
    // The three characters are painted selected, and no longer once the caret moves on.
    QVERIFY(bluePixels(block()) > 0);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    m_wp->blockKeyPress(&right, block());
    QVERIFY(!m_wp->hasSelection());
    QCOMPARE(bluePixels(block()), 0);
}

void tst_WordProcessor::lineDeletionFromPastARowsEndMark_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("after");

    // Shift+End takes the row's end mark in: the caret then stands past it, still on that row.
    QTest::newRow("F1 has no line end ahead") << "t\rtwo\r" << (QByteArray() + shiftEnd + f1)
                                              << "t\rtwo\r";
    QTest::newRow("F1 on a longer row") << "one\rtwo\r" << (QByteArray() + shiftEnd + f1)
                                        << "one\rtwo\r";
    QTest::newRow("F1 from the row's start") << "one\rtwo\r" << (QByteArray() + home + f1)
                                              << "\rtwo\r";
    QTest::newRow("F2 takes the row it is shown on") << "t\rtwo\r"
                                                     << (QByteArray() + shiftEnd + f2) << "two\r";
}

void tst_WordProcessor::lineDeletionFromPastARowsEndMark()
{
    QFETCH(QString, initial);
    QFETCH(QByteArray, keys);
    QFETCH(QString, after);
    start(initial, 0);
    press(keys);
    QCOMPARE(text(), after);
}

void tst_WordProcessor::firstKeyModifiesTheDocument_data()
{
    QTest::addColumn<bool>("laidOutFirst"); // entering the block lays it out first
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("a letter, block laid out on entering") << true << QByteArray("a");
    QTest::newRow("a letter, first layout by the letter") << false << QByteArray("a");
    QTest::newRow("return, first layout by the return") << false << QByteArray("\r");
    QTest::newRow("tab, first layout by the tab") << false << QByteArray("\t");
}

// A fresh document is unmodified until the first key changes it, however its first layout came.
void tst_WordProcessor::firstKeyModifiesTheDocument()
{
    QFETCH(bool, laidOutFirst);
    QFETCH(QByteArray, keys);
    QVERIFY(!m_document->isModified());
    QCOMPARE(m_wp->activateBlock(block(), QPoint(0, 0), laidOutFirst), 0);
    QVERIFY(!m_document->isModified());
    QSignalSpy notices(m_document, &CTDocument::signalDocumentChanged);
    press(keys);
    QVERIFY(m_document->isModified());
    // The Save button follows the notices: the key's record and the layout each send one, of
    // a changed block and nothing wider.
    QVERIFY(!notices.isEmpty());
    for (const QList<QVariant> &notice : std::as_const(notices))
        QCOMPARE(notice.first().toInt(), int(CTDocument::BlockChanged));
}

void tst_WordProcessor::undoLevelLoweredWhileTyping_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("no undo") << 0;
    QTest::newRow("one step") << 1;
}

// Lowering the undo level drops frames, the typing run's among them: what is typed next starts a
// record of its own rather than writing into a dropped one.
void tst_WordProcessor::undoLevelLoweredWhileTyping()
{
    QFETCH(int, level);
    start(QString(), 0);
    press("ab\x02" "cd");
    CTUndoStack *stack = m_document->undoStack();
    QCOMPARE(stack->frameCount(), 2);
    stack->setUndoLevel(level, nullptr);
    press("ef");
    QCOMPARE(text(), QStringLiteral("cdefab\r")); // the caret went home before "cd"
    QCOMPARE(stack->frameCount(), level);
    if (level > 0) {
        stack->slotUndo();
        QCOMPARE(text(), QStringLiteral("cdab\r"));
    }
}

void tst_WordProcessor::sectionLeavesWithTheCaret_data()
{
    QTest::addColumn<bool>("undone"); // the section's insertion undone, else the section removed
    QTest::newRow("insertion undone") << true;
    QTest::newRow("section removed") << false;
}

// The caret stood in the default block of a section that left the document. Only an undo record
// holds that block now, and frees it with the section when the record goes (a new frame drops
// the redo list): the next keys must not reach it.
void tst_WordProcessor::sectionLeavesWithTheCaret()
{
    QFETCH(bool, undone);
    start(QStringLiteral("abc\r"), 3);
    CTTextBlock *own = block();
    QVERIFY(m_document->insertSections(0, 1));
    CTTextBlock *added = block(); // the new first page's, where the chain now starts
    QVERIFY(added != own);
    QCOMPARE(m_wp->activateBlock(added, QPoint(0, 0), true), 0);
    press("d");
    QCOMPARE(m_wp->caret().block, added);
    CTUndoStack *stack = m_document->undoStack();
    if (undone) {
        stack->slotUndo();
        stack->slotUndo();
    } else {
        QVERIFY(m_document->removeSection(1u));
    }
    QCOMPARE(m_document->sectionCount(), 1);
    QVERIFY(!m_wp->isActive() || m_wp->caret().block != added);
    QVERIFY(!m_wp->hasSelection() || m_wp->anchor().block != added);
    const QString before = own->textContainer()->plainText();
    press("x");
    QCOMPARE(own->textContainer()->plainText(), before);
}

// Undoing a link can take a lone block's text away while the caret stands in it: the caret
// leaves with the text, and the next key touches no freed paragraph.
void tst_WordProcessor::droppedTextLeavesWithTheCaret()
{
    start(QStringLiteral("abc\r"), 3);
    CTTextBlock *own = block();
    own->unlink(true);
    QVERIFY(!m_wp->isActive() || m_wp->caret().block != own);
    press("x");
    QVERIFY(!own->textContainer());
}

void tst_WordProcessor::linkingKeepsTheCaretInTheChainsText_data()
{
    QTest::addColumn<bool>("after");
    QTest::addColumn<QByteArray>("typedBefore"); // in the drawn block, before the link
    QTest::newRow("after an empty block") << true << QByteArray();
    QTest::newRow("before an empty block") << false << QByteArray();
    QTest::newRow("after a block with text") << true << QByteArray("x");
    QTest::newRow("before a block with text") << false << QByteArray("x");
}

// The page's block is linked to the drawn block while the caret stands in it. The caret stood on
// in the drawn block's empty paragraph, which the text the link brings replaced, or in a block
// that text pushed its own out of: the next keys were lost. They go into the text, or nothing
// edits it any more.
void tst_WordProcessor::linkingKeepsTheCaretInTheChainsText()
{
    QFETCH(bool, after);
    QFETCH(QByteArray, typedBefore);
    start(QStringLiteral("hb\r"), 2);
    CTTextBlock *drawn = drawTextBlock(m_document->page(1), QRect(300, 300, 80, 25));
    QCOMPARE(m_wp->activateBlock(drawn, QPoint(0, 0), true), 0);
    for (const char c : typedBefore) {
        QKeyEvent key = keyFor(c);
        m_wp->blockKeyPress(&key, drawn);
    }
    if (after)
        block()->slotLinkAfter();
    else
        block()->slotLinkBefore();
    block()->linkTo(drawn);
    QCOMPARE(drawn->textContainer(), block()->textContainer());

    const bool editing = m_wp->isActive();
    if (editing)
        QVERIFY(block()->textContainer()->paragraphs().indexOf(m_wp->caret().paragraph) >= 0);
    QKeyEvent key = keyFor('d');
    m_wp->blockKeyPress(&key, drawn);
    QCOMPARE(text().contains(QLatin1Char('d')), editing);
    QVERIFY(text().contains(QStringLiteral("hb")));
    if (!typedBefore.isEmpty())
        QVERIFY(text().contains(QLatin1String(typedBefore + (editing ? "d" : ""))));
}

void tst_WordProcessor::caretFollowsALayoutStartedElsewhere_data()
{
    QTest::addColumn<int>("key");

    // Keys that leave the caret where it is and draw it again.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

// Text put in and laid out by another part of the program, as a deleted table has its block
// laid out: the block's line list is a new one, and the caret is drawn from that.
void tst_WordProcessor::caretFollowsALayoutStartedElsewhere()
{
    QFETCH(int, key);
    start(QStringLiteral("ab"), 0);
    CTTextPosition end = m_wp->caret();
    end.toTextEnd();
    m_wp->editor()->insertText(&end, QByteArray(" word").repeated(400));
    block()->setWrapState(0, 1);
    block()->rewrap(0, 0);
    QVERIFY(block()->lines().size() > 10);

    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    m_wp->blockKeyPress(&event, block());
    QCOMPARE(m_wp->caret().line, &block()->lines().at(0));
    QVERIFY(m_wp->carette()->isVisible());
}

namespace {

// Counts the calls posted to an object, which a key must not leave behind: each one wakes the
// event loop, a cost on every character typed.
class PostedCallCounter : public QObject
{
public:
    int calls = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++calls;
        return false;
    }
};

} // namespace

void tst_WordProcessor::onlyPageNoticesWaitForTheEventLoop_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("notice");
    QTest::addColumn<int>("posted");
    QTest::newRow("a letter") << QByteArray("x") << -1 << 0;
    QTest::newRow("Backspace") << QByteArray(1, backspace) << -1 << 0;
    QTest::newRow("a paragraph break") << QByteArray(1, returnKey) << -1 << 0;
    QTest::newRow("a block changed") << QByteArray() << int(CTDocument::BlockChanged) << 0;
    QTest::newRow("pages changed") << QByteArray() << int(CTDocument::PagesChanged) << 1;
    QTest::newRow("margins changed") << QByteArray() << int(CTDocument::MarginsChanged) << 1;
}

void tst_WordProcessor::onlyPageNoticesWaitForTheEventLoop()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, notice);
    QFETCH(int, posted);
    start(QStringLiteral("abc"), 1);
    QCoreApplication::sendPostedEvents(m_wp, QEvent::MetaCall);
    PostedCallCounter counter;
    m_wp->installEventFilter(&counter);
    press(keys);
    if (notice >= 0)
        m_document->documentChanged(notice);
    QCoreApplication::sendPostedEvents(m_wp, QEvent::MetaCall);

    m_wp->removeEventFilter(&counter);
    QCOMPARE(counter.calls, posted);
}

void tst_WordProcessor::rangeTakenAcrossBlocksLeavesNoLines_data()
{
    QTest::addColumn<bool>("cut"); // else a letter typed over the selection
    QTest::addColumn<bool>("caretLast"); // the caret at the range's end, the anchor at its start
    QTest::newRow("cut, caret at the end") << true << true;
    QTest::newRow("cut, caret at the start") << true << false;
    QTest::newRow("typed over, caret at the end") << false << true;
    QTest::newRow("typed over, caret at the start") << false << false;
}

// A range running from the chain's first block into its third is taken out. The layout starts
// from the caret's block: left in the block where the range ended, it began at the block before
// that one, which laid out the paragraphs just taken away, and the first block kept its lines.
void tst_WordProcessor::rangeTakenAcrossBlocksLeavesNoLines()
{
    QFETCH(bool, cut);
    QFETCH(bool, caretLast);
    m_fixture.close();
    m_fixture.open(3);
    m_document = m_fixture.document();
    m_wp = m_fixture.wp();
    start(QStringLiteral("ab\r").repeated(130) + QStringLiteral("yz\r"), 0);
    block()->setWrapState(0, 1);
    block()->rewrap(0, 0);
    QList<CTTextBlock *> chain;
    for (CTTextBlock *b = block(); b; b = b->nextLinked(false))
        chain.append(b);
    QCOMPARE(chain.size(), 3);
    QCOMPARE(chain.last()->wrapState(), -1); // the text reaches the third block

    const int end = int(text().size()) - 2; // between "y" and "z"
    if (caretLast)
        m_fixture.select(0, end);
    else
        m_fixture.select(end, 0);
    QCOMPARE(m_wp->caret().block, caretLast ? chain.last() : block());
    if (cut) {
        QString kind;
        m_wp->cut(kind);
    } else {
        press("y");
    }
    QCOMPARE(text(), cut ? QStringLiteral("z\r") : QStringLiteral("yz\r"));
    int laidOut = 0;
    for (const CTTextBlock *b : std::as_const(chain)) {
        if (b->wrapState() != -2)
            laidOut += b->flowState().charCount;
    }
    QCOMPARE(laidOut, int(text().size()));
    QCOMPARE(m_wp->caret().block, block());
}

QTEST_MAIN(tst_WordProcessor)
#include "tst_wordprocessor.moc"
