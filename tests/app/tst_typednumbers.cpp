// Every number field of every dialog and bar takes a typed number by one rule: a fraction keeps
// its whole part, a minus where no negatives are allowed is refused with a word, a number past
// the range is held to it with a word. The fields are found in each window as they are, so a
// field added later is held to the rule too.
#include "mainwindowfixture.h"

#include "app/dialogs/pagesetup.h"
#include "app/dialogs/preferences.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/numberentry.h"
#include "arttext/artdlg.h"
#include "arttext/arttext.h"
#include "arttext/arttexttoolbar.h"
#include "calendar/calendarsettings.h"
#include "calendar/calwizard.h"
#include "charts/chartobject.h"
#include "charts/charttoolbar.h"
#include "charts/dialogs/chartfill.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/dialogs/chartwizard.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "colour/pickers/colordialog.h"
#include "document/document.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/editing/textentryvalidator.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/fontattr.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "tools/aligndlg.h"
#include "tools/guides/copyguideline.h"
#include "tools/guides/gridoptdlg.h"
#include "tools/guides/guidelinesopt.h"
#include "views/navigation/insertpagesdlg.h"

#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A window holding number fields: a dialog made for the row, or a bar of the main window.
using OpenWindow = std::function<QWidget *(CTParvane *window, std::unique_ptr<QWidget> &made)>;

// One number field as a user meets it: the widget keys go to, its range and the value it holds.
struct NumberField
{
    // Not owned. For a CTSpinBox this is its inner editor; for the other kinds it is the field
    // widget itself.
    QWidget *keys = nullptr;
    // The range as it stands when the number is typed: a window may set one field's range from
    // another's value.
    std::function<std::pair<double, double>()> range;
    // Zero marks a whole-number field, which the test compares exactly after cutting the fraction.
    // Above zero a difference below 0.05 is accepted.
    int decimals = 0;
    // Reads the widget at the moment of the call, so the test can ask before and after typing. The
    // closures capture raw pointers, so a field must not be used once its window is gone.
    std::function<double()> value;
    std::function<void()> selectAll;
    QString name;
    // Calls back with the value the field holds when it confirms an entry, before the key that
    // confirmed it goes on to a default button, whose dialog may set the field anew.
    std::function<void(QObject *context, std::function<void(double)> taken)> watch;
};

// Walks up the parents and puts each one in front, so the outermost object comes first and the
// widget itself last, with a slash after it. The test recognises the undo level field by this
// ending, so a change of format here must be matched there.
QString describe(const QWidget *w)
{
    QString path;
    for (const QObject *o = w; o; o = o->parent())
        path.prepend(QLatin1String(o->metaObject()->className()) + QLatin1Char('(')
                     + o->objectName() + QLatin1String(")/"));
    return path;
}

bool insideSpinBox(const QWidget *w)
{
    // Starts at the parent, so a widget is judged by what encloses it and not by its own type.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const CTSpinBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return false;
}

// Every field of the window a number is typed into; *foreign names line edits whose validator
// reads numbers by a rule of its own.
QList<NumberField> numberFields(QWidget *window, QStringList *foreign)
{
    QList<NumberField> fields;
    // Three passes gather the fields: CTSpinBox, then Qt spin boxes, then bare line edits. The
    // editors inside both kinds of spin box turn up again in the last pass, where insideSpinBox
    // drops them so that no field is tested twice.
    for (CTSpinBox *box : window->findChildren<CTSpinBox *>()) {
        fields.append({box->editor(), [box] { return std::pair(box->minValue(), box->maxValue()); },
                       box->decimals(), [box] { return box->value(); },
                       [box] { box->editor()->selectAll(); }, describe(box),
                       [box](QObject *context, auto taken) {
                           // qOverload picks the form of the signal that carries a double, which
                           // goes straight to the callback.
                           QObject::connect(box, qOverload<double>(&CTSpinBox::leaveValue), context,
                                            taken);
                       }});
    }
    for (QAbstractSpinBox *spin : window->findChildren<QAbstractSpinBox *>()) {
        // Only QSpinBox has the int range and value read below. Another kind, such as a
        // QDoubleSpinBox, goes to the foreign list and makes the test fail with its path.
        auto *whole = qobject_cast<QSpinBox *>(spin);
        if (!whole) {
            foreign->append(describe(spin));
            continue;
        }
        fields.append(
                {whole,
                 [whole] { return std::pair(double(whole->minimum()), double(whole->maximum())); },
                 0, [whole] { return double(whole->value()); }, [whole] { whole->selectAll(); },
                 describe(whole),
                 [whole](QObject *context, auto taken) {
                     // The signal carries no number, so the value is read from the box while the
                     // signal is being handled.
                     QObject::connect(whole, &QSpinBox::editingFinished, context,
                                      [whole, taken] { taken(whole->value()); });
                 }});
    }
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        // A text field's validator keeps out what a document cannot hold; it reads no numbers.
        if (!edit->validator() || insideSpinBox(edit)
            || qobject_cast<const TextEntryValidator *>(edit->validator()))
            continue;
        // A null result means that the validator on this line edit is not a NumberEntry, so its
        // range and decimals cannot be asked for and the field is reported as foreign.
        const NumberEntry *entry = NumberEntry::of(edit);
        if (!entry) {
            foreign->append(describe(edit));
            continue;
        }
        // Read with a decimal point whatever the system locale is. Text that is no number, an
        // empty one included, gives 0.
        auto value = [edit] { return QLocale::c().toDouble(edit->text()); };
        fields.append({edit, [entry] { return std::pair(entry->minimum(), entry->maximum()); },
                       entry->decimals(), value, [edit] { edit->selectAll(); }, describe(edit),
                       [edit, value](QObject *context, auto taken) {
                           // Qt holds this signal back while the validator does not accept the
                           // text. The test then has no confirmed value and reads the field
                           // afterwards instead.
                           QObject::connect(edit, &QLineEdit::returnPressed, context,
                                            [value, taken] { taken(value()); });
                       }});
    }
    return fields;
}

// Hands the new dialog to the row's owner and returns the same pointer, so a row can create, store
// and return it in one expression. Anything the owner held before is deleted.
QWidget *dialog(std::unique_ptr<QWidget> &made, QWidget *d)
{
    made.reset(d);
    return d;
}

QWidget *objectBarContent(CTParvane *window)
{
    // With no object bar the result is null, and the row fails at the check that follows opening.
    CTDockBar *bar = window->objectBar();
    return bar ? bar->contentWidget() : nullptr;
}

} // namespace

// Lets the function type be stored in a test data column and fetched again. The macro has to stand
// at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(OpenWindow)

class tst_TypedNumbers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyNumberField_data();
    void everyNumberField();

private:
    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    // Texts of the messages shown since the last clear. The message hook appends to it and the
    // test empties it before each field is typed into.
    QStringList m_words;
    // The dialogs are given the addresses of these models, so they are members that live longer
    // than any row's dialog.
    TabStyle m_tabs;
    DropCapsStyle m_dropCaps[2];
    Margins m_margins[2];
    ParagraphStyle m_paragraph;
    FontAttr m_font[2];
    CTCalendarSettings m_calendar;
};

void tst_TypedNumbers::initTestCase()
{
    QVERIFY(m_fixture.setUp());
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    // The document is made once and shared by the rows. Page Setup takes it, and the bar rows put
    // their blocks on its page 1.
    QVERIFY(m_fixture.newDocument(1, 2));
}

void tst_TypedNumbers::cleanupTestCase()
{
    m_fixture.closeWindow();
    QVERIFY(m_fixture.tearDown());
}

// Runs after each row, also when a check has ended the row early, so the hooks set by one row do
// not stay in place for whatever comes after it.
void tst_TypedNumbers::cleanup()
{
    MessageBox::setMessageHook([](const MessageBox::Request &) { return 1; });
    MessageBox::setDialogHook({});
}

void tst_TypedNumbers::everyNumberField_data()
{
    // The column holds a function and not a window. The rows are all built before the first one
    // runs, and each window is opened only when its own row starts.
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<QString>("typed");

    const QList<std::pair<const char *, OpenWindow>> windows = {
            {"Tabs",
             [this](CTParvane *, auto &made) {
                 return dialog(made, new CTTabDlg(nullptr, "t", &m_tabs, nullptr));
             }},
            {"Insert Pages",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTInsertPagesDlg(5, 1, 1, true, nullptr, "i"));
             }},
            {"Delete Pages",
             [](CTParvane *, auto &made) {
                 // The same class as in the row before, with just the fourth argument turned to
                 // false, so both forms of the dialog are covered.
                 return dialog(made, new CTInsertPagesDlg(5, 1, 1, false, nullptr, "d"));
             }},
            {"Guidelines Options",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTGuideLinesOpt(nullptr, "g"));
             }},
            {"Copy Guideline",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTCopyGuideLine(nullptr, "c"));
             }},
            {"Grid Options",
             [](CTParvane *, auto &made) { return dialog(made, new CTGridOptDlg(nullptr, "g")); }},
            {"Align", [](CTParvane *, auto &made) { return dialog(made, new CTAlignDlg); }},
            {"Preferences",
             [](CTParvane *, auto &made) { return dialog(made, new CTPreferences(nullptr, "p")); }},
            {"New File", [](CTParvane *, auto &made) { return dialog(made, new CTNewFileDlg); }},
            {"Page Setup",
             [](CTParvane *window, auto &made) {
                 return dialog(made, new CTPageSetup(window->document(), nullptr));
             }},
            {"Font",
             [this](CTParvane *, auto &made) {
                 return dialog(made, new CTFontStyleDlg(nullptr, "f", &m_font[0], &m_font[1], 0));
             }},
            {"Paragraph",
             [this](CTParvane *, auto &made) {
                 return dialog(made, new CTParagraphDlg(nullptr, "p", &m_paragraph));
             }},
            {"Margins",
             [this](CTParvane *, auto &made) {
                 return dialog(made, new CTMarginsDlg(nullptr, "m", &m_margins[0], &m_margins[1]));
             }},
            {"Drop Caps",
             [this](CTParvane *, auto &made) {
                 return dialog(made,
                               new CTDropCapsDlg(nullptr, "d", &m_dropCaps[0], &m_dropCaps[1]));
             }},
            {"Insert Table",
             [](CTParvane *, auto &made) { return dialog(made, new CTInsertDlg(nullptr)); }},
            {"Table count",
             [](CTParvane *, auto &made) { return dialog(made, new CTCountDlg(nullptr)); }},
            {"Table Properties",
             [](CTParvane *, auto &made) { return dialog(made, new CTPropertiesDlg(nullptr)); }},
            {"Split Cells",
             [](CTParvane *, auto &made) { return dialog(made, new CTSplitDlg(nullptr)); }},
            {"Cells Properties",
             [](CTParvane *, auto &made) { return dialog(made, new CTCellsDlg(nullptr)); }},
            {"Colour",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTColorDialog(0, Qt::red, nullptr, true, false));
             }},
            {"Gradient Editor",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTGradientDlg(nullptr, true, nullptr));
             }},
            {"Pattern Editor",
             [](CTParvane *, auto &made) { return dialog(made, new CTPatternDlg(nullptr, true)); }},
            {"Art Text",
             [](CTParvane *, auto &made) { return dialog(made, new CTArtDlg(nullptr, "a")); }},
            {"Calendar Wizard",
             [this](CTParvane *window, auto &made) {
                 return dialog(made, new CTCal_Wizard(&m_calendar, window));
             }},
            {"Chart Properties",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTChartFont(nullptr, "f", true));
             }},
            {"Chart Formatting",
             [](CTParvane *, auto &made) { return dialog(made, new CTChartFill(nullptr, "f")); }},
            {"Chart Style",
             [](CTParvane *, auto &made) {
                 return dialog(made, new CTChartStyle(nullptr, "s", true));
             }},
            {"Chart Wizard",
             [](CTParvane *, auto &made) { return dialog(made, new CTChartWizard(nullptr, "w")); }},
            {"Object Bar of the selection",
             [this](CTParvane *window, auto &) -> QWidget * {
                 // This row and the next two leave the owner empty, since their fields sit in a
                 // bar of the main window. The test then skips showing the window and deletes
                 // nothing at the end.
                 CTPage *page = window->document()->page(1);
                 // The three rows that add a block use points 100 apart, as they share one page
                 // and earlier blocks are not removed here.
                 CTObjectBlock *block = MainWindowFixture::pictureBlock(page, QPoint(50, 50));
                 if (!block || !m_fixture.selectWithTool({block}))
                     return nullptr;
                 return objectBarContent(window);
             }},
            {"chart bar",
             [](CTParvane *window, auto &) -> QWidget * {
                 CTPage *page = window->document()->page(1);
                 CTObjectBlock *block = MainWindowFixture::pictureBlock(page, QPoint(150, 50));
                 if (!block)
                     return nullptr;
                 // The chart has to be in the block before the tool bar is built, because build is
                 // given what block->chart() returns.
                 block->insertChart(new CTChartObject(block), true);
                 // A local object that is gone when the lambda returns. The widget handed back
                 // comes from the window's object bar, not from this object.
                 CTChartToolBar bar;
                 bar.build(block->chart());
                 return objectBarContent(window);
             }},
            {"art text bar",
             [](CTParvane *window, auto &) -> QWidget * {
                 CTPage *page = window->document()->page(1);
                 CTObjectBlock *block = MainWindowFixture::pictureBlock(page, QPoint(250, 50));
                 if (!block)
                     return nullptr;
                 auto *art = new CTArtText(block);
                 block->insertArtText(art, true);
                 CTArtTextToolBar bar;
                 bar.buildToolBar(art);
                 return objectBarContent(window);
             }},
            {"text bar",
             [](CTParvane *window, auto &) -> QWidget * {
                 window->initEditorToolBar(true);
                 return objectBarContent(window);
             }},
    };
    // Pairs each window with four entries, giving row names such as "Tabs 1,5". The entries cover
    // both decimal separators, a minus, and eleven digits, which is more than a 32-bit int can
    // hold (2147483647).
    for (const auto &[name, open] : windows) {
        for (const char *typed : {"1,5", "1.5", "-5", "99999999999"})
            QTest::addRow("%s %s", name, typed) << open << QString::fromLatin1(typed);
    }
}

void tst_TypedNumbers::everyNumberField()
{
    QFETCH(OpenWindow, open);
    QFETCH(QString, typed);
    // Return may press a default button that opens another dialog. The hook answers Rejected at
    // once, so the row does not wait for a user.
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    // Messages are answered with 0 and their text is kept, since whether a word was said is half
    // of what the test checks.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_words.append(request.text);
        return 0;
    });

    // Owns a dialog made for the row and deletes it on the way out, even when a check returns
    // early.
    std::unique_ptr<QWidget> made;
    QWidget *window = open(m_window, made);
    QVERIFY(window);
    // Shown, the window sets its fields as a user first meets them.
    if (made) {
        made->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.get()));
    }
    // Checked before anything is typed, so one failure lists all the fields of the window that
    // follow some other rule.
    QStringList foreign;
    const QList<NumberField> fields = numberFields(window, &foreign);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));

    for (const NumberField &field : fields) {
        // A field the window keeps disabled takes no keys from a user.
        if (!field.keys->isEnabledTo(window))
            continue;
        // The undo level takes what is typed as it stands; OK judges it ("Bad values").
        if (field.name.endsWith(QLatin1String("CTSpinBox(UndoLevel)/")))
            continue;
        // A refused minus must leave exactly this value behind, so it is read before the first
        // key.
        const double before = field.value();
        // Copied out now: the verdict below uses the range that held while typing, even if the
        // confirmed number goes on to change it.
        const auto [minimum, maximum] = field.range();
        m_words.clear();
        // With everything selected the first key replaces the old number instead of adding digits
        // to it.
        field.selectAll();
        // The characters arrive one at a time, so the field's validator sees each half-typed
        // state, such as a lone minus or "1,".
        QTest::keyClicks(field.keys, typed);
        // The context of the connection. It goes away at the end of this pass and takes the
        // connection with it, so the callback is not run later, when the local it refers to is
        // gone.
        QObject watching;
        std::optional<double> confirmed;
        // Only the first report counts. A field can report again, as a QSpinBox does when it loses
        // focus after Return, and by then its value may have been set anew.
        field.watch(&watching, [&confirmed](double v) {
            if (!confirmed)
                confirmed = v;
        });
        QTest::keyClick(field.keys, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The current value stands in when the field sent no report, for example when Return was
        // not accepted.
        const double taken = confirmed.value_or(field.value());
        // Looks for the range message alone. Another text that a window shows during the entry
        // does not count as the word the rule asks for.
        const bool told = std::any_of(m_words.cbegin(), m_words.cend(), [](const QString &w) {
            return w.startsWith(QLatin1String("Enter a number from"));
        });
        // The text for a failed check, the field's path followed by something like "took 1 after
        // 12 in 0 to 100". It is a named array because QVERIFY2 takes a plain char pointer that
        // must stay valid.
        const QByteArray where
                = (field.name + QLatin1String(" took ") + QString::number(taken)
                   + QLatin1String(" after ") + QString::number(before) + QLatin1String(" in ")
                   + QString::number(minimum) + QLatin1String(" to ") + QString::number(maximum))
                          .toLatin1();

        // A field of a few characters takes no more keys than it has room for.
        const auto *edit = qobject_cast<const QLineEdit *>(field.keys);
        // In a line edit with room for three characters "99999999999" arrives as "999", and that
        // is the number to judge. A QSpinBox is no line edit, so there the whole text is assumed.
        const QString arrived = edit ? typed.left(edit->maxLength()) : typed;
        // A minus is refused only where the range starts at 0 or above. With a minimum of -10 the
        // entry -5 is an ordinary number.
        const bool refusedSign = typed.startsWith(QLatin1Char('-')) && minimum >= 0;
        // Both "1,5" and "1.5" become 1.5 here. The replacement works on a copy, since it would
        // change the string in place.
        double wanted = QLocale::c().toDouble(QString(arrived).replace(QLatin1Char(','), '.'));
        // The fraction is cut before the range is checked. In a whole-number field from 0 to 1 the
        // entry 1.5 becomes 1, which is inside, so no word is expected.
        if (field.decimals == 0)
            wanted = std::trunc(wanted);
        const bool outside = wanted < minimum || wanted > maximum;
        // Has to come before the range case. With a minimum of 0 the entry -5 is also outside, but
        // the field must go back to its earlier value and not to the bound 0.
        if (refusedSign) {
            QVERIFY2(field.decimals == 0 ? taken == before : std::fabs(taken - before) < 0.05,
                     where.constData());
            QVERIFY2(told, where.constData());
        } else if (outside) {
            // Held to the nearer bound, typed digit by digit as when pasted whole.
            const double bound = wanted < minimum ? minimum : maximum;
            // With a maximum of 100 the entry 99999999999 must leave 100.
            QVERIFY2(field.decimals == 0 ? taken == bound : std::fabs(taken - bound) < 0.05,
                     where.constData());
            QVERIFY2(told, where.constData());
        } else {
            // A field of decimals may show the number back as the model holds it, in whole
            // points of another unit.
            QVERIFY2(field.decimals == 0 ? taken == wanted : std::fabs(taken - wanted) < 0.05,
                     where.constData());
            // A number that fits must be taken silently, so a range message here is a failure as
            // well.
            QVERIFY2(!told, where.constData());
        }
    }
}

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_TypedNumbers)
#include "tst_typednumbers.moc"
