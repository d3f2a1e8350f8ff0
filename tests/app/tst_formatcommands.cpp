/*
 * Drives the Format menu commands for paragraphs, tabs, drop caps and margins from the menu
 * through their dialogs to the paragraph styles. Each test gets a fresh window and document, types
 * text, and calls run(), which installs a function that acts as the user in the dialog and then
 * triggers the menu action. The test then reads the styles and, in some cases, the undo stack.
 * Much of it concerns selections whose paragraphs differ: what the dialog shows at first, and
 * which values OK writes to them.
 */
#include "../document/documentfixture.h"
#include "../text/dialogs/formdriver.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "mainwindowfixture.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/editing/wordprocessor.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "views/documentview.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

// Format > Paragraph, Tabs, Drop Cap and Margins of the main window on the edited text.
class tst_FormatCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup() { m_fixture.closeWindow(); }

    void commandsOpenTheirDialog_data();
    void commandsOpenTheirDialog();
    void nothingWithoutTextEditing();
    void paragraphWithoutSelectionSetsTheCaretParagraph();
    void paragraphOnASelectionAppliesWhatWasSet();
    void tabsOnASelectionWithDifferentStopsStartEmpty();
    void dropCapOnASelectionMakesDropCaps();
    void dropCapOnAParagraphWithoutALetterFirstSaysWhy_data();
    void dropCapOnAParagraphWithoutALetterFirstSaysWhy();
    void marginsOnASelectionWithDifferentMarginsStartAtZero();

private:
    // The cast is unchecked, so this holds only while the active block is a text block. It gives
    // null when no block is active.
    CTTextBlock *editedBlock() const
    {
        return static_cast<CTTextBlock *>(m_window->documentView()->getActiveBlock());
    }
    CTWordProcessor *processor() const { return CTWordProcessor::of(m_window->document()); }
    Paragraph *paragraph(int index) const
    {
        return editedBlock()->textContainer()->paragraphs().at(index);
    }
    ParagraphStyle *style(int index) const { return paragraph(index)->style(); }
    void key(int code, const QString &text = QString());
    void type(const QString &text);
    // Two paragraphs "ab" and "cd", all of it selected.
    void twoParagraphsSelected(const std::function<void()> &beforeSelecting);
    // The dialog the command opens goes to the function, whose answer the command gets.
    void run(int id, std::function<int(QDialog *)> work);
    // Taken before a command and compared afterwards, this tells whether the command recorded
    // anything to undo.
    int frameCount() const { return m_window->document()->undoStack()->frameCount(); }
    // Format > Drop Cap, Dropped, OK.
    void dropCapDropped();

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
};

void tst_FormatCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    QVERIFY(editedBlock());
}

void tst_FormatCommands::key(int code, const QString &text)
{
    // Goes straight to the word processor, past focus and event delivery, so these tests do not
    // need an active window.
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
    processor()->blockKeyPress(&event, editedBlock());
}

void tst_FormatCommands::type(const QString &text)
{
    // One key press for each character. The unknown key code leaves the text as the only thing
    // that says what was typed.
    for (const QChar c : text)
        key(Qt::Key_unknown, QString(c));
}

void tst_FormatCommands::twoParagraphsSelected(const std::function<void()> &beforeSelecting)
{
    type(QStringLiteral("ab"));
    key(Qt::Key_Return);
    type(QStringLiteral("cd"));
    QCOMPARE(editedBlock()->textContainer()->paragraphs().count(), 2);
    // The caller's style changes come before the selection, so the command meets paragraphs that
    // already differ.
    beforeSelecting();
    processor()->selectAll();
    QVERIFY(processor()->hasSelection());
}

void tst_FormatCommands::run(int id, std::function<int(QDialog *)> work)
{
    // The hook must be in place before the trigger, since the dialog is answered while trigger()
    // runs. It is cleared afterwards because the functions often refer to locals of the test.
    MessageBox::setDialogHook(std::move(work));
    findMenuAction(m_window->formatMenu(), id)->trigger();
    MessageBox::setDialogHook({});
}

void tst_FormatCommands::dropCapDropped()
{
    // A dialog of another class is answered with 0, which equals QDialog::Rejected, so the command
    // sees a cancel. Otherwise slotOKButton() leaves its answer in result(), which is handed on as
    // the dialog's own.
    run(15030, [](QDialog *dialog) {
        auto *dropCaps = qobject_cast<CTDropCapsDlg *>(dialog);
        if (!dropCaps)
            return 0;
        dropCaps->positionButton(1)->click();
        dropCaps->slotOKButton();
        return dropCaps->result();
    });
}

void tst_FormatCommands::commandsOpenTheirDialog_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // The object names are compared with their blanks. The paragraph and tabs dialogs share one
    // name, so the class and the caption tell them apart.
    QTest::newRow("paragraph") << 15010 << "CTParagraphDlg"
                               << " Tab "
                               << "Paragraph Formatting";
    QTest::newRow("tabs") << 15020 << "CTTabDlg"
                          << " Tab "
                          << "Tabs";
    QTest::newRow("drop cap") << 15030 << "CTDropCapsDlg"
                              << " DropCaps "
                              << "Drop Cap";
    QTest::newRow("margins") << 15050 << "CTMarginsDlg"
                             << " Margins "
                             << "Margins";
}

void tst_FormatCommands::commandsOpenTheirDialog()
{
    QFETCH(int, id);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, caption);

    type(QStringLiteral("ab"));
    // A copy, not a pointer: otherwise the check at the end would compare the style with itself.
    const ParagraphStyle before = *style(0);
    const int frames = frameCount();
    QStringList seen;
    run(id, [&](QDialog *dialog) {
        seen << QString::fromLatin1(dialog->metaObject()->className()) << dialog->objectName()
             << dialog->windowTitle();
        // Added only if both conditions hold, so the single list comparison below covers the
        // parent and modality as well. It also fails if no dialog, or more than one, was opened.
        if (dialog->parentWidget() == m_window && dialog->isModal())
            seen << QStringLiteral("modal child");
        return int(QDialog::Rejected);
    });
    QCOMPARE(seen, (QStringList {className, name, caption, "modal child"}));
    // Cancelled: nothing changed, nothing recorded.
    QVERIFY(*style(0) == before);
    QCOMPARE(frameCount(), frames);
}

void tst_FormatCommands::nothingWithoutTextEditing()
{
    // With no active block there is no text to format. The slots are called directly, so the
    // result does not depend on whether the menu actions are enabled.
    m_window->documentView()->setActiveBlock(nullptr);
    int dialogs = 0;
    MessageBox::setDialogHook([&](QDialog *) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    for (void (CTParvane::*command)() :
         {&CTParvane::slotFormatParagraph, &CTParvane::slotFormatTabs,
          &CTParvane::slotFormatDropCaps, &CTParvane::slotFormatMargins})
        (m_window->*command)();
    MessageBox::setDialogHook({});
    QCOMPARE(dialogs, 0);
}

void tst_FormatCommands::paragraphWithoutSelectionSetsTheCaretParagraph()
{
    type(QStringLiteral("ab"));
    const int frames = frameCount();
    run(15010, [](QDialog *dialog) {
        auto *paragraph = qobject_cast<CTParagraphDlg *>(dialog);
        if (!paragraph)
            return 0;
        // The box decides the sign: with entry 1 chosen, the 12 typed below is stored as a first
        // line of -12.
        FormDriver::choose(paragraph->firstLineBox(), 1);
        paragraph->firstLineValueBox()->editor()->setText(QStringLiteral("12"));
        paragraph->slotOKButton();
        return paragraph->result();
    });
    QCOMPARE(style(0)->FirstLine, -12);
    // mid() drops the frames that typing left, so exactly one new frame must remain, and a single
    // undo takes the whole change back.
    QCOMPARE(frameNames(m_window->document()->undoStack()).mid(frames),
             QStringList {"Paragraph Attributes"});
    m_window->document()->undoStack()->slotUndo();
    QCOMPARE(style(0)->FirstLine, 0);
}

void tst_FormatCommands::paragraphOnASelectionAppliesWhatWasSet()
{
    twoParagraphsSelected([this] {
        style(0)->Align = ParagraphStyle::AlignCenter;
        style(1)->FirstLine = 20;
    });
    const int frames = frameCount();
    // Untouched, the differing alignment starts empty and nothing is applied.
    QStringList alignments;
    run(15010, [&](QDialog *dialog) {
        auto *paragraph = qobject_cast<CTParagraphDlg *>(dialog);
        if (!paragraph)
            return 0;
        alignments << paragraph->alignmentBox()->currentText();
        paragraph->slotOKButton();
        return paragraph->result();
    });
    QCOMPARE(alignments, QStringList {QString()});
    QCOMPARE(frameCount(), frames);

    // Selects again, so the second run does not rely on what the first one did to the selection.
    processor()->selectAll();
    run(15010, [](QDialog *dialog) {
        auto *paragraph = qobject_cast<CTParagraphDlg *>(dialog);
        if (!paragraph)
            return 0;
        FormDriver::choose(paragraph->alignmentBox(), 2);
        paragraph->slotOKButton();
        return paragraph->result();
    });
    QCOMPARE(style(0)->Align, int(ParagraphStyle::AlignRight));
    QCOMPARE(style(1)->Align, int(ParagraphStyle::AlignRight));
    // The value the user left alone keeps differing.
    QCOMPARE(style(0)->FirstLine, 0);
    QCOMPARE(style(1)->FirstLine, 20);
}

void tst_FormatCommands::tabsOnASelectionWithDifferentStopsStartEmpty()
{
    twoParagraphsSelected([this] {
        // Only the second paragraph gets a stop, so the two sets differ. Its alignment is changed
        // as well, to show that the tabs command leaves other values alone.
        style(1)->tabs()->addTab(30, 0, QChar(), 1, 0, 1, 0);
        style(1)->Align = ParagraphStyle::AlignRight;
    });
    // Tells a dialog that never came, which would leave -1, from one whose list was empty.
    int listed = -1;
    run(15020, [&](QDialog *dialog) {
        auto *tabs = qobject_cast<CTTabDlg *>(dialog);
        if (!tabs)
            return 0;
        listed = tabs->positionList()->count();
        tabs->positionField()->setText(QStringLiteral("40"));
        // Set moves the typed 40 into the dialog's list; OK then gives that list to the
        // paragraphs. It replaces their stops, so the second paragraph ends with 40 alone and not
        // with 30 and 40.
        tabs->slotSetButton();
        tabs->slotOKButton();
        return tabs->result();
    });
    QCOMPARE(listed, 0);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(style(i)->tabs()->count(), 1);
        QCOMPARE(style(i)->tabs()->tabAt(0).Position, 40);
    }
    QCOMPARE(style(0)->Align, int(ParagraphStyle::AlignLeft));
    QCOMPARE(style(1)->Align, int(ParagraphStyle::AlignRight));
}

void tst_FormatCommands::dropCapOnASelectionMakesDropCaps()
{
    twoParagraphsSelected([] {});
    // Shows that the count of 1 found later comes from the command and was not there before.
    QCOMPARE(style(0)->dropCaps()->CharacterCount, 0);
    dropCapDropped();
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(style(i)->dropCaps()->Position, int(DropCapsStyle::Inside));
        // The dialog's one-character drop cap reaches every selected paragraph.
        QCOMPARE(style(i)->dropCaps()->CharacterCount, 1);
        QVERIFY(paragraph(i)->hasDropCap());
    }
}

void tst_FormatCommands::dropCapOnAParagraphWithoutALetterFirstSaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leading"); // characters before the first letter
    QTest::newRow("a letter first") << QStringLiteral("Dogs bark") << 0;
    QTest::newRow("blanks first") << QStringLiteral("   Dogs bark") << 3;
    QTest::newRow("a quote first") << QStringLiteral("\"Dogs\" bark") << 1;
}

// Format > Drop Cap on a paragraph that begins with no letter tells why no capital shows; the
// capital comes with the first letter.
void tst_FormatCommands::dropCapOnAParagraphWithoutALetterFirstSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(int, leading);
    // Unlike key(), the key clicks below go to the widget with the focus, so the window has to be
    // active. Where the platform cannot do that, the test is skipped.
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window))
        QSKIP("the platform does not activate windows");
    m_window->documentView()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QStringList told;
    MessageBox::setMessageHook([&told](const MessageBox::Request &request) {
        told.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    dropCapDropped();
    // The position is stored in every row, even when no capital can show yet. With 3 leading
    // blanks there is no drop cap and one message; with 0 there is a drop cap and no message.
    QCOMPARE(style(0)->dropCaps()->Position, int(DropCapsStyle::Inside));
    QCOMPARE(paragraph(0)->hasDropCap(), leading == 0);
    QCOMPARE(told.size(), leading == 0 ? 0 : 1);
    if (leading > 0)
        QVERIFY2(told.first().startsWith(QStringLiteral("Drop Cap|The paragraph begins with")),
                 qPrintable(told.first()));
    // Goes to the start of the text and deletes what stands before the letter: three blanks in one
    // row, one quote in another. The stored position then takes effect without a second command,
    // and the capital is "D".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < leading; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(paragraph(0)->hasDropCap());
    QCOMPARE(paragraph(0)->dropCapText(), QByteArray("D"));
}

void tst_FormatCommands::marginsOnASelectionWithDifferentMarginsStartAtZero()
{
    twoParagraphsSelected([this] {
        // Top is 8 against 0 and left is 0 against 6, so both differ and the dialog shows 0 for
        // each.
        style(0)->margins()->Top = 8;
        style(1)->margins()->Left = 6;
    });
    QList<double> shown;
    run(15050, [&](QDialog *dialog) {
        auto *margins = qobject_cast<CTMarginsDlg *>(dialog);
        if (!margins)
            return 0;
        shown << margins->topBox()->value() << margins->leftBox()->value();
        margins->rightBox()->editor()->setText(QStringLiteral("10"));
        margins->slotOKButton();
        return margins->result();
    });
    QCOMPARE(shown, (QList<double> {0, 0}));
    for (int i = 0; i < 2; ++i) {
        // The second value is the right margin, the 10 typed above. The margins left alone are
        // written too: the 8 and the 6 become the 0 the dialog showed, whereas the paragraph
        // dialog keeps values that differ.
        const Margins expected {0, 10, 0, 0};
        QVERIFY(*style(i)->margins() == expected);
    }
}

QTEST_MAIN(tst_FormatCommands)
#include "tst_formatcommands.moc"
