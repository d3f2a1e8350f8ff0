/*
 * Exercises the two page dialogs, one for inserting or deleting pages and one for renaming them
 * with a live preview. The data-driven tests take rows from their _data functions, build a fresh
 * dialog per row, drive its fields and read the outcome back through accessors. Text enters in two
 * ways: setText() passes by the validators, so accept() has to do the checking, while simulated
 * keys go through the field's own handling and end with Return. Layout, captions and object names
 * are compared as exact values.
 */
#include "views/navigation/insertpagesdlg.h"
#include "views/navigation/pagerenamedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_PageDialogs : public QObject
{
    Q_OBJECT
private slots:
    void insertDialogCloses_data();
    void insertDialogCloses();
    void typingHoldsTheRange_data();
    void typingHoldsTheRange();
    void typedCountOnReturn_data();
    void typedCountOnReturn();
    void buttonsByMode_data();
    void buttonsByMode();
    void renamePreview_data();
    void renamePreview();
    void longRenamePreviewEndsInDots();
};

void tst_PageDialogs::insertDialogCloses_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("resultAfter");
    QTest::addColumn<int>("resultCount");
    // The columns are the two raw texts, whether accept() closes, and the two numbers read
    // afterwards.
    QTest::newRow("in range") << "3"
                              << "2" << true << 3 << 2;
    QTest::newRow("empty after is 0") << ""
                                      << "1" << true << 0 << 1;
    // 5 equals the maximum given to the constructor and is still accepted; 6 in the next row is
    // the first value refused.
    QTest::newRow("after the last page") << "5"
                                         << "1" << true << 5 << 1;
    // A refused entry keeps the dialog open; the field shows the number standing: the top, or
    // the value from before a refused sign.
    QTest::newRow("after past the maximum") << "6"
                                            << "1" << false << 5 << 1;
    QTest::newRow("negative after") << "-1"
                                    << "1" << false << 1 << 1;
    QTest::newRow("negative count") << "1"
                                    << "-2" << false << 1 << 1;
    // An empty count is accepted as 0, so whoever reads count() after an accepted dialog must cope
    // with zero pages.
    QTest::newRow("empty count is 0") << "1"
                                      << "" << true << 1 << 0;
}

void tst_PageDialogs::insertDialogCloses()
{
    QFETCH(QString, after);
    QFETCH(QString, count);
    QFETCH(bool, closes);
    QFETCH(int, resultAfter);
    QFETCH(int, resultCount);
    // Maximum 5, after 1, count 1, insert mode. The two starting 1s are the values the negative
    // rows expect back.
    CTInsertPagesDlg dialog(5, 1, 1, true, nullptr, nullptr);
    // Closing is judged by isVisible(), which is false for a dialog that was never shown; the
    // refusing rows would then fail and the closing ones would prove nothing.
    dialog.show();
    // Typed past the validators, as a paste or a program would.
    dialog.afterField()->setText(after);
    dialog.countField()->setText(count);
    dialog.accept();
    QCOMPARE(dialog.isVisible(), !closes);
    // Read after a refusal too: typing 6 must leave 5 here, and -1 must leave the earlier 1.
    QCOMPARE(dialog.after(), resultAfter);
    QCOMPARE(dialog.count(), resultCount);
    // Checked before reject() below, which sets the result to Rejected.
    if (closes)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Cancel always closes.
    dialog.reject();
    QVERIFY(!dialog.isVisible());
}

void tst_PageDialogs::typingHoldsTheRange_data()
{
    QTest::addColumn<bool>("countField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The count stops at 100: 100 stays, while 150 and 999 both end as 100. The other field stops
    // at the constructor's 5, so 69 ends as 5.
    QTest::newRow("count at its top") << true << "100"
                                      << "100";
    QTest::newRow("count of three nines") << true << "999"
                                          << "100";
    QTest::newRow("count past its top") << true << "150"
                                        << "100";
    QTest::newRow("after at the maximum") << false << "5"
                                          << "5";
    QTest::newRow("after past the maximum") << false << "69"
                                            << "5";
    // The sign stays while typing, and Return then refuses the entry instead of reading 3: the
    // field goes back to what it held before the entry, here emptied.
    QTest::newRow("negative after") << false << "-3"
                                    << "";
    // The field ends with the whole part, 1, and not with 15.
    QTest::newRow("count with a comma") << true << "1,5"
                                        << "1";
}

// The dialog is not shown, because only the field's text is compared; whether Return closes it is
// the concern of typedCountOnReturn().
void tst_PageDialogs::typingHoldsTheRange()
{
    QFETCH(bool, countField);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CTInsertPagesDlg dialog(5, 1, 1, true, nullptr, nullptr);
    QLineEdit *field = countField ? dialog.countField() : dialog.afterField();
    // The constructor put a 1 in the field, which could mix with the typed digits. Clearing it
    // also gives the "negative after" row its empty value to return to.
    field->clear();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), shown);
}

void tst_PageDialogs::typedCountOnReturn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    // Compared only in rows that close the dialog.
    QTest::addColumn<int>("count");
    QTest::newRow("whole") << "en_US" << "12" << true << 12;
    // A point or comma is no thousands separator: the whole part counts.
    QTest::newRow("comma") << "en_US" << "1,5" << true << 1;
    QTest::newRow("point") << "en_US" << "1.5" << true << 1;
    QTest::newRow("comma, German") << "de_DE" << "2,5" << true << 2;
    // German groups thousands with a point, so a reading by locale could turn this into 15; 1 is
    // expected.
    QTest::newRow("point, German") << "de_DE" << "1.5" << true << 1;
    QTest::newRow("negative") << "en_US" << "-2" << false << 1;
    QTest::newRow("sign alone") << "en_US" << "-" << false << 1;
}

// Return in the Count field presses OK with the number as typed.
void tst_PageDialogs::typedCountOnReturn()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    // A default-constructed QLocale copies the current default, kept here to be put back.
    const QLocale before;
    // Must precede the dialog, since widgets and validators take up the default locale when they
    // are created.
    QLocale::setDefault(QLocale(locale));
    CTInsertPagesDlg dialog(5, 1, 1, true, nullptr, nullptr);
    dialog.show();
    QLineEdit *field = dialog.countField();
    field->clear();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the row's locale to later tests.
    QLocale::setDefault(before);
    QCOMPARE(dialog.isVisible(), !closes);
    // QTEST fetches the expected value from the named column itself, so no local variable is
    // needed.
    if (closes)
        QTEST(dialog.count(), "count");
}

void tst_PageDialogs::buttonsByMode_data()
{
    QTest::addColumn<bool>("insertMode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("okX");
    // OK starts at 20 with three buttons and at 85 with two. Buttons are 60 wide with a gap of 5,
    // so in delete mode Cancel ends at 85 + 65 + 60 = 210 of the dialog's 220 pixels.
    QTest::newRow("insert") << true << "Insert Pages" << QStringList {"OK", "Cancel", "Help"} << 20;
    QTest::newRow("delete") << false << "Delete Pages" << QStringList {"OK", "Cancel"} << 85;
}

void tst_PageDialogs::buttonsByMode()
{
    QFETCH(bool, insertMode);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(int, okX);
    CTInsertPagesDlg dialog(5, 2, 1, insertMode, nullptr, nullptr);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.size(), QSize(220, 100));
    QStringList texts;
    // Children come back in the order they were added, so comparing the collected texts also fixes
    // the order of the buttons.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        texts.append(button->text());
        if (button->text() == QLatin1String("OK")) {
            QCOMPARE(button->geometry(), QRect(okX, 65, 60, 25));
            QVERIFY(button->isDefault());
        }
        if (button->text() == QLatin1String("Cancel"))
            QCOMPARE(button->x(), okX + 65);
    }
    QCOMPARE(texts, buttons);
    QCOMPARE(dialog.afterField()->text(), QStringLiteral("2"));
    // Direct children only, as widgets nested inside them may have names of their own.
    for (QWidget *child : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->objectName(), QStringLiteral("NoName"));
}

void tst_PageDialogs::renamePreview_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("preview");
    QTest::newRow("book tabs") << "-"
                               << "-"
                               << "-1-";
    QTest::newRow("blank before, nothing after") << "Page "
                                                 << ""
                                                 << "Page 1";
}

void tst_PageDialogs::renamePreview()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, preview);
    CTPageRenameDlg dialog(QStringLiteral("x"), QStringLiteral("y"), nullptr, nullptr);
    QCOMPARE(dialog.preview()->text(), QStringLiteral("x1y"));
    // setText() emits textChanged but not textEdited, so the preview has to follow changes made by
    // a program too.
    dialog.beforeField()->setText(before);
    dialog.afterField()->setText(after);
    QCOMPARE(dialog.preview()->text(), preview);
    // The texts must come back untrimmed: the blank at the end of "Page " has to survive.
    QCOMPARE(dialog.beforeText(), before);
    QCOMPARE(dialog.afterText(), after);
    QCOMPARE(dialog.size(), QSize(250, 150));
    for (QWidget *child : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->objectName(), QStringLiteral("NoName"));
}

void tst_PageDialogs::longRenamePreviewEndsInDots()
{
    const QString before = QStringLiteral("Chapter 1 of a very long book, page ");
    CTPageRenameDlg dialog(before, QStringLiteral(" of it"), nullptr, nullptr);
    QLabel *preview = dialog.preview();
    const QString shown = preview->text();
    QVERIFY2(shown.endsWith(QStringLiteral("...")), qPrintable(shown));
    // Without its three dots the text must be a plain prefix of the before part, which means the
    // cut falls ahead of the number.
    QVERIFY(before.startsWith(shown.chopped(3)));
    // It shows whole inside the dialog, and the tip holds the whole name.
    const int right = preview->x() + preview->fontMetrics().horizontalAdvance(shown);
    QVERIFY(right <= dialog.width());
    QCOMPARE(preview->toolTip(), before + QStringLiteral("1 of it"));

    // A short name fits again, so both the dots and the tip left by the long one must go.
    dialog.beforeField()->setText(QStringLiteral("P"));
    QCOMPARE(preview->text(), QStringLiteral("P1 of it"));
    QVERIFY(preview->toolTip().isEmpty());
}

// The class is declared in a source file, so its moc output has to be included below.
QTEST_MAIN(tst_PageDialogs)
#include "tst_pagedialogs.moc"
