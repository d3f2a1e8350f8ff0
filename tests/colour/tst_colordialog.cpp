/*
 * Runs the modal colour chooser without a user. Each data row installs a dialog hook that gets the
 * dialog, works its widgets and returns the result code; getColor() then turns that into a colour,
 * which is compared both as the return value and as the argument changed in place.
 */
#include "app/messagebox.h"
#include "colour/colordialog.h"
#include "document/colorvalue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QTest>

namespace {

QCheckBox *transparentBox(QDialog *dialog)
{
    const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == QLatin1String("Transparent"))
            return box;
    }
    return nullptr;
}

} // namespace

class tst_ColorDialog : public QObject
{
    Q_OBJECT
private slots:
    // The hook's lambda holds references to locals of getColor(), so it must not outlive the row.
    // Qt Test calls cleanup() after each row, even a failed one.
    void cleanup() { MessageBox::setDialogHook({}); }
    void getColor_data();
    void getColor();
};

void tst_ColorDialog::getColor_data()
{
    QTest::addColumn<QColor>("initial");
    QTest::addColumn<bool>("allowTransparent");
    QTest::addColumn<QColor>("picked"); // invalid: the chooser is left as it is
    QTest::addColumn<bool>("checkTransparent");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("result");

    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    const QColor none;
    QTest::newRow("picked") << red << false << green << false << true << green;
    QTest::newRow("unchanged") << red << false << none << false << true << red;
    // Cancel overwrites the caller's colour with the invalid colour too.
    QTest::newRow("cancel") << red << true << green << false << false << none;
    QTest::newRow("transparent wins") << red << true << green << true << true << noColor();
    // The hidden box starts checked for a no-colour start, so no colour comes back.
    QTest::newRow("no colour kept") << noColor() << false << none << false << true << noColor();
}

void tst_ColorDialog::getColor()
{
    QFETCH(QColor, initial);
    QFETCH(bool, allowTransparent);
    QFETCH(QColor, picked);
    QFETCH(bool, checkTransparent);
    QFETCH(bool, accept);
    QFETCH(QColor, result);

    bool shown = false;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        shown = true;
        // QCOMPARE and QVERIFY leave the enclosing function with a plain return, which the hook
        // cannot use because it returns int. The inner lambda returns void and takes that return.
        [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Color Dialog"));
            QCheckBox *box = transparentBox(dialog);
            QVERIFY(box);
            // Asks whether the box would be visible once the dialog is, so it does not depend on
            // the dialog being on screen.
            QCOMPARE(box->isVisibleTo(dialog), allowTransparent);
            auto *chooser = dialog->findChild<QColorDialog *>();
            QVERIFY(chooser);
            if (picked.isValid())
                chooser->setCurrentColor(picked);
            if (checkTransparent)
                box->setChecked(true);
        }();
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    QColor color = initial;
    const QColor returned = CTColorDialog::getColor(0, color, nullptr, allowTransparent);
    // Without this, the rows that expect the initial colour back could pass with no dialog opened.
    QVERIFY(shown);
    QCOMPARE(returned, result);
    QCOMPARE(color, result);
    QCOMPARE(isNoColor(returned), isNoColor(result));
}

QTEST_MAIN(tst_ColorDialog)
#include "tst_colordialog.moc"
