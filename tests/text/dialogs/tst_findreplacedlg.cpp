/*
 * Runs searches and replacements through the dialog against a real document and reads the outcome
 * from the selection, the text, the undo stack and the message boxes. A typical test fills the
 * first block with setStoryText(), puts the caret in it with editAt(), opens the dialog and then
 * types and clicks; text and caret come first because the search starts from them. init() builds
 * the view, the document and the word processor anew for every data row and hooks the message
 * boxes, so no box waits for a user. The hook notes each box in m_boxes and answers it from
 * m_answers, which lets a test steer the question asked at an end of the text.
 */
#include "text/dialogs/findreplacedlg.h"

#include "../../document/blocks/recordingview.h"
#include "../../document/documentfixture.h"
#include "app/messagebox.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "storyfixture.h"
#include "text/editing/wordprocessor.h"
#include "text/findhistory.h"
#include "text/layout/wrapper.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

class tst_FindReplaceDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The source is a member of this object, so it is withdrawn before the object is destroyed.
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }
    void init();
    void cleanup();

    void opensWithTheCursorInFindWhat_data();
    void opensWithTheCursorInFindWhat();
    void buttonsFollowPageAndText_data();
    void buttonsFollowPageAndText();
    void unescaped_data();
    void unescaped();
    void historyFillsAndGrows();
    void typedTextStandsAgainstItsHistory_data();
    void typedTextStandsAgainstItsHistory();
    void replaceAllReportsAndUndoes_data();
    void replaceAllReportsAndUndoes();
    void characterBeyondLatin1OccursNowhere_data();
    void characterBeyondLatin1OccursNowhere();
    void undoGivesJoinedParagraphsTheirStyles();
    void downAsksToContinueAtTheBeginning();
    void upAnsweredNoFindsNothing();
    void downAnsweredNoKeepsTheMatch();
    void replaceAllKeepsTheDirection();
    void replaceSelectsTheNextMatch();
    void escapedTabIsFoundAndKeptAsTyped();
    void linkedBlocksSearchOneChain();
    void everySearchSelectsAMatch_data();
    void everySearchSelectsAMatch();
    void typedTextIsNotCompleted_data();
    void typedTextIsNotCompleted();
    void typedBeyondLatin1IsLeftOut_data();
    void typedBeyondLatin1IsLeftOut();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3.
    CTFixedMetricsSource m_fixed;
    // Needs a text block as block 1 of page 1, since the cast is static. A block that a test draws
    // later doesn't change which one this gives.
    CTTextBlock *block() const { return static_cast<CTTextBlock *>(m_document->page(1)->block(1)); }
    QString text() const { return block()->textContainer()->plainText(); }
    std::unique_ptr<CTFindReplaceDlg> open(const QString &page);
    static QComboBox *findCombo(CTFindReplaceDlg *dialog, int page);
    static QComboBox *replaceCombo(CTFindReplaceDlg *dialog);
    static QPushButton *button(CTFindReplaceDlg *dialog, const QString &text);
    static void chooseDirection(CTFindReplaceDlg *dialog, int index);
    // The selection as offsets of the text, start first.
    QPair<int, int> selection() const;

    // Declared before the document and so destroyed after it, the same order that cleanup() keeps.
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<CTDocument> m_document;
    // Taken from CTWordProcessor::install() by every init(); this class doesn't delete it.
    CTWordProcessor *m_wp = nullptr;
    // Captions and texts of the boxes shown; the answers given, in turn (Yes when none).
    QStringList m_boxes;
    // 0 stands for Yes and 1 for No.
    QList<int> m_answers;
};

void tst_FindReplaceDlg::initTestCase()
{
    // Fixed glyph sizes keep the line breaks independent of the fonts installed on the machine.
    CTMetricsSource::setCurrent(&m_fixed);
    CTWrapper::instance();
}

// Qt Test calls this before every data row, so neither history, undo frames nor answers carry over
// from one row to the next.
void tst_FindReplaceDlg::init()
{
    m_view = std::make_unique<RecordingView>();
    m_document = newTextDocument(1);
    m_wp = CTWordProcessor::install(m_document.get());
    m_boxes.clear();
    m_answers.clear();
    // Stands in for the user at every message box. Caption and text are joined with a bar, so one
    // string comparison covers both; the answer is taken off the list, so each serves for one box.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes.append(request.caption + QLatin1Char('|') + request.text);
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    });
}

void tst_FindReplaceDlg::cleanup()
{
    // The hook captures this object and is cleared first, before the document and the view go.
    MessageBox::setMessageHook({});
    m_document.reset();
    m_view.reset();
}

// The page name picks the tab shown first. The dialog works on the document's own history, so it
// must be gone before the document is; as a local of the test it is, because cleanup() runs after
// the test function returns.
std::unique_ptr<CTFindReplaceDlg> tst_FindReplaceDlg::open(const QString &page)
{
    return std::make_unique<CTFindReplaceDlg>(nullptr, "Find and Replace", page,
                                              m_document->findHistory());
}

// Both pages have a combo box named "ComboFind", so the lookup starts at the page's widget. From
// the dialog it would give the same one for either page.
QComboBox *tst_FindReplaceDlg::findCombo(CTFindReplaceDlg *dialog, int page)
{
    const QWidget *widget = dialog->findChild<QTabWidget *>()->widget(page);
    return widget->findChild<QComboBox *>(QStringLiteral("ComboFind"));
}

QComboBox *tst_FindReplaceDlg::replaceCombo(CTFindReplaceDlg *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"));
}

// Compares the whole caption, so "Replace" doesn't give "Replace All". Gives null when no button
// has the caption, and the callers use the result without a check.
QPushButton *tst_FindReplaceDlg::button(CTFindReplaceDlg *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Knows the direction list by its three entries with "Up" as the second. The indexes are 0 for
// all, 1 for up and 2 for down.
void tst_FindReplaceDlg::chooseDirection(CTFindReplaceDlg *dialog, int index)
{
    for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
        if (combo->count() == 3 && combo->itemText(1) == QStringLiteral("Up")) {
            combo->setCurrentIndex(index);
            // setCurrentIndex() alone doesn't emit activated(), which Qt sends only for a choice
            // by the user.
            emit combo->activated(index);
        }
    }
}

// Gives {-1, -1} when caret and anchor coincide, which no real selection can give. The offsets are
// sorted because the caret may stand at either end of the selection.
QPair<int, int> tst_FindReplaceDlg::selection() const
{
    if (m_wp->caret() == m_wp->anchor())
        return {-1, -1};
    const int a = m_wp->anchor().textOffset();
    const int c = m_wp->caret().textOffset();
    return {std::min(a, c), std::max(a, c)};
}

void tst_FindReplaceDlg::opensWithTheCursorInFindWhat_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("index");

    QTest::newRow("find") << "Find" << 0;
    QTest::newRow("replace") << "Replace" << 1;
}

// What the user types as the dialog opens goes into the page's "Find What", over its text, and
// Return there finds the next occurrence.
void tst_FindReplaceDlg::opensWithTheCursorInFindWhat()
{
    QFETCH(QString, page);
    QFETCH(int, index);

    setStoryText(block(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    m_document->findHistory()->addFindText(QStringLiteral("old"));
    auto dialog = open(page);
    QComboBox *find = findCombo(dialog.get(), index);
    // Text already in the field, so that the typing below shows whether it is replaced or added
    // to.
    find->setEditText(QStringLiteral("old"));
    dialog->show();
    dialog->activateWindow();
    // Focus can't be tested without an active window, so the test is skipped there and not failed.
    if (!QTest::qWaitForWindowActive(dialog.get()))
        QSKIP("the platform does not activate windows");
    QVERIFY(find->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("an"));
    // Only the typed letters are left: "old" was selected when the dialog opened, and the first
    // key replaced it.
    QCOMPARE(find->currentText(), QStringLiteral("an"));
    QVERIFY(button(dialog.get(), QStringLiteral("Find Next"))->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // In "banana" the text "an" stands at 1 to 3 and at 3 to 5. The second Return goes on from the
    // first match, and neither press closes the dialog or changes the text.
    QCOMPARE(selection(), qMakePair(1, 3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(selection(), qMakePair(3, 5));
    QVERIFY(dialog->isVisible());
    QCOMPARE(text(), QStringLiteral("banana\r"));
}

void tst_FindReplaceDlg::buttonsFollowPageAndText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    // The tab to change to after typing, or -1 to stay on the page. The two columns that follow
    // are the expected states of the buttons.
    QTest::addColumn<int>("switchTo");
    QTest::addColumn<bool>("findNext");
    QTest::addColumn<bool>("replace");

    QTest::newRow("find page, no text") << "Find" << QString() << -1 << false << false;
    QTest::newRow("find page with text") << "Find"
                                         << "a" << -1 << true << false;
    QTest::newRow("replace page with text") << "Replace"
                                            << "a" << -1 << true << true;
    QTest::newRow("replace page, no text") << "Replace" << QString() << -1 << false << false;
    // Text typed on one page counts on the other: after the switch the buttons are enabled without
    // typing it again.
    QTest::newRow("switched to replace") << "Find"
                                         << "a" << 1 << true << true;
    QTest::newRow("switched to find") << "Replace"
                                      << "a" << 0 << true << false;
}

void tst_FindReplaceDlg::buttonsFollowPageAndText()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(int, switchTo);
    QFETCH(bool, findNext);
    QFETCH(bool, replace);

    setStoryText(block(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    auto dialog = open(page);
    auto *tabs = dialog->findChild<QTabWidget *>();
    QCOMPARE(tabs->currentIndex(), page == QStringLiteral("Replace") ? 1 : 0);
    findCombo(dialog.get(), tabs->currentIndex())->setEditText(typed);
    if (switchTo >= 0)
        tabs->setCurrentIndex(switchTo);
    QCOMPARE(button(dialog.get(), QStringLiteral("Find Next"))->isEnabled(), findNext);
    QCOMPARE(button(dialog.get(), QStringLiteral("Replace"))->isEnabled(), replace);
    // "Replace All" follows the same rule as "Replace", so it shares the column.
    QCOMPARE(button(dialog.get(), QStringLiteral("Replace All"))->isEnabled(), replace);
    // The dialog isn't shown in this test, so isVisible() would be false for every button.
    // isHidden() tells the ones hidden on purpose.
    QVERIFY(button(dialog.get(), QStringLiteral("Help"))->isHidden());
    QVERIFY(button(dialog.get(), QStringLiteral("More"))->isHidden());
}

void tst_FindReplaceDlg::unescaped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("searched");

    // The caret opens an escape only as the first character; at the end of "ab^" it is plain text.
    QTest::newRow("plain") << "ab^" << QByteArray("ab^");
    QTest::newRow("paragraph end") << "^r" << QByteArray("\r");
    QTest::newRow("tab") << "^t" << QByteArray("\t");
    QTest::newRow("line break") << "^n" << QByteArray("\n");
    // A character with no special meaning after the caret stands for itself, which is also how a
    // caret can be searched for.
    QTest::newRow("any other character") << "^^" << QByteArray("^");
    // One zero byte, built by count because QByteArray("\0") would be empty.
    QTest::newRow("lone caret") << "^" << QByteArray(1, '\0');
    // The escape is the whole search text: what follows it is not searched.
    QTest::newRow("escape with more") << "^rab" << QByteArray("\r");
    // One byte for each character: the search text is ISO 8859-1 and not UTF-8, where this letter
    // would take two.
    QTest::newRow("latin-1") << QString::fromLatin1("\xe9t\xe9") << QByteArray("\xe9t\xe9");
}

void tst_FindReplaceDlg::unescaped()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, searched);
    // A static function, so this test needs neither a dialog nor a story.
    QCOMPARE(CTFindReplaceDlg::unescaped(typed), searched);
}

void tst_FindReplaceDlg::historyFillsAndGrows()
{
    setStoryText(block(), QStringLiteral("t3 x\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    CTFindHistory *history = m_document->findHistory();
    // Adds t0 to t11, two more than the history keeps, so t0 and t1 drop out.
    for (int i = 0; i < 12; ++i)
        history->addFindText(QStringLiteral("t%1").arg(i));
    history->addReplaceText(QStringLiteral("r"));

    auto dialog = open(QStringLiteral("Find"));
    QComboBox *find = findCombo(dialog.get(), 0);
    QComboBox *other = findCombo(dialog.get(), 1);
    // The ten newest, oldest first.
    QCOMPARE(history->findCount(), 10);
    QCOMPARE(find->count(), 10);
    QCOMPARE(find->itemText(0), QStringLiteral("t2"));
    QCOMPARE(find->itemText(9), QStringLiteral("t11"));
    QCOMPARE(other->count(), 10);
    // The replacements have a history of their own, which holds just the one entry added above.
    QCOMPARE(replaceCombo(dialog.get())->count(), 1);

    // A text already in the list is chosen, not added again.
    find->setEditText(QStringLiteral("t3"));
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    QCOMPARE(find->count(), 10);
    // The list begins with t2, so t3 is at index 1. The list on the other page follows the choice.
    QCOMPARE(find->currentIndex(), 1);
    QCOMPARE(other->currentIndex(), 1);
    QCOMPARE(history->findCount(), 10);
    QCOMPARE(selection(), qMakePair(0, 2));

    // A new one goes at the end of both lists and first into the history.
    find->setEditText(QStringLiteral("x"));
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    // The open lists grow past the ten entries they were filled with.
    QCOMPARE(find->count(), 11);
    QCOMPARE(find->itemText(10), QStringLiteral("x"));
    QCOMPARE(other->itemText(10), QStringLiteral("x"));
    QCOMPARE(other->currentText(), QStringLiteral("x"));
    // The history counts from the newest and the lists from the oldest, so the same text is at 0
    // here and at 10 there. An index past the end gives no value.
    QCOMPARE(history->findText(0), std::optional<QString>(QStringLiteral("x")));
    QCOMPARE(history->findText(11), std::nullopt);
    QCOMPARE(selection(), qMakePair(3, 4));
}

void tst_FindReplaceDlg::typedTextStandsAgainstItsHistory_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("replaceField");
    QTest::newRow("find page") << 0 << false;
    QTest::newRow("replace page, find what") << 1 << false;
    QTest::newRow("replace page, replace with") << 1 << true;
}

// The history holds "garden" and the user types "Garden". The field must keep the capital,
// although the two differ only in case.
void tst_FindReplaceDlg::typedTextStandsAgainstItsHistory()
{
    QFETCH(int, page);
    QFETCH(bool, replaceField);
    setStoryText(block(), QStringLiteral("garden Garden\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    m_document->findHistory()->addFindText(QStringLiteral("garden"));
    m_document->findHistory()->addReplaceText(QStringLiteral("garden"));
    auto dialog = open(page == 0 ? QStringLiteral("Find") : QStringLiteral("Replace"));
    QComboBox *combo = replaceField ? replaceCombo(dialog.get()) : findCombo(dialog.get(), page);
    combo->clearEditText();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Garden"));
    // Leaving the field, as a click into the next one does.
    emit combo->lineEdit()->editingFinished();
    QCOMPARE(combo->currentText(), QStringLiteral("Garden"));
    if (replaceField)
        return;

    // With case counting, the selection tells the two spellings apart.
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->text() == QStringLiteral("Case Sensitive"))
            box->click();
    }
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    // "Garden" starts at 7, after six letters and a blank. Had the field turned into "garden", the
    // match would be 0 to 6.
    QCOMPARE(selection(), qMakePair(7, 13));
    QCOMPARE(m_document->findHistory()->findText(0),
             std::optional<QString>(QStringLiteral("Garden")));
}

void tst_FindReplaceDlg::replaceAllReportsAndUndoes_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<int>("caretAfter");

    // Each of the three replacements adds one character, so the caret behind the last letter moves
    // from 6 to 9.
    QTest::newRow("three") << "a"
                           << "3 times replaced"
                           << "bbbnbbnbb\r" << 9;
    QTest::newRow("none") << "z"
                          << "0 times replaced"
                          << "banana\r" << 6;
}

void tst_FindReplaceDlg::replaceAllReportsAndUndoes()
{
    QFETCH(QString, search);
    QFETCH(QString, message);
    QFETCH(QString, replaced);
    QFETCH(int, caretAfter);

    setStoryText(block(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, block(), 6));
    CTUndoStack *stack = m_document->undoStack();
    // Counted before the replacement, so that the checks below see only the frames added by it.
    const int frames = stack->frameCount();
    auto dialog = open(QStringLiteral("Replace"));
    findCombo(dialog.get(), 1)->setEditText(search);
    replaceCombo(dialog.get())->setEditText(QStringLiteral("bb"));
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    // The caption itself ends with a blank, hence the one before the bar.
    QCOMPARE(m_boxes, QStringList {QStringLiteral("Find and Replace |") + message});
    QCOMPARE(text(), replaced);
    QCOMPARE(m_wp->caret().textOffset(), caretAfter);
    QCOMPARE(dialog->matchCount(), 0);
    QCOMPARE(m_document->findHistory()->replaceText(0),
             std::optional<QString>(QStringLiteral("bb")));
    // The row without a match ends here: nothing was replaced, so there must be no frame to undo.
    if (replaced == text() && search == QStringLiteral("z")) {
        QCOMPARE(stack->frameCount(), frames);
        return;
    }
    // Three replacements make one frame, so one undo takes them all back, and the caret returns to
    // where it stood before.
    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Replace All")});
    stack->slotUndo();
    QCOMPARE(text(), QStringLiteral("banana\r"));
    QCOMPARE(m_wp->caret().textOffset(), 6);
    stack->slotRedo();
    QCOMPARE(text(), replaced);
    QCOMPARE(m_wp->caret().textOffset(), caretAfter);
}

void tst_FindReplaceDlg::characterBeyondLatin1OccursNowhere_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("L with stroke") << QStringLiteral("\u0141");
    // With a question mark in place of the euro sign this would be "y?", which stands at 5 to 7 in
    // "Really? yes".
    QTest::newRow("euro sign after a letter") << QStringLiteral("y\u20ac");
    // The same after an escape caret, where the character stands for itself.
    QTest::newRow("escaped") << QStringLiteral("^\u0141");
}

// The text holds only ISO 8859-1: such a search text must not stand for the question mark that
// replaces it when it is put into the text.
void tst_FindReplaceDlg::characterBeyondLatin1OccursNowhere()
{
    QFETCH(QString, search);
    setStoryText(block(), QStringLiteral("Really? yes\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    auto dialog = open(QStringLiteral("Replace"));
    // The field leaves such characters out as they are typed (typedBeyondLatin1IsLeftOut); the
    // search stands on its own against a text that holds them all the same.
    findCombo(dialog.get(), 1)->lineEdit()->setValidator(nullptr);
    findCombo(dialog.get(), 1)->setEditText(search);
    replaceCombo(dialog.get())->setEditText(QStringLiteral("!"));

    button(dialog.get(), QStringLiteral("Find Next"))->click();
    // Searching in the default direction reports the end at once, without asking whether to go on.
    QCOMPARE(m_boxes,
             QStringList {QStringLiteral("Find and Replace |Parvane has finished searching.")});
    QCOMPARE(selection(), qMakePair(-1, -1));
    QCOMPARE(dialog->matchCount(), 0);

    m_boxes.clear();
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    // Replace All has to reject the text as well; otherwise it would overwrite the question mark.
    QCOMPARE(m_boxes, QStringList {QStringLiteral("Find and Replace |0 times replaced")});
    QCOMPARE(text(), QStringLiteral("Really? yes\r"));
}

void tst_FindReplaceDlg::undoGivesJoinedParagraphsTheirStyles()
{
    setStoryText(block(), QStringLiteral("left\rright\rcentre\r"));
    // Looks the paragraph up again at every call, because the replacement joins the paragraphs and
    // undo splits them, so a kept pointer could go stale.
    const auto styleOf = [this](int index) {
        return block()->textContainer()->paragraphs().at(index)->style();
    };
    styleOf(1)->setAlign(ParagraphStyle::AlignRight, false);
    // margins() may be null, so default margins are the base then. The change is made on a copy
    // and set as a whole.
    Margins margins = styleOf(1)->margins() ? *styleOf(1)->margins() : Margins();
    margins.Left = 40;
    styleOf(1)->setMargins(margins, false);
    styleOf(2)->setAlign(ParagraphStyle::AlignCenter, false);
    // Copies and not pointers, so that they keep the values from before the paragraphs were
    // joined.
    const ParagraphStyle second = *styleOf(1);
    const ParagraphStyle third = *styleOf(2);
    QVERIFY(editAt(m_wp, block(), 0));
    auto dialog = open(QStringLiteral("Replace"));
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("^r"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("+"));
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    // Only the beginning is compared, because "^r" matches the last paragraph end too and the end
    // of the text isn't the subject here.
    QVERIFY(text().startsWith(QStringLiteral("left+right+centre")));

    CTUndoStack *stack = m_document->undoStack();
    // The second round checks that a redo leaves the undo able to restore the styles once more.
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(), QStringLiteral("left\rright\rcentre\r"));
        QCOMPARE(styleOf(0)->Align, qint32(ParagraphStyle::AlignLeft));
        QVERIFY(*styleOf(1) == second);
        QVERIFY(*styleOf(2) == third);
        stack->slotRedo();
        QVERIFY(text().startsWith(QStringLiteral("left+right+centre")));
    }
}

void tst_FindReplaceDlg::downAsksToContinueAtTheBeginning()
{
    setStoryText(block(), QStringLiteral("banana\r"));
    // From offset 3 the "n" at 2 lies behind the caret, so the first match downwards is the one at
    // 4.
    QVERIFY(editAt(m_wp, block(), 3));
    auto dialog = open(QStringLiteral("Find"));
    chooseDirection(dialog.get(), 2);
    findCombo(dialog.get(), 0)->setEditText(QStringLiteral("n"));
    QPushButton *findNext = button(dialog.get(), QStringLiteral("Find Next"));
    findNext->click();
    QCOMPARE(selection(), qMakePair(4, 5));
    QVERIFY(m_boxes.isEmpty());
    // At the end: asked, and Yes goes on from the first character.
    findNext->click();
    QCOMPARE(m_boxes,
             QStringList {QStringLiteral(
                     "Find and Replace |Do you want to continue searching at the beginning?")});
    // No answer is queued, so the hook said Yes. The search goes on from the start and finds the
    // "n" that was behind the caret.
    QCOMPARE(selection(), qMakePair(2, 3));
    findNext->click();
    QCOMPARE(selection(), qMakePair(4, 5));
    // Still the one question: after going round, the match at 4 is reached without another box.
    QCOMPARE(m_boxes.size(), 1);
    // The second end in the same direction is the last.
    findNext->click();
    QCOMPARE(m_boxes.last(), QStringLiteral("Find and Replace |Parvane has finished searching."));
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(dialog->matchCount(), 0);
}

void tst_FindReplaceDlg::upAnsweredNoFindsNothing()
{
    setStoryText(block(), QStringLiteral("banana\r"));
    // Only the "b" stands before offset 1, so the search upwards reaches the beginning on the
    // first press.
    QVERIFY(editAt(m_wp, block(), 1));
    auto dialog = open(QStringLiteral("Find"));
    chooseDirection(dialog.get(), 1);
    findCombo(dialog.get(), 0)->setEditText(QStringLiteral("n"));
    // One No. The list is empty after it, so later questions are answered Yes.
    m_answers = {1};
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    QCOMPARE(m_boxes,
             QStringList {QStringLiteral(
                     "Find and Replace |Do you want to continue searching at the end?")});
    QCOMPARE(selection(), qMakePair(-1, -1));
    QCOMPARE(dialog->matchCount(), 0);
    // Asked once in this direction, the next end is the last; then the question comes again,
    // and Yes goes on backwards from the last character.
    QPushButton *findNext = button(dialog.get(), QStringLiteral("Find Next"));
    findNext->click();
    QCOMPARE(m_boxes.last(), QStringLiteral("Find and Replace |Parvane has finished searching."));
    findNext->click();
    // Question, closing message, question again. Having been told that the search is finished, the
    // next press starts a fresh round.
    QCOMPARE(m_boxes.size(), 3);
    QCOMPARE(selection(), qMakePair(4, 5));
}

// No at the end of a Down search leaves the last match selected and counted: Replace then
// replaces it, and the next end is the last.
void tst_FindReplaceDlg::downAnsweredNoKeepsTheMatch()
{
    setStoryText(block(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, block(), 3));
    auto dialog = open(QStringLiteral("Replace"));
    chooseDirection(dialog.get(), 2);
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("n"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("N"));
    // From offset 3 this finds the "n" at 4, the last one in the text.
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    QCOMPARE(selection(), qMakePair(4, 5));
    m_answers = {1};
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(selection(), qMakePair(4, 5));
    // The count stays at 1, unlike a No with nothing found, which leaves it at 0.
    QCOMPARE(dialog->matchCount(), 1);
    button(dialog.get(), QStringLiteral("Replace"))->click();
    // The replacement takes the kept match, and the search that follows it meets the end again.
    // The question has already been put, so the closing message comes instead.
    QCOMPARE(text(), QStringLiteral("banaNa\r"));
    QCOMPARE(m_boxes.last(), QStringLiteral("Find and Replace |Parvane has finished searching."));
}

// The engine searches as the dialog shows after a Replace All: with Down chosen it reaches the
// end and asks instead of wrapping round without a word.
void tst_FindReplaceDlg::replaceAllKeepsTheDirection()
{
    setStoryText(block(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, block(), 6));
    auto dialog = open(QStringLiteral("Replace"));
    chooseDirection(dialog.get(), 2);
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("n"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("N"));
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    // Both letters are replaced although the caret stood behind them: Replace All covers the whole
    // text even with Down chosen.
    QCOMPARE(text(), QStringLiteral("baNaNa\r"));
    m_answers = {1};
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    // The last box is compared because the first one is the report from Replace All.
    QCOMPARE(m_boxes.last(),
             QStringLiteral(
                     "Find and Replace |Do you want to continue searching at the beginning?"));
    // No was answered and there was no match to keep, so nothing is selected.
    QCOMPARE(selection(), qMakePair(-1, -1));
}

void tst_FindReplaceDlg::replaceSelectsTheNextMatch()
{
    setStoryText(block(), QStringLiteral("a a a\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    CTUndoStack *stack = m_document->undoStack();
    const int frames = stack->frameCount();
    auto dialog = open(QStringLiteral("Replace"));
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("a"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("bc"));
    QPushButton *replace = button(dialog.get(), QStringLiteral("Replace"));
    // Nothing selected yet: the first press only finds.
    replace->click();
    QCOMPARE(text(), QStringLiteral("a a a\r"));
    QCOMPARE(selection(), qMakePair(0, 1));
    replace->click();
    QCOMPARE(text(), QStringLiteral("bc a a\r"));
    // "bc" is one longer than "a", so the second "a" of the story, at 2 before, is now at 3.
    QCOMPARE(selection(), qMakePair(3, 4));
    // One frame for two presses: the first press only selected text and left nothing to undo.
    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Replace")});
    // Two matches so far: the one that was replaced and the one now selected.
    QCOMPARE(dialog->matchCount(), 2);
}

void tst_FindReplaceDlg::escapedTabIsFoundAndKeptAsTyped()
{
    setStoryText(block(), QStringLiteral("a\tb\r"));
    QVERIFY(editAt(m_wp, block(), 0));
    auto dialog = open(QStringLiteral("Find"));
    findCombo(dialog.get(), 0)->setEditText(QStringLiteral("^t"));
    button(dialog.get(), QStringLiteral("Find Next"))->click();
    QCOMPARE(selection(), qMakePair(1, 2));
    // The field and the history keep the two characters as typed. The tab exists only in the
    // search itself, so the entry can be read and used again later.
    QCOMPARE(findCombo(dialog.get(), 0)->currentText(), QStringLiteral("^t"));
    QCOMPARE(m_document->findHistory()->findText(0), std::optional<QString>(QStringLiteral("^t")));
}

void tst_FindReplaceDlg::linkedBlocksSearchOneChain()
{
    // A second block with a chain of its own, holding the same text as the first.
    CTTextBlock *other = drawTextBlock(m_document->page(1), QRect(100, 400, 300, 100));
    setStoryText(block(), QStringLiteral("a\r"));
    setStoryText(other, QStringLiteral("a\r"));
    // The caret decides which chain is searched, so the edited block is the drawn one and not the
    // one that block() gives.
    QVERIFY(editAt(m_wp, other, 0));
    auto dialog = open(QStringLiteral("Replace"));
    for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
        if (radio->text() == QStringLiteral("Linked Blocks"))
            radio->click();
    }
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("a"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("b"));
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    QCOMPARE(other->textContainer()->plainText(), QStringLiteral("b\r"));
    // The first block isn't linked to the edited one, so its text must stay as it was.
    QCOMPARE(text(), QStringLiteral("a\r"));
}

void tst_FindReplaceDlg::everySearchSelectsAMatch_data()
{
    // Presses: "next", "replace", "all", "up" and "down" for the direction; each box shown is
    // answered Yes.
    QTest::addColumn<QString>("story");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("replaced");

    const QString dogs
            = QStringLiteral("one dog. two dog. tail words after the last match here.\r");
    // The five presses select the first match, the second, the first again after the Yes, the
    // second again, and then end the search. Turning to Up afterwards must find the second match.
    QTest::newRow("up after a down search ran out twice")
            << dogs << 0
            << QStringList {"down", "next", "next", "next", "next", "next", "up", "next", "replace"}
            << "one dog. two CAT. tail words after the last match here.\r";
    QTest::newRow("up after a down search ran out, over paragraphs")
            << QStringLiteral("a.\rone dog.\rtwo dog.\rtail\r") << 0
            << QStringList {"down", "next", "next", "next", "next", "next", "up", "next", "replace"}
            << "a.\rone dog.\rtwo CAT.\rtail\r";
    // Offset 34 is the end of the text before the paragraph end, so the search upwards meets both
    // matches, at 25 and at 16, before it reaches the beginning.
    QTest::newRow("down after an up search ran out twice")
            << QStringLiteral("head words. one dog. two dog. tail\r") << 34
            << QStringList {"up", "next", "next", "next", "next", "next", "down", "next", "replace"}
            << "head words. one dog. two CAT. tail\r";
    // The direction covering the whole text starts from the first match again, so here "one dog"
    // is the one replaced.
    QTest::newRow("all after a down search ran out twice")
            << dogs << 0 << QStringList {"down", "next", "next", "next",   "next",
                                         "next", "all",  "next", "replace"}
            << "one CAT. two dog. tail words after the last match here.\r";
}

// Whatever the presses before, a search selects only text that matches, and Replace replaces only
// that.
void tst_FindReplaceDlg::everySearchSelectsAMatch()
{
    QFETCH(QString, story);
    QFETCH(int, caret);
    QFETCH(QStringList, presses);
    QFETCH(QString, replaced);

    setStoryText(block(), story);
    QVERIFY(editAt(m_wp, block(), caret));
    auto dialog = open(QStringLiteral("Replace"));
    findCombo(dialog.get(), 1)->setEditText(QStringLiteral("dog"));
    replaceCombo(dialog.get())->setEditText(QStringLiteral("CAT"));
    for (const QString &press : std::as_const(presses)) {
        if (press == QLatin1String("all") || press == QLatin1String("up")
            || press == QLatin1String("down"))
            chooseDirection(dialog.get(), int(QStringList {"all", "up", "down"}.indexOf(press)));
        else if (press == QLatin1String("next"))
            button(dialog.get(), QStringLiteral("Find Next"))->click();
        else
            button(dialog.get(), QStringLiteral("Replace"))->click();
        // Checked after every press, also after a change of direction or a replacement, so that a
        // wrong selection is caught at the step that made it. Nothing selected is allowed.
        const auto [from, to] = selection();
        if (from >= 0)
            QCOMPARE(text().mid(from, to - from), QStringLiteral("dog"));
    }
    QCOMPARE(text(), replaced);
}

void tst_FindReplaceDlg::typedTextIsNotCompleted_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("replaceField");
    QTest::newRow("find page") << 0 << false;
    QTest::newRow("replace page, find what") << 1 << false;
    QTest::newRow("replace page, replace with") << 1 << true;
}

// A field holds what was typed. A history entry that begins with it is offered in the list, not
// put into the field, so the search and the replacement take the typed text alone.
void tst_FindReplaceDlg::typedTextIsNotCompleted()
{
    QFETCH(int, page);
    QFETCH(bool, replaceField);
    const QString entry = QStringLiteral("Chapter 6. Accents");
    setStoryText(block(), entry + QLatin1Char('\r'));
    QVERIFY(editAt(m_wp, block(), 0));
    // The entry begins with both texts typed below, so each field would have something to
    // complete.
    m_document->findHistory()->addFindText(entry);
    m_document->findHistory()->addReplaceText(entry);
    auto dialog = open(page == 0 ? QStringLiteral("Find") : QStringLiteral("Replace"));
    QComboBox *find = findCombo(dialog.get(), page);
    QTest::keyClicks(find->lineEdit(), QStringLiteral("Chap"));
    QCOMPARE(find->currentText(), QStringLiteral("Chap"));
    // A completion inside the field would leave the added part selected behind the cursor.
    QVERIFY(!find->lineEdit()->hasSelectedText());
    if (!replaceField) {
        button(dialog.get(), QStringLiteral("Find Next"))->click();
        // Four characters, "Chap", and not the eighteen of the whole entry.
        QCOMPARE(selection(), qMakePair(0, 4));
        return;
    }
    QComboBox *replace = replaceCombo(dialog.get());
    QTest::keyClicks(replace->lineEdit(), QStringLiteral("Ch"));
    QCOMPARE(replace->currentText(), QStringLiteral("Ch"));
    button(dialog.get(), QStringLiteral("Replace All"))->click();
    // Only "Chap" is replaced, and only by "Ch": "Chap" + "ter 6. Accents" becomes "Ch" + "ter 6.
    // Accents".
    QCOMPARE(text(), QStringLiteral("Chter 6. Accents\r"));
}

void tst_FindReplaceDlg::typedBeyondLatin1IsLeftOut_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("replaceField");
    QTest::newRow("Find What") << 0 << false;
    QTest::newRow("Find What of Replace") << 1 << false;
    QTest::newRow("Replace With") << 1 << true;
}

// What no document can hold is left out of the fields as it is typed, as in every other entry.
void tst_FindReplaceDlg::typedBeyondLatin1IsLeftOut()
{
    QFETCH(int, page);
    QFETCH(bool, replaceField);
    auto dialog = open(page == 0 ? QStringLiteral("Find") : QStringLiteral("Replace"));
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QComboBox *field = replaceField ? replaceCombo(dialog.get()) : findCombo(dialog.get(), page);
    // A click gives the field the focus, as the keys are sent to whichever widget has it.
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    // Keys as a keyboard of another script gives them: no key code, the character as text.
    for (const QChar c : QStringLiteral("k\u0130l\u0131m\u20ac \u65e5"))
        QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    // The dotted capital I, the dotless i, the euro sign and the ideograph are gone. The blank
    // belongs to ISO 8859-1 and stays, hence the one at the end.
    QCOMPARE(field->currentText(), QStringLiteral("klm "));
}

// As the tests use widgets, the macro also creates the QApplication.
QTEST_MAIN(tst_FindReplaceDlg)
#include "tst_findreplacedlg.moc"
