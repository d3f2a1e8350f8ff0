// The number fields of the dialogs, where a typed decimal comma or point was dropped and the
// value came out 10 or 100 times larger.
#include "app/dialogs/newfiledlg.h"
#include "app/dialogs/preferences.h"
#include "app/widgets/spinbox.h"
#include "charts/dialogs/chartfont.h"
#include "colour/fills/gradientdlg.h"
#include "colour/pickers/colordialog.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraphstyle.h"
#include "tools/guides/gridoptdlg.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Makes the dialog and hands back the field in it.
using MakeField = std::function<QWidget *(std::unique_ptr<QWidget> &dialog)>;

// The holder takes the dialog before the search, so it is freed even if no field is found. The
// search goes by object name and returns null when no QSpinBox has that name, which
// typedFraction() catches with its QVERIFY.
template<typename Dialog>
QWidget *named(std::unique_ptr<QWidget> &holder, Dialog *dialog, const char *name)
{
    holder.reset(dialog);
    return dialog->template findChild<QSpinBox *>(QLatin1StringView(name));
}

} // namespace

// Needed to carry the function in a test table, whose cells are QVariants. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeField)

class tst_NumberFields : public QObject
{
    Q_OBJECT
private slots:
    void typedFraction_data();
    void typedFraction();

private:
    // The dialogs get pointers to these. The data slot has returned by the time a row runs, so
    // they have to be members and not locals of it.
    DropCapsStyle m_dropCaps[2];
    Margins m_margins[2];
};

void tst_NumberFields::typedFraction_data()
{
    QTest::addColumn<MakeField>("make");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value");
    // Joins a function that makes a dialog with one that picks its field. Both are captured by
    // value because the rows run after this slot has returned, and the concrete dialog type is
    // kept so that the field function can call its accessors.
    auto holding = [](auto dialog, auto field) {
        return [dialog, field](std::unique_ptr<QWidget> &holder) -> QWidget * {
            auto *made = dialog();
            holder.reset(made);
            return field(made);
        };
    };
    // Whole-number fields expect the part before the separator: 7.5 gives 7, where a dropped point
    // would give 75.
    QTest::newRow("Insert Table columns") << MakeField(holding(
            [] { return new CTInsertDlg(nullptr); }, [](CTInsertDlg *d) { return d->columnsBox(); }))
                                          << "7.5" << 7.0;
    QTest::newRow("Table Add count") << MakeField(holding(
            [] { return new CTCountDlg(nullptr); }, [](CTCountDlg *d) { return d->countBox(); }))
                                     << "1,5" << 1.0;
    QTest::newRow("Drop Cap lines") << MakeField(holding(
            [this] { return new CTDropCapsDlg(nullptr, "d", &m_dropCaps[0], &m_dropCaps[1]); },
            [](CTDropCapsDlg *d) { return d->lineCountBox(); }))
                                    << "2,5" << 2.0;
    QTest::newRow("Margins") << MakeField(holding(
            [this] { return new CTMarginsDlg(nullptr, "m", &m_margins[0], &m_margins[1]); },
            [](CTMarginsDlg *d) { return d->topBox(); }))
                             << "3,9" << 3.0;
    // The one row whose field keeps the fraction: 5,5 must come out as 5.5, neither 5 nor 55.
    QTest::newRow("Page Setup width") << MakeField(holding(
            [] {
                auto *d = new CTNewFileDlg(nullptr);
                d->setUnit(2);
                d->initDocType();
                return d;
            },
            [](CTNewFileDlg *d) { return d->widthBox(); }))
                                      << "5,5" << 5.5;
    // Takes the first CTSpinBox found in the dialog, so a new one placed ahead of it would change
    // which field is tested.
    QTest::newRow("Preferences undo level")
            << MakeField(holding([] { return new CTPreferences(nullptr, "p"); },
                                 [](CTPreferences *d) { return d->findChild<CTSpinBox *>(); }))
            << "3,7" << 3.0;
    QTest::newRow("colour dialog") << MakeField(holding(
            [] { return new CTColorDialog(0, Qt::red, nullptr, true, false); },
            [](CTColorDialog *d) { return d->spinBox(0); }))
                                   << "1,5" << 1.0;
    QTest::newRow("grid spacing") << MakeField(holding(
            [] { return new CTGridOptDlg(nullptr, "g"); },
            [](CTGridOptDlg *d) { return d->horizontalSpacingBox(); }))
                                  << "1,5" << 1.0;
    QTest::newRow("chart major count") << MakeField(holding(
            [] { return new CTChartFont(nullptr, "f", true); },
            [](CTChartFont *d) { return d->majorSpinBox(); }))
                                       << "7,5" << 7.0;
    QTest::newRow("gradient mid-point") << MakeField([](std::unique_ptr<QWidget> &holder) {
        return named(holder, new CTGradientDlg(nullptr, true, nullptr), "m_midPointSpin");
    }) << "2,5" << 2.0;
}

void tst_NumberFields::typedFraction()
{
    QFETCH(MakeField, make);
    QFETCH(QString, keys);
    QFETCH(double, value);
    std::unique_ptr<QWidget> dialog;
    // The dialog owns the field, so the pointer is good only while the holder lives, which is to
    // the end of this row.
    QWidget *field = make(dialog);
    QVERIFY(field);
    if (auto *box = qobject_cast<CTSpinBox *>(field)) {
        // Selecting everything first makes the typed keys replace the value that the dialog put
        // there.
        box->editor()->selectAll();
        QTest::keyClicks(box->editor(), keys);
        QTest::keyClick(box->editor(), Qt::Key_Return);
        QCOMPARE(box->value(), value);
    } else {
        auto *spin = qobject_cast<QSpinBox *>(field);
        QVERIFY(spin);
        // A disabled widget drops key events, and a dialog may start with this field switched off.
        spin->setEnabled(true);
        spin->selectAll();
        QTest::keyClicks(spin, keys);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), int(value));
    }
}

QTEST_MAIN(tst_NumberFields)
#include "tst_numberfields.moc"
