/*
 * Draws a strip of overlapping page tabs and lets the user choose, insert, delete and rename pages
 * on it. m_pages holds names and selection flags, m_count mirrors its size, and m_current is the
 * index of the current spread's first page, or -1 without pages. Choosing, inserting and deleting
 * first ask through a signal whose slots may refuse, then change the state, and report with a
 * second signal at the end. Drawing and hit testing use the tab ends cached by layoutTabs(), so it
 * must run after a change of names, count or tab width.
 */
#include "views/navigation/pagectrl.h"

#include "app/messagebox.h"
#include "text/editing/textentryvalidator.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/navigation/pagerenamedlg.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {
// One more than the tab height, because an outline from y 0 to y 15 takes 16 rows.
constexpr int stripHeight = 16;
constexpr int tabHeight = 15;
// Also the width of a tab's slanted side. drawTab() has the same 8, and 16 for two of them, as
// plain numbers, so they must change together.
constexpr int overlap = 8;
} // namespace

CTPageCtrl::CTPageCtrl(QWidget *parent, int count, bool fixedWidth, bool inPlaceRename,
                       bool multiSelect, const QString &before, const QString &after,
                       int spreadStep, int firstSpread, Qt::WindowFlags flags, const char *name)
    : CTWidget(parent, -1, -1, name, flags),
      m_fixedWidth(fixedWidth),
      m_inPlaceRename(inPlaceRename),
      m_multiSelect(multiSelect),
      m_firstSpread(firstSpread),
      m_spreadStep(spreadStep),
      m_font(QStringLiteral("Arial"), 10, QFont::Normal, false),
      m_tips(this)
{
    m_pages.init(count, before, after, inPlaceRename);
    m_count = m_pages.size();
    setFont(m_font);
    m_ellipsisWidth = QFontMetrics(m_font).horizontalAdvance(QStringLiteral("..."));

    m_editor = new QLineEdit(this);
    m_editor->hide();
    m_editor->setFrame(false);
    m_editor->setFont(m_font);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setMaxLength(m_maxNameLength);
    TextEntryValidator::install(m_editor);
    connect(m_editor, &QLineEdit::returnPressed, this, &CTPageCtrl::slotWasRenamed);
    connect(m_editor, &QLineEdit::textChanged, this, &CTPageCtrl::slotTextChanged);
    m_popup = new QMenu(this);

    layoutTabs();
    if (m_count > 0) {
        m_current = 0;
        selectSpread(0);
    }
}

CTPageCtrl::~CTPageCtrl() = default;

// ---- geometry

int CTPageCtrl::tabTextWidth(int index) const
{
    if (m_fixedWidth)
        return m_tabWidth;
    return index >= 0 && index < int(m_widths.size()) ? m_widths[size_t(index)] : 0;
}

// The x of the tab's top right corner. A tab is 16 wider than its text box and starts 8 pixels
// before its left neighbour ends: with m_tabWidth 60, the first two run from 0 to 76 and from 68
// to 144.
int CTPageCtrl::tabRight(int index) const
{
    if (m_fixedWidth)
        return index * (m_tabWidth + overlap) + m_tabWidth + 2 * overlap;
    if (index < 0 || m_rights.empty())
        return 0;
    return m_rights[size_t(qMin(index, int(m_rights.size()) - 1))];
}

// An x past the tabs gives the last one. An empty strip gives 0, which is no valid index there, so
// callers test m_count themselves.
int CTPageCtrl::tabAt(int x) const
{
    if (m_count == 0)
        return 0;
    // An overlap counts for the right tab here: with width 60, x 70 gives 70 / 68 = 1, though tab
    // 0 reaches to 76.
    if (m_fixedWidth)
        return qBound(0, x / (m_tabWidth + overlap), m_count - 1);
    // The first end greater than x, so an overlap counts for the left tab: with ends 46 and 84, x
    // 45 is tab 0 and x 46 is tab 1.
    const auto past = std::upper_bound(m_rights.begin(), m_rights.end(), x);
    return past == m_rights.end() ? m_count - 1 : int(past - m_rights.begin());
}

// The pages before m_firstSpread form one spread, the rest go in groups of m_spreadStep. With
// first 1 and step 2, index 4 gives 1 + 3 / 2 * 2 = 3; if only 3 pages exist, the loop steps back
// from 3 to 1.
int CTPageCtrl::alignToSpread(int index) const
{
    if (index < m_firstSpread || m_spreadStep <= 0)
        return 0;
    int aligned = m_firstSpread + (index - m_firstSpread) / m_spreadStep * m_spreadStep;
    // The start of a spread lies below count: a spread past the end falls back to the last one.
    while (aligned >= m_count && aligned - m_spreadStep >= m_firstSpread)
        aligned -= m_spreadStep;
    return aligned >= m_count ? 0 : aligned;
}

int CTPageCtrl::nameWidth(const QString &name) const
{
    return QFontMetrics(m_font).boundingRect(name).width() + 8;
}

QString CTPageCtrl::shownName(int index) const
{
    const QString name = m_pages.at(index).name;
    if (!m_fixedWidth)
        return name;
    const QFontMetrics metrics(m_font);
    const int room = m_tabWidth - m_ellipsisWidth;
    // Room for the dots is set aside for every name, so one that would just fit without them is
    // cut too. If 6 characters are the first to be too wide, 4 are kept. qMax() matters because
    // left() returns the whole name for a negative length.
    for (int n = 1; n <= name.size(); ++n)
        if (metrics.horizontalAdvance(name.left(n)) > room)
            return name.left(qMax(n - 2, 0)) + QStringLiteral("...");
    return name;
}

void CTPageCtrl::layoutTabs()
{
    ++m_layoutCount;
    m_rights.clear();
    m_widths.clear();
    // A running sum of the right ends: names 30 and 30 wide give 46 and 84, and the last end is
    // the width of the strip.
    int width = overlap;
    if (m_fixedWidth) {
        width = (m_tabWidth + overlap) * m_count + overlap;
    } else {
        m_rights.reserve(size_t(m_count));
        m_widths.reserve(size_t(m_count));
        for (int i = 0; i < m_count; ++i) {
            const int w = nameWidth(m_pages.at(i).name);
            width += w + overlap;
            m_widths.push_back(w);
            m_rights.push_back(width);
        }
    }
    setFixedSize(width, stripHeight);

    // The tips carry the full name, which a fixed tab may show cut short. They come after the loop
    // above because tabRight() reads m_rights.
    m_tips.clear();
    for (int i = 0; i < m_count; ++i) {
        const QString &name = m_pages.at(i).name;
        if (name.isEmpty())
            continue;
        if (m_fixedWidth)
            m_tips.add(QRect(i * (m_tabWidth + overlap) + overlap, 0, m_tabWidth - 2 * overlap,
                             tabHeight),
                       name);
        else
            m_tips.add(
                    QRect(tabRight(i) - tabTextWidth(i) - overlap, 0, tabTextWidth(i), tabHeight),
                    name);
    }
}

// ---- spreads

void CTPageCtrl::deselectAll()
{
    for (int i = 0; i < m_count; ++i)
        m_pages.setSelected(i, false);
}

// The end is exclusive, and an index from m_firstSpread on must be the start of a spread. With
// first 1, step 2 and 4 pages, 0 gives 0 to 1, 1 gives 1 to 3, and 3 gives 3 to 4, cut short by
// the count.
std::pair<int, int> CTPageCtrl::spreadRange(int index) const
{
    if (index < m_firstSpread)
        return {0, qMin(m_firstSpread, m_count)};
    return {index, qMin(index + m_spreadStep, m_count)};
}

void CTPageCtrl::selectSpread(int index)
{
    deselectAll();
    const auto [first, end] = spreadRange(index);
    for (int i = first; i < end; ++i)
        m_pages.setSelected(i, true);
}

// Takes any page of a spread and makes the spread's first page current; an index out of range is
// ignored without a signal. The report goes out even if the spread stays the same.
void CTPageCtrl::setCurrentPage(int index)
{
    if (m_count == 0 || index < 0 || index >= m_count)
        return;
    const int from = alignToSpread(m_current);
    const int to = alignToSpread(index);
    bool allowed = true;
    // The slots answer through allowed, so they must have run when the emit returns; a queued
    // connection would answer too late.
    emit signalCanChangePage(uint(from), uint(to), allowed);
    if (!allowed)
        return;
    m_current = to;
    selectSpread(m_current);
    update();
    emit signalPageWasChanged(uint(from), uint(to));
}

void CTPageCtrl::setSpreads(int first, int step)
{
    deselectAll();
    m_firstSpread = first;
    m_spreadStep = step;
    if (m_count > 0) {
        // The old index may fall inside a spread of the new grouping: 4 becomes 3 with first 1 and
        // step 2. No signal tells of this move.
        m_current = alignToSpread(m_current);
        selectSpread(m_current);
    }
    update();
}

void CTPageCtrl::setTabWidth(int width)
{
    m_tabWidth = width;
    layoutTabs();
    update();
}

// Limits typing in the editor only; names already in m_pages stay as they are.
void CTPageCtrl::setMaxNameLength(int length)
{
    m_maxNameLength = length;
    m_editor->setMaxLength(length);
}

// ---- inserting and deleting

bool CTPageCtrl::insertPages(int after, int count)
{
    if (after > m_count || after < 0 || count < 0)
        return false;
    bool allowed = true;
    emit signalCanInsertPages(uint(after), uint(count), allowed);
    if (!allowed || !m_pages.insert(after, count))
        return false;
    const bool wasEmpty = m_count == 0;
    // m_count has to be right before layoutTabs() and selectSpread(), which loop up to it.
    m_count = m_pages.size();
    layoutTabs();
    // Pages coming into an empty strip start at its first spread.
    if (wasEmpty && m_count > 0)
        m_current = 0;
    // The index is kept, not the page: after an insertion further left, another page stands at
    // m_current and is selected.
    if (m_current >= 0)
        selectSpread(m_current);
    emit signalPageWasInserted(uint(after), uint(count));
    update();
    return true;
}

bool CTPageCtrl::deletePages(int first, int count)
{
    if (first > m_count || first < 0 || count < 0)
        return false;
    bool allowed = true;
    emit signalCanDeletePages(uint(first), uint(count), allowed);
    if (!allowed || !m_pages.remove(first, count))
        return false;
    m_count = m_pages.size();
    layoutTabs();
    if (m_count == 0) {
        m_current = -1;
    } else {
        // The old index may lie past the end. With first 1, step 2 and current 3, going from 5
        // pages to 3 gives min(3, 2) = 2, which is aligned to 1.
        m_current = alignToSpread(qMin(m_current, m_count - 1));
        selectSpread(m_current);
    }
    emit signalPagesWasDeleted(uint(first), uint(count));
    update();
    return true;
}

void CTPageCtrl::slotInsertPages()
{
    // m_current + 1 is the current page's number counted from 1, so the position offered is right
    // after it.
    CTInsertPagesDlg dialog(m_count, m_count == 0 ? 0 : m_current + 1, 1, true, this, nullptr);
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        insertPages(dialog.after(), dialog.count());
}

void CTPageCtrl::slotDeletePages()
{
    if (m_count == 0)
        return;
    CTInsertPagesDlg dialog(m_count, m_current + 1, 1, false, this, nullptr);
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        deletePages(dialog.after(), dialog.count());
}

// ---- renaming

void CTPageCtrl::slotRenamePage()
{
    if (m_count == 0)
        return;
    if (m_inPlaceRename) {
        const int w = tabTextWidth(m_current);
        m_editor->setGeometry(tabRight(m_current) - w - overlap, 0, w, tabHeight);
        // Kept because slotTextChanged() may write each edit straight into m_pages, where the old
        // name is then lost.
        m_oldName = m_pages.at(m_current).name;
        // Filled while the editor is still hidden, so slotTextChanged() does not take it for an
        // edit.
        m_editor->setText(m_oldName);
        m_editor->show();
        m_editor->setFocus();
        m_editor->selectAll();
        return;
    }
    CTPageRenameDlg dialog(m_pages.before(), m_pages.after(), this, nullptr);
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    renamePages(dialog.beforeText(), dialog.afterText());
}

void CTPageCtrl::renamePages(const QString &before, const QString &after)
{
    m_pages.renumber(before, after);
    layoutTabs();
    update();
}

// Runs on Return and on a mouse press beside the open editor. With fixed tabs the name is stored
// only here, as slotTextChanged() then does nothing. The layout comes before the signal because a
// listener scrolls by the new tab ends.
void CTPageCtrl::slotWasRenamed()
{
    if (m_editor->text().isEmpty()) {
        MessageBox::Request request;
        request.icon = MessageBox::Icon::Warning;
        request.parent = this;
        request.caption = QStringLiteral("Rename Error");
        request.text = QStringLiteral("You must enter new name, or restore old name.\nRestore?");
        request.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
        request.defaultButton = 0;
        request.escapeButton = 1;
        // Any answer but Yes leaves the editor open with the rename unfinished, which
        // mousePressEvent() checks for.
        if (MessageBox::ask(request) != 0) {
            m_editor->setFocus();
            return;
        }
        m_editor->setText(m_oldName);
    }
    m_pages.setName(m_current, m_editor->text());
    m_editor->hide();
    layoutTabs();
    emit signalPageWasRenamed();
    update();
}

void CTPageCtrl::slotTextChanged(const QString &text)
{
    if (m_fixedWidth || m_editor->isHidden() || m_current < 0)
        return;
    m_pages.setName(m_current, text);
    // The current tab's left edge depends only on the tabs before it, so the editor need not move
    // while typing, only grow to the right. It is not narrowed again here.
    const int wanted = QFontMetrics(m_font).horizontalAdvance(text) + 8;
    if (m_editor->width() < wanted)
        m_editor->resize(wanted, m_editor->height());
    layoutTabs();
    update();
}

// ---- events

bool CTPageCtrl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        return m_tips.showTip(static_cast<QHelpEvent *>(event));
    return CTWidget::event(event);
}

// Filled afresh for each right click, since an empty strip offers only inserting.
void CTPageCtrl::fillPopup()
{
    m_popup->clear();
    m_popup->addAction(QStringLiteral("Insert Pages..."), this, &CTPageCtrl::slotInsertPages);
    if (m_count > 0) {
        m_popup->addAction(QStringLiteral("Delete Pages..."), this, &CTPageCtrl::slotDeletePages);
        m_popup->addAction(QStringLiteral("Rename Page..."), this, &CTPageCtrl::slotRenamePage);
    }
}

void CTPageCtrl::mousePressEvent(QMouseEvent *event)
{
    // An open rename is finished first, while m_current still points to its page. If the editor
    // stays open, the press is dropped.
    if (!m_editor->isHidden()) {
        slotWasRenamed();
        if (!m_editor->isHidden())
            return;
    }
    if (event->button() == Qt::RightButton) {
        fillPopup();
        m_popup->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || m_count == 0)
        return;
    const int from = m_current;
    const int to = alignToSpread(tabAt(event->position().toPoint().x()));
    bool allowed = true;
    emit signalCanChangePage(uint(from), uint(to), allowed);
    if (!allowed)
        return;
    m_current = to;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The clicked spread becomes current even when Ctrl takes its selection away.
    if (m_multiSelect && modifiers.testFlag(Qt::ControlModifier)) {
        const auto [first, end] = spreadRange(to);
        for (int i = first; i < end; ++i)
            m_pages.toggle(i);
    } else if (m_multiSelect && modifiers.testFlag(Qt::ShiftModifier)) {
        deselectAll();
        // Goes spread by spread between the previous current one and the clicked one. With first
        // 1, step 2 and 6 pages, 0 to 3 takes the ranges 0 to 1, 1 to 3 and 3 to 5; then k is 5
        // and the loop ends.
        for (int k = qMin(from, to); k <= qMax(from, to);) {
            const auto [first, end] = spreadRange(k);
            for (int i = first; i < end; ++i)
                m_pages.setSelected(i, true);
            // An empty range would not move k on, and the loop would not end.
            if (end <= k)
                break;
            k = end;
        }
    } else {
        selectSpread(m_current);
    }
    update();
    emit signalPageWasChanged(uint(from), uint(m_current));
}

// The first press of the double click has already handled the choice of tab, so the rename applies
// to m_current, the first page of the spread.
void CTPageCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_count > 0 && event->button() == Qt::LeftButton)
        slotRenamePage();
}

// ---- painting

void CTPageCtrl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(QPen(Qt::black, 0));
    if (m_count == 0) {
        painter.fillRect(0, 0, 7, 14, Qt::white);
        return;
    }
    const QRect area = event->rect();
    const int a = tabAt(area.left());
    const int b = tabAt(area.right());
    // Tabs overlap, so the left neighbour of the first touched tab can reach into the area as
    // well.
    const int low = qMax(a - 1, 0);
    // Drawn from right to left, so each tab covers the edge of its right neighbour, with the
    // selected ones in a second pass on top. For a = 3 and b = 5 of 10 tabs, the passes run from 6
    // and from 7 down to 2.
    for (int i = qMin(b + 1, m_count - 1); i >= low; --i)
        if (!m_pages.at(i).selected)
            drawTab(painter, i, i == low);
    const int bs = b + 1 < m_count ? b + 1 : b;
    for (int i = qMin(bs + 1, m_count - 1); i >= low; --i)
        if (m_pages.at(i).selected)
            drawTab(painter, i, i == low);
}

void CTPageCtrl::drawTab(QPainter &painter, int index, bool lowestOfRange)
{
    const CTPageEntry &entry = m_pages.at(index);
    const QColor fill = entry.selected ? m_selectedColor : m_otherColor;
    const int r = tabRight(index);
    const int w = tabTextWidth(index);
    // The wide side is up: the top runs from r - w - 16 to r, the bottom from r - w - 8 to r - 8,
    // which is also the span of the text box.
    const QPolygon outline({QPoint(r, 0), QPoint(r - 8, tabHeight), QPoint(r - w - 8, tabHeight),
                            QPoint(r - w - 16, 0)});
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(fill);
    painter.drawPolygon(outline);

    if (entry.selected) {
        // Open towards the page above, and no line between neighbouring selected tabs.
        painter.setPen(QPen(fill, 0));
        painter.drawLine(r - 1, 0, r - w - 15, 0);
        // The slanted sides of two neighbours cross about halfway down, so filling the top 7 rows
        // of the overlap removes both lines above the crossing.
        if (m_pages.at(index + 1).selected)
            painter.fillRect(r - 8, 0, 9, 7, fill);
        if (index > 0 && m_pages.at(index - 1).selected)
            painter.fillRect(r - w - 16, 0, 9, 7, fill);
    } else if (lowestOfRange && index > 0) {
        // The left neighbour lies under this tab but was not drawn: restore the corner it shows.
        const bool leftSelected = m_pages.at(index - 1).selected;
        const QColor left = leftSelected ? m_selectedColor : m_otherColor;
        painter.setPen(QPen(left, 0));
        painter.setBrush(left);
        painter.drawPolygon(
                QPolygon({QPoint(r - w - 16, 1), QPoint(r - w - 9, 1), QPoint(r - w - 13, 7)}));
        // A selected tab has no black line along its top, so this tab's line is painted over
        // there.
        if (leftSelected)
            painter.drawLine(r - w - 16, 0, r - w - 9, 0);
        // The left neighbour ends at r - w - 8, and this is its slanted right side.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(r - w - 8, 0, r - w - 16, tabHeight);
    }

    // The pen may still have the fill colour, in which the name would not show.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(QRect(r - w - 8, 0, w, tabHeight), Qt::AlignCenter, shownName(index));
}
