/*
 * Runs searching and replacing from a modal form with a Find and a Replace page. Typing only notes
 * the texts; a button press commits them, which turns them into Latin-1 bytes, enters them in the
 * lists and the history and resets the engine if the bytes changed. The searches then use the
 * committed bytes, and the find text is committed before the replace text because the length
 * difference needs both. m_matchCount tells slotReplace whether there is an occurrence to replace,
 * and m_questionState keeps the question at the end of the text from being asked twice in a row.
 */
#include "text/dialogs/findreplacedlg.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "text/dialogs/searchengine.h"
#include "text/editing/textentryvalidator.h"
#include "text/findhistory.h"
#include "text/model/paragraph.h"
#include "views/documentview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The tab captions also serve as page identifiers: m_currentPage holds one of them, and
// slotTabLabel and updateButtons compare against it. A caption changed anywhere else than here
// would break those comparisons.
const QString findPage = QStringLiteral("Find");
const QString replacePage = QStringLiteral("Replace");
// With the trailing blank, as every box of the dialog is titled.
const QString boxTitle = QStringLiteral("Find and Replace ");
// The limit is applied to the history when the dialog opens. The lists may grow past it while the
// dialog stays open.
constexpr int historyLength = 10;

template<typename W>
W *child(QWidget *parent, const QRect &geometry, const char *name = "NoName")
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1StringView(name));
    w->setGeometry(geometry);
    return w;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = child<QLabel>(parent, geometry);
    l->setText(text);
    return l;
}

QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *b = child<QPushButton>(parent, geometry);
    b->setText(text);
    return b;
}

QComboBox *editableCombo(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *c = child<QComboBox>(parent, geometry, name);
    c->setEditable(true);
    // The dialog alone decides what goes into the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered in the list, never typed in: a completion would search for, and
    // replace with, more than was typed.
    c->setCompleter(nullptr);
    // What is searched for and put in is document text: ISO 8859-1 only, said when left out.
    TextEntryValidator::install(c->lineEdit());
    return c;
}

// The index of the last item equal to the text, or -1.
int lastIndexOf(const QComboBox *combo, const QString &text)
{
    // The comparison is exact, so "Word" and "word" are separate entries.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemText(i) == text)
            return i;
    }
    return -1;
}

// Shows an entry without the combo box reporting it. Otherwise editTextChanged would reach
// slotFTextChanged, which would mark the text as newly typed and overwrite m_findText.
void showItem(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

} // namespace

CTFindReplaceDlg::CTFindReplaceDlg(QWidget *parent, const char *name, const QString &page,
                                   CTFindHistory *history)
    : QDialog(parent), m_history(history)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    // 1.
    buildForm();
    m_engine = std::make_unique<CTSearchEngine>();
    // 2., 3.
    if (m_history) {
        m_history->keepNewest(historyLength);
        // The history is read from its last index down to 0: of three texts, number 2 heads the
        // list and number 0 ends it. Texts committed later are added below.
        for (int i = m_history->findCount() - 1; i >= 0; --i) {
            const QString text = m_history->findText(i).value_or(QString());
            // Both find lists must hold the same entries at the same rows, because commitFindText
            // and slotFActivated use one row number for both. A missing text therefore becomes an
            // empty entry in both.
            for (QComboBox *combo : {m_findCombo, m_replaceFindCombo}) {
                const QSignalBlocker blocker(combo);
                combo->addItem(text);
            }
        }
        for (int i = m_history->replaceCount() - 1; i >= 0; --i) {
            const QSignalBlocker blocker(m_replaceCombo);
            m_replaceCombo->addItem(m_history->replaceText(i).value_or(QString()));
        }
    }
    // The fields start empty: the list offers the texts, none is chosen yet.
    for (QComboBox *combo : {m_findCombo, m_replaceFindCombo, m_replaceCombo}) {
        // Blocked so that clearing the fields does not set the changed flags.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    // 4.
    m_currentPage = page;
    // currentChanged is already connected, so turning the tab calls slotTabLabel. It returns at
    // once because m_currentPage was set to this page first.
    if (page == replacePage)
        m_tabs->setCurrentIndex(1);
    // 5.
    updateButtons();
}

CTFindReplaceDlg::~CTFindReplaceDlg() = default;

void CTFindReplaceDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each page has its own find field, so the focus goes to the one on the visible page, with its
    // text selected for typing over.
    QComboBox *findWhat = m_tabs->currentIndex() == 1 ? m_replaceFindCombo : m_findCombo;
    findWhat->setFocus(Qt::OtherFocusReason);
    findWhat->lineEdit()->selectAll();
}

void CTFindReplaceDlg::buildForm()
{
    setGeometry(300, 500, 449, 245);
    setFixedSize(449, 245);

    m_tabs = child<QTabWidget>(this, QRect(10, 10, 340, 135));
    auto *find = new QWidget;
    find->setObjectName(QStringLiteral("NoName"));
    label(find, QStringLiteral("Find What"), QRect(6, 6, 80, 20));
    m_findCombo = editableCombo(find, "ComboFind", QRect(85, 6, 245, 20));
    m_tabs->addTab(find, findPage);

    auto *replace = new QWidget;
    replace->setObjectName(QStringLiteral("NoName"));
    label(replace, QStringLiteral("Find What"), QRect(6, 6, 80, 20));
    m_replaceFindCombo = editableCombo(replace, "ComboFind", QRect(85, 6, 245, 20));
    label(replace, QStringLiteral("Replace With"), QRect(6, 60, 80, 20));
    m_replaceCombo = editableCombo(replace, "ComboReplace", QRect(85, 60, 245, 20));
    m_tabs->addTab(replace, replacePage);

    m_help = button(this, QStringLiteral("Help"), QRect(360, 11, 80, 23));
    m_help->hide();
    m_findNext = button(this, QStringLiteral("Find Next"), QRect(360, 40, 80, 23));
    // Return in a field searches. Without a default of its own the dialog would take the first
    // button in the focus chain, the hidden Help, and Return would do nothing.
    m_findNext->setDefault(true);
    m_replace = button(this, QStringLiteral("Replace"), QRect(360, 94, 80, 23));
    m_replaceAll = button(this, QStringLiteral("Replace All"), QRect(360, 123, 80, 23));

    auto *options = child<QGroupBox>(this, QRect(10, 150, 340, 85));
    options->setTitle(QStringLiteral("Search Options"));
    label(options, QStringLiteral("Direction"), QRect(10, 17, 60, 20));
    m_direction = child<QComboBox>(options, QRect(75, 17, 60, 20));
    // The entries must keep the order of the constants All, Up and Down: the row number is passed
    // to applyDirection and stored as m_directionIndex.
    m_direction->addItems({QStringLiteral("All"), QStringLiteral("Up"), QStringLiteral("Down")});
    m_caseSensitive = child<QCheckBox>(options, QRect(10, 50, 120, 20));
    m_caseSensitive->setText(QStringLiteral("Case Sensitive"));
    auto *scope = child<QGroupBox>(options, QRect(185, 15, 140, 60));
    scope->setTitle(QStringLiteral("Search in"));
    auto *whole = child<QRadioButton>(scope, QRect(10, 15, 125, 20));
    whole->setText(QStringLiteral("Whole Document"));
    whole->setChecked(true);
    auto *linked = child<QRadioButton>(scope, QRect(10, 35, 125, 20));
    linked->setText(QStringLiteral("Linked Blocks"));
    auto *group = new QButtonGroup(scope);
    group->addButton(whole);
    group->addButton(linked);

    m_more = button(this, QStringLiteral("More"), QRect(360, 172, 80, 23));
    m_more->hide();
    m_cancel = button(this, QStringLiteral("Cancel"), QRect(360, 213, 80, 23));

    // The two find fields share their slots because there is a single search text. What is typed
    // in one appears in the other only when it is committed.
    for (QComboBox *combo : {m_findCombo, m_replaceFindCombo}) {
        connect(combo, &QComboBox::editTextChanged, this, &CTFindReplaceDlg::slotFTextChanged);
        connect(combo, &QComboBox::activated, this, &CTFindReplaceDlg::slotFActivated);
    }
    connect(m_replaceCombo, &QComboBox::editTextChanged, this, &CTFindReplaceDlg::slotRTextChanged);
    connect(m_replaceCombo, &QComboBox::activated, this, &CTFindReplaceDlg::slotRActivated);
    connect(m_findNext, &QPushButton::clicked, this, &CTFindReplaceDlg::slotFind);
    connect(m_replace, &QPushButton::clicked, this, &CTFindReplaceDlg::slotReplace);
    connect(m_replaceAll, &QPushButton::clicked, this, &CTFindReplaceDlg::slotReplaceAll);
    connect(m_direction, &QComboBox::activated, this, &CTFindReplaceDlg::slotDirection);
    connect(m_caseSensitive, &QCheckBox::clicked, this, &CTFindReplaceDlg::slotCaseSensitive);
    connect(whole, &QRadioButton::clicked, this, &CTFindReplaceDlg::slotWholeDocument);
    connect(linked, &QRadioButton::clicked, this, &CTFindReplaceDlg::slotLinkedBlocks);
    connect(m_help, &QPushButton::clicked, this, &CTFindReplaceDlg::slotHelp);
    connect(m_cancel, &QPushButton::clicked, this, &CTFindReplaceDlg::slotCancel);
    connect(m_more, &QPushButton::clicked, this, &CTFindReplaceDlg::slotMore_Less);
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { slotTabLabel(m_tabs->tabText(index)); });
}

void CTFindReplaceDlg::updateButtons()
{
    const bool searchable = !m_findText.isEmpty();
    m_findNext->setEnabled(searchable);
    // Replacing needs a text to find and the Replace page. The replacement itself may be empty,
    // which deletes the occurrences.
    m_replace->setEnabled(searchable && m_currentPage != findPage);
    m_replaceAll->setEnabled(searchable && m_currentPage != findPage);
}

// Turns an entered text into the bytes to search for or put in. A leading caret makes the second
// character a code and the result a single byte: "^t" gives a tab and "^^" a caret. A caret
// further on is ordinary text, so "a^t" stays three bytes.
QByteArray CTFindReplaceDlg::unescaped(const QString &text)
{
    if (!text.startsWith(QLatin1Char('^')))
        return text.toLatin1();
    // A caret alone has no second character to read and gives one zero byte.
    if (text.size() == 1)
        return QByteArray(1, '\0');
    switch (text.at(1).unicode()) {
    case 'r':
        return QByteArray(1, '\r');
    case 't':
        return QByteArray(1, '\t');
    case 'n':
        return QByteArray(1, '\n');
    default:
        return QString(text.at(1)).toLatin1();
    }
}

void CTFindReplaceDlg::commitFindText()
{
    // 1. The combos and the history keep the text as typed.
    if (m_findChanged) {
        const int found = lastIndexOf(m_findCombo, m_findText);
        // A known text is only selected again in both lists; neither the lists nor the history get
        // it twice.
        if (found >= 0) {
            showItem(m_findCombo, found);
            showItem(m_replaceFindCombo, found);
        } else {
            // A new text goes to the end of both lists and so gets the same row in each: with
            // three entries before, row 3.
            for (QComboBox *combo : {m_findCombo, m_replaceFindCombo}) {
                const QSignalBlocker blocker(combo);
                combo->addItem(m_findText);
                combo->setCurrentIndex(combo->count() - 1);
            }
            if (m_history)
                m_history->addFindText(m_findText);
        }
    }
    // 2., 3. A character the text cannot hold occurs nowhere in it: the engine, given no text,
    // finds nothing (its "?" stand-in would match every question mark).
    const QByteArray text
            = TextChar::beyondLatin1(m_findText) ? QByteArray() : unescaped(m_findText);
    m_findChanged = false;
    // The engine is reset only for a different text, so pressing Find Next again goes on from the
    // last occurrence. The count goes back to 0 with it, or slotReplace would replace an
    // occurrence of the old text.
    if (text != m_committedFind) {
        m_engine->reset();
        m_matchCount = 0;
        m_committedFind = text;
    }
}

void CTFindReplaceDlg::commitReplaceText()
{
    if (m_replaceChanged && lastIndexOf(m_replaceCombo, m_replaceText) < 0) {
        const QSignalBlocker blocker(m_replaceCombo);
        // Adding to an empty combo box makes the new entry current and can change the field, so
        // the shown text is remembered and put back.
        const QString shown = m_replaceCombo->currentText();
        m_replaceCombo->addItem(m_replaceText);
        m_replaceCombo->setEditText(shown);
        if (m_history)
            m_history->addReplaceText(m_replaceText);
    }
    const QByteArray text = unescaped(m_replaceText);
    m_replaceChanged = false;
    // Unlike in commitFindText, m_matchCount stays: an occurrence already found is still the one
    // to replace after the replacement was edited.
    if (text != m_committedReplace) {
        m_engine->reset();
        m_committedReplace = text;
    }
    // Computed on every commit, since the find text may have changed alone. Replacing "cat" with
    // "horse" gives 5 - 3 = 2, replacing it with nothing gives -3.
    m_lengthDifference = int(m_committedReplace.size() - m_committedFind.size());
}

// ---------------------------------------------------------------------------------------------
// Slots

void CTFindReplaceDlg::slotFTextChanged(const QString &text)
{
    // Only noted here. Lists, history and engine are left alone until a commit, so half-typed
    // texts never enter the history.
    m_findChanged = true;
    m_findText = text;
    updateButtons();
}

void CTFindReplaceDlg::slotRTextChanged(const QString &text)
{
    m_replaceChanged = true;
    m_replaceText = text;
}

void CTFindReplaceDlg::findNext()
{
    // A failed search may call back into this method: endOfSearch moves to the other end and
    // searches again if the user agrees. m_questionState ends that after one round.
    if (!m_engine->find(m_committedFind)) {
        endOfSearch();
        return;
    }
    ++m_matchCount;
    m_engine->syncToCaret(int(m_committedFind.size()));
    // The view centres what it scrolls to, which may be where this dialog stands.
    if (CTDocumentView *view = CTDocumentView::current(); view && isVisible())
        view->keepSelectionClearOf(frameGeometry());
}

void CTFindReplaceDlg::slotFind()
{
    if (m_findText.isEmpty())
        return;
    commitFindText();
    findNext();
}

void CTFindReplaceDlg::slotReplace()
{
    if (m_findText.isEmpty())
        return;
    commitFindText();
    commitReplaceText();
    // Without an occurrence found before, the first press only searches. Later presses replace the
    // occurrence found and go on to the next.
    if (m_matchCount != 0) {
        m_engine->replaceCurrent(m_committedReplace, m_lengthDifference);
        // The replacement now stands where the occurrence was, so its length is passed and not
        // that of the find text.
        m_engine->syncToCaret(int(m_committedReplace.size()));
    }
    findNext();
}

void CTFindReplaceDlg::slotReplaceAll()
{
    if (m_findText.isEmpty())
        return;
    // 1.
    commitFindText();
    commitReplaceText();
    // Replace All runs forward with wrapping from a reset engine, whatever direction is chosen.
    // The direction's own settings are restored once the replacing is done.
    m_matchCount = 0;
    m_engine->setBackward(false);
    m_engine->setWrapAtEnd(true);
    m_engine->reset();
    // 2. to 4.
    if (m_engine->collectAll(m_committedFind, m_committedReplace, m_lengthDifference))
        m_matchCount = m_engine->total();
    // 5., 6.
    m_engine->applyAll(m_committedReplace, int(m_committedFind.size()));
    // The engine searches in the direction the dialog shows again.
    m_engine->setBackward(m_directionIndex == Up);
    m_engine->setWrapAtEnd(m_directionIndex == All);
    // 7.
    MessageBox::Request report;
    report.icon = MessageBox::Icon::Information;
    report.parent = this;
    report.caption = boxTitle;
    report.text = QStringLiteral("%1 times replaced").arg(m_engine->total());
    report.buttons = QStringList {QStringLiteral("OK")};
    report.escapeButton = 0;
    report.besideParent = true;
    MessageBox::ask(report);
    // No occurrence counts as found after this, so the next Replace searches before it changes
    // anything.
    m_matchCount = 0;
}

void CTFindReplaceDlg::endOfSearch()
{
    // Each one-way direction has its own code for the question it asks. All never asks, and its -1
    // matches no stored state.
    const int askedHere = m_directionIndex == Up ? 1 : m_directionIndex == Down ? 2 : -1;
    // Searching down, the first failure finds state 0, asks and stores 2. If the search from the
    // beginning fails as well, state 2 equals the code, so the closing message appears and the
    // state returns to 0. After a change from Up to Down, the stored 1 differs from 2 and the
    // question is asked again.
    if (m_directionIndex == All || m_questionState == askedHere) {
        MessageBox::information(this, boxTitle, QStringLiteral("Parvane has finished searching."));
        m_questionState = 0;
        m_matchCount = 0;
        return;
    }
    MessageBox::Request question;
    question.icon = MessageBox::Icon::Question;
    question.parent = this;
    question.caption = boxTitle;
    question.buttons = QStringList {QStringLiteral("Yes"), QStringLiteral("No")};
    question.escapeButton = 1;
    // Stored before the question is answered, because findNext can return here from within the Yes
    // branch and would otherwise ask without end.
    m_questionState = askedHere;
    if (m_directionIndex == Up) {
        question.text = QStringLiteral("Do you want to continue searching at the end?");
        // The answer is the index into the buttons, so 0 is Yes. Escape counts as button 1, No.
        if (MessageBox::ask(question) == 0) {
            m_engine->toEnd();
            findNext();
        } else {
            m_matchCount = 0;
        }
        return;
    }
    question.text = QStringLiteral("Do you want to continue searching at the beginning?");
    if (MessageBox::ask(question) == 0) {
        m_engine->toStart();
        findNext();
    }
}

void CTFindReplaceDlg::slotFActivated(int index)
{
    // The row comes from whichever find field was used. Called directly, the slot has no sender
    // and takes the Find page's field.
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        combo = m_findCombo;
    if (index < 0 || index >= combo->count())
        return;
    m_findText = combo->itemText(index);
    // Selecting the row in both fields keeps the two pages alike; showItem does so without
    // triggering slotFTextChanged.
    showItem(m_findCombo, index);
    showItem(m_replaceFindCombo, index);
}

void CTFindReplaceDlg::slotRActivated(int index)
{
    if (index >= 0 && index < m_replaceCombo->count())
        m_replaceText = m_replaceCombo->itemText(index);
}

// Sets the engine up for a direction but leaves m_directionIndex alone: the Up case still needs
// the previous direction to tell a real change from choosing Up again.
void CTFindReplaceDlg::applyDirection(int index)
{
    switch (index) {
    case All:
        m_engine->setBackward(false);
        m_engine->setWrapAtEnd(true);
        m_engine->reset();
        break;
    case Up:
        m_engine->setBackward(true);
        m_engine->setWrapAtEnd(false);
        // The occurrence selected is not to be found again first.
        if (m_directionIndex != Up && m_matchCount != 0)
            m_engine->stepBack(int(m_committedFind.size()));
        break;
    case Down:
        m_engine->setBackward(false);
        m_engine->setWrapAtEnd(false);
        // Down goes on from the caret, while All starts from a reset engine.
        m_engine->syncToCaret(0);
        break;
    default:
        break;
    }
}

void CTFindReplaceDlg::slotDirection(int index)
{
    // This must come before the new index is stored. The other way round, Up would always look
    // already chosen and the step back over the selected occurrence would be skipped.
    applyDirection(index);
    m_directionIndex = index;
}

void CTFindReplaceDlg::slotCaseSensitive()
{
    m_engine->setCaseSensitive(m_caseSensitive->isChecked());
}

void CTFindReplaceDlg::changeScope(bool wholeDocument)
{
    m_engine->setWholeDocument(wholeDocument);
    // The list first: the cursor goes back to the caret in it.
    m_engine->buildContainerList();
    m_engine->reset();
    m_engine->clearWrapped();
    // In the new scope the end has not been reached yet, so the question may be asked again.
    m_questionState = 0;
}

void CTFindReplaceDlg::slotWholeDocument() { changeScope(true); }

void CTFindReplaceDlg::slotLinkedBlocks() { changeScope(false); }

void CTFindReplaceDlg::slotHelp() { showHelpPage(QString()); }

void CTFindReplaceDlg::slotCancel() { done(0); }

void CTFindReplaceDlg::slotMore_Less()
{
    if (!m_expanded) {
        // The dialog grows by 30 pixels and moves up by as many, which keeps its lower edge in
        // place: 390 + 275 and 420 + 245 are both 665.
        move(300, 390);
        setFixedSize(449, 275);
        m_more->setText(QStringLiteral("Less"));
    } else {
        move(300, 420);
        setFixedSize(449, 245);
        m_more->setText(QStringLiteral("More"));
    }
    m_expanded = !m_expanded;
}

void CTFindReplaceDlg::slotTabLabel(const QString &label)
{
    // Also stops the call that the constructor causes by turning to the Replace page.
    if (label == m_currentPage)
        return;
    m_currentPage = label;
    // The commit selects the text in both find fields, so what was typed on one page is there on
    // the other.
    if (!m_findText.isEmpty())
        commitFindText();
    updateButtons();
}
