/*
 * Exercises the preferences dialog: its layout, the choice of a default web browser, adding and
 * removing list entries, and the undo level. Each test builds its own Fixture, a dialog with three
 * browsers, a given default and undo level 10, and works it through child widgets found by object
 * name. File and message hooks stand in for the boxes the dialog would open, and cleanup() removes
 * them after each test. Results are read back from the dialog's getters after OK or Cancel.
 */
#include "app/dialogs/preferences.h"
#include "app/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The order matters: tests select entries by index, and the first entry is the one shown when the
// default is not listed.
const QStringList browsers {"/usr/bin/netscape", "/usr/bin/mozilla", "/usr/bin/opera"};

// The dialog is declared before the two pointers because members are initialized in declaration
// order and the pointers are looked up in it. They belong to the dialog and are valid only as long
// as the fixture.
struct Fixture
{
    CTPreferences dialog;
    QComboBox *combo = dialog.findChild<QComboBox *>("Browser");
    QCheckBox *setAsDefault = dialog.findChild<QCheckBox *>("SetAsDefault");

    explicit Fixture(const QString &defaultBrowser)
    {
        // The list goes in before the default, which is matched against its entries.
        dialog.setBrowserList(browsers);
        dialog.setDefaultBrowser(defaultBrowser);
        // The level that refused entries and Cancel are expected to leave in place.
        dialog.setUndoLevel(10);
    }
    void click(const char *name) { dialog.findChild<QPushButton *>(name)->click(); }
};

} // namespace

class tst_Preferences : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Hooks outlive the test that sets them, and the one in typedUndoLevel() refers to a local
        // list, so they must not stay installed.
        MessageBox::setFileHook({});
        MessageBox::setMessageHook({});
    }
    void layout();
    void defaultSelection_data();
    void defaultSelection();
    void okTakesDefaultOnlyWhenChecked();
    void typedBrowserBecomesDefault();
    void blanksAroundATypedBrowser();
    void addBrowser_data();
    void addBrowser();
    void removeBrowser();
    void typedUndoLevel_data();
    void typedUndoLevel();
};

void tst_Preferences::layout()
{
    Fixture f(QStringLiteral("/usr/bin/netscape"));
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(f.dialog.size(), QSize(430, 270));
    QCOMPARE(f.dialog.minimumSize(), f.dialog.maximumSize());
    QVERIFY(f.dialog.isModal());
    QVERIFY(f.combo->isEditable());
    QCOMPARE(f.combo->geometry(), QRect(10, 25, 260, 30));
    // findChild() matches the object name letter by letter, so this spelling has to be the one the
    // dialog uses.
    auto *group = f.dialog.findChild<QGroupBox *>("Default Brouser");
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Select default web browser"));
    QVERIFY(f.dialog.findChild<QPushButton *>("OK")->isDefault());
    for (const char *name : {"Cancel", "Help", "Add", "Remove"})
        QVERIFY2(f.dialog.findChild<QPushButton *>(name), name);
}

void tst_Preferences::defaultSelection_data()
{
    QTest::addColumn<QString>("defaultBrowser");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("checked");
    QTest::newRow("exact") << "/usr/bin/opera"
                           << "/usr/bin/opera" << true;
    // Found by its beginning, in any case, but only an exact match checks the box.
    QTest::newRow("beginning in other case") << "/USR/BIN/MOZ"
                                             << "/usr/bin/mozilla" << false;
    // With no match the first entry is shown and the box stays clear.
    QTest::newRow("not listed") << "/opt/web"
                                << "/usr/bin/netscape" << false;
}

void tst_Preferences::defaultSelection()
{
    QFETCH(QString, defaultBrowser);
    Fixture f(defaultBrowser);
    QTEST(f.combo->currentText(), "selected");
    QTEST(f.setAsDefault->isChecked(), "checked");
}

void tst_Preferences::okTakesDefaultOnlyWhenChecked()
{
    Fixture f(QStringLiteral("/usr/bin/opera"));
    QVERIFY(f.setAsDefault->isChecked());
    // With the box cleared, OK closes the dialog but the default stays opera, although netscape is
    // now selected.
    f.setAsDefault->setChecked(false);
    f.combo->setCurrentIndex(0);
    f.click("OK");
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.dialog.defaultBrowser(), QStringLiteral("/usr/bin/opera"));

    Fixture g(QStringLiteral("/usr/bin/opera"));
    g.combo->setCurrentIndex(1);
    // The box is checked after the entry is chosen, so its state at OK does not depend on what the
    // change of selection did to it.
    g.setAsDefault->setChecked(true);
    g.click("OK");
    QCOMPARE(g.dialog.defaultBrowser(), QStringLiteral("/usr/bin/mozilla"));
}

void tst_Preferences::typedBrowserBecomesDefault()
{
    Fixture f(QStringLiteral("/usr/bin/opera"));
    f.combo->setEditText(QStringLiteral("/opt/typed"));
    f.setAsDefault->setChecked(true);
    f.click("OK");
    QCOMPARE(f.dialog.defaultBrowser(), QStringLiteral("/opt/typed"));
    // The typed path becomes the default without joining the list.
    QCOMPARE(f.dialog.browserList(), browsers);
}

void tst_Preferences::addBrowser_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("checked");
    // A new path is appended at the end and selected; as it is not the default, the box is
    // cleared.
    QTest::newRow("new") << "/opt/web" << (browsers + QStringList {"/opt/web"}) << false;
    QTest::newRow("the default") << "/usr/bin/netscape" << browsers << true;
    // Matches the start of /usr/bin/mozilla when case is ignored, so it counts as present: nothing
    // is added and the box stays checked.
    QTest::newRow("beginning of an entry") << "/USR/bin/mozil" << browsers << true;
    QTest::newRow("cancelled") << "" << browsers << true;
}

void tst_Preferences::addBrowser()
{
    QFETCH(QString, chosen);
    Fixture f(QStringLiteral("/usr/bin/netscape"));
    MessageBox::setFileHook([chosen](const MessageBox::FileRequest &) { return chosen; });
    f.click("Add");
    QTEST(f.dialog.browserList(), "list");
    QTEST(f.setAsDefault->isChecked(), "checked");
    if (f.dialog.browserList().size() > browsers.size())
        QCOMPARE(f.combo->currentText(), chosen);
}

void tst_Preferences::removeBrowser()
{
    Fixture f(QStringLiteral("/usr/bin/mozilla"));
    // Removes the selected entry, mozilla, and leaves the order of the others alone.
    f.click("Remove");
    QCOMPARE(f.dialog.browserList(), (QStringList {"/usr/bin/netscape", "/usr/bin/opera"}));
    f.click("Remove");
    f.click("Remove");
    QVERIFY(f.dialog.browserList().isEmpty());
    // Removing from a list that is already empty must do no harm.
    f.click("Remove");
    f.click("Cancel");
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.dialog.undoLevel(), 10);
}

// Blanks typed around a browser's path are no part of it: Help would find no such file.
void tst_Preferences::blanksAroundATypedBrowser()
{
    Fixture f(QStringLiteral("/usr/bin/netscape"));
    f.dialog.show();
    f.dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    QTest::mouseClick(f.combo->lineEdit(), Qt::LeftButton);
    // Selects the path already in the field, so that the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  /usr/bin/lynx  "));
    f.setAsDefault->setChecked(true);
    f.click("OK");
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.dialog.defaultBrowser(), QStringLiteral("/usr/bin/lynx"));
}

void tst_Preferences::typedUndoLevel_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("level");
    QTest::newRow("inside") << "500" << true << 500;
    QTest::newRow("highest") << "1000" << true << 1000;
    // A decimal comma must not make 37 of 3,7; the level is a whole number.
    QTest::newRow("decimal comma") << "3,7" << true << 3;
    QTest::newRow("empty") << "" << false << 10;
    // 0 switches undo off; the field's range bounds its steps, not what is typed.
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("above the range") << "2000" << true << 2000;
    QTest::newRow("negative") << "-3" << false << 10;
    // Larger than 2147483647, the highest 32-bit int, so it is refused and the level stays 10.
    QTest::newRow("beyond an int") << "99999999999" << false << 10;
}

// What is typed is taken as typed, or refused with the dialog left open: never changed into
// another level without a word.
void tst_Preferences::typedUndoLevel()
{
    QFETCH(QString, keys);
    QFETCH(bool, taken);
    QStringList messages;
    MessageBox::setMessageHook([&messages](const MessageBox::Request &request) {
        messages << request.caption + QLatin1Char('|') + request.text;
        return 0;
    });
    Fixture f(QStringLiteral("/usr/bin/netscape"));
    // Typing goes straight into the line edit, so the field's range does not limit the text before
    // OK reads it.
    QLineEdit *editor = f.dialog.findChild<QLineEdit *>("editor");
    editor->clear();
    QTest::keyClicks(editor, keys);
    f.click("OK");
    // Rejected equals the result of a dialog still open, so for a refused entry the message
    // compared next is what shows that OK was handled.
    QCOMPARE(f.dialog.result(), taken ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(messages, taken ? QStringList() : QStringList {"Error|Bad values"});
    QTEST(f.dialog.undoLevel(), "level");
}

QTEST_MAIN(tst_Preferences)
#include "tst_preferences.moc"
