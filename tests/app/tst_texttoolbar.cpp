/*
 * Drives a real main window through its Object Bar while a text block is being edited, and checks
 * that the bar and the text agree in both directions. A test opens the block with editText, acts
 * through keys, bar controls, menu commands or the word processor itself, then reads the typing
 * attributes, the paragraph and the state of the bar's widgets. The bar's controls exist while a
 * block is edited, so they are looked up by id after editText, and a null active block makes them
 * go away. Modal dialogs and message boxes are answered by hooks, which have to be set before the
 * command that opens them. Window and document are new for every test and every data row.
 */
#include "../document/documentfixture.h"
#include "app/clipboardclient.h"
#include "app/messagebox.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undohost.h"
#include "mainwindowfixture.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/editing/wordprocessor.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/wpinterface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>

#include <functional>

namespace {

// The order on the bar matters as well as the set: barIds is compared with this list as a whole,
// and the label check counts from its third entry. 18100 stands last although its number is lower
// than those before it.
const QList<int> horizontalIds
        = {18040, 18050, 18060, 18070, 18080, 18090, 18110, 18120, 18130, 18140, 18150, 18100};

// Items without a widget are passed over, so the result holds just the ids of controls, in the
// bar's own order.
QList<int> barIds(const CTDockBar *bar)
{
    QList<int> ids;
    for (const DockItem &item : bar->items()) {
        if (item.widget)
            ids << item.id;
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like a test with
// _data added supplies that test's rows, and init and cleanup run around each row, so no row sees
// the text or bar state of the one before it.
class tst_TextToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();

    void barFollowsTheEditedBlock();
    void buttonsShowTheTypingAttributes();
    void sizeCombo();
    void sizeBoxTakesWhatIsTyped_data();
    void sizeBoxTakesWhatIsTyped();
    void sizeBoxHoldsItsRange_data();
    void sizeBoxHoldsItsRange();
    void scriptButtonsExcludeEachOther();
    void alignmentButtons_data();
    void alignmentButtons();
    void alignmentFollowsTheCaretsParagraph_data();
    void alignmentFollowsTheCaretsParagraph();
    void selectionMask();
    void barFollowsUndoAndRedo_data();
    void barFollowsUndoAndRedo();
    void sameColourAnnouncedOnce();
    void verticalBarSwapsTheCombos();
    void hideShowAndShowAll();
    void formatFont_data();
    void formatFont();
    void mixedSelectionKeepsTypingAttributes();
    void formatFontOpensOnTheSelection_data();
    void formatFontOpensOnTheSelection();
    void contextMenu_data();
    void contextMenu();
    void commandsNeedAnEditedBlock();
    void keysGoToTheTextAfterTheBar_data();
    void keysGoToTheTextAfterTheBar();

private:
    // The first page's text block edited, holding the text, the caret at its end.
    CTWordProcessor *editText(const QString &text);
    // Null when the bar has no widget with that id, and also when the widget is of another type.
    // Tests use the result directly, so a block must be in edit and the id must belong to the
    // bar's present orientation.
    CTDockToolButton *button(int id) const
    {
        return qobject_cast<CTDockToolButton *>(bar()->findWidget(id));
    }
    QComboBox *combo(int id) const { return qobject_cast<QComboBox *>(bar()->findWidget(id)); }
    CTDockBar *bar() const { return m_window->objectBar(); }
    // A key pressed in the edited block, as the view hands it on.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a control of the Object Bar. On a floating bar the press first makes the bar's
    // window active, as the display does.
    void clickOnBar(QWidget *control, QPoint at);
    // The cast gives null if the document's interface is of another class; callers here use the
    // result at once, with a document open.
    CTWPInterface *bridge() const
    {
        return qobject_cast<CTWPInterface *>(m_window->document()->wpInterface());
    }

    MainWindowFixture m_fixture;
    // Set from the fixture in init and cleared in cleanup after the fixture has closed the window,
    // so it does not dangle between tests.
    CTParvane *m_window = nullptr;
};

void tst_TextToolBar::init()
{
    // Remembered state is dropped before the window opens, so that typing settings from an earlier
    // test cannot reach the new one. Several tests count on starting at 12 points, left-aligned
    // and not bold.
    CTWPInterface::resetRemembered();
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
}

void tst_TextToolBar::cleanup()
{
    m_fixture.closeWindow();
    m_window = nullptr;
}

// Making the block active is what starts the edit and fills the bar; the word processor is fetched
// afterwards and must report itself active. Null means that no edit began, which is why callers
// verify the result first.
CTWordProcessor *tst_TextToolBar::editText(const QString &text)
{
    CTTextBlock *block = defaultBlocks(*m_window->document()).value(0);
    if (!block)
        return nullptr;
    m_window->documentView()->setActiveBlock(block);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    if (!wp || !wp->isActive())
        return nullptr;
    // An empty text pastes nothing, so the same block can be entered a second time with its
    // contents untouched. A line feed in the text starts a new paragraph: "ab\ncd" gives two.
    if (!text.isEmpty())
        wp->pastePlainText(text);
    return wp;
}

void tst_TextToolBar::key(int code, Qt::KeyboardModifiers modifiers)
{
    // The event goes straight to the word processor and does not depend on window focus, so tests
    // using this helper also work where windows cannot be activated. A block must be in edit,
    // since the active text block is passed along.
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    CTWordProcessor::of(m_window->document())->blockKeyPress(&event, m_window->activeTextBlock());
}

void tst_TextToolBar::barFollowsTheEditedBlock()
{
    QVERIFY(editText(QString()));
    QCOMPARE(barIds(bar()), horizontalIds);
    const QStringList labels
            = {"Left Alignment", "Right Alignment", "Center Alignment", "Justify Alignment",
               "Bold",           "Italic",          "Underline",        "Subscript",
               "Superscript",    "Hide/Show"};
    // The labels start at the third id because the first two are the combo boxes: i = 0 checks
    // 18060 against "Left Alignment", i = 9 checks 18100 against "Hide/Show".
    for (int i = 0; i < labels.size(); ++i) {
        CTDockToolButton *b = button(horizontalIds.at(i + 2));
        QVERIFY(b);
        QCOMPARE(b->textLabel(), labels.at(i));
        QVERIFY(b->isCheckable());
        QCOMPARE(b->size(), QSize(20, 20));
    }
    // A new paragraph is left-aligned, so that button is already down before anything is clicked.
    QVERIFY(button(18060)->isOn());
    QVERIFY(button(18100)->autoRaise());
    QCOMPARE(combo(18040)->size(), QSize(120, 20));
    // Without a focus policy the family box cannot take the keyboard away from the text when it is
    // clicked.
    QCOMPARE(combo(18040)->focusPolicy(), Qt::NoFocus);
    QVERIFY(combo(18050)->whatsThis().contains(QStringLiteral("in a 5-72 range")));
    QCOMPARE(button(18120)->whatsThis(),
             QStringLiteral("Click this button to set 'italic' mode.\n\nYou can also select the "
                            "Type-Justify command from the Format-Font menu item."));

    // The guarded pointer turns null when the box is deleted. It shows that ending the edit
    // destroys the control, where the id lookups alone would show just that it left the bar.
    QPointer<QComboBox> fontCombo = combo(18040);
    m_window->documentView()->setActiveBlock(nullptr);
    for (int id : horizontalIds)
        QVERIFY(!bar()->findWidget(id));
    QVERIFY(!fontCombo);
}

void tst_TextToolBar::buttonsShowTheTypingAttributes()
{
    CTWordProcessor *wp = editText(QStringLiteral("plain "));
    QVERIFY(wp);
    // Bold and 14 points are set with no selection, so they apply to the two characters typed next
    // and leave "plain " at 12 points.
    wp->setBold(true);
    wp->setFontSize(14);
    wp->typeCharacter('b', true);
    wp->typeCharacter('b', true);
    // Away and back: the caret in bold 14-point text.
    key(Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(!button(18110)->isOn());
    QCOMPARE(combo(18050)->currentText(), QStringLiteral("12"));
    // End and then one step left puts the caret between the two b's, inside the bold run and not
    // merely after it. The bar must have read the attributes back from the text, as Ctrl+Home had
    // just shown 12 and not bold.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Left);
    QVERIFY(button(18110)->isOn());
    QVERIFY(!button(18120)->isOn());
    QCOMPARE(combo(18050)->currentText(), QStringLiteral("14"));
    // The typing family is shown although the font database spells it otherwise.
    QCOMPARE(combo(18040)->currentText().compare(wp->fontAttr()->family, Qt::CaseInsensitive), 0);
}

void tst_TextToolBar::sizeCombo()
{
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    QComboBox *sizes = combo(18050);
    QStringList entries;
    for (int i = 0; i < sizes->count(); ++i)
        entries << sizes->itemText(i);
    // The list must match exactly, in order. Other tests rely on positions in it: index 5 is 14.
    QCOMPARE(entries, QString("8 9 10 11 12 14 16 18 20 22 24 28 32 36 48 60 72").split(' '));

    sizes->lineEdit()->clear();
    // A size past the range stays as typed until it is confirmed, which holds it with a word.
    QTest::keyClicks(sizes->lineEdit(), QStringLiteral("100"));
    QCOMPARE(sizes->lineEdit()->text(), QStringLiteral("100"));
    // A size of its own, typed and confirmed.
    sizes->lineEdit()->clear();
    QTest::keyClicks(sizes->lineEdit(), QStringLiteral("13"));
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    QCOMPARE(wp->fontAttr()->pointSize, 13);
    // A confirmed size that is not in the list is applied without being added to it, so the count
    // stays at 17.
    QCOMPARE(sizes->count(), entries.size());

    // Setting the index from code does not emit textActivated, which Qt sends for a user's choice.
    // The signal is therefore emitted by hand to stand in for picking 72.
    sizes->setCurrentIndex(entries.indexOf("72"));
    emit sizes->textActivated(QStringLiteral("72"));
    QCOMPARE(wp->fontAttr()->pointSize, 72);
}

void tst_TextToolBar::sizeBoxTakesWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size");
    // 2 is below the smallest size: Return applies the smallest.
    QTest::newRow("2, not 20") << "2" << 5;
    QTest::newRow("7, not 72") << "7" << 7;
    QTest::newRow("14 from the list") << "14" << 14;
}

// The size box takes what is typed: the list offers its sizes, none is typed in for the user.
void tst_TextToolBar::sizeBoxTakesWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, size);
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    QComboBox *sizes = combo(18050);
    sizes->lineEdit()->clear();
    QTest::keyClicks(sizes->lineEdit(), typed);
    // Compared before Return: an inline completion would already have turned "2" into "20" or "7"
    // into "72" here. Return then applies 5 for "2", as the range starts there, and 7 for "7".
    QCOMPARE(sizes->currentText(), typed);
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    QCOMPARE(int(wp->fontAttr()->pointSize), size);
}

void tst_TextToolBar::sizeBoxHoldsItsRange_data()
{
    // The columns are the text typed, the size in effect afterwards, and whether a message is
    // expected. A fraction inside the range is cut without a word, 30.5 to 30, while "1,5" is
    // below the range and gives 5 with a message. "-5" and an empty box both leave the 12 that was
    // in effect, but just the first of them is answered with a message.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("told");
    QTest::newRow("fraction") << "30.5" << 30 << false;
    QTest::newRow("inside") << "13" << 13 << false;
    QTest::newRow("below") << "2" << 5 << true;
    QTest::newRow("fraction below") << "1,5" << 5 << true;
    QTest::newRow("above") << "100" << 80 << true;
    QTest::newRow("far above") << "99999999999" << 80 << true;
    QTest::newRow("minus") << "-5" << 12 << true;
    QTest::newRow("emptied") << "" << 12 << false;
}

// The size box, typed into as a user does (a click into it, the keys to the focus), applies a
// size of its range or the one in effect stays; it shows the size in effect and says its range
// when it did not take what was typed. The text typed next has that size.
void tst_TextToolBar::sizeBoxHoldsItsRange()
{
    QFETCH(QString, typed);
    QFETCH(int, size);
    QFETCH(bool, told);
    QStringList words;
    // The hook stands in for the message box: it records the text and returns at once, so no modal
    // box stops the test.
    MessageBox::setMessageHook([&words](const MessageBox::Request &request) {
        words << request.text;
        return 0;
    });
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    // Keys are sent to whatever has the focus, which means nothing until the window is active.
    // Platforms that never activate a window skip the test instead of failing it.
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window))
        QSKIP("the platform does not activate windows");
    QComboBox *sizes = combo(18050);
    // The rows for "-5" and for the emptied box expect 12 to stay, so the starting size is checked
    // first.
    QCOMPARE(sizes->currentText(), QStringLiteral("12"));
    clickOnBar(sizes, QPoint(10, 10));
    // The focus widget is the combo box and not its line edit, because the line edit of an
    // editable QComboBox has the box as its focus proxy.
    QCOMPARE(QApplication::focusWidget(), sizes);
    // Select all and Delete empty the box whatever it showed. In the "emptied" row nothing is
    // typed after that, so Return meets an empty field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(int(wp->fontAttr()->pointSize), size);
    QCOMPARE(sizes->currentText(), QString::number(size));
    // The message may come from the event loop after Return has been handled, so the count is
    // polled for a while instead of being read once.
    QTRY_COMPARE(words.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(words.first(), QStringLiteral("Enter a number from 5 to 80."));
    // Sent to the focus again, not to the box: after Return the focus must be back on the text.
    // The paragraph then reads "xhi" with its closing \r, and typing has not changed the size.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hi"));
    QCOMPARE(m_window->activeTextBlock()->textContainer()->plainText(), QStringLiteral("xhi\r"));
    QCOMPARE(int(wp->fontAttr()->pointSize), size);
    // The hook refers to the local list of words, which ends with this method, so an empty hook
    // takes its place.
    MessageBox::setMessageHook({});
}

void tst_TextToolBar::scriptButtonsExcludeEachOther()
{
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    // Script is 0 for normal text, 1 after 18140 and 2 after 18150. Clicking one button releases
    // the other, and clicking the pressed one again goes back to 0.
    button(18140)->click();
    QCOMPARE(wp->fontAttr()->Script, 1);
    button(18150)->click();
    QVERIFY(!button(18140)->isOn());
    QVERIFY(button(18150)->isOn());
    QCOMPARE(wp->fontAttr()->Script, 2);
    button(18150)->click();
    QCOMPARE(wp->fontAttr()->Script, 0);
}

void tst_TextToolBar::alignmentButtons_data()
{
    // Align values follow the order of the buttons on the bar: 0 for 18060, 1 for 18070, 2 for
    // 18080 and 3 for 18090.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("alignment");
    QTest::newRow("right") << 18070 << 1;
    QTest::newRow("center") << 18080 << 2;
    QTest::newRow("justify") << 18090 << 3;
    QTest::newRow("left again") << 18060 << 0;
}

void tst_TextToolBar::alignmentButtons()
{
    QFETCH(int, id);
    QFETCH(int, alignment);
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    // A new paragraph is already left-aligned, so the "left again" row centres it first; otherwise
    // its click would have nothing to change.
    if (alignment == 0)
        button(18080)->click();
    button(id)->click();
    QCOMPARE(wp->caret().paragraph->style()->Align, alignment);
    for (int other : {18060, 18070, 18080, 18090})
        QCOMPARE(button(other)->isOn(), other == id);

    // Shown again when the block is edited anew with a new tool bar.
    m_window->documentView()->setActiveBlock(nullptr);
    // The empty text matters here: nothing is pasted, so the pressed button on the rebuilt bar can
    // come just from the alignment stored in the paragraph.
    QVERIFY(editText(QString()));
    QVERIFY(button(id)->isOn());

    // 7 is none of the four alignments, and all four buttons must then be up instead of keeping
    // the last state.
    m_window->slotAlignCainged(7);
    for (int other : {18060, 18070, 18080, 18090})
        QVERIFY(!button(other)->isOn());
}

void tst_TextToolBar::alignmentFollowsTheCaretsParagraph_data()
{
    // The expected alignment is that of the caret's paragraph after the change: 2 as picked in the
    // dialog, or 1 because the joined paragraph keeps the right alignment of "ab".
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("alignment");
    QTest::newRow("Format > Paragraph") << "paragraph dialog" << 2;
    QTest::newRow("Replace All joining the paragraphs") << "replace all" << 1;
}

// "ab" right-aligned, "cd" left-aligned, all selected, then a click into "cd" (which leaves the
// anchor where the selection began): whatever moves the caret or changes its paragraph, the
// alignment buttons show that paragraph's alignment.
void tst_TextToolBar::alignmentFollowsTheCaretsParagraph()
{
    QFETCH(QString, change);
    QFETCH(int, alignment);
    CTWordProcessor *wp = editText(QStringLiteral("ab\ncd"));
    QVERIFY(wp);
    key(Qt::Key_Home, Qt::ControlModifier);
    button(18070)->click();
    key(Qt::Key_A, Qt::ControlModifier);
    CTTextBlock *block = m_window->activeTextBlock();
    QCOMPARE(block->lines().size(), 2);
    // The point lies one unit below the top of the second line, so the click lands in "cd". This
    // is why the block must first be laid out in exactly two lines.
    wp->blockMousePress(nullptr, 12, block->lines().at(1).y + 1, block);
    QVERIFY(!wp->hasSelection());
    QVERIFY(button(18060)->isOn());

    // Buttons are found by their exact text, including the ampersand of the shortcut, so "&OK" and
    // "OK" are different names here.
    const auto press = [](QDialog *dialog, const QString &text) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == text)
                b->click();
        }
    };
    if (change == QStringLiteral("paragraph dialog")) {
        MessageBox::setDialogHook([&](QDialog *dialog) {
            auto *list = dialog->findChild<QComboBox *>();
            list->setCurrentIndex(2);
            // Changing the index from code does not emit activated, so the signal is sent by hand
            // for the dialog to take the choice as a user's.
            emit list->activated(2);
            press(dialog, QStringLiteral("&OK"));
            return dialog->result();
        });
        findMenuAction(m_window->formatMenu(), 15010)->trigger();
    } else {
        MessageBox::setDialogHook([&](QDialog *dialog) {
            // "^r" finds the paragraph end, and replacing it with a blank joins "ab" and "cd" into
            // one paragraph, which the count after the command confirms.
            dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind")).at(1)->setEditText("^r");
            dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"))->setEditText(" ");
            press(dialog, QStringLiteral("Replace All"));
            return int(QDialog::Rejected);
        });
        findMenuAction(m_window->editMenu(), 11090)->trigger();
        QCOMPARE(wp->caret().paragraphList->count(), 1);
    }
    MessageBox::setDialogHook({});
    QCOMPARE(wp->caret().paragraph->style()->Align, alignment);
    // The ids are ten apart in the order of the Align values, so alignment 2 expects 18060 + 20 =
    // 18080 to be the one button that is down.
    for (int id : {18060, 18070, 18080, 18090})
        QCOMPARE(button(id)->isOn(), id == 18060 + 10 * alignment);
}

void tst_TextToolBar::selectionMask()
{
    CTWordProcessor *wp = editText(QStringLiteral("ab\ncd"));
    QVERIFY(wp);
    // The second paragraph centred and in another family.
    wp->moveTextEnd();
    wp->setAlignment(2);
    // Two steps left from the end select "cd", so family and bold reach the second paragraph and
    // "ab" keeps its own attributes.
    wp->selectCharLeft();
    wp->selectCharLeft();
    wp->setFontFamily("Nimbus Roman");
    wp->setBold(true);
    QVERIFY(button(18110)->isOn());
    QCOMPARE(combo(18040)->currentText(), QStringLiteral("Nimbus Roman"));
    wp->moveTextStart();
    wp->selectTextEnd();
    // With the whole text selected the paragraphs differ in family, weight and alignment. A
    // property that is not the same throughout is shown as none: an empty family box, Bold up, and
    // no alignment button down.
    QVERIFY(combo(18040)->currentText().isEmpty());
    QVERIFY(!button(18110)->isOn());
    for (int id : {18060, 18070, 18080, 18090})
        QVERIFY(!button(id)->isOn());
}

void tst_TextToolBar::barFollowsUndoAndRedo_data()
{
    // "before" is the button that was down until the click, for choices that replace one another:
    // 18060 for the alignments. It is 0 for bold and italic, which have no such partner.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("before");
    QTest::newRow("bold") << 18110 << 0;
    QTest::newRow("italic") << 18120 << 0;
    QTest::newRow("right") << 18070 << 18060;
    QTest::newRow("center") << 18080 << 18060;
    QTest::newRow("justify") << 18090 << 18060;
}

// The whole text selected and the button pressed; Edit > Undo and Redo turn the text back and
// forth, and the bar shows the text as it is each time.
void tst_TextToolBar::barFollowsUndoAndRedo()
{
    QFETCH(int, id);
    QFETCH(int, before);
    QVERIFY(editText(QStringLiteral("Hello world")));
    key(Qt::Key_A, Qt::ControlModifier);
    button(id)->click();
    QVERIFY(button(id)->isOn());
    // True when the bar shows the text with the change (true) or without it (false). For "center"
    // and false, 18080 must be up and 18060 down; with "before" at 0 just the button itself is
    // looked at.
    const auto shows = [&](bool changed) {
        if (button(id)->isOn() != changed)
            return false;
        return !before || button(before)->isOn() != changed;
    };

    // 11010 is Undo and 11020 Redo. The second Undo checks that the bar still follows once a Redo
    // has been through.
    findMenuAction(m_window->editMenu(), 11010)->trigger();
    QVERIFY(shows(false));
    findMenuAction(m_window->editMenu(), 11020)->trigger();
    QVERIFY(shows(true));
    findMenuAction(m_window->editMenu(), 11010)->trigger();
    QVERIFY(shows(false));
}

void tst_TextToolBar::sameColourAnnouncedOnce()
{
    CTWordProcessor *wp = editText(QStringLiteral("one two"));
    QVERIFY(wp);
    // The spy is created after editText, so signals sent while the edit starts are not counted.
    // Moving the caret within text of one colour must add none; the first real change adds exactly
    // one, with the index and colour given to the slot.
    QSignalSpy spy(bridge(), &CTWPInterface::colorChanging);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(spy.count(), 0);
    wp->slotDocColorChanged(0, QColor(200, 0, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(0).at(1).value<QColor>(), QColor(200, 0, 0));
}

void tst_TextToolBar::verticalBarSwapsTheCombos()
{
    QVERIFY(editText(QStringLiteral("x")));
    QPointer<QComboBox> fontCombo = combo(18040);
    QPointer<QComboBox> sizeCombo = combo(18050);
    bar()->toolBar()->setOrientation(Qt::Vertical);
    QCOMPARE(barIds(bar()).value(0), 18092);
    QVERIFY(!bar()->findWidget(18040));
    QVERIFY(!bar()->findWidget(18050));
    // The combos have left the bar but must still exist, since turning the bar back has to bring
    // the same two objects with it.
    QVERIFY(fontCombo && sizeCombo);
    auto *changeFont = qobject_cast<CTDockToolButton *>(bar()->findWidget(18092));
    QCOMPARE(changeFont->textLabel(), QStringLiteral("Change Font"));

    // Change Font sets the next characters' attributes, not the selection's.
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    // The "x" is selected so that the test can tell the two targets apart: afterwards the typing
    // attributes are bold while the selected run is not.
    wp->selectTextStart();
    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *font = qobject_cast<CTFontStyleDlg *>(dialog);
        if (!font)
            return int(QDialog::Rejected);
        // Row 1 of the type list is the bold one. The dialog is confirmed through its own slot,
        // without being shown, and its result is handed back as if it had been run.
        font->typeList()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        font->slotOKPushButton();
        return font->result();
    });
    changeFont->click();
    QVERIFY(!changeFont->isOn());
    QVERIFY(wp->fontAttr()->isBold());
    QVERIFY(!wp->caret().paragraph->titbits().first()->fontAttr()->isBold());

    bar()->toolBar()->setOrientation(Qt::Horizontal);
    QCOMPARE(barIds(bar()), horizontalIds);
    // Pointers are compared, not contents: the same boxes return and are not made anew.
    QCOMPARE(combo(18040), fontCombo.data());
    QCOMPARE(combo(18050), sizeCombo.data());
    QVERIFY(!bar()->findWidget(18092));

    // Editing ends on a vertical bar: nothing of the text tool bar is left behind.
    bar()->toolBar()->setOrientation(Qt::Vertical);
    // The combos are off the bar at this moment, so clearing the bar's widgets would not reach
    // them. They must be deleted all the same when the edit ends.
    m_window->documentView()->setActiveBlock(nullptr);
    QVERIFY(!fontCombo && !sizeCombo);
    QVERIFY(!bar()->findWidget(18092));
    bar()->toolBar()->setOrientation(Qt::Horizontal);
}

void tst_TextToolBar::hideShowAndShowAll()
{
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    QVERIFY(!button(18100)->isOn());
    button(18100)->click();
    // Show-all and the word processor's hide status are opposites: the click gives true and false,
    // and the View command turns both back and releases the button.
    QVERIFY(m_window->showAll());
    QVERIFY(!wp->hideStatus());
    m_window->slotViewShowAll();
    QVERIFY(!m_window->showAll());
    QVERIFY(!button(18100)->isOn());
    QVERIFY(wp->hideStatus());
}

using DialogTouch = std::function<void(CTFontStyleDlg *)>;
// QTest columns are stored by meta-type, so the std::function has to be declared as one before it
// can be used in addColumn and QFETCH.
Q_DECLARE_METATYPE(DialogTouch)

void tst_TextToolBar::formatFont_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<DialogTouch>("touch");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // Row 3 of the type list is Bold Italic. The "untouched" row passes an empty function instead,
    // which the hook tests for before calling.
    const DialogTouch boldItalic = [](CTFontStyleDlg *d) {
        d->typeList()->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
    };
    QTest::newRow("untouched") << false << DialogTouch() << false << false;
    QTest::newRow("Bold Italic for the next characters") << false << boldItalic << true << true;
    QTest::newRow("Bold Italic for the selection") << true << boldItalic << true << true;
}

void tst_TextToolBar::formatFont()
{
    QFETCH(bool, selection);
    QFETCH(DialogTouch, touch);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    CTWordProcessor *wp = editText(QStringLiteral("abc"));
    QVERIFY(wp);
    if (selection)
        wp->selectTextStart();
    // Starts at a value no row expects, so a command that never opened the dialog fails the
    // comparison instead of passing as 0.
    int result = -1;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *font = qobject_cast<CTFontStyleDlg *>(dialog);
        if (!font)
            return int(QDialog::Rejected);
        if (touch)
            touch(font);
        font->slotOKPushButton();
        result = font->result();
        return result;
    });
    findMenuAction(m_window->formatMenu(), 15040)->trigger();
    // The dialog's result tells what was changed: 0x60 once Bold Italic has been picked, 0 when it
    // is confirmed untouched.
    QCOMPARE(result, bold ? 0x60 : 0);
    QCOMPARE(wp->fontAttr()->isBold(), bold);
    QCOMPARE(wp->fontAttr()->italic, italic);
    const FontAttr *first
            = wp->caret().paragraph->titbits().first()->fontAttr(); // the typed text's run
    // The existing run turns bold just when it was selected. Without a selection the choice goes
    // to the typing attributes alone, and "abc" stays as it was.
    QCOMPARE(first->isBold(), bold && selection);
    if (!selection) {
        // The tool bar follows the new typing attributes.
        QCOMPARE(button(18110)->isOn(), bold);
        QCOMPARE(button(18120)->isOn(), italic);
    }
}

// Format > Font over a selection of two families and two sizes, confirmed untouched: the next
// characters keep the family and size they had.
void tst_TextToolBar::mixedSelectionKeepsTypingAttributes()
{
    CTWordProcessor *wp = editText(QStringLiteral("ab"));
    QVERIFY(wp);
    wp->selectCharLeft();
    wp->setFontFamily("Nimbus Roman");
    wp->setFontSize(20);
    wp->moveTextStart();
    wp->selectTextEnd();
    // A copy, not the pointer, as the attributes behind the pointer are what the command might
    // change.
    const FontAttr before = *wp->fontAttr();
    long mixed = 0;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *font = qobject_cast<CTFontStyleDlg *>(dialog);
        if (!font)
            return int(QDialog::Rejected);
        // Serves as a marker that the hook ran and found the family field blank, as it must be for
        // two families. It stays 0 if the dialog never opened.
        mixed = font->familyField()->text().isEmpty() ? 0x8 : 0;
        font->slotOKPushButton();
        return font->result();
    });
    m_window->slotFormatFont();
    QCOMPARE(mixed, 0x8L);
    QCOMPARE(wp->fontAttr()->family, before.family);
    QCOMPARE(wp->fontAttr()->pointSize, before.pointSize);
    // Rules out that both comparisons held simply because the family had been blanked before the
    // copy was taken.
    QVERIFY(!wp->fontAttr()->family.isEmpty());
}

void tst_TextToolBar::formatFontOpensOnTheSelection_data()
{
    QTest::addColumn<QString>("selectedFamily");
    QTest::addColumn<QString>("nextFamily");
    // One family from two foundries: the database lists both.
    QTest::newRow("C059 from UKWN beside urw") << "C059 [UKWN]"
                                               << "C059 [urw]";
    QTest::newRow("D050000L from urw beside URW") << "D050000L [urw]"
                                                  << "D050000L [URW ]";
}

// A plain paragraph selected up to the start of a bold italic one of the same family from
// another foundry: the caret stands in the next paragraph, whose attributes the next characters
// would take. The dialog shows the selection's own family and type, and a new size changes the
// size alone.
void tst_TextToolBar::formatFontOpensOnTheSelection()
{
    QFETCH(QString, selectedFamily);
    QFETCH(QString, nextFamily);
    // Both names must be in the font database of the machine running the test, spelled exactly so:
    // in the second row they differ just by letter case and a blank inside the brackets.
    QVERIFY(QFontDatabase::families().contains(selectedFamily));
    QVERIFY(QFontDatabase::families().contains(nextFamily));
    CTWordProcessor *wp = editText(QStringLiteral("plain\nbold"));
    QVERIFY(wp);
    wp->moveTextStart();
    wp->selectTextEnd();
    // The temporary byte array lives until the end of the statement, so the pointer is valid for
    // the whole call.
    wp->setFontFamily(selectedFamily.toLatin1().constData());
    wp->moveTextEnd();
    // Four steps back from the end select "bold", which gets the second family, bold and italic;
    // "plain" keeps the first family.
    for (int i = 0; i < 4; ++i)
        wp->selectCharLeft();
    wp->setFontFamily(nextFamily.toLatin1().constData());
    wp->setBold(true);
    wp->setItalic(true);
    wp->moveTextStart();
    // Six steps take the five letters of "plain" and its paragraph end, which leaves the caret at
    // the start of "bold". The typing attributes now differ from those of the selection, and the
    // next checks make sure of it.
    for (int i = 0; i < 6; ++i)
        wp->selectCharRight();
    QVERIFY(wp->hasSelection());
    QCOMPARE(wp->fontAttr()->family, nextFamily);
    QVERIFY(wp->fontAttr()->isBold());

    QString shownFamily;
    QString shownType;
    QStringList listed;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *font = qobject_cast<CTFontStyleDlg *>(dialog);
        if (!font)
            return int(QDialog::Rejected);
        shownFamily = font->familyField()->text();
        shownType = font->typeField()->text();
        for (const QListWidgetItem *item : font->familyList()->selectedItems())
            listed << item->text();
        font->sizeSpinBox()->setValue(20);
        font->slotOKPushButton();
        return font->result();
    });
    m_window->slotFormatFont();
    QCOMPARE(shownFamily, selectedFamily);
    QCOMPARE(listed, QStringList({selectedFamily}));
    QCOMPARE(shownType, QStringLiteral("Normal"));
    const Paragraph *first = wp->caret().paragraphList->first();
    // Every run of the first paragraph is checked, because the size change may touch several. All
    // must have 20 points and still the first family, neither bold nor italic; the second
    // paragraph must keep its own.
    for (const Titbit *run = first->titbits().first(); run; run = run->next) {
        const FontAttr *attributes = run->fontAttr();
        QVERIFY(attributes);
        QCOMPARE(attributes->family, selectedFamily);
        QCOMPARE(attributes->pointSize, 20);
        QVERIFY(!attributes->isBold());
        QVERIFY(!attributes->italic);
    }
    const Paragraph *second = first->next;
    QCOMPARE(second->titbits().first()->fontAttr()->family, nextFamily);
    QVERIFY(second->titbits().first()->fontAttr()->isBold());
}

void tst_TextToolBar::contextMenu_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("paste");

    // The second number is the length of what follows it: 13 for "ObjectBlock,x" and 6 for
    // "Text,a". Paste is offered for text but not for blocks held in the clipboard.
    QTest::newRow("blocks held") << QByteArray("1#13#ObjectBlock,x") << false << false;
    QTest::newRow("text held, selection") << QByteArray("1#6#Text,a") << true << true;
}

void tst_TextToolBar::contextMenu()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, selection);
    QFETCH(bool, paste);

    CTWordProcessor *wp = editText(QStringLiteral("abc"));
    QVERIFY(wp);
    if (selection)
        wp->selectCharLeft();
    // The clipboard is filled before the menu is built, as the state of Paste is read from the
    // finished menu.
    QVERIFY(CTParvane::clipboardClient()->putEntries(entries.constData(), int(entries.size())));
    QMenu menu;
    bridge()->fillPopupMenu(&menu);
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, QString("Cu&t|&Copy|&Paste|&Select All|-|Font...|Paragraph...").split('|'));
    QCOMPARE(findMenuAction(&menu, 11050)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(findMenuAction(&menu, 11050)->isEnabled(), paste);
    QCOMPARE(findMenuAction(&menu, 11040)->isEnabled(), selection);
    // 11030 and 11040 need a selection, while 15040 is enabled in both rows, since without a
    // selection it sets the attributes of the next characters.
    QCOMPARE(findMenuAction(&menu, 11030)->isEnabled(), selection);
    QVERIFY(findMenuAction(&menu, 15040)->isEnabled());
}

void tst_TextToolBar::commandsNeedAnEditedBlock()
{
    CTWordProcessor *wp = editText(QStringLiteral("x"));
    QVERIFY(wp);
    QPointer<CTDockToolButton> bold = button(18110);
    m_window->documentView()->setActiveBlock(nullptr);
    // Copied after the edit has ended, so the final comparison covers just the commands below and
    // not what ending the edit may do.
    const FontAttr before = *wp->fontAttr();
    bool opened = false;
    // Records that a dialog was asked for; both font commands must return before they get that
    // far.
    MessageBox::setDialogHook([&](QDialog *) {
        opened = true;
        return 0;
    });
    m_window->slotBold();
    m_window->slotSuperscript();
    m_window->slotAlignCenter();
    m_window->setFont(QStringLiteral("Nimbus Roman"));
    m_window->setFontSize(QStringLiteral("30"));
    m_window->slotFormatFont();
    m_window->slotChangeFont();
    QVERIFY(!opened);
    QVERIFY(*wp->fontAttr() == before);
    QVERIFY(!bold);
}

void tst_TextToolBar::clickOnBar(QWidget *control, QPoint at)
{
    QWidget *window = control->window();
    // A control whose window is not the main one sits on a floating bar. A QVERIFY that fails here
    // leaves this helper alone; the calling test goes on and is reported as failed.
    if (window != m_window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
    // Lets work that the click has queued, such as floating or docking the bar, run before the
    // next step looks at the result.
    QCoreApplication::processEvents();
}

void tst_TextToolBar::keysGoToTheTextAfterTheBar_data()
{
    // h a click on the bar's handle, b on its Bold button, v View > Objectbar, s a size picked
    // from the size box's list, f a number typed into a field of the bar and taken with Return.
    QTest::addColumn<QString>("steps");
    QTest::newRow("handle floats the bar") << "h";
    QTest::newRow("button of the floating bar") << "hb";
    QTest::newRow("handle docks the bar again") << "hh";
    QTest::newRow("floating bar hidden and shown again") << "hvv";
    QTest::newRow("docked bar hidden and shown again") << "vv";
    QTest::newRow("size picked from the list") << "s";
    QTest::newRow("button of the docked bar after a size") << "sb";
    QTest::newRow("number typed into a field of the docked bar") << "f";
    QTest::newRow("number typed into a field of the floating bar") << "hf";
    // e the size box's list opened by its arrow and closed with Escape, c a click into the size
    // box, x Escape there, g a click on the bar's empty strip.
    QTest::newRow("size list closed with Escape") << "e";
    QTest::newRow("size list closed with Escape on the floating bar") << "he";
    QTest::newRow("Escape in the size box") << "cx";
    QTest::newRow("click into the size box, then the empty strip") << "cg";
    QTest::newRow("click into the size box of the floating bar, then its strip") << "hcg";
    // The letters typed into the size box after the click reach the text.
    QTest::newRow("letters after a click into the size box") << "c";
}

// After any use of the Object Bar, docked or floating, the keys go to the text being edited.
void tst_TextToolBar::keysGoToTheTextAfterTheBar()
{
    QFETCH(QString, steps);
    QVERIFY(editText(QStringLiteral("x")));
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window))
        QSKIP("the platform does not activate windows");
    m_window->documentView()->setFocus();
    // Fetched once and used again for the steps "hh", so the bar must keep the same handle when it
    // floats and docks.
    QWidget *handle = bar()->contentWidget()->handleButton();
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'h':
            clickOnBar(handle, QPoint(5, 5));
            break;
        case 'b':
            clickOnBar(button(18110), QPoint(10, 10));
            break;
        case 'v':
            m_window->slotViewObjectBar();
            QCoreApplication::processEvents();
            break;
        case 'f': {
            auto *field = new QSpinBox(bar()->contentWidget());
            bar()->insertWidget(0, field, 40, 20, 99999);
            field->show();
            clickOnBar(field, QPoint(10, 10));
            // The field's 0 is selected so that the typed 7 replaces it; otherwise the two digits
            // would stand side by side and the value could be 70.
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("7"));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(field->value(), 7);
            break;
        }
        case 'e': {
            QComboBox *sizes = combo(18050);
            // Five pixels from the right edge is on the arrow, which opens the list; the other
            // steps click further left, in the text part.
            clickOnBar(sizes, QPoint(sizes->width() - 5, 10));
            QTRY_VERIFY(QApplication::activePopupWidget());
            // An open list holds the keyboard.
            QWidget *list = QApplication::activePopupWidget();
            QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            break;
        }
        case 'c':
            clickOnBar(combo(18050), QPoint(10, 10));
            QCOMPARE(QApplication::focusWidget(), combo(18050));
            break;
        case 'x':
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case 'g': {
            QWidget *content = bar()->contentWidget();
            const QPoint empty(content->width() - 3, content->height() - 3);
            // Makes sure that the point has no control under it, so the click really lands on the
            // bar's own surface.
            QVERIFY(!content->childAt(empty));
            clickOnBar(content, empty);
            break;
        }
        case 's': {
            QComboBox *sizes = combo(18050);
            clickOnBar(sizes, QPoint(30, 10));
            sizes->showPopup();
            QAbstractItemView *list = sizes->view();
            // Index 5 counts from 0 in 8, 9, 10, 11, 12, 14, so Return in the list picks 14.
            list->setCurrentIndex(list->model()->index(5, 0));
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(sizes->currentText(), QStringLiteral("14"));
            break;
        }
        }
    }
    QCoreApplication::processEvents();
    // After a step on a floating bar the main window has to become active again by itself, which
    // may take a few turns of the event loop.
    QTRY_COMPARE(QApplication::activeWindow(), m_window);
    // Taken once, so all the keys go to the widget that had the focus when the steps ended, or to
    // the window if none had it. Typed into the text, x becomes xQ, then xQ2, and Backspace leaves
    // xQ; keys kept by a control of the bar would give another result.
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : m_window;
    QTest::keyClicks(keys, QStringLiteral("Q2"));
    QTest::keyClick(keys, Qt::Key_Backspace);
    QCOMPARE(m_window->activeTextBlock()->textContainer()->plainText(), QStringLiteral("xQ\r"));
}

// Qt Test's main creates the application and runs the class. As the class is declared in a .cpp,
// its moc output is included right after.
QTEST_MAIN(tst_TextToolBar)
#include "tst_texttoolbar.moc"
