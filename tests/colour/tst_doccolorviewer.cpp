/*
 * Exercises the row of colour swatches in the status bar of a real main window: what they show,
 * what they announce and what the document ends up storing. init() opens a window with a new
 * document for each test, and m_fixture and the two dialog flags are shared by them all. Colours
 * travel two ways. A choice made on a swatch leaves the viewer through signalDocColorChanged and
 * reaches the document, while slotDocColorChanged and block selection bring a colour in without
 * announcing it. Tests that open the colour dialog call answerDialog() first, so that it is
 * answered without a user.
 */
#include "colour/doccolorviewer.h"

#include "../app/mainwindowfixture.h"
#include "../document/documentfixture.h"
#include "app/dialogexec.h"
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

// Reads the Window colour of the label's palette, so this is what the swatch displays, which for
// no colour differs from what the document holds.
QColor shown(const CTColorLabel *swatch) { return swatch->palette().color(QPalette::Window); }

// Displayed, together with the letter T, by a swatch whose colour is "no colour".
const QColor grey(192, 192, 192);

// How the colour dialog is answered: Cancel, OK as it opened, or OK with "Transparent".
enum Answer { Cancel, Keep, Transparent };

} // namespace

// The status-bar swatches of a real main window, over its document and select tool.
class tst_DocColorViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    // Qt Test runs init() and cleanup() around each data row, not just around each test function,
    // so rows never share a window.
    void init();
    void cleanup();

    void construction();
    void pressMakesCurrent();
    void chooseColor_data();
    void chooseColor();
    void wordProcessorActive_data();
    void wordProcessorActive();
    void blockColor_data();
    void blockColor();
    void newAndCloseShowTheDocumentsColours();
    void slotDocColorChangedShowsOnly();
    void textSwatchesFollowTextEditing();

private:
    // Answers the colour dialog; notes whether it ran and whether it offered "Transparent".
    void answerDialog(Answer answer);
    // Asked of the window on each call, because init() opens a new one for each test.
    CTDocColorViewer *viewer() const { return m_fixture.window()->colorViewer(); }
    // The document can change within a test too, by slotFileClose() or newDocument(), so it is not
    // kept in a member either.
    CTDocument *document() const { return m_fixture.window()->document(); }

    MainWindowFixture m_fixture;
    // Stays false when a double click opens no dialog, which is what the "no document" row
    // expects.
    bool m_dialogRan = false;
    // Has a meaning only when m_dialogRan is true.
    bool m_offered = false;
};

void tst_DocColorViewer::init()
{
    QVERIFY(m_fixture.openWindow());
    QVERIFY(m_fixture.newDocument(1, 1));
    // One test object serves all rows, so what the hook noted in the row before has to be cleared
    // here.
    m_dialogRan = false;
    m_offered = false;
}

void tst_DocColorViewer::cleanup()
{
    setDialogExec({});
    // cleanup() runs after a failed row too, so the window is closed whether or not the row
    // passed.
    m_fixture.closeWindow();
}

void tst_DocColorViewer::answerDialog(Answer answer)
{
    // Takes the place of running the dialog: it is handed the dialog, sets it up and returns the
    // result code. The answer is captured by value because the parameter is gone by the time the
    // dialog opens.
    const auto hook = [this, answer](QDialog *dialog) {
        m_dialogRan = true;
        QCheckBox *transparent = nullptr;
        // The box is found by its label. If no box carries it, transparent stays null and
        // m_offered becomes false.
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
            if (box->text() == QLatin1String("Transparent"))
                transparent = box;
        }
        // isVisibleTo() tells whether the box would show once the dialog does. isVisible() would
        // be false as long as the dialog itself is not on screen.
        m_offered = transparent && transparent->isVisibleTo(dialog);
        if (answer == Cancel)
            return int(QDialog::Rejected);
        // If the box is not offered the dialog is accepted as it opened, and the test then fails
        // on comparing m_offered instead of on a null pointer here.
        if (answer == Transparent && m_offered)
            transparent->setChecked(true);
        return int(QDialog::Accepted);
    };
    // Whichever layer the dialog runs through.
    MessageBox::setDialogHook(hook);
    setDialogExec(hook);
}

void tst_DocColorViewer::construction()
{
    CTDocColorViewer *colors = viewer();
    QCOMPARE(colors->parentWidget(), m_fixture.window()->statusBar());
    // Four swatches of 20 by 20 account for the width: 4 * 20 = 80.
    QCOMPARE(colors->size(), QSize(80, 20));
    QStringList tips;
    for (int i = 0; i < CTDocColorViewer::swatchCount; ++i) {
        const CTColorLabel *swatch = colors->swatch(i);
        // Collected in index order, so the comparison after the loop also fixes which index means
        // what: 0 text, 1 border, 2 background, 3 text background.
        tips << swatch->toolTip();
        QCOMPARE(swatch->size(), QSize(20, 20));
        QVERIFY(swatch->isEnabled());
        // The WinPanel frame marks the current swatch, and that is swatch 0 at the start.
        QCOMPARE(swatch->frameShape(), i == 0 ? QFrame::WinPanel : QFrame::Panel);
        QCOMPARE(swatch->frameShadow(), QFrame::Sunken);
    }
    QCOMPARE(tips,
             QStringList(
                     {"Text Color", "Border Color", "Background Color", "Text background Color"}));
    QCOMPARE(colors->currentSwatch(), 0);
}

void tst_DocColorViewer::pressMakesCurrent()
{
    CTDocColorViewer *colors = viewer();
    // The marking frame has to move as well: swatch 2 gains WinPanel and swatch 0, current since
    // construction, falls back to Panel.
    QTest::mouseClick(colors->swatch(2), Qt::LeftButton);
    QCOMPARE(colors->currentSwatch(), 2);
    QCOMPARE(colors->swatch(2)->frameShape(), QFrame::WinPanel);
    QCOMPARE(colors->swatch(0)->frameShape(), QFrame::Panel);
    // A disabled swatch takes no clicks.
    colors->slotWordProcessorActive(false);
    QTest::mouseClick(colors->swatch(0), Qt::LeftButton);
    // Ending text editing leaves a current background swatch alone, so a change from 2 could only
    // come from the click on swatch 0.
    QCOMPARE(colors->currentSwatch(), 2);
}

void tst_DocColorViewer::chooseColor_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("swatch");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("offered"); // the dialog offers "Transparent"

    // "Transparent" belongs to the two backgrounds, 2 and 3; text and border, 0 and 1, must have a
    // real colour.
    QTest::newRow("text") << true << 0 << int(Keep) << false;
    QTest::newRow("border") << true << 1 << int(Keep) << false;
    QTest::newRow("background transparent") << true << 2 << int(Transparent) << true;
    QTest::newRow("text background") << true << 3 << int(Keep) << true;
    // The offered column is not looked at in this row and the next, since the test returns before
    // comparing it.
    QTest::newRow("cancel") << true << 1 << int(Cancel) << false;
    QTest::newRow("no document") << false << 1 << int(Keep) << false;
}

// A double click runs the dialog on the document's colour; the swatch shows the choice and
// announces it, and the document stores it.
void tst_DocColorViewer::chooseColor()
{
    QFETCH(bool, open);
    QFETCH(int, swatch);
    QFETCH(int, answer);
    QFETCH(bool, offered);

    const QColor stored(10, 20, 30);
    // Stored before the dialog opens: accepting the dialog unchanged must give back exactly 10,
    // 20, 30, which shows that it started on the document's colour.
    document()->slotDocColorChanged(swatch, stored);
    // Without a document the double click must open no dialog, yet it still makes the swatch
    // current.
    if (!open)
        m_fixture.window()->slotFileClose();
    CTDocColorViewer *colors = viewer();
    // Read after the possible close, so that only the clicks lie between this reading and the
    // later one.
    const QColor before = shown(colors->swatch(swatch));
    answerDialog(Answer(answer));
    // Created after the setup, so that signals caused by storing the colour or closing the file
    // are not counted.
    QSignalSpy changed(colors, &CTDocColorViewer::signalDocColorChanged);
    // A user's double click begins with a press.
    QTest::mouseClick(colors->swatch(swatch), Qt::LeftButton);
    QTest::mouseDClick(colors->swatch(swatch), Qt::LeftButton);
    QCOMPARE(colors->currentSwatch(), swatch);
    QCOMPARE(m_dialogRan, open);
    if (!open || answer == Cancel) {
        QCOMPARE(changed.size(), 0);
        QCOMPARE(shown(colors->swatch(swatch)), before);
        // The stored colour can be asked for only while there is a document.
        if (open)
            QCOMPARE(document()->color(uint(swatch)), stored);
        return;
    }
    QCOMPARE(m_offered, offered);
    const bool transparent = answer == Transparent;
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), swatch);
    const QColor emitted = changed.first().at(1).value<QColor>();
    // Transparency is sent as the special no-colour value. Comparing with grey would be wrong
    // here, as grey is only its look on the swatch.
    QCOMPARE(isNoColor(emitted), transparent);
    if (!transparent)
        QCOMPARE(emitted, stored);
    // The "text" row expects 10, 20, 30 and no letter; the "background transparent" row expects
    // 192, 192, 192 and a T.
    QCOMPARE(shown(colors->swatch(swatch)), transparent ? grey : stored);
    QCOMPARE(colors->swatch(swatch)->text(), transparent ? QStringLiteral("T") : QString());
    // Read back from the document, to show that the choice went further than the swatch.
    QCOMPARE(isNoColor(document()->color(uint(swatch))), transparent);
}

void tst_DocColorViewer::wordProcessorActive_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("afterLeaving");
    // A text swatch, 0 or 3, cannot stay current once it is disabled, so the border swatch, 1,
    // takes over. Swatches 1 and 2 keep their place.
    QTest::newRow("text") << 0 << 1;
    QTest::newRow("border") << 1 << 1;
    QTest::newRow("background") << 2 << 2;
    QTest::newRow("text background") << 3 << 1;
}

// Leaving text editing disables the text swatches; resuming enables them, making none current.
void tst_DocColorViewer::wordProcessorActive()
{
    QFETCH(int, current);
    QFETCH(int, afterLeaving);
    CTDocColorViewer *colors = viewer();
    colors->selectSwatch(current);
    colors->slotWordProcessorActive(false);
    QCOMPARE(colors->currentSwatch(), afterLeaving);
    QCOMPARE(colors->swatch(afterLeaving)->frameShape(), QFrame::WinPanel);
    for (const int text : {0, 3}) {
        const CTColorLabel *swatch = colors->swatch(text);
        QVERIFY(!swatch->isEnabled());
        // The disabled look is a flat frame 4 wide; resuming must bring back both the width of 1
        // and the sunken shadow.
        QCOMPARE(swatch->lineWidth(), 4);
        QCOMPARE(swatch->frameShadow(), QFrame::Plain);
    }

    colors->slotWordProcessorActive(true);
    // The swatch that was current before is not remembered: the row that began on 3 is still on 1
    // here.
    QCOMPARE(colors->currentSwatch(), afterLeaving);
    for (const int text : {0, 3}) {
        const CTColorLabel *swatch = colors->swatch(text);
        QVERIFY(swatch->isEnabled());
        QCOMPARE(swatch->lineWidth(), 1);
        QCOMPARE(swatch->frameShape(), QFrame::Panel);
        QCOMPARE(swatch->frameShadow(), QFrame::Sunken);
    }
}

void tst_DocColorViewer::blockColor_data()
{
    QTest::addColumn<int>("selected");
    // Colours are taken over from a selection of exactly one block; with two or none the document
    // keeps its own.
    QTest::newRow("one block") << 1;
    QTest::newRow("two blocks") << 2;
    QTest::newRow("none") << 0;
}

// Selecting one block lends the document its background and border colours, silently.
void tst_DocColorViewer::blockColor()
{
    QFETCH(int, selected);
    CTPage *page = document()->page(1);
    const QColor background(10, 20, 30);
    const QColor border(40, 50, 60);
    CTObjectBlock *first = MainWindowFixture::pictureBlock(page, QPoint(100, 100));
    CTObjectBlock *second = MainWindowFixture::pictureBlock(page, QPoint(200, 100));
    QVERIFY(first && second);
    first->setBackgroundColor(background);
    first->border()->set(0, 1, border);
    // The second block gets the same colours as the first, so the "two blocks" row shows that even
    // blocks which agree lend nothing.
    second->setBackgroundColor(background);
    second->border()->set(0, 1, border);
    // Shifted by one against the document's numbering: before[0] is the border, colour 1, and
    // before[1] the background, colour 2.
    const QColor before[2] = {document()->color(1), document()->color(2)};
    const QColor shownBefore = shown(viewer()->swatch(2));
    QSignalSpy changed(viewer(), &CTDocColorViewer::signalDocColorChanged);

    // mid(0, n) keeps the first n blocks, so 0 selects nothing, 1 only the first and 2 both.
    m_fixture.selectWithTool(QList<CTBlock *>({first, second}).mid(0, selected));

    QCOMPARE(changed.size(), 0);
    const bool taken = selected == 1;
    QCOMPARE(shown(viewer()->swatch(2)), taken ? background : shownBefore);
    QCOMPARE(document()->color(2), taken ? background : before[1]);
    QCOMPARE(document()->color(1), taken ? border : before[0]);
    if (taken)
        QCOMPARE(shown(viewer()->swatch(1)), border);
}

void tst_DocColorViewer::newAndCloseShowTheDocumentsColours()
{
    CTDocColorViewer *colors = viewer();
    // Disabled beforehand, so that finding the text swatches enabled afterwards can only be the
    // work of the close.
    colors->slotWordProcessorActive(false);
    m_fixture.window()->slotFileClose();
    QVERIFY(colors->swatch(0)->isEnabled());
    QVERIFY(colors->swatch(3)->isEnabled());

    // Disabled once more with no document open, so that the new document has to enable them by
    // itself.
    colors->slotWordProcessorActive(false);
    QVERIFY(m_fixture.newDocument(1, 1));
    QVERIFY(colors->swatch(0)->isEnabled());
    QVERIFY(colors->swatch(3)->isEnabled());
    for (int i = 0; i < CTDocColorViewer::swatchCount; ++i) {
        // The expected colours are read from the document, so the test does not depend on which
        // colours a new document starts with.
        const QColor color = document()->color(uint(i));
        QCOMPARE(shown(colors->swatch(i)), isNoColor(color) ? grey : color);
        QCOMPARE(colors->swatch(i)->text(), isNoColor(color) ? QStringLiteral("T") : QString());
    }
}

// The text swatches follow the caret this way: shown, never announced back.
void tst_DocColorViewer::slotDocColorChangedShowsOnly()
{
    CTDocColorViewer *colors = viewer();
    QSignalSpy changed(colors, &CTDocColorViewer::signalDocColorChanged);
    colors->slotDocColorChanged(3, noColor());
    QCOMPARE(shown(colors->swatch(3)), grey);
    QCOMPARE(colors->swatch(3)->text(), QStringLiteral("T"));
    colors->slotDocColorChanged(3, QColor(1, 2, 3));
    // 4 and -1 lie just outside the swatches 0 to 3; these calls must return without announcing
    // anything.
    colors->slotDocColorChanged(4, QColor(1, 2, 3));
    colors->slotDocColorChanged(-1, QColor(1, 2, 3));
    QCOMPARE(shown(colors->swatch(3)), QColor(1, 2, 3));
    // A real colour also takes away the T that the no-colour call left.
    QCOMPARE(colors->swatch(3)->text(), QString());
    QCOMPARE(changed.size(), 0);
}

// A colour for swatch 0 colours the selected text; leaving the text disables the text swatches.
void tst_DocColorViewer::textSwatchesFollowTextEditing()
{
    // value(0) yields null for an empty list, which the next check reports, where first() would
    // not be allowed.
    CTTextBlock *block = defaultBlocks(*document()).value(0);
    QVERIFY(block);
    CTDocumentView *view = m_fixture.window()->documentView();
    // Activating a text block is what starts text editing; the word processor acts on it from here
    // on.
    view->setActiveBlock(block);
    CTWordProcessor *wp = CTWordProcessor::of(document());
    QVERIFY(wp && wp->isActive());
    wp->pastePlainText(QStringLiteral("red text"));
    wp->selectAll();
    QVERIFY(wp->hasSelection());
    CTDocColorViewer *colors = viewer();
    // applyColor() works on the current swatch, so swatch 0 has to be selected for the colour to
    // reach the text.
    colors->selectSwatch(0);
    CTUndoStack *stack = document()->undoStack();
    // Counted after the paste, so that mid(frames) leaves only what applying the colour recorded.
    const int frames = stack->frameCount();

    const QColor red(200, 0, 0);
    colors->applyColor(document(), red);

    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Font Attributes")});
    // The paragraph end takes the colour too: the whole paragraph is selected.
    QCOMPARE(stack->frame(stack->frameCount() - 1)->recordCount(), 3);
    const Paragraph *p = block->textContainer()->paragraphs().first();
    QCOMPARE(p->titbits().first()->fontAttr()->color, red);
    // Besides colouring the selection, the choice becomes the document's text colour.
    QCOMPARE(document()->color(0), red);

    // Here the viewer learns through the window that text editing ended, not by a direct call of
    // its slot as in the tests above. Swatch 0 was current, so 1 takes over.
    view->setActiveBlock(nullptr);
    QCOMPARE(colors->currentSwatch(), 1);
    QVERIFY(!colors->swatch(0)->isEnabled());
    QVERIFY(!colors->swatch(3)->isEnabled());
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_DocColorViewer)
#include "tst_doccolorviewer.moc"
