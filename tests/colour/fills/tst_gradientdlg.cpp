/*
 * Runs the gradient editor against a temporary home folder with two user libraries and checks the
 * edited field, the widgets and the library files on disk. Tests act on the dialog as a user
 * would, through widgets found by object name or button text and through mouse events sent to the
 * dialog itself. Prompts raised by the editor go to a hook that takes its answers from a queue, so
 * an answer must be queued before the click that asks for it; message boxes are only logged. Two
 * tests reach the editor through BlockEditors instead, with a second hook that stands in for
 * running the dialog.
 */
#include "app/blockeditors.h"
#include "app/dialogexec.h"
#include "app/messagebox.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/gradientlibrary.h"
#include "colour/pickers/colordialog.h"
#include "document/paths.h"

#include "../../document/file/filesizelimit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>

// Lets a QVariant hold the type, which the data column of handedInFieldIsLookedFor() needs. It has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CTGradientFieldEdit)

namespace {

using GradientLibrary::Fields;
using Answer = std::function<int(QDialog *)>;

// The text must match with its "&": "&Delete" (preset) and "De&lete" (library) are two different
// buttons. Null when there is none.
QPushButton *button(const QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Finds the box by its object name, so renaming a widget in the dialog breaks the tests at run
// time, not when they are built.
QComboBox *combo(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QComboBox *>(QString::fromLatin1(name));
}

QSpinBox *spin(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QSpinBox *>(QString::fromLatin1(name));
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Picks an entry as the user does, which runs the combo box's slot.
void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // A failed check leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY2(index >= 0, qPrintable(text));
    // Qt emits activated() only for a choice made by the user, so it is sent by hand, after the
    // new index stands.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void mouse(QWidget *widget, QEvent::Type type, const QPoint &p)
{
    // An event's button state is the one after the event, so on release the left button is no
    // longer held.
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), widget->mapToGlobal(QPointF(p)), Qt::LeftButton, held,
                      Qt::NoModifier);
    // Delivered at once and straight to the given widget, even where a child widget covers the
    // point.
    QApplication::sendEvent(widget, &event);
}

// One single move, so the result depends on the end point and not on a path between the two.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// Answers the name prompt with a text and OK.
Answer typeName(const QString &name)
{
    // The name is captured by value, because the answer runs later, when the caller's string may
    // be gone.
    return [name](QDialog *prompt) {
        prompt->findChild<QLineEdit *>()->setText(name);
        return int(QDialog::Accepted);
    };
}

Answer reply(int result)
{
    return [result](QDialog *) { return result; };
}

// Sets only the name and two values of the first cell. Two fields made with the same name and
// another style therefore count as different presets.
CTGradientFieldEdit namedField(const QString &name, int style)
{
    CTGradientFieldEdit field;
    field.setName(name);
    field.cell(0, 0)->Style = style;
    field.cell(0, 0)->Color_1 = QColor(10, 20, 30);
    return field;
}

} // namespace

class tst_GradientDlg : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row as well, so no row sees files or
    // answers of another.
    void init();
    void cleanup();
    void form_data();
    void form();
    void librariesAndPresetsAtStart();
    void handedInFieldIsLookedFor_data();
    void handedInFieldIsLookedFor();
    void okGivesTheCallerTheEditedField();
    void savedPresetIsTakenAndFoundAgain();
    void createFieldLaysOutEvenCells();
    void draggingInALinearCellTurnsIt_data();
    void draggingInALinearCellTurnsIt();
    void typesSetAngleAndCentre();
    void typedAngleKeepsItsDigits_data();
    void typedAngleKeepsItsDigits();
    void colourButtonsChangeTheSelectedCell();
    void handleMovesTheBoundary();
    void enabledStatesFollowLibraryAndPreset_data();
    void enabledStatesFollowLibraryAndPreset();
    void previousAndNextStepThroughPresets();
    void newLibraryHoldsTheDefaultPreset();
    void refusedLibraryNamesAskAgain_data();
    void refusedLibraryNamesAskAgain();
    void emptyNameIsNoAnswer_data();
    void emptyNameIsNoAnswer();
    void presetsAreSavedAndDeleted();
    void libraryIsDeletedFromListAndDisk();
    void unwritableLibraryIsReported_data();
    void unwritableLibraryIsReported();
    void newLibraryThatCannotBeWrittenIsNotListed();
    void withoutTheUserFolderNothingIsWritten();

private:
    // Copies the fields into a library file in the test's home folder; an empty list gives a
    // library without presets.
    void writeUserLibrary(const QString &name, const std::vector<CTGradientFieldEdit> &fields);
    QString userFile(const QString &name) const;

    // Held by pointer so that each test can get a new folder and cleanup() can delete it at a set
    // moment.
    std::unique_ptr<QTemporaryDir> m_home;
    // Used up from the front, one for each prompt the editor raises.
    std::deque<Answer> m_answers;
    QStringList m_shown; // captions of the dialogs run
    QStringList m_messages; // "caption: text" of the message boxes
};

void tst_GradientDlg::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    Paths::setHome(m_home->path());
    // QStringLiteral takes only a literal, so the build has to define this macro as a quoted
    // string.
    Paths::setDataRoot(QStringLiteral(PARVANE_BUILT_DATA));
    // Made here because the editor does not make it, as withoutTheUserFolderNothingIsWritten()
    // checks.
    QDir(m_home->path()).mkpath(QStringLiteral("Brevoxa/gradients"));
    writeUserLibrary(QStringLiteral("green"), {namedField(QStringLiteral("leaf"), 1)});
    // Two presets, "default" first, so that stepping and deleting have a neighbour to go to;
    // "green" has just one.
    writeUserLibrary(QStringLiteral("Blue"),
                     {CTGradientFieldEdit(), namedField(QStringLiteral("sea"), 2)});
    m_answers.clear();
    m_shown.clear();
    m_messages.clear();
    // Stands in for running a prompt: logs its caption, then lets the next queued answer fill it
    // in and give its result.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        m_shown << dialog->windowTitle();
        // A prompt nobody planned for counts as cancelled. It still shows up in m_shown, which is
        // why tests check that list.
        if (m_answers.empty())
            return int(QDialog::Rejected);
        // Copied and taken off the queue before it runs, so the entry is already gone if the
        // answer leads to another prompt.
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer(dialog);
    });
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages << request.caption + QStringLiteral(": ") + request.text;
        return 0;
    });
}

void tst_GradientDlg::cleanup()
{
    // An empty function takes a hook out again; both hooks use this object's queue and lists.
    MessageBox::setDialogHook({});
    MessageBox::setMessageHook({});
    // Cleared here too, since a failed check makes a test return before it can do so itself.
    setDialogExec({});
    Paths::reset();
    // Destroying the QTemporaryDir deletes the folder with all the libraries in it.
    m_home.reset();
}

void tst_GradientDlg::writeUserLibrary(const QString &name,
                                       const std::vector<CTGradientFieldEdit> &fields)
{
    // The list owns its entries, so each field is copied to the heap and the caller's fields stay
    // untouched.
    Fields list;
    for (const CTGradientFieldEdit &field : fields)
        list.push_back(std::make_unique<CTGradientFieldEdit>(field));
    QVERIFY(GradientLibrary::write(userFile(name), list));
}

QString tst_GradientDlg::userFile(const QString &name) const
{
    // Must name the same folder as GradientLibrary::userFolder(), or the dialog would not list the
    // libraries written here.
    return m_home->path() + QStringLiteral("/Brevoxa/gradients/") + name + QStringLiteral(".bxgdt");
}

void tst_GradientDlg::form_data()
{
    // True opens the editor to pick a field, with OK; false opens it to edit libraries, with Close
    // as the default button.
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("defaultButton");
    QTest::newRow("picker, OK") << true << QStringLiteral("&OK") << int(QDialog::Accepted)
                                << QStringLiteral("&OK");
    QTest::newRow("picker, Cancel")
            << true << QStringLiteral("&Cancel") << int(QDialog::Rejected) << QStringLiteral("&OK");
    QTest::newRow("library editing, Close") << false << QStringLiteral("&Close")
                                            << int(QDialog::Rejected) << QStringLiteral("&Close");
}

void tst_GradientDlg::form()
{
    QFETCH(bool, pick);
    QFETCH(QString, close);
    QFETCH(int, result);
    QFETCH(QString, defaultButton);
    CTGradientDlg dialog(nullptr, pick, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Gradient Editor"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(580, 440));
    // The dialog is not shown here, so isVisible() would be false for both cases. isVisibleTo()
    // tells whether the button would appear with the dialog.
    QCOMPARE(button(dialog, QStringLiteral("&OK"))->isVisibleTo(&dialog), pick);
    QVERIFY(button(dialog, defaultButton)->isDefault());
    // The order counts: "Square", the third entry, is stored as Style 2, as
    // okGivesTheCallerTheEditedField() checks.
    QCOMPARE(items(combo(dialog, "m_type")),
             (QStringList {QStringLiteral("Linear"), QStringLiteral("Radial"),
                           QStringLiteral("Square")}));
    // A new dialog's result is 0, the same as Rejected. With -1 a button that does nothing cannot
    // pass for Cancel or Close.
    dialog.setResult(-1);
    button(dialog, close)->click();
    QCOMPARE(dialog.result(), result);
}

void tst_GradientDlg::librariesAndPresetsAtStart()
{
    // A user library that has the shared library's name. The list must show "default" once, and
    // its presets must be the shared ones, not "leaf".
    QFile::copy(userFile(QStringLiteral("green")), userFile(QStringLiteral("default")));
    CTGradientDlg dialog(nullptr, false, nullptr);
    QCOMPARE(items(combo(dialog, "m_libraries")),
             (QStringList {QStringLiteral("default"), QStringLiteral("Blue"),
                           QStringLiteral("green")}));
    // Names are read from the shared file, so the test still holds when presets are added to it.
    Fields shared;
    QVERIFY(GradientLibrary::read(GradientLibrary::sharedFile(), &shared));
    QStringList names;
    for (const auto &field : shared)
        names << field->name();
    QCOMPARE(items(combo(dialog, "m_presets")), names);
    QVERIFY(dialog.field == CTGradientFieldEdit());
}

void tst_GradientDlg::handedInFieldIsLookedFor_data()
{
    QTest::addColumn<CTGradientFieldEdit>("handed");
    QTest::addColumn<QString>("library");
    // An empty list means that the presets are not compared, as for the shared library.
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QString>("preset");
    QTest::newRow("preset of a user library")
            << namedField(QStringLiteral("sea"), 2) << QStringLiteral("Blue")
            << QStringList {QStringLiteral("default"), QStringLiteral("sea")}
            << QStringLiteral("sea");
    QTest::newRow("the shared default") << CTGradientFieldEdit() << QStringLiteral("default")
                                        << QStringList() << QStringLiteral("default");
    // The name "sea" exists in "Blue", but with Style 2 and not 1, so a matching name alone is not
    // enough.
    QTest::newRow("in no library")
            << namedField(QStringLiteral("sea"), 1) << QStringLiteral("--------")
            << QStringList {QStringLiteral("custom")} << QStringLiteral("custom");
}

void tst_GradientDlg::handedInFieldIsLookedFor()
{
    QFETCH(CTGradientFieldEdit, handed);
    QFETCH(QString, library);
    QFETCH(QStringList, presets);
    QFETCH(QString, preset);
    CTGradientDlg dialog(nullptr, true, &handed);
    QComboBox *libraries = combo(dialog, "m_libraries");
    QCOMPARE(libraries->currentText(), library);
    // Both sides are true or both false: the extra last entry is there exactly when the field was
    // found in no library.
    QCOMPARE(libraries->itemText(libraries->count() - 1) == QStringLiteral("--------"),
             library == QStringLiteral("--------"));
    if (!presets.isEmpty())
        QCOMPARE(items(combo(dialog, "m_presets")), presets);
    QCOMPARE(combo(dialog, "m_presets")->currentText(), preset);
    // Taking the field over changes nothing in it; the preset's name is checked only after show().
    QVERIFY(dialog.field == handed);

    // The field on screen takes the preset's name; "custom" leaves it as it was.
    dialog.show();
    QCOMPARE(dialog.field.name(), preset);
    // Activating the current entry again must leave the style alone, also for "custom", which has
    // no stored preset behind it.
    emit combo(dialog, "m_presets")->activated(combo(dialog, "m_presets")->currentIndex());
    QCOMPARE(dialog.field.cell(0, 0)->Style, handed.cell(0, 0)->Style);

    // Leaving the "--------" entry drops it.
    if (library == QStringLiteral("--------")) {
        // The entry is already current, so it is the activated() signal, not a change of index,
        // that leads to the shared library.
        choose(libraries, QStringLiteral("--------"));
        QCOMPARE(libraries->currentText(), QStringLiteral("default"));
        QVERIFY(!items(libraries).contains(QStringLiteral("--------")));
    }
}

void tst_GradientDlg::okGivesTheCallerTheEditedField()
{
    QWidget parent;
    BlockEditors editors(&parent);
    CTGradientFieldEdit start = namedField(QStringLiteral("block"), 0);
    // Receives the dialog that editGradient() would run. A dialog of another kind is rejected, so
    // the call ends without an edit.
    setDialogExec([](QDialog *dialog) {
        auto *editor = qobject_cast<CTGradientDlg *>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        editor->show();
        // A press inside the cell selects it; without a selected cell the type and width controls
        // are disabled.
        mouse(editor, QEvent::MouseButtonPress, QPoint(250, 100));
        mouse(editor, QEvent::MouseButtonRelease, QPoint(250, 100));
        choose(combo(*editor, "m_type"), QStringLiteral("Square"));
        spin(*editor, "m_widthSpin")->setValue(33);
        // The click closes the editor and sets its result, which the hook then passes on as if the
        // dialog had been run.
        button(*editor, QStringLiteral("&OK"))->click();
        return editor->result();
    });
    std::unique_ptr<CTGradientFieldEdit> edited = editors.editGradient(&start);
    QVERIFY(edited);
    // "block" matched no preset, so the editor shows it as "custom", and that is the name the
    // caller gets.
    QCOMPARE(edited->name(), QStringLiteral("custom"));
    QCOMPARE(edited->cell(0, 0)->Style, 2);
    QCOMPARE(edited->cell(0, 0)->Width, 33);
    // Only type and width were edited, so the colour from the start field must come through.
    QCOMPARE(edited->cell(0, 0)->Color_1, QColor(10, 20, 30));
}

void tst_GradientDlg::savedPresetIsTakenAndFoundAgain()
{
    QWidget parent;
    BlockEditors editors(&parent);
    CTGradientFieldEdit start;
    setDialogExec([this](QDialog *dialog) {
        auto *editor = qobject_cast<CTGradientDlg *>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        editor->show();
        // Save is disabled in the shared library, where this editor starts, so a user library has
        // to be chosen first.
        choose(combo(*editor, "m_libraries"), QStringLiteral("Blue"));
        mouse(editor, QEvent::MouseButtonPress, QPoint(250, 100));
        mouse(editor, QEvent::MouseButtonRelease, QPoint(250, 100));
        spin(*editor, "m_widthSpin")->setValue(33);
        // Queued from inside the exec hook: the name prompt that Save raises goes through the
        // other hook, which reads this queue.
        m_answers = {typeName(QStringLiteral("q1"))};
        button(*editor, QStringLiteral("&Save"))->click();
        button(*editor, QStringLiteral("&OK"))->click();
        return editor->result();
    });
    std::unique_ptr<CTGradientFieldEdit> edited = editors.editGradient(&start);
    setDialogExec({});
    QVERIFY(edited);
    // The block takes the preset as saved, under its new name ...
    QCOMPARE(edited->name(), QStringLiteral("q1"));
    QCOMPARE(edited->cell(0, 0)->Width, 33);
    // ... and the editor opened on it again shows that library and preset.
    CTGradientDlg again(nullptr, true, edited.get());
    // The search happens in the constructor, so this second editor needs neither show() nor a
    // hook.
    QCOMPARE(combo(again, "m_libraries")->currentText(), QStringLiteral("Blue"));
    QCOMPARE(combo(again, "m_presets")->currentText(), QStringLiteral("q1"));
}

void tst_GradientDlg::createFieldLaysOutEvenCells()
{
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(250, 100));
    // Set on the selected cell before the field is created; the loop below expects the width in
    // each of the new cells.
    spin(dialog, "m_widthSpin")->setValue(30);
    spin(dialog, "m_columnSpin")->setValue(3);
    spin(dialog, "m_rowSpin")->setValue(2);
    button(dialog, QStringLiteral("C&reate Field"))->click();
    QCOMPARE(dialog.field.columns(), 3);
    QCOMPARE(dialog.field.rows(), 2);
    // The field starts at (200, 50) and is 180 by 180, so three columns are 60 wide and two rows
    // 90 high. Listed column by column, as the loops below visit the cells.
    const QList<QRect> expected {QRect(200, 50, 60, 90), QRect(200, 140, 60, 90),
                                 QRect(260, 50, 60, 90), QRect(260, 140, 60, 90),
                                 QRect(320, 50, 60, 90), QRect(320, 140, 60, 90)};
    QList<QRect> rects;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            rects << dialog.field.cellRect(c, r);
            QCOMPARE(dialog.field.cell(c, r)->Width, 30);
        }
    }
    QCOMPARE(rects, expected);
}

void tst_GradientDlg::draggingInALinearCellTurnsIt_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("angle");
    // The cell's centre is (289, 139); the angle points from the mouse to the centre.
    QTest::newRow("straight below") << QPoint(289, 200) << 270;
    // The way to the centre points right here, which gives 360 and not 0.
    QTest::newRow("left, same height") << QPoint(250, 139) << 360;
    QTest::newRow("straight above") << QPoint(289, 60) << 90;
    // The mouse is 51 to the right and 51 below, so the way to the centre runs up and left on the
    // diagonal. Angles grow clockwise on screen, from 180 for left to 270 for up, and halfway is
    // 225.
    QTest::newRow("below right") << QPoint(340, 190) << 225;
}

void tst_GradientDlg::draggingInALinearCellTurnsIt()
{
    QFETCH(QPoint, to);
    QFETCH(int, angle);
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    // Starts on the centre, where there is no direction yet, so the angle comes from the move
    // alone.
    drag(&dialog, QPoint(289, 139), to);
    QCOMPARE(dialog.field.cell(0, 0)->Angle, angle);
}

void tst_GradientDlg::typesSetAngleAndCentre()
{
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(289, 139));
    // A linear cell has an angle but no centre to set; for a radial cell it is the other way
    // round.
    QVERIFY(!spin(dialog, "m_horizontalSpin")->isEnabled());
    spin(dialog, "m_angleSpin")->setValue(45);
    QCOMPARE(dialog.field.cell(0, 0)->Angle, 45);
    // The slider's last step, 360 degrees, is more than the spin box holds: its 359 is step 71.
    auto *angleSlider = dialog.findChild<QSlider *>(QStringLiteral("m_angleSlider"));
    // Step 72 means 72 * 5 = 360, the spin box cuts that to 359, and 359 / 5 in whole numbers puts
    // the slider on 71.
    angleSlider->setValue(72);
    QCOMPARE(angleSlider->value(), 71);
    // The cell takes the slider's 71 * 5 and not the 359 of the spin box.
    QCOMPARE(dialog.field.cell(0, 0)->Angle, 355);

    choose(combo(dialog, "m_type"), QStringLiteral("Radial"));
    // Changing the type drops the old angle, so 355 does not linger in a cell that cannot show it.
    QCOMPARE(dialog.field.cell(0, 0)->Angle, 0);
    QVERIFY(spin(dialog, "m_horizontalSpin")->isEnabled());
    QVERIFY(!spin(dialog, "m_angleSpin")->isEnabled());
    // Dragging a radial cell moves its centre, in per cent of the cell.
    mouse(&dialog, QEvent::MouseMove, QPoint(245, 95));
    // The press at the start of the test was never released, so the move counts as a drag. 245 is
    // 45 of 180 pixels into the cell, which is 25 per cent, and so is 95 vertically.
    QCOMPARE(dialog.field.cell(0, 0)->Point, QPoint(25, 25));
    QCOMPARE(spin(dialog, "m_horizontalSpin")->value(), 25);

    choose(combo(dialog, "m_type"), QStringLiteral("Linear"));
    // Going back to linear puts the centre in the middle again, so the dragged 25 per cent is
    // lost.
    QCOMPARE(dialog.field.cell(0, 0)->Point, QPoint(50, 50));
    QVERIFY(!spin(dialog, "m_horizontalSpin")->isEnabled());
    QVERIFY(spin(dialog, "m_angleSpin")->isEnabled());

    // A press outside the field gives the cell up, and its controls with it.
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(100, 30));
    QVERIFY(!combo(dialog, "m_type")->isEnabled());
    QVERIFY(!spin(dialog, "m_widthSpin")->isEnabled());
}

void tst_GradientDlg::typedAngleKeepsItsDigits_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("angle");
    QTest::newRow("90") << "90" << 90;
    QTest::newRow("45") << "45" << 45;
    QTest::newRow("120") << "120" << 120;
    // The angle turns in steps of 5 degrees, once the typed value stands.
    QTest::newRow("47") << "47" << 45;
}

// The slider follows the typed angle; it does not write its step back into the field while the
// user is still typing.
void tst_GradientDlg::typedAngleKeepsItsDigits()
{
    QFETCH(QString, keys);
    QFETCH(int, angle);
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(289, 139));
    QSpinBox *field = spin(dialog, "m_angleSpin");
    QVERIFY(field->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, keys);
    // Checked before Return. After the "4" of "45" the slider stands on step 0; if that were
    // written back, the digit would be gone before the "5" arrives.
    QCOMPARE(field->text(), keys);
    // Return ends the typing, and only then does 47 become 45.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), angle);
    // The slider counts steps of 5 degrees, so 45 is step 9.
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("m_angleSlider"))->value(), angle / 5);
    QCOMPARE(dialog.field.cell(0, 0)->Angle, angle);
}

void tst_GradientDlg::colourButtonsChangeTheSelectedCell()
{
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(289, 139));
    QColor offered;
    // One answer for each colour button: the first notes the colour offered and picks another, the
    // second cancels.
    m_answers = {[&offered](QDialog *d) {
                     auto *colors = qobject_cast<CTColorDialog *>(d);
                     offered = colors->color;
                     colors->color = QColor(200, 0, 0);
                     return int(QDialog::Accepted);
                 },
                 reply(QDialog::Rejected)};
    button(dialog, QStringLiteral("Color &1"))->click();
    // The colour dialog has to open on the cell's own colour, which is white in a new field.
    QCOMPARE(offered, QColor(Qt::white));
    button(dialog, QStringLiteral("Color &2"))->click(); // cancelled: unchanged
    QCOMPARE(dialog.field.cell(0, 0)->Color_1, QColor(200, 0, 0));
    QCOMPARE(dialog.field.cell(0, 0)->Color_2, QColor(Qt::black));
    // Swaps the two colours without a prompt, so the queue needs no third answer.
    button(dialog, QStringLiteral("Re&verse"))->click();
    QCOMPARE(dialog.field.cell(0, 0)->Color_1, QColor(Qt::black));
    QCOMPARE(dialog.field.cell(0, 0)->Color_2, QColor(200, 0, 0));
}

void tst_GradientDlg::handleMovesTheBoundary()
{
    CTGradientDlg dialog(nullptr, true, nullptr);
    dialog.show();
    // Selects the single cell, which is then split into two by two cells of 90 pixels each.
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(250, 100));
    spin(dialog, "m_columnSpin")->setValue(2);
    spin(dialog, "m_rowSpin")->setValue(2);
    button(dialog, QStringLiteral("C&reate Field"))->click();
    // The column handle sits at the right edge of cell (0, 0), x 289.
    mouse(&dialog, QEvent::MouseButtonPress, QPoint(289, 24));
    mouse(&dialog, QEvent::MouseMove, QPoint(300, 24));
    // The boundary lands one pixel past the mouse, 300 giving 301. It is read in the second row,
    // since it must move through the whole field and not only beside the handle.
    QCOMPARE(dialog.field.cellRect(0, 1).right(), 301);
    QCOMPARE(dialog.field.cellRect(1, 1).left(), 301);
    // Beyond its limits (the next cell's right less 12) the boundary stays.
    mouse(&dialog, QEvent::MouseMove, QPoint(370, 24));
    // The next cell ends at 379, so the limit is 367. A mouse at 370 is ignored; the boundary is
    // not moved to the limit.
    QCOMPARE(dialog.field.cellRect(0, 0).right(), 301);
    // Ends the column drag, so that the next press can take hold of the row handle.
    mouse(&dialog, QEvent::MouseButtonRelease, QPoint(370, 24));
    // The row handle, at the bottom of cell (0, 0), y 139.
    drag(&dialog, QPoint(172, 139), QPoint(172, 70));
    // Read in the second column, as a row boundary also runs through the whole field.
    QCOMPARE(dialog.field.cellRect(1, 0).bottom(), 71);
    QCOMPARE(dialog.field.cellRect(1, 1).top(), 71);
    // Moving the rows must leave the column boundary where the first drag put it.
    QCOMPARE(dialog.field.cellRect(0, 0).right(), 301);
}

void tst_GradientDlg::enabledStatesFollowLibraryAndPreset_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("deletePreset");
    QTest::addColumn<bool>("saveAndDeleteLibrary");
    // An empty preset name means that the preset chosen along with the library is kept.
    QTest::newRow("shared library") << QStringLiteral("default") << QString() << false << false;
    // The preset "default" cannot be deleted, not even in a library of the user's own.
    QTest::newRow("user preset default")
            << QStringLiteral("Blue") << QStringLiteral("default") << false << true;
    QTest::newRow("user preset") << QStringLiteral("Blue") << QStringLiteral("sea") << true << true;
    // A preset can be saved into it, but there is none to delete.
    QTest::newRow("library without presets")
            << QStringLiteral("empty") << QString() << false << true;
}

void tst_GradientDlg::enabledStatesFollowLibraryAndPreset()
{
    QFETCH(QString, library);
    QFETCH(QString, preset);
    QFETCH(bool, deletePreset);
    QFETCH(bool, saveAndDeleteLibrary);
    // Written before the dialog is made, so that it is in the list from the start.
    writeUserLibrary(QStringLiteral("empty"), {});
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), library);
    if (!preset.isEmpty())
        choose(combo(dialog, "m_presets"), preset);
    // "&Delete" removes a preset, "De&lete" the library; the texts differ only in the place of the
    // "&".
    QCOMPARE(button(dialog, QStringLiteral("&Delete"))->isEnabled(), deletePreset);
    QCOMPARE(button(dialog, QStringLiteral("&Save"))->isEnabled(), saveAndDeleteLibrary);
    QCOMPARE(button(dialog, QStringLiteral("De&lete"))->isEnabled(), saveAndDeleteLibrary);
}

void tst_GradientDlg::previousAndNextStepThroughPresets()
{
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), QStringLiteral("Blue"));
    QPushButton *previous = button(dialog, QStringLiteral("&Previous"));
    QPushButton *next = button(dialog, QStringLiteral("&Next"));
    // Choosing a library makes its first preset current, so there is nothing before it.
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(combo(dialog, "m_presets")->currentText(), QStringLiteral("sea"));
    // Stepping must load the preset into the field, not just change the entry shown.
    QVERIFY(dialog.field == namedField(QStringLiteral("sea"), 2));
    QVERIFY(!next->isEnabled());
    previous->click();
    QVERIFY(dialog.field == CTGradientFieldEdit());
}

void tst_GradientDlg::newLibraryHoldsTheDefaultPreset()
{
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    QString prompt;
    // Reads the prompt's text first, then calls the answer from typeName() on the same dialog to
    // fill in the name.
    m_answers = {[&prompt](QDialog *d) {
        prompt = d->findChild<QLabel *>()->text();
        return typeName(QStringLiteral("warm"))(d);
    }};
    button(dialog, QStringLiteral("N&ew.."))->click();
    QCOMPARE(m_shown, QStringList {QStringLiteral("New Library")});
    QCOMPARE(prompt, QStringLiteral("Enter a name for a new library"));
    QCOMPARE(combo(dialog, "m_libraries")->currentText(), QStringLiteral("warm"));
    QCOMPARE(items(combo(dialog, "m_presets")), QStringList {QStringLiteral("default")});
    QFile file(userFile(QStringLiteral("warm")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Holds for a library with just the default preset. A change to the file format that alters
    // the size shows up here.
    QCOMPARE(file.size(), 78);
    QVERIFY(m_messages.isEmpty());
}

void tst_GradientDlg::refusedLibraryNamesAskAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the shared library") << QStringLiteral("default");
    QTest::newRow("a taken name") << QStringLiteral("Blue");
    // Joined to the library folder, this would name a file in the folder next to it; the last
    // check of the test looks for that file.
    QTest::newRow("a path") << QStringLiteral("../palettes/x");
    QTest::newRow("this folder") << QStringLiteral(".");
    QTest::newRow("the parent folder") << QStringLiteral("..");
}

void tst_GradientDlg::refusedLibraryNamesAskAgain()
{
    QFETCH(QString, name);
    CTGradientDlg dialog(nullptr, false, nullptr);
    QString typedAgain;
    // The second prompt is read and then cancelled, which ends the asking without a library.
    m_answers = {typeName(name), [&typedAgain](QDialog *d) {
                     typedAgain = d->findChild<QLineEdit *>()->text();
                     return int(QDialog::Rejected);
                 }};
    const QStringList before = items(combo(dialog, "m_libraries"));
    button(dialog, QStringLiteral("N&ew.."))->click();
    QCOMPARE(m_messages, QStringList {QStringLiteral("Message: Enter other name, please!")});
    QCOMPARE(m_shown.size(), 2);
    // The refused name stands in the new prompt, so the user can correct it instead of typing it
    // again.
    QCOMPARE(typedAgain, name);
    QCOMPARE(items(combo(dialog, "m_libraries")), before);
    // Still the two libraries that init() wrote.
    QCOMPARE(QDir(GradientLibrary::userFolder()).entryList(QDir::Files).size(), 2);
    QVERIFY(!QFile::exists(m_home->path() + QStringLiteral("/Brevoxa/palettes/x.bxgdt")));
}

void tst_GradientDlg::emptyNameIsNoAnswer_data()
{
    QTest::addColumn<QString>("asking");
    QTest::newRow("new library") << QStringLiteral("N&ew..");
    QTest::newRow("saved preset") << QStringLiteral("&Save");
}

// As the Palette Editor does with a new palette: no name ends the prompt, nothing is made.
void tst_GradientDlg::emptyNameIsNoAnswer()
{
    QFETCH(QString, asking);
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    // Save works only in a user library, and this one's single preset makes an added one easy to
    // see.
    choose(combo(dialog, "m_libraries"), QStringLiteral("green"));
    // Runs at once and closes the file again before the click, so the open file cannot get in the
    // way of a write.
    const QByteArray green = [this] {
        QFile file(userFile(QStringLiteral("green")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The second answer is a trap: if the editor asked again after the empty name, it would create
    // "unused" and m_shown would have two entries.
    m_answers = {typeName(QString()), typeName(QStringLiteral("unused"))};
    button(dialog, asking)->click();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(items(combo(dialog, "m_libraries")),
             (QStringList {QStringLiteral("default"), QStringLiteral("Blue"),
                           QStringLiteral("green")}));
    QCOMPARE(items(combo(dialog, "m_presets")), QStringList {QStringLiteral("leaf")});
    // Hidden files are counted too, so a leftover whose name starts with a dot would be noticed.
    QCOMPARE(QDir(GradientLibrary::userFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QFile file(userFile(QStringLiteral("green")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), green);
}

void tst_GradientDlg::presetsAreSavedAndDeleted()
{
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), QStringLiteral("Blue"));
    choose(combo(dialog, "m_presets"), QStringLiteral("sea"));
    // "sea" is taken in this library and gets refused; "deep" answers the prompt that follows.
    m_answers = {typeName(QStringLiteral("sea")), typeName(QStringLiteral("deep"))};
    button(dialog, QStringLiteral("&Save"))->click();
    QCOMPARE(m_messages, QStringList {QStringLiteral("Message: Enter other name, please!")});
    QCOMPARE(m_shown,
             (QStringList {QStringLiteral("Save Gradient"), QStringLiteral("Save Gradient")}));
    QCOMPARE(combo(dialog, "m_presets")->currentText(), QStringLiteral("deep"));
    Fields stored;
    QVERIFY(GradientLibrary::read(userFile(QStringLiteral("Blue")), &stored));
    // "default" and "sea" from init(), with the new preset added at the end.
    QCOMPARE(stored.size(), size_t(3));
    QCOMPARE(stored[2]->name(), QStringLiteral("deep"));
    // The new preset holds the field on screen, which was loaded from "sea" and so has its Style
    // 2.
    QCOMPARE(stored[2]->cell(0, 0)->Style, 2);

    // Deleting "deep" makes "sea" current and rewrites the file.
    m_answers = {[](QDialog *d) {
        // Agrees only to a prompt with two labels. Any other one is cancelled, so "deep" stays and
        // the checks below fail.
        const QList<QLabel *> labels = d->findChildren<QLabel *>();
        return labels.size() == 2 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    }};
    button(dialog, QStringLiteral("&Delete"))->click();
    QCOMPARE(m_shown.last(), QStringLiteral("Delete Gradient"));
    QCOMPARE(combo(dialog, "m_presets")->currentText(), QStringLiteral("sea"));
    // Emptied first, so that the count below comes from this reading alone.
    stored.clear();
    QVERIFY(GradientLibrary::read(userFile(QStringLiteral("Blue")), &stored));
    QCOMPARE(stored.size(), size_t(2));
    QCOMPARE(stored[1]->name(), QStringLiteral("sea"));
}

void tst_GradientDlg::libraryIsDeletedFromListAndDisk()
{
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), QStringLiteral("Blue"));
    QString question;
    // Joins the texts of all labels, because the question is spread over more than one; the spaces
    // inside the expected text belong to it.
    m_answers = {[&question](QDialog *d) {
        for (QLabel *label : d->findChildren<QLabel *>())
            question += label->text();
        return int(QDialog::Accepted);
    }};
    button(dialog, QStringLiteral("De&lete"))->click();
    QCOMPARE(m_shown, QStringList {QStringLiteral("Delete Library")});
    QCOMPARE(question,
             QStringLiteral("Are you sure to delete   this library from the list and from disk?"));
    QVERIFY(!QFile::exists(userFile(QStringLiteral("Blue"))));
    // Only the chosen library may go from the disk.
    QVERIFY(QFile::exists(userFile(QStringLiteral("green"))));
    QCOMPARE(items(combo(dialog, "m_libraries")),
             (QStringList {QStringLiteral("default"), QStringLiteral("green")}));
    // The entry that takes the deleted one's place is loaded.
    QCOMPARE(combo(dialog, "m_libraries")->currentText(), QStringLiteral("green"));
    QCOMPARE(items(combo(dialog, "m_presets")), QStringList {QStringLiteral("leaf")});
}

void tst_GradientDlg::unwritableLibraryIsReported_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QStringList>("presets");
    // A folder where the library's file should be: nothing can replace it.
    QTest::newRow("name taken by a folder") << false << QStringList();
    // The disk fills up while writing: the file keeps its preset, and the editor shows that.
    QTest::newRow("full disk") << true << QStringList {QStringLiteral("leaf")};
}

void tst_GradientDlg::unwritableLibraryIsReported()
{
    QFETCH(bool, diskFull);
    QFETCH(QStringList, presets);
    const QString library = diskFull ? QStringLiteral("green") : QStringLiteral("stuck");
    const QString path = userFile(library);
    if (!diskFull)
        QDir(GradientLibrary::userFolder()).mkdir(QStringLiteral("stuck.bxgdt"));
    // Stays empty for the folder, which cannot be opened as a file.
    QByteArray old;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        old = file.readAll();
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), library);
    m_answers = {typeName(QStringLiteral("kept"))};
    {
        // The limit is the old file's size. With a second preset the library would need more, so
        // the write fails on the way. The inner block keeps the limit to this one click.
        const FileSizeLimit full(diskFull ? rlim_t(old.size()) : RLIM_INFINITY);
        button(dialog, QStringLiteral("&Save"))->click();
    }
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(QStringLiteral("Error: ")),
             qPrintable(m_messages.first()));
    QVERIFY(m_messages.first().contains(path));
    // The preset "kept" must not stay in the list, since it never reached the disk.
    QCOMPARE(items(combo(dialog, "m_presets")), presets);
    if (diskFull) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old content has to survive byte for byte, so a library must not be emptied before
        // its new content is completely written.
        QCOMPARE(file.readAll(), old);
    } else {
        QVERIFY(QFileInfo(path).isDir());
    }
}

void tst_GradientDlg::newLibraryThatCannotBeWrittenIsNotListed()
{
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    choose(combo(dialog, "m_libraries"), QStringLiteral("green"));
    m_answers = {typeName(QStringLiteral("warm"))};
    {
        // A new library takes 78 bytes, as newLibraryHoldsTheDefaultPreset() checks, so it cannot
        // be finished within 10.
        const FileSizeLimit full(10);
        button(dialog, QStringLiteral("N&ew.."))->click();
    }
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(userFile(QStringLiteral("warm"))));
    // After the failure the editor is back on the library that was open before, with its presets.
    QCOMPARE(combo(dialog, "m_libraries")->currentText(), QStringLiteral("green"));
    QVERIFY(combo(dialog, "m_libraries")->findText(QStringLiteral("warm")) < 0);
    QCOMPARE(items(combo(dialog, "m_presets")), QStringList {QStringLiteral("leaf")});
    // The broken attempt leaves no partial file beside the two libraries from init().
    QCOMPARE(QDir(GradientLibrary::userFolder()).entryList(QDir::Files).size(), 2);
}

void tst_GradientDlg::withoutTheUserFolderNothingIsWritten()
{
    // Removed before the dialog is made, so the shared library is the only one it finds.
    QVERIFY(QDir(GradientLibrary::userFolder()).removeRecursively());
    CTGradientDlg dialog(nullptr, false, nullptr);
    dialog.show();
    QCOMPARE(items(combo(dialog, "m_libraries")), QStringList {QStringLiteral("default")});
    m_answers = {typeName(QStringLiteral("warm"))};
    button(dialog, QStringLiteral("N&ew.."))->click();
    // The library exists in the list although no file stands behind it, and a preset can then be
    // saved into it.
    QCOMPARE(combo(dialog, "m_libraries")->currentText(), QStringLiteral("warm"));
    m_answers = {typeName(QStringLiteral("mine"))};
    button(dialog, QStringLiteral("&Save"))->click();
    QVERIFY(!QDir(GradientLibrary::userFolder()).exists());
    // Unlike a write that fails, a folder that does not exist is no reason for a message.
    QVERIFY(m_messages.isEmpty());
}

// The test class is declared in a .cpp file, so its moc output has to be included below; without
// it the class would not link.
QTEST_MAIN(tst_GradientDlg)
#include "tst_gradientdlg.moc"
