/*
 * Types text into fields of several dialogs and of the page tab strip, then compares what the
 * field shows, what its owner hands on and what the status bar reports. open() builds the widget
 * for a row and returns an Entry with the field and a commit function that finishes the edit and
 * reads the result. The test checks the field before it commits, so a character has to be dropped
 * while it is typed and not just on saving. Each row gets a new window and document.
 */
#include "../document/documentfixture.h"
#include "app/parvane.h"
#include "arttext/artdlg.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "mainwindowfixture.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/editing/textentry.h"
#include "text/editing/wordprocessor.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "views/navigation/pagectrl.h"
#include "views/navigation/pagerenamedlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

enum class Field { FillChar, ArtText, PageTab, PageNumberText, ReplaceWith };

// A field the user writes into and what the document keeps of it once it is taken.
struct Entry
{
    // Keeps the dialog or strip alive: edit points into it and commit holds a bare pointer to it,
    // so neither may be used once the Entry is gone.
    std::unique_ptr<QWidget> owner;
    QLineEdit *edit = nullptr;
    std::function<QString()> commit;
};

// One key for each character, as a keyboard or an input method gives them.
void typeInto(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character made of two code units must arrive in one event, or the field would see two
        // halves. In the emoji row "Sun " gives four events of one unit and the emoji one event of
        // two, after which i skips the second unit.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

} // namespace

Q_DECLARE_METATYPE(Field)

// Text written into a field whose text a document keeps follows the rule of typed text: a
// character beyond ISO 8859-1, which no document holds, is left out and the status bar says so.
class tst_EnteredText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup() { m_fixture.closeWindow(); }
    void fieldsKeepWhatADocumentHolds_data();
    void fieldsKeepWhatADocumentHolds();

private:
    Entry open(Field field);

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    TabStyle m_tabs;
};

void tst_EnteredText::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 2));
    // The tab dialog works on this member by pointer, so a tab set by an earlier row would break
    // the count of one that the fill character rows rely on.
    m_tabs = TabStyle();
}

Entry tst_EnteredText::open(Field field)
{
    Entry entry;
    switch (field) {
    case Field::FillChar: {
        auto dialog = std::make_unique<CTTabDlg>(m_window, " Tab ", &m_tabs, &m_tabs);
        dialog->positionField()->setText(QStringLiteral("72"));
        entry.edit = dialog->fillField();
        entry.commit = [this, dialog = dialog.get()] {
            dialog->slotSetButton();
            dialog->slotOKButton();
            // Unless exactly one tab was set, '#' comes back, which no row expects, so a failed
            // set shows up as a mismatch. A null fill character stands for none and becomes the
            // empty string that the euro row expects.
            const QChar fill = m_tabs.count() == 1 ? m_tabs.tabAt(0).FillCharacter : QChar('#');
            return fill.isNull() ? QString() : QString(fill);
        };
        entry.owner = std::move(dialog);
        break;
    }
    case Field::ArtText: {
        auto dialog = std::make_unique<CTArtDlg>(m_window, nullptr);
        dialog->textEdit->clear();
        entry.edit = dialog->textEdit;
        entry.commit = [dialog = dialog.get()] { return dialog->text; };
        entry.owner = std::move(dialog);
        break;
    }
    case Field::PageTab: {
        auto strip = std::make_unique<CTPageCtrl>(m_window, 3, false, true, false,
                                                  QStringLiteral("-"), QStringLiteral("-"), 2, 1);
        strip->slotRenamePage(); // the editor opens with the name selected
        entry.edit = strip->editor();
        entry.commit = [strip = strip.get()] {
            // The rename has to be ended first; the name is then read from the page, not from the
            // editor.
            strip->slotWasRenamed();
            return strip->pages().at(0).name;
        };
        entry.owner = std::move(strip);
        break;
    }
    case Field::PageNumberText: {
        auto dialog = std::make_unique<CTPageRenameDlg>(QString(), QString(), m_window, nullptr);
        entry.edit = dialog->findChildren<QLineEdit *>().value(0);
        entry.commit = [dialog = dialog.get()] { return dialog->beforeText(); };
        entry.owner = std::move(dialog);
        break;
    }
    case Field::ReplaceWith: {
        CTTextBlock *block = defaultBlocks(*m_window->document()).value(0);
        m_window->documentView()->setActiveBlock(block);
        // The block's text becomes "n" plus its paragraph end. Replace All then swaps that single
        // "n" for the field's text, so the block ends up holding just what the replacement field
        // let through.
        CTWordProcessor::of(m_window->document())->pastePlainText(QStringLiteral("n"));
        auto dialog = std::make_unique<CTFindReplaceDlg>(m_window, "Find and Replace",
                                                         QStringLiteral("Replace"),
                                                         m_window->document()->findHistory());
        dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind")).at(1)->setEditText("n");
        entry.edit = dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"))->lineEdit();
        entry.commit = [block, dialog = dialog.get()] {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Replace All"))
                    button->click();
            }
            return block->textContainer()->plainText().chopped(1); // without the paragraph end
        };
        entry.owner = std::move(dialog);
        break;
    }
    }
    return entry;
}

void tst_EnteredText::fieldsKeepWhatADocumentHolds_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString euro = QStringLiteral("\u20ac");
    const QString omega = QStringLiteral("\u03a9");
    QTest::newRow("fill char, euro") << Field::FillChar << euro << QString();
    QTest::newRow("fill char, full stop") << Field::FillChar << "."
                                          << ".";
    QTest::newRow("art text, euro") << Field::ArtText << "A" + euro + "B"
                                    << "AB";
    QTest::newRow("art text, emoji")
            << Field::ArtText << QStringLiteral("Sun \U0001F31E") << "Sun ";
    QTest::newRow("art text, ISO 8859-1")
            << Field::ArtText << QStringLiteral("Caf\u00e9") << QStringLiteral("Caf\u00e9");
    QTest::newRow("page tab name") << Field::PageTab << omega + "1"
                                   << "1";
    QTest::newRow("page number text") << Field::PageNumberText << omega + "-"
                                      << "-";
    QTest::newRow("replace with") << Field::ReplaceWith << euro + "m"
                                  << "m";
}

void tst_EnteredText::fieldsKeepWhatADocumentHolds()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Entry entry = open(field);
    QVERIFY(entry.edit);
    // A message left from opening the widget would be taken for one about the typing.
    m_window->statusBar()->clearMessage();
    typeInto(entry.edit, typed);
    QCOMPARE(entry.edit->text(), kept);
    QCOMPARE(entry.commit(), kept);
    // The message is due exactly when something was left out: "Café" is kept whole and must leave
    // the bar empty, while "A€B" becoming "AB" must be reported. It is read after the commit, so
    // finishing the edit must not wipe it.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             kept == typed ? QString() : TextEntry::leftOutMessage);
}

QTEST_MAIN(tst_EnteredText)
#include "tst_enteredtext.moc"
