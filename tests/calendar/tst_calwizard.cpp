/*
 * Drives the calendar wizard from code, in place of a user at the dialog. Some tests construct
 * CTCal_Wizard directly on a CTCalendarSettings target, work its fields, slots and mouse events,
 * and read the wizard's preview. Others go through a block's insertion or properties, where a
 * dialog hook hands the wizard to the test's callback, and then look at the calendar, the undo
 * stack and the picture use counts. The hooks and the queue of library pictures must be filled
 * before the call that opens a dialog, and cleanup() takes the hooks away again so that no test
 * inherits another's answers.
 */
#include "calendar/calwizard.h"

#include "../document/documentfixture.h"
#include "../pictures/testlibrary.h"
#include "app/blockeditors.h"
#include "app/dialogexec.h"
#include "app/messagebox.h"
#include "calendar/calfontchoice.h"
#include "calendar/calwindow.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "text/model/fontattr.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The block's written XML as lines, so that a test can compare the whole block before and after an
// action instead of single settings.
QStringList blockLines(CTObjectBlock *block)
{
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return writer.lines();
}

// sendEvent() delivers at once, so the effect can be checked on the next line. button is the one
// that caused the event and held are those down during it: a move passes NoButton with the left
// button held, a release passes LeftButton with none held.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The step's button of that text that the user can see.
void clickStepButton(CTCal_Wizard *wizard, const char *text)
{
    // isVisibleTo() asks whether the button would show if the wizard were shown, so the search
    // works on a wizard that is not on screen and passes over buttons hidden in the current step.
    for (QPushButton *button : wizard->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String(text) && button->isVisibleTo(wizard)) {
            button->click();
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test goes on with
    // its next statement.
    QFAIL(text);
}

} // namespace

class tst_CalWizard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newCalendarPreview();
    void rowsField_data();
    void rowsField();
    void typedSignRefusesTheEntry_data();
    void typedSignRefusesTheEntry();
    void titlesComeBack_data();
    void titlesComeBack();
    void pageCount();
    void fromYearsAroundTheStart();
    void cancelAfterNextChangesNothing();
    void cancelledColourKeepsThePen();
    void monthFont();
    void pictureUsesBalance();
    void dragTitleStopsAtTheEdge();
    void styleMenuOnTheMonthTitle();
    void pressOutsideTitlesGrabsNothing();

private:
    CTObjectBlock *newBlock();
    // Runs the wizard on the calendar's insertion or properties; the test acts on it and
    // answers its result.
    void onWizard(const std::function<void(CTCal_Wizard *)> &act);
    QString pictureFile(const char *name, Qt::GlobalColor color);

    // Declared before the document and the widgets, so it is destroyed after them.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    // Handed to m_editors as a raw pointer, so it must outlive them; being declared earlier
    // ensures that.
    QWidget m_parent;
    std::unique_ptr<BlockEditors> m_editors;
    QStringList m_choices; // library pictures, in the order the wizard asks for them
};

void tst_CalWizard::init()
{
    m_doc = newTextDocument(1);
    m_editors = std::make_unique<BlockEditors>(&m_parent);
    EditorHost::setCurrent(m_editors.get());
    m_choices.clear();
    // Every request takes the next path from the front of the queue, so a test lists its pictures
    // in click order. The lambda holds this, which is why cleanup() replaces it.
    setTestLibraryChoice(
            [this] { return m_choices.isEmpty() ? QString() : m_choices.takeFirst(); });
}

void tst_CalWizard::cleanup()
{
    // The document goes while the editors still exist. pictureUsesBalance() has reset it already;
    // resetting a null unique_ptr again does nothing.
    m_doc.reset();
    setTestLibraryChoice({});
    // The installed hooks may refer to locals of the test that has just ended, so they are
    // replaced by empty functions before the next test runs.
    setDialogExec({});
    MessageBox::setDialogHook({});
    setCalendarFontChooser({});
    m_editors.reset();
}

CTObjectBlock *tst_CalWizard::newBlock()
{
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(400, 300), true), m_doc->page(1), 0);
    // The block is handed to page 1 and not deleted by the tests; they use the returned pointer
    // only while m_doc lives.
    m_doc->page(1)->insertBlock(block, true);
    return block;
}

void tst_CalWizard::onWizard(const std::function<void(CTCal_Wizard *)> &act)
{
    // act is copied into the hook, because the hook runs only later, when the block opens its
    // dialog. Whatever act captures by reference must still exist at that time.
    setDialogExec([act](QDialog *dialog) {
        auto *wizard = qobject_cast<CTCal_Wizard *>(dialog);
        // A dialog of another type is answered as cancelled instead of waiting for input.
        if (!wizard)
            return int(QDialog::Rejected);
        act(wizard);
        // The Finish or Cancel click made by act has set the result by now. Without such a click a
        // QDialog's result is 0, which is Rejected.
        return wizard->result();
    });
}

// Writes a 30 x 20 picture of one colour; QImage takes the file format from the suffix of the
// name. Distinct names and colours give a test distinct pictures.
QString tst_CalWizard::pictureFile(const char *name, Qt::GlobalColor color)
{
    const QString path = m_environment.path(QLatin1String(name));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

void tst_CalWizard::newCalendarPreview()
{
    CTObjectBlock *block = newBlock();
    CTCalendarSettings shown;
    QString caption;
    // Caption and preview are copied before Finish, so they show the wizard as it opened and not
    // what finishing made of it.
    onWizard([&](CTCal_Wizard *wizard) {
        caption = wizard->windowTitle();
        shown = wizard->preview;
        clickStepButton(wizard, "Finish");
    });
    block->slotInsertCalendar();
    QVERIFY(block->calendar());
    QCOMPARE(caption, QStringLiteral("Calendar Wizard - Step1"));
    QCOMPARE(shown.monthNameStyle, 1);
    QVERIFY(shown.bGridLine);
    QVERIFY(!shown.sidePicture && !shown.backPicture);
    QCOMPARE(shown.Row, 1u);
    QCOMPARE(shown.Column, 1u);
    QCOMPARE(shown.monthTitleRect.topLeft(), QPoint(5, 5));
    QVERIFY(shown.yearTitleRect.left() > shown.sheetWidth() / 2);
    QVERIFY(shown.yearTitleRect.top() > shown.sheetHeight() / 2);
    // The preview is the sheet at most 497 x 412: here the width decides.
    QVERIFY(shown.sheetWidth() >= 496 && shown.sheetWidth() <= 497);
    // With corners at (100, 100) and (400, 300) the block is 3 wide to 2 high: a sheet 497 wide is
    // about 331 high. The width may come out one pixel short through rounding.
    QVERIFY(shown.sheetHeight() < 412);
    const CTCalendarSettings &s = block->calendar()->settings;
    QVERIFY(!s.Init);
    QCOMPARE(s.CurrentDate, firstOfMonth(QDate::currentDate()));
    QCOMPARE(s.monthNameStyle, 1);
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Insert Calendar"));
}

// typed is the text put into the field, shown what the field holds afterwards and rows what the
// preview receives. The calendar starts with 2 rows, so an expected 2 means that the entry changed
// nothing.
void tst_CalWizard::rowsField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<unsigned>("rows");
    QTest::newRow("twelve") << "12"
                            << "12" << 12u;
    QTest::newRow("none means one") << "0"
                                    << "1" << 1u;
    QTest::newRow("negative is refused") << "-3"
                                         << "2" << 2u;
    QTest::newRow("not a number keeps the rows") << "x"
                                                 << "2" << 2u;
}

void tst_CalWizard::rowsField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(unsigned, rows);
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.Row = 2;
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    // setText() replaces the whole text in one change; typedSignRefusesTheEntry() covers the same
    // field key by key.
    wizard.rows->setText(typed);
    QCOMPARE(wizard.rows->text(), shown);
    QCOMPARE(wizard.preview.Row, rows);
    wizard.columns->setText(typed);
    // The column count starts at 1, not 2, so a refused "-3" leaves 2 in the rows field but 1
    // here. Testing rows == 2u for a refusal works because no accepted entry in the table gives 2;
    // a new row "2" would break it.
    QCOMPARE(wizard.columns->text(), rows == 2u ? QStringLiteral("1") : shown);
}

// rowsField picks the rows field, which starts at 2, or the interval field, which starts at 4. A
// leading plus is accepted but not shown: "+3" leaves "3".
void tst_CalWizard::typedSignRefusesTheEntry_data()
{
    QTest::addColumn<bool>("rowsField");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Row -1") << true << "-1" << "2";
    QTest::newRow("Interval -9") << false << "-9" << "4";
    QTest::newRow("Row +3") << true << "+3" << "3";
    QTest::newRow("Interval 7") << false << "7" << "7";
}

// The minus is refused with the digits after it: before, it was swallowed and the digits kept,
// so -1 rows made 11 and an interval of -9 made 49.
void tst_CalWizard::typedSignRefusesTheEntry()
{
    QFETCH(bool, rowsField);
    QFETCH(QString, keys);
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.Row = 2;
    target.spacing = 4;
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    QLineEdit *field = rowsField ? wizard.rows : wizard.interval;
    QCOMPARE(field->text(), rowsField ? QStringLiteral("2") : QStringLiteral("4"));
    // With the old text selected, an accepted key replaces it: 7 typed over 4 gives 7 and not 47.
    field->selectAll();
    QTest::keyClicks(field, keys);
    // QTEST reads the expected value from the column itself, so shown is fetched only for the
    // number check below.
    QTEST(field->text(), "shown");
    QFETCH(QString, shown);
    // Field and preview must agree after each entry. The casts bring both members to int for one
    // comparison with toInt().
    QCOMPARE(rowsField ? int(wizard.preview.Row) : int(wizard.preview.spacing), shown.toInt());
}

// Each list is typed in order and ends with 1, the count the calendar starts with, so the titles
// can be compared with their first positions.
void tst_CalWizard::titlesComeBack_data()
{
    QTest::addColumn<bool>("rowsField");
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("rows to 99 and back") << true << QStringList {"9", "99", "1"};
    QTest::newRow("columns to 99 and back") << false << QStringList {"9", "99", "1"};
    QTest::newRow("rows by 3 and 7") << true << QStringList {"3", "7", "1"};
}

// Many rows or columns and back to one leave the titles where a new wizard puts them.
void tst_CalWizard::titlesComeBack()
{
    QFETCH(bool, rowsField);
    QFETCH(QStringList, typed);
    CTCalendarSettings target;
    target.LURD = {0, 0, 600, 400};
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    // Copies, not references: the rectangles in the preview move with every entry.
    const QRect month = wizard.preview.monthTitleRect;
    const QRect year = wizard.preview.yearTitleRect;
    QLineEdit *field = rowsField ? wizard.rows : wizard.columns;
    for (const QString &text : typed)
        field->setText(text);
    // Whole-number steps would lose the place: a title at 5 divided by 99 gives 0, and 0
    // multiplied back stays 0. The titles match only if such losses do not add up.
    QCOMPARE(wizard.preview.monthTitleRect, month);
    QCOMPARE(wizard.preview.yearTitleRect, year);

    // A title placed by hand goes on from where it was put.
    QRect &moved = wizard.preview.yearTitleRect;
    // Writing into the preview stands in for a drag. Going from one row or column to two halves
    // the position along that axis: 101 / 2 is 50 in whole numbers.
    moved.moveTo(101, 101);
    field->setText(QStringLiteral("2"));
    QCOMPARE(rowsField ? moved.top() : moved.left(), 50);
}

void tst_CalWizard::pageCount()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    // The state of a calendar already inserted: newCalendarPreview() finds Init false after
    // Finish.
    target.Init = false;
    target.CurrentDate = QDate(1995, 3, 1);
    target.ToDate = QDate(1996, 2, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    wizard.rows->setText(QStringLiteral("2"));
    wizard.columns->setText(QStringLiteral("3"));
    // March 1995 to February 1996 is 12 months with both ends counted, and 2 x 3 gives 6 months a
    // page, so 2 pages.
    QCOMPARE(wizard.preview.PageCount, 2u);
}

void tst_CalWizard::fromYearsAroundTheStart()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.CurrentDate = target.ToDate = QDate(2031, 5, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    // The list runs from ten years before the start to nine after it: 2021 to 2040, with 2031 at
    // index 10. Each entry's text ends with a space, which the comparisons must include.
    QCOMPARE(wizard.fromYear->count(), 20);
    QCOMPARE(wizard.fromYear->itemText(0), QStringLiteral("2021 "));
    QCOMPARE(wizard.fromYear->currentText(), QStringLiteral("2031 "));
    QCOMPARE(wizard.fromYear->itemText(19), QStringLiteral("2040 "));
    // Takes the index in the list, not the year. The month stays May, and the end date follows to
    // the new start although 2031 would still have been later; the second list then begins at
    // 2021.
    wizard.slotChangeYear(0);
    QCOMPARE(wizard.preview.CurrentDate, QDate(2021, 5, 1));
    QCOMPARE(wizard.preview.ToDate, QDate(2021, 5, 1));
    QCOMPARE(wizard.toYear->itemText(0), QStringLiteral("2021 "));
    QCOMPARE(wizard.toYear->itemText(9), QStringLiteral("2030 "));
    // The construction and the choice wrote nothing into the calendar.
    QCOMPARE(target.CurrentDate, QDate(2031, 5, 1));
}

// Inserts a 2 x 3 calendar first, then changes rows, columns and month in its properties, goes on
// to the second step and cancels there.
void tst_CalWizard::cancelAfterNextChangesNothing()
{
    CTObjectBlock *block = newBlock();
    onWizard([](CTCal_Wizard *wizard) {
        wizard->rows->setText(QStringLiteral("2"));
        wizard->columns->setText(QStringLiteral("3"));
        clickStepButton(wizard, "Finish");
    });
    block->slotInsertCalendar();
    // Taken after the insertion, so that the later comparison concerns the cancelled edit alone.
    const QStringList lines = blockLines(block);
    const QStringList frames = frameNames(m_doc->undoStack());
    QString caption;
    onWizard([&](CTCal_Wizard *wizard) {
        wizard->rows->setText(QStringLiteral("4"));
        wizard->columns->setText(QStringLiteral("1"));
        wizard->slotChangeMonth(7);
        clickStepButton(wizard, "Next");
        // Read before Cancel, to prove that Next had really moved to the second step.
        caption = wizard->windowTitle();
        clickStepButton(wizard, "Cancel");
    });
    block->calendar()->editProperties();
    QCOMPARE(caption, QStringLiteral("Calendar Wizard - Step2"));
    QCOMPARE(block->calendar()->settings.Row, 2u);
    QCOMPARE(block->calendar()->settings.Column, 3u);
    QCOMPARE(blockLines(block), lines);
    // A cancelled edit must not leave a record in the undo stack either.
    QCOMPARE(frameNames(m_doc->undoStack()), frames);
}

void tst_CalWizard::cancelledColourKeepsThePen()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    target.LastDayPen = calendarPen(Qt::red);
    CTCal_Wizard wizard(&target, &m_parent);
    // The colour dialog is answered through MessageBox's hook, not the one onWizard() uses. It
    // must be in place before the slot runs.
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    wizard.slotColorLastDay();
    QCOMPARE(wizard.preview.LastDayPen.color(), QColor(Qt::red));
}

// The wizard keeps the font at the calendar's size and a scaled one in the preview. With a target
// twice the preview's size, 40 points chosen become 20 in the preview, while Finish must write the
// 40.
void tst_CalWizard::monthFont()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 994, 824}; // twice the preview
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    QColor shown;
    setCalendarFontChooser([&shown](QWidget *, FontAttr *font) {
        shown = font->color;
        font->family = QStringLiteral("courier");
        font->pointSize = 40;
        font->color = Qt::blue;
        return true;
    });
    // Close to the lower right corner of the 497 x 412 sheet, so that a title growing with the
    // larger font would pass both edges unless it is moved back.
    wizard.preview.monthTitleRect.moveTopLeft(QPoint(480, 400));
    wizard.slotM_month_font();
    QCOMPARE(shown, QColor(Qt::black)); // the month title's pen
    QCOMPARE(wizard.monthFont.pointSize, 40);
    QCOMPARE(wizard.preview.monthFont.pointSize, 20);
    QCOMPARE(wizard.preview.PenMonth0.color(), QColor(Qt::blue));
    // The wider title stays on the preview sheet.
    QCOMPARE(wizard.preview.monthTitleRect.right(), 497);
    QCOMPARE(wizard.preview.monthTitleRect.bottom(), 412);

    // A refused font dialog must change nothing. The target has not been written yet, so its year
    // font is still the one the wizard started from.
    setCalendarFontChooser([](QWidget *, FontAttr *) { return false; });
    wizard.slotYearFont();
    QCOMPARE(wizard.yearFont.pointSize, target.yearFont.pointSize);
    clickStepButton(&wizard, "Finish");
    QCOMPARE(target.monthFont.family, QStringLiteral("courier"));
    QCOMPARE(target.monthFont.pointSize, 40);
    QCOMPARE(target.PenMonth0.color(), QColor(Qt::blue));
}

// Follows the pictures' use counts through insertion, edit, undo, redo, clearing and the end of
// the document. One use is counted for each place that holds the picture: the calendar's settings
// and the before and after copies of the undo record.
void tst_CalWizard::pictureUsesBalance()
{
    const QString a = pictureFile("a.png", Qt::red);
    const QString b = pictureFile("b.png", Qt::green);
    const QString c = pictureFile("c.png", Qt::blue);
    const QString d = pictureFile("d.png", Qt::yellow);
    CTObjectBlock *block = newBlock();
    auto uses = [](const CTPixmap *p) { return p ? p->useCount() : 0u; };

    // The clicks below must ask for pictures in this order: first the side picture, then the back
    // picture.
    m_choices = {a, b};
    onWizard([](CTCal_Wizard *wizard) {
        clickStepButton(wizard, "Next");
        wizard->positions->button(1)->click(); // the library: a
        wizard->backPicture->click(); // the library: b
        clickStepButton(wizard, "Finish");
    });
    block->slotInsertCalendar();
    CTMaster_Calendar *calendar = block->calendar();
    QVERIFY(calendar);
    CTPixmap *side = calendar->settings.sidePicture;
    CTPixmap *back = calendar->settings.backPicture;
    QVERIFY(side && back);
    // The button ids start at 0 and the positions at 1: button 1 gives position 2, and button 2
    // further down gives 3.
    QCOMPARE(calendar->settings.picturePosition, 2u);
    QVERIFY(calendar->settings.bBackPic);
    QCOMPARE(uses(side), 1u);
    QCOMPARE(uses(back), 1u);
    // Kept as a string, because the pixmap may not be touched once the document is gone.
    const QString sidePath = side->path();

    // Both changed: the side picture goes out of the layout and comes back as another one.
    m_choices = {c, d, a};
    onWizard([](CTCal_Wizard *wizard) {
        clickStepButton(wizard, "Next");
        // A click on the position already chosen switches the picture off and takes nothing from
        // the queue.
        wizard->positions->button(1)->click(); // off
        wizard->positions->button(2)->click(); // the library: c
        wizard->backPicture->click(); // off
        wizard->backPicture->click(); // the library: d
        wizard->backPicture->click(); // off
        wizard->backPicture->click(); // the library: a, giving d back
        clickStepButton(wizard, "Finish");
    });
    calendar->editProperties();
    CTPixmap *newSide = calendar->settings.sidePicture;
    CTPixmap *newBack = calendar->settings.backPicture;
    QVERIFY(newSide && newSide != side);
    QCOMPARE(newBack, side); // the same file is the same picture
    QCOMPARE(calendar->settings.picturePosition, 3u);
    // The calendar's and the record's after copy; the old side picture also by the before copy.
    QCOMPARE(uses(newSide), 2u);
    QCOMPARE(uses(side), 3u);
    // b is now held by the record's before copy alone.
    QCOMPARE(uses(back), 1u);
    // a, b and c remain. d was chosen and given back inside the wizard, so it must not stay in the
    // document's list.
    QCOMPARE(m_doc->images()->entries().size(), size_t(3));

    // The calendar holds the before state again: a has the calendar, the before copy's side and
    // the after copy's back, 3 in all; b has the calendar and the before copy; c only the after
    // copy.
    m_doc->undoStack()->undo(0);
    QCOMPARE(calendar->settings.sidePicture, side);
    QCOMPARE(calendar->settings.backPicture, back);
    QCOMPARE(uses(side), 3u);
    QCOMPARE(uses(back), 2u);
    QCOMPARE(uses(newSide), 1u);
    m_doc->undoStack()->redo(0);
    QCOMPARE(calendar->settings.sidePicture, newSide);
    QCOMPARE(uses(back), 1u);

    block->slotClear();
    QVERIFY(!block->calendar());
    // Clearing releases nothing yet: the removed calendar still holds c beside the after copy,
    // since undo must be able to bring it back.
    QCOMPARE(uses(newSide), 2u);
    m_doc->undoStack()->undo(0);
    // The same object returns, not a copy, so the pointer taken earlier is valid again.
    QCOMPARE(block->calendar(), calendar);
    QVERIFY(QFile::exists(sidePath));

    // Destroying the document ends every remaining use, including those in the undo records. The
    // pictures' temporary files must go with them, also that of d, dropped midway.
    m_doc.reset();
    QVERIFY(!QFile::exists(sidePath));
    QCOMPARE(QDir(CTPixmap::temporaryFolder()).entryList({QStringLiteral("Timage*")}),
             QStringList());
}

void tst_CalWizard::dragTitleStopsAtTheEdge()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 497, 412};
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    CTCal_Window *window = wizard.previewWindow;
    QRect &year = wizard.preview.yearTitleRect;
    year.moveTopLeft(QPoint(400, 200));
    // A copy: year refers to the preview's rectangle and moves with the drag, while the mouse
    // positions are counted from the first grip.
    const QPoint grip = year.center();
    sendMouse(window, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // grab is 1 while the year title is held; pressOutsideTitlesGrabsNothing() finds 2 when a
    // press hits neither title.
    QCOMPARE(window->grab, 1u);
    QCOMPARE(window->frame(), year);
    // The distance that brings right() to exactly 497, the last position the title may take.
    const int room = 497 - year.right();
    sendMouse(window, QEvent::MouseMove, grip + QPoint(room, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(year.topLeft(), QPoint(400 + room, 210));
    // One pixel more would carry it beyond the sheet: only the vertical move is made.
    sendMouse(window, QEvent::MouseMove, grip + QPoint(room + 1, 30), Qt::NoButton, Qt::LeftButton);
    // The two directions are limited separately: the left edge stays at 400 + room, while the top
    // follows the whole offset from the press, 200 + 30 = 230.
    QCOMPARE(year.topLeft(), QPoint(400 + room, 230));
    sendMouse(window, QEvent::MouseButtonRelease, grip + QPoint(room + 1, 30), Qt::LeftButton,
              Qt::NoButton);
    QVERIFY(window->frame().isNull());
}

void tst_CalWizard::styleMenuOnTheMonthTitle()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.CurrentDate = target.ToDate = QDate(2024, 6, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    CTCal_Window *window = wizard.previewWindow;
    // A copy of the pixels, for comparison after the style change has redrawn the sheet.
    const QImage full = wizard.preview.sheet->copy();
    // A right press away from the month title must not create the menu. The top left corner used
    // next still counts as inside the title's rectangle.
    sendMouse(window, QEvent::MouseButtonPress, QPoint(60, 60), Qt::RightButton, Qt::RightButton);
    QVERIFY(!wizard.stylePopup);
    sendMouse(window, QEvent::MouseButtonPress, wizard.preview.monthTitleRect.topLeft(),
              Qt::RightButton, Qt::RightButton);
    QVERIFY(wizard.stylePopup);
    const QList<QAction *> entries = wizard.stylePopup->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[2]->text(), QStringLiteral("Digital"));
    // trigger() runs the entry as a click would, without a menu on screen. The third entry, index
    // 2, sets style 2.
    entries[2]->trigger();
    QCOMPARE(wizard.preview.monthNameStyle, 2);
    QVERIFY(*wizard.preview.sheet != full);
    clickStepButton(&wizard, "Finish");
    QCOMPARE(target.monthNameStyle, 2);
    // Finish must also drop the popup, not only store the style.
    QVERIFY(!wizard.stylePopup);
}

void tst_CalWizard::pressOutsideTitlesGrabsNothing()
{
    CTCalendarSettings target;
    target.LURD = {0, 0, 300, 200};
    target.CurrentDate = target.ToDate = QDate(2024, 1, 1);
    CTCal_Wizard wizard(&target, &m_parent);
    CTCal_Window *window = wizard.previewWindow;
    const QRect month = wizard.preview.monthTitleRect;
    // This point lies between the month title at the upper left and the year title at the lower
    // right. The move with the button held must then drag nothing.
    sendMouse(window, QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseMove, QPoint(160, 110), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->grab, 2u);
    QVERIFY(window->frame().isNull());
    QCOMPARE(wizard.preview.monthTitleRect, month);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(tst_CalWizard)
#include "tst_calwizard.moc"
