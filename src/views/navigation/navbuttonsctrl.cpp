/*
 * Lays five buttons in a row and turns clicks on them into signals; it changes no page itself. The
 * owner answers through setGotoText() and setPageCount(), which feed the middle button's caption
 * and the number field's range. A click on the middle button lays the hidden field over it and
 * Return in the field sends signalGoto, while the other four buttons close an open field before
 * they signal.
 */
#include "views/navigation/navbuttonsctrl.h"

#include "app/widgets/numberentry.h"
#include "views/documentview.h"
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {
constexpr int buttonTop = -2;
constexpr int buttonHeight = 18;
} // namespace

CTNavButtonsCtrl::CTNavButtonsCtrl(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : CTWidget(parent, -1, -1, name, flags)
{
    // The button widths fill the row exactly: 18 + 18 + 36 + 18 + 18 = 108.
    resize(108, 18);
    m_first = addButton("<<", "Move to first", 0, 18, false);
    m_previous = addButton("<", "Move to previous", 18, 18, true);
    m_goto = addButton("0", "Go to", 36, 36, true);
    m_next = addButton(">", "Move to next", 72, 18, true);
    m_last = addButton(">>", "Move to last", 90, 18, false);
    connect(m_first, &QPushButton::clicked, this, &CTNavButtonsCtrl::slotFirstClicked);
    connect(m_previous, &QPushButton::clicked, this, &CTNavButtonsCtrl::slotPrevClicked);
    connect(m_goto, &QPushButton::clicked, this, &CTNavButtonsCtrl::slotGotoClicked);
    connect(m_next, &QPushButton::clicked, this, &CTNavButtonsCtrl::slotNextClicked);
    connect(m_last, &QPushButton::clicked, this, &CTNavButtonsCtrl::slotLastClicked);

    m_number = new QLineEdit(this);
    m_number->hide();
    m_number->setFrame(false);
    m_number->setFont(m_goto->font());
    m_number->setAlignment(Qt::AlignCenter);
    // Until the strip says how many pages there are.
    NumberEntry::attach(m_number, 1, std::numeric_limits<int>::max());
    connect(m_number, &QLineEdit::returnPressed, this, &CTNavButtonsCtrl::slotWasPageChanged);
}

QPushButton *CTNavButtonsCtrl::addButton(const char *text, const char *tip, int x, int w,
                                         bool repeat)
{
    auto *button = new QPushButton(QString::fromLatin1(text), this);
    button->setToolTip(QString::fromLatin1(tip));
    button->setGeometry(x, buttonTop, w, buttonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(repeat);
    return button;
}

// With no pages the range is 1 to 1, since 1 to 0 would hold no number.
void CTNavButtonsCtrl::setPageCount(int count)
{
    // A number past the pages is held to them with a word that gives their range.
    if (NumberEntry *entry = NumberEntry::of(m_number))
        entry->setRange(1, std::max(count, 1), 0);
}

void CTNavButtonsCtrl::setGotoText(const QString &text) { m_goto->setText(text); }

QString CTNavButtonsCtrl::gotoText() const { return m_goto->text(); }

void CTNavButtonsCtrl::closeNumberField()
{
    if (m_number->isHidden())
        return;
    // A hidden field would keep the keyboard, and the Edit keys would do nothing.
    if (m_number->hasFocus())
        CTDocumentView::takeKeysBack();
    m_number->hide();
}

void CTNavButtonsCtrl::slotFirstClicked()
{
    closeNumberField();
    emit signalMoveFirst();
}

void CTNavButtonsCtrl::slotPrevClicked()
{
    closeNumberField();
    emit signalMovePreviouse();
}

void CTNavButtonsCtrl::slotNextClicked()
{
    closeNumberField();
    emit signalMoveNext();
}

void CTNavButtonsCtrl::slotLastClicked()
{
    closeNumberField();
    emit signalMoveLast();
}

void CTNavButtonsCtrl::slotGotoClicked()
{
    m_number->setGeometry(m_goto->geometry().adjusted(1, 1, -1, -1));
    // The caption may name a whole spread, such as 2,3; it is selected in full below so that
    // typing replaces it.
    m_number->setText(m_goto->text());
    m_number->show();
    m_number->raise();
    m_number->selectAll();
    m_number->setFocus();
}

// toInt() gives 0 for an empty field or a list such as 2,3, and CTNavPagesCtrl::slotGoto() answers
// 0 by putting the current spread back as the caption. The caption set here is provisional: the
// signal comes last so that the owner's answer can replace it.
void CTNavButtonsCtrl::slotWasPageChanged()
{
    const int page = m_number->text().toInt();
    closeNumberField();
    m_goto->setText(m_number->text());
    emit signalGoto(page);
}
