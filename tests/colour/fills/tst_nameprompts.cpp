/*
 * Drives two small modal dialogs, one asking for a name and one confirming a deletion, through key
 * presses and button clicks, then reads their result and text. Neither is run with its own event
 * loop: a test shows the dialog or clicks a button directly and looks at the result afterwards.
 * Where rejection is a possible outcome, the result is first set to -1, because Rejected is 0 and
 * a dialog nobody answered would look the same.
 */
#include "colour/fills/gradientdelete.h"
#include "colour/fills/gradientnewdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Matches the whole text, including the "&" that marks the shortcut key, and gives null when no
// button has it.
QPushButton *button(QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Texts come in the order findChildren gives the labels, which the comparison in
// deleteConfirmation() relies on.
QStringList labelTexts(const QDialog &dialog)
{
    QStringList texts;
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

class tst_NamePrompts : public QObject
{
    Q_OBJECT
private slots:
    void returnAcceptsTheTypedName_data();
    void returnAcceptsTheTypedName();
    void promptEndsWithoutAName_data();
    void promptEndsWithoutAName();
    void promptKeepsItsTextWhenRunAgain();
    void deleteConfirmation_data();
    void deleteConfirmation();
};

void tst_NamePrompts::returnAcceptsTheTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << QStringLiteral("warm");
    // Checking the name is the caller's work: an empty one is handed back too.
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("blanks kept") << QStringLiteral(" a b ");
}

void tst_NamePrompts::returnAcceptsTheTypedName()
{
    QFETCH(QString, typed);
    CTGradientNewDlg dialog(nullptr);
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(250, 120));
    QCOMPARE(dialog.label()->text(), QStringLiteral("Enter a name for the new gradient"));
    QVERIFY(button(dialog, QStringLiteral("&OK"))->isDefault());
    dialog.show();
    // Keys are sent once the window is really on screen, so the line edit can take them.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit(), typed);
    // Return is pressed in the line edit, not on a button; the default button &OK is what turns it
    // into acceptance.
    QTest::keyClick(dialog.lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), typed);
}

void tst_NamePrompts::promptEndsWithoutAName_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window closed") << 2;
}

void tst_NamePrompts::promptEndsWithoutAName()
{
    QFETCH(int, how);
    CTGradientNewDlg dialog(nullptr);
    // Neither Accepted (1) nor Rejected (0), so the final check proves that the dialog was
    // answered.
    dialog.setResult(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("cool"));
    if (how == 0)
        button(dialog, QStringLiteral("&Cancel"))->click();
    else if (how == 1)
        QTest::keyClick(dialog.lineEdit(), Qt::Key_Escape);
    else
        dialog.close();
    // The typed "cool" makes no difference: each of the three ways out counts as a refusal.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_NamePrompts::promptKeepsItsTextWhenRunAgain()
{
    CTGradientNewDlg dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("New Library"));
    dialog.label()->setText(QStringLiteral("Enter a name for a new library"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("default"));
    QTest::keyClick(dialog.lineEdit(), Qt::Key_Return);
    // A refused name: the caller shows the prompt again, which still holds what was typed.
    dialog.show();
    QCOMPARE(dialog.text(), QStringLiteral("default"));
    // Exactly one label: the new wording replaces the old instead of joining it.
    QCOMPARE(labelTexts(dialog), QStringList {QStringLiteral("Enter a name for a new library")});
}

void tst_NamePrompts::deleteConfirmation_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    // An empty second text stands for the dialog's built-in wording, which the test then expects
    // unchanged.
    QTest::newRow("preset, OK") << QString() << QStringLiteral("&OK") << int(QDialog::Accepted);
    QTest::newRow("library, OK") << QStringLiteral("  this library from the list and from disk?")
                                 << QStringLiteral("&OK") << int(QDialog::Accepted);
    QTest::newRow("library, Cancel")
            << QStringLiteral("  this library from the list and from disk?")
            << QStringLiteral("&Cancel") << int(QDialog::Rejected);
}

void tst_NamePrompts::deleteConfirmation()
{
    QFETCH(QString, second);
    QFETCH(QString, press);
    QFETCH(int, result);
    CTGradientDelete dialog(nullptr);
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(260, 120));
    QVERIFY(button(dialog, QStringLiteral("&OK"))->isDefault());
    // After this branch, second holds the expected text of the lower label in both cases, either
    // built in or just set.
    if (second.isEmpty())
        second = QStringLiteral("this gradient from the list and from disk?");
    else
        dialog.label()->setText(second);
    QCOMPARE(labelTexts(dialog), (QStringList {QStringLiteral("Are you sure to delete "), second}));
    dialog.setResult(-1);
    // click() works on a dialog that was never shown, so no window has to appear here.
    button(dialog, press)->click();
    QCOMPARE(dialog.result(), result);
}

QTEST_MAIN(tst_NamePrompts)
#include "tst_nameprompts.moc"
