/*
 * Drives the font style dialog without a user: each test builds a FontAttr, opens CTFontStyleDlg
 * on it, works the controls through the dialog's accessors and then ends it with
 * slotOKPushButton() or reject(). The dialog's result is a bit mask of the attributes that were
 * touched, and most tests check it together with the record left behind. The _data() functions
 * supply rows for the test of the same name. Two pieces of state are global to the run: the
 * current metrics source, installed once at the start, and the message box hook, which is cleared
 * after each test.
 */
#include "text/dialogs/fontstyledlg.h"

#include "app/messagebox.h"
#include "app/widgets/spinbox.h"
#include "colour/pickers/colordialog.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "text/layout/wrapper.h"
#include "text/model/fontattr.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

// Lets a FontAttr travel through QVariant, which addColumn() and QFETCH rely on. The macro has to
// stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(FontAttr)

namespace {

using Touch = std::function<void(CTFontStyleDlg *)>;

// The record every row starts from: 12-point normal helvetica, black on no background.
FontAttr startRecord()
{
    FontAttr attr;
    // The only field set here; the size, family, weight and text colour come from FontAttr's own
    // defaults, so a change to those defaults shifts every row.
    attr.background = noColor();
    return attr;
}

void chooseRow(QListWidget *list, const QString &text)
{
    // An exact match is needed because type names contain each other: asking for "Bold" must not
    // return "Bold Italic".
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    // QVERIFY2 returns only from this helper. The test is marked as failed, but its caller carries
    // on with the row that was current before.
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    list->setCurrentItem(items.first(), QItemSelectionModel::ClearAndSelect);
}

// Answers the colour dialog the next colour button runs.
void answerColorDialog(bool accept, const std::function<void(CTColorDialog *)> &act)
{
    // The hook is called later, when a button is clicked, so it captures accept and act by value.
    // It stays installed until cleanup() clears it, and whatever act itself refers to must live
    // until the click is done.
    MessageBox::setDialogHook([=](QDialog *dialog) {
        auto *colorDialog = qobject_cast<CTColorDialog *>(dialog);
        // A dialog of another kind is turned down. The int() casts give all the returns of the
        // lambda one type.
        if (!colorDialog)
            return int(QDialog::Rejected);
        // act runs even when the answer is a rejection, so a test can change the colour first and
        // then check that cancelling drops it.
        if (act)
            act(colorDialog);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
}

} // namespace

// Qt Test runs the private slots in the order declared here, with cleanup() after every data row
// as well as after every plain test.
class tst_FontStyleDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The source is held by pointer to m_fixed, so it is taken out before the test object goes
    // away.
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }
    void cleanup() { MessageBox::setDialogHook({}); }

    void okWritesWhatWasTouched_data();
    void okWritesWhatWasTouched();
    void cancelLeavesTheTarget();
    void controlsShowTheRecord();
    void mixedValuesStayUntouched_data();
    void mixedValuesStayUntouched();
    void mixedSizeChosenAfterwardsCounts();
    void familyOutsideTheDatabaseIsKept_data();
    void familyOutsideTheDatabaseIsKept();
    void familiesToldApart();
    void colourButtons_data();
    void colourButtons();
    void reducedMode();
    void previewShowsTheSample();
    void previewShowsTheSampleAtEverySize_data();
    void previewShowsTheSampleAtEverySize();

private:
    // A member rather than a local, because setCurrent() is given its address and the tests go on
    // using it after initTestCase() has returned.
    CTFixedMetricsSource m_fixed;
};

void tst_FontStyleDlg::initTestCase()
{
    // Comes before the wrapper is first asked for and before a dialog exists. Only
    // previewShowsTheSampleAtEverySize() swaps this source out for a while.
    CTMetricsSource::setCurrent(&m_fixed);
    CTWrapper::instance();
}

void tst_FontStyleDlg::okWritesWhatWasTouched_data()
{
    QTest::addColumn<FontAttr>("start");
    QTest::addColumn<Touch>("touch");
    // The bits OK should report: 0x1 raised, 0x2 lowered, 0x4 spacing, 0x8 family, 0x10 size, 0x60
    // type, 0x180 underline and strikeout, 0x200 script, 0x400 caps, 0x800 text colour, 0x2000
    // background.
    QTest::addColumn<long>("mask");
    QTest::addColumn<FontAttr>("expected");

    const FontAttr plain = startRecord();
    QTest::newRow("untouched") << plain << Touch() << 0L << plain;

    FontAttr boldItalic = plain;
    boldItalic.weight = 75;
    boldItalic.italic = true;
    // One choice in the type list sets weight and italic together, so both bits of 0x60 are
    // reported.
    QTest::newRow("Bold Italic") << plain << Touch([](CTFontStyleDlg *d) {
        chooseRow(d->typeList(), "Bold Italic");
    }) << 0x60L << boldItalic;

    FontAttr lowered = plain;
    // The one signed position control maps to two unsigned amounts: -3 is stored as DShift 3, and
    // a positive value goes to AShift.
    lowered.DShift = 3;
    QTest::newRow("position -3") << plain << Touch([](CTFontStyleDlg *d) {
        d->positionSpinBox()->setValue(-3);
    }) << 0x2L << lowered;

    FontAttr raised = plain;
    raised.AShift = 2;
    // Only the final position counts. Going from -3 to 2 must leave DShift at 0 and AShift at 2,
    // and the mask must hold 0x1 without the 0x2 of the first step.
    QTest::newRow("position -3 then 2") << plain << Touch([](CTFontStyleDlg *d) {
        d->positionSpinBox()->setValue(-3);
        d->positionSpinBox()->setValue(2);
    }) << 0x1L << raised;

    // Both script boxes write the single Script field, 1 for subscript and 2 for superscript, so
    // clicking one replaces the other. Cap works the same way below, with 1 for all caps and 2 for
    // small caps.
    FontAttr subscript = plain;
    subscript.Script = 1;
    FontAttr superscript = plain;
    superscript.Script = 2;
    QTest::newRow("superscript over subscript")
            << subscript << Touch([](CTFontStyleDlg *d) { d->superscriptBox()->click(); }) << 0x200L
            << superscript;

    FontAttr allCaps = plain;
    allCaps.Cap = 1;
    FontAttr smallCaps = plain;
    smallCaps.Cap = 2;
    QTest::newRow("small caps over all caps")
            << allCaps << Touch([](CTFontStyleDlg *d) { d->smallCapsBox()->click(); }) << 0x400L
            << smallCaps;

    FontAttr size24 = plain;
    size24.pointSize = 24;
    QTest::newRow("size from the list")
            << plain << Touch([](CTFontStyleDlg *d) { chooseRow(d->sizeList(), "24"); }) << 0x10L
            << size24;

    FontAttr spaced = plain;
    // Spacing keeps its sign in one field, unlike the position.
    spaced.Compress = -7;
    QTest::newRow("spacing") << plain
                             << Touch([](CTFontStyleDlg *d) { d->spacingSpinBox()->setValue(-7); })
                             << 0x4L << spaced;

    FontAttr marked = plain;
    marked.underline = true;
    marked.strikeOut = true;
    QTest::newRow("underline and strikeout") << plain << Touch([](CTFontStyleDlg *d) {
        d->underlineBox()->click();
        d->strikeoutBox()->click();
    }) << 0x180L << marked;
}

void tst_FontStyleDlg::okWritesWhatWasTouched()
{
    QFETCH(FontAttr, start);
    QFETCH(Touch, touch);
    QFETCH(long, mask);
    QFETCH(FontAttr, expected);

    FontAttr target = start;
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    // Calling an empty std::function would throw, so the untouched row skips the call.
    if (touch)
        touch(&dialog);
    dialog.slotOKPushButton();
    // An untouched OK gives 0, the same result as a cancel. The cast is there because QCOMPARE
    // wants both sides of one type.
    QCOMPARE(dialog.result(), int(mask));
    QVERIFY(target == expected);
    // OK writes every value as the record's own.
    QCOMPARE(target.Inherited & 0x2fff, 0);
}

void tst_FontStyleDlg::cancelLeavesTheTarget()
{
    FontAttr target = startRecord();
    // Set so that a cancel can be told from an OK, which is expected to clear these bits.
    target.Inherited = 0x18;
    const FontAttr before = target;
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    chooseRow(dialog.typeList(), "Bold");
    dialog.positionSpinBox()->setValue(5);
    dialog.reject();
    QCOMPARE(dialog.result(), 0);
    QVERIFY(target == before);
    QCOMPARE(target.Inherited, before.Inherited);
}

void tst_FontStyleDlg::controlsShowTheRecord()
{
    FontAttr target = startRecord();
    target.pointSize = 14;
    target.weight = 75;
    target.italic = true;
    target.underline = true;
    target.Script = 2;
    target.Cap = 2;
    // A lowering of 4 has to come back from the position control as -4.
    target.DShift = 4;
    target.Compress = 3;
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Font Properties"));
    QCOMPARE(dialog.sizeSpinBox()->value(), 14.0);
    QCOMPARE(dialog.sizeList()->selectedItems().value(0)->text(), QStringLiteral("14"));
    QCOMPARE(dialog.typeField()->text(), QStringLiteral("Bold Italic"));
    QVERIFY(dialog.underlineBox()->isChecked());
    QVERIFY(!dialog.strikeoutBox()->isChecked());
    QVERIFY(dialog.superscriptBox()->isChecked());
    QVERIFY(!dialog.subscriptBox()->isChecked());
    QVERIFY(dialog.smallCapsBox()->isChecked());
    QVERIFY(!dialog.allCapsBox()->isChecked());
    QCOMPARE(dialog.positionSpinBox()->value(), -4.0);
    QCOMPARE(dialog.spacingSpinBox()->value(), 3.0);
    QCOMPARE(dialog.backgroundButton()->text(), QStringLiteral("T"));
    QVERIFY(dialog.familyField()->isReadOnly());
    QVERIFY(dialog.typeField()->isReadOnly());
    // Filling the controls from the record must not count as touching them, or a plain OK would
    // report changes nobody made.
    QCOMPARE(dialog.changeMask(), 0L);
}

void tst_FontStyleDlg::mixedValuesStayUntouched_data()
{
    QTest::addColumn<long>("mixed");
    QTest::newRow("family") << 0x8L;
    QTest::newRow("size") << 0x10L;
    QTest::newRow("type") << 0x60L;
    QTest::newRow("underline and strikeout") << 0x180L;
    QTest::newRow("script") << 0x200L;
    QTest::newRow("caps") << 0x400L;
    QTest::newRow("shifts and spacing") << 0x7L;
    // Every bit from 0x1 to 0x400 plus the background's 0x2000; the text colour's 0x800 is not
    // among them.
    QTest::newRow("everything") << 0x27ffL;
}

// A selection's mixed values show as no value; OK without touching them keeps the caller's
// record as it was, rather than writing the blank controls into it.
void tst_FontStyleDlg::mixedValuesStayUntouched()
{
    QFETCH(long, mixed);
    FontAttr target = startRecord();
    // The values differ from those of startRecord(), so a blank or default control written back by
    // OK would show up in the final comparison.
    target.family = QStringLiteral("Nimbus Roman");
    target.pointSize = 18;
    target.weight = 75;
    target.italic = true;
    target.underline = true;
    target.strikeOut = true;
    target.Script = 1;
    target.Cap = 1;
    target.AShift = 6;
    target.Compress = 9;
    const FontAttr before = target;

    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    dialog.setMixed(mixed);
    if (mixed & 0x8)
        QVERIFY(dialog.familyField()->text().isEmpty());
    if (mixed & 0x10) {
        // With the size mixed, the editor holds two blanks, the control's value reads 1 and the
        // working copy falls back to 12. None of these may replace the 18 in the target.
        QCOMPARE(dialog.sizeSpinBox()->editor()->text(), QStringLiteral("  "));
        QCOMPARE(dialog.sizeSpinBox()->value(), 1.0);
        QCOMPARE(dialog.workingCopy().pointSize, 12);
    }
    if (mixed & 0x60)
        QVERIFY(dialog.typeField()->text().isEmpty());
    if (mixed & 0x200)
        QCOMPARE(dialog.subscriptBox()->checkState(), Qt::PartiallyChecked);
    if (mixed & 0x1)
        QCOMPARE(dialog.positionSpinBox()->value(), 0.0);

    dialog.slotOKPushButton();
    // setMixed() alone must not set bits in the result.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(target == before);
}

void tst_FontStyleDlg::mixedSizeChosenAfterwardsCounts()
{
    FontAttr target = startRecord();
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    // Size and script start as mixed. Choosing 36 and clicking subscript makes both real choices,
    // so the same bits come back from OK: 0x10 | 0x200 = 0x210.
    dialog.setMixed(0x10 | 0x200);
    chooseRow(dialog.sizeList(), "36");
    dialog.subscriptBox()->click();
    QCOMPARE(dialog.superscriptBox()->checkState(), Qt::Unchecked);
    QCOMPARE(dialog.subscriptBox()->checkState(), Qt::Checked);
    dialog.slotOKPushButton();
    QCOMPARE(dialog.result(), 0x210);
    QCOMPARE(target.pointSize, 36);
    QCOMPARE(target.Script, 1);
}

void tst_FontStyleDlg::familyOutsideTheDatabaseIsKept_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("alias in lower case") << QStringLiteral("helvetica");
    QTest::newRow("database family in other case") << QStringLiteral("nimbus sans");
    QTest::newRow("unknown") << QStringLiteral("Nowhere Grotesk");
}

void tst_FontStyleDlg::familyOutsideTheDatabaseIsKept()
{
    QFETCH(QString, family);
    FontAttr target = startRecord();
    target.family = family;
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    // The field shows the record's own spelling, while the selected list row may differ in case,
    // as "nimbus sans" does from the database's name.
    QCOMPARE(dialog.familyField()->text(), family);
    const QList<QListWidgetItem *> selected = dialog.familyList()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text().compare(family, Qt::CaseInsensitive), 0);
    // Each family is listed once.
    QCOMPARE(dialog.familyList()->findItems(family, Qt::MatchFixedString).size(), 1);
    dialog.slotOKPushButton();
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(target.family, family);
}

// Every entry of the family list reads as no other does in the list's width: families that
// share a long start and end ("DejaVu Sans Condensed", "DejaVu Serif Condensed"), and a family's
// foundries, are not cut down to the same text.
void tst_FontStyleDlg::familiesToldApart()
{
    FontAttr target = startRecord();
    target.family = QStringLiteral("DejaVu Sans Condensed");
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    dialog.show();
    // The list has its real width only once the window is laid out and exposed, and the room
    // worked out below depends on it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *list = dialog.familyList();
    // A screen font as large as a desktop's, which leaves the names less room.
    QFont large = list->font();
    large.setPixelSize(17);
    list->setFont(large);
    const QStringList families = QFontDatabase::families();
    // These fonts must be installed: without the hard names in the list, the comparison below
    // would prove little.
    QVERIFY(families.contains(QStringLiteral("DejaVu Serif Condensed")));
    QVERIFY(families.contains(QStringLiteral("Nimbus Sans Narrow [UKWN]")));
    const QFontMetrics metrics(list->font());
    const int room = list->viewport()->width() - 2 * list->spacing();
    QSet<QString> shown;
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        // Repeats the shortening the view applies to a long name, so what is compared is the text
        // a user would read, not the full item text.
        const QString drawn = metrics.elidedText(text, list->textElideMode(), room);
        QVERIFY2(!shown.contains(drawn), qPrintable(text + " shown as " + drawn));
        shown.insert(drawn);
    }
    QCOMPARE(shown.size(), list->count());
}

void tst_FontStyleDlg::colourButtons_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<long>("mask");
    QTest::addColumn<QString>("buttonText");

    QTest::newRow("text colour chosen") << false << true << false << 0x800L << QString();
    QTest::newRow("text colour cancelled") << false << false << false << 0L << QString();
    QTest::newRow("background transparent") << true << true << true << 0x2000L << "T";
    QTest::newRow("background chosen") << true << true << false << 0x2000L << QString();
    // The start record has no background, so its button already reads "T" and a cancel must leave
    // that as it is.
    QTest::newRow("background cancelled") << true << false << false << 0L << "T";
}

void tst_FontStyleDlg::colourButtons()
{
    QFETCH(bool, background);
    QFETCH(bool, accept);
    QFETCH(bool, transparent);
    QFETCH(long, mask);
    QFETCH(QString, buttonText);

    FontAttr target = startRecord();
    const QColor chosen(10, 20, 30);
    bool offered = false;
    // The hook has to be in place before the click. Its captures by reference hold because the
    // click happens within this function.
    answerColorDialog(accept, [&](CTColorDialog *colorDialog) {
        // Only the background may be made transparent. isHidden() is used because isVisible()
        // would be false for a box in a dialog that is not on screen.
        offered = colorDialog->transparentBox() && !colorDialog->transparentBox()->isHidden();
        colorDialog->color = chosen;
        if (transparent)
            colorDialog->transparentBox()->setChecked(true);
    });
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    QPushButton *button = background ? dialog.backgroundButton() : dialog.colorButton();
    button->click();
    QCOMPARE(offered, background);
    QCOMPARE(button->text(), buttonText);
    dialog.slotOKPushButton();
    QCOMPARE(dialog.result(), int(mask));
    const QColor stored = background ? target.background : target.color;
    if (!accept)
        QCOMPARE(stored, background ? startRecord().background : startRecord().color);
    else if (transparent)
        QVERIFY(isNoColor(stored));
    else
        QCOMPARE(stored, chosen);
}

void tst_FontStyleDlg::reducedMode()
{
    FontAttr target = startRecord();
    // The last argument, 0 in the other tests, turns on the mode that disables the controls listed
    // first.
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 1);
    for (QWidget *off : std::initializer_list<QWidget *> {
                 dialog.backgroundButton(), dialog.superscriptBox(), dialog.subscriptBox(),
                 dialog.smallCapsBox(), dialog.allCapsBox(), dialog.positionSpinBox(),
                 dialog.spacingSpinBox()})
        QVERIFY(!off->isEnabled());
    for (QWidget *on : std::initializer_list<QWidget *> {
                 dialog.familyList(), dialog.sizeSpinBox(), dialog.typeList(),
                 dialog.underlineBox(), dialog.strikeoutBox(), dialog.colorButton()})
        QVERIFY(on->isEnabled());
    chooseRow(dialog.typeList(), "Italic");
    dialog.slotOKPushButton();
    // Choosing "Italic" reports the weight bit too, since the type list sets the pair.
    QCOMPARE(dialog.result(), 0x60);
    QVERIFY(target.italic);
}

void tst_FontStyleDlg::previewShowsTheSample()
{
    FontAttr target = startRecord();
    // The sample is expected to ignore this shift: its AShift is checked to be 0 further down.
    target.AShift = 9;
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    CTTextBlock *sample = dialog.sampleBlock();
    QVERIFY(sample);
    QCOMPARE(sample->textContainer()->plainText(), QStringLiteral("AaBbYyZz"));
    QVERIFY(!sample->lines().isEmpty());
    const Paragraph *first = sample->textContainer()->paragraphs().first();
    QCOMPARE(first->style()->Align, qint32(ParagraphStyle::AlignCenter));
    QCOMPARE(first->style()->margins()->Left, 5);
    QCOMPARE(first->titbits().first()->fontAttr()->AShift, quint8(0));

    // A new choice makes a new sample in the new attributes.
    chooseRow(dialog.typeList(), "Bold");
    // The block is fetched again because the pointer taken earlier belongs to the sample before
    // this choice.
    QVERIFY(dialog.sampleBlock()
                    ->textContainer()
                    ->paragraphs()
                    .first()
                    ->titbits()
                    .first()
                    ->fontAttr()
                    ->isBold());

    const QImage picture = dialog.grab().toImage();
    // Read after grab(), which lays out a dialog that has never been shown. QRect's bottom() and
    // right() are inside the area, hence the <= in the loops.
    const QRect area = dialog.previewArea();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    }
    QVERIFY(dark > 0);
}

void tst_FontStyleDlg::previewShowsTheSampleAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {8, 36, 48, 60, 72})
        QTest::addRow("%d pt", size) << size;
}

void tst_FontStyleDlg::previewShowsTheSampleAtEverySize()
{
    QFETCH(int, size);
    // The window system's fonts: a large sample is taller than the box.
    CTMetricsSource::setCurrent(nullptr);
    FontAttr target = startRecord();
    CTFontStyleDlg dialog(nullptr, " Font ", &target, &target, 0);
    dialog.sizeSpinBox()->setValue(size);
    QVERIFY(!dialog.sampleBlock()->lines().isEmpty());

    const QImage picture = dialog.grab().toImage();
    // Inside the box's frame.
    const QRect area = dialog.previewArea().adjusted(3, 3, -3, -3);
    QRect inked;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Grows the smallest rectangle round all dark pixels. Uniting with the null starting
            // rectangle simply gives the first pixel, and inked stays invalid if none is found.
            if (qGray(picture.pixel(x, y)) < 100)
                inked |= QRect(x, y, 1, 1);
        }
    }
    // Puts the run's usual source back as soon as the picture is taken, ahead of the checks on it.
    CTMetricsSource::setCurrent(&m_fixed);
    QVERIFY(inked.isValid());
    // The whole sample, not a slice of it: it reaches down to its descenders ("y") and
    // stays clear of the box's edges.
    if (size >= 36) {
        // Size 36 needs more than 12 rows of ink and size 72 more than 24. The 8-point row only
        // has to leave some ink.
        QVERIFY2(inked.height() > size / 3, qPrintable(QString::number(inked.height())));
        QVERIFY(inked.bottom() < area.bottom());
        QVERIFY(inked.right() < area.right());
    }
}

// Supplies main() with an application object. The class is declared in this source file, so its
// moc output must be included after it.
QTEST_MAIN(tst_FontStyleDlg)
#include "tst_fontstyledlg.moc"
