/*
 * Keeps the text tool bar in step with the word processor and builds the text's context menu.
 * Signals of the word processor lead to updateButtonViews for the caret, setSelectMask for a
 * selection, and showAlignment when the caret or its paragraph changed without a button update.
 * Buttons and combo boxes are set directly, but alignment goes through the main window's slot and
 * colours go out as colorChanging. Remembered values shared by all objects here keep
 * updateButtonViews from passing on the same alignment or colour again; resetRemembered clears
 * them.
 */
#include "text/wpinterface.h"

#include "app/clipboardclient.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "colour/doccolorviewer.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/editing/wordprocessor.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

#include <optional>

namespace {

// Tool identifiers of the text tool bar.
enum TextBarId {
    fontComboId = 18040,
    sizeComboId = 18050,
    alignLeftId = 18060,
    alignRightId = 18070,
    alignCenterId = 18080,
    justifyId = 18090,
    hideShowId = 18100,
    boldId = 18110,
    italicId = 18120,
    underlineId = 18130,
    subscriptId = 18140,
    superscriptId = 18150,
};

// What was last passed on, for the whole run; empty until something was.
QColor s_lastTextColor;
QColor s_lastBackgroundColor;
// An optional, because -1 is itself a value that showAlignment stores. While it is empty it
// differs from every int, so the first alignment is passed on.
std::optional<int> s_lastAlignment;

CTDockToolButton *barButton(const CTDockBar *bar, int id)
{
    // Null both when the bar has no such widget and when the widget is of another class; callers
    // treat the two alike.
    return qobject_cast<CTDockToolButton *>(bar->findWidget(id));
}

void setButtonOn(const CTDockBar *bar, int id, bool on)
{
    if (CTDockToolButton *button = barButton(bar, id))
        button->setOn(on);
}

bool isButtonOn(const CTDockBar *bar, int id)
{
    const CTDockToolButton *button = barButton(bar, id);
    return button && button->isOn();
}

QComboBox *barCombo(const CTDockBar *bar, int id)
{
    return qobject_cast<QComboBox *>(bar->findWidget(id));
}

bool isHorizontal(const CTDockBar *bar)
{
    return bar->toolBar() && bar->toolBar()->orientation() == Qt::Horizontal;
}

void showScript(const CTDockBar *bar, int script)
{
    // The two buttons exclude each other, and a value other than 1 or 2, such as 0, turns both
    // off.
    setButtonOn(bar, subscriptId, script == 1);
    setButtonOn(bar, superscriptId, script == 2);
}

void showFontStyle(const CTDockBar *bar, const FontAttr &attr)
{
    setButtonOn(bar, boldId, attr.isBold());
    setButtonOn(bar, italicId, attr.italic);
    setButtonOn(bar, underlineId, attr.underline);
}

void showSize(QComboBox *combo, int pointSize)
{
    const QString text = QString::number(pointSize);
    if (combo->currentText() == text)
        return;
    // A size in the list is chosen as an entry, while another is just put in the edit field, so
    // the list does not grow.
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

void showFamily(QComboBox *combo, const QString &family)
{
    if (combo->currentText() == family)
        return;
    QStringList families;
    for (int i = 0; i < combo->count(); ++i)
        families << combo->itemText(i);
    // familyRow may add the family to the list it is given. The list began with as many entries as
    // the combo box, so a larger size afterwards means the same entry has to be inserted at that
    // row before it can be chosen.
    const qsizetype row = CTFontStyleDlg::familyRow(families, family);
    if (row < 0)
        return;
    if (families.size() > combo->count())
        combo->insertItem(int(row), family);
    combo->setCurrentIndex(int(row));
}

bool anyAlignmentOn(const CTDockBar *bar)
{
    for (int id : {alignLeftId, alignRightId, alignCenterId, justifyId}) {
        if (isButtonOn(bar, id))
            return true;
    }
    return false;
}

int alignmentButtonId(int alignment)
{
    // The index is the alignment: 0 left, 1 right, 2 centre, 3 justified. Anything else, such as
    // -1, gives 0, which callers take as "no button".
    static constexpr int ids[] = {alignLeftId, alignRightId, alignCenterId, justifyId};
    return alignment >= 0 && alignment < 4 ? ids[alignment] : 0;
}

} // namespace

CTWPInterface::CTWPInterface()
{
    // Connects to the word processor that is current now; one made later is not followed by this
    // object.
    if (CTWordProcessor *wp = CTWordProcessor::current()) {
        connect(wp, &CTWordProcessor::signalUpdateButtonViews, this,
                &CTWPInterface::updateButtonViews);
        connect(wp, &CTWordProcessor::signalPopupMenue, this, &CTWPInterface::popupMenu);
        connect(wp, &CTWordProcessor::signalSelectMask, this, &CTWPInterface::setSelectMask);
        // A paragraph style set, text replaced or undone moves the caret or changes its
        // paragraph without a button update of its own; each shows the caret afterwards.
        connect(wp, &CTWordProcessor::SelectionChanged, this, &CTWPInterface::showAlignment);
    }
    if (CTParvane *window = CTParvane::instance()) {
        if (CTDocColorViewer *swatches = window->colorViewer())
            connect(this, &CTWPInterface::colorChanging, swatches,
                    &CTDocColorViewer::slotDocColorChanged);
    }
}

CTWPInterface::~CTWPInterface() = default;

void CTWPInterface::resetRemembered()
{
    s_lastTextColor = QColor();
    s_lastBackgroundColor = QColor();
    s_lastAlignment.reset();
}

CTDockBar *CTWPInterface::objectBar()
{
    CTParvane *window = CTParvane::instance();
    return window ? window->objectBar() : nullptr;
}

void CTWPInterface::updateButtonViews()
{
    // 1.
    CTDockBar *bar = objectBar();
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!bar || !wp || !wp->fontAttr())
        return;
    // A copy, so that a slot called below cannot change the values halfway through the update.
    const FontAttr attr(*wp->fontAttr());
    // 2.
    const bool horizontal = isHorizontal(bar);
    // The combo boxes are looked up for a horizontal bar alone. If one of them is missing there,
    // the update stops before any button has changed.
    QComboBox *sizeCombo = horizontal ? barCombo(bar, sizeComboId) : nullptr;
    QComboBox *fontCombo = horizontal ? barCombo(bar, fontComboId) : nullptr;
    if (horizontal && (!sizeCombo || !fontCombo))
        return;
    // 3.
    if (attr.Type == BaseAttr::InlineKind) {
        // For the inline kind the style buttons show a default attribute; alignment, font, colours
        // and script stay as they were.
        showFontStyle(bar, FontAttr());
        return;
    }
    // 4.
    showFontStyle(bar, attr);
    // 5. The buttons of a tool bar made since are asked too: a new bar shows Left at first.
    const Paragraph *paragraph = wp->caret().paragraph;
    if (paragraph && paragraph->style()) {
        const int alignment = paragraph->style()->Align;
        const int id = alignmentButtonId(alignment);
        // The remembered value alone is not enough. If it is 2 and setSelectMask has since let go
        // of the buttons, alignment 2 is no change, yet the centre button is off, so it is passed
        // on again. An alignment without a button has id 0 and goes out just when it changes.
        if (alignment != s_lastAlignment || (id && !isButtonOn(bar, id))) {
            s_lastAlignment = alignment;
            if (CTParvane *window = CTParvane::instance())
                window->slotAlignCainged(alignment);
        }
    }
    // 6.
    if (horizontal) {
        showSize(sizeCombo, attr.pointSize);
        showFamily(fontCombo, attr.family);
    }
    // 7.
    if (attr.color != s_lastTextColor) {
        // Remembered before the signal goes out, so an update set off by a connected slot finds
        // the colour unchanged and does not emit it again.
        s_lastTextColor = attr.color;
        emit colorChanging(0, attr.color);
    }
    if (attr.background != s_lastBackgroundColor) {
        s_lastBackgroundColor = attr.background;
        emit colorChanging(3, attr.background);
    }
    // 8.
    showScript(bar, attr.Script);
    // 9.
    if (CTParvane *window = CTParvane::instance())
        setButtonOn(bar, hideShowId, window->showAll());
}

void CTWPInterface::setSelectMask(long mask)
{
    // 1.
    CTDockBar *bar = objectBar();
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!bar || !bar->findWidget(alignLeftId) || !wp)
        return;
    // 2.
    CTTextPosition reference = wp->caret();
    // The caret stands before its character. With the anchor at 2 and the caret at 5, characters 2
    // to 4 are selected, so the reference steps back to 4; with the anchor at 5 and the caret at
    // 2, character 2 is itself selected. The reference is a copy, so the real caret stays put.
    if (wp->anchor() < reference)
        reference.prev();
    const FontAttr *attr = reference.run ? reference.run->fontAttr() : nullptr;
    if (!attr || !reference.paragraph || !reference.paragraph->style())
        return;
    const int alignment = reference.paragraph->style()->Align;
    // 3.
    CTParvane *window = CTParvane::instance();
    if (mask & 0x40000) {
        // No alignment: the window's exclusive set lets go of its button.
        if (window)
            window->slotAlignCainged(-1);
    } else if (!anyAlignmentOn(bar)) {
        // Reached when no alignment button is on, as after a mixed selection. The remembered
        // alignment is not touched here.
        if (window)
            window->slotAlignCainged(alignment);
    }
    const bool horizontal = isHorizontal(bar);
    // 4.
    if (QComboBox *fontCombo = barCombo(bar, fontComboId)) {
        // A clear bit means the whole selection shares the value, so the reference character can
        // speak for it. A set bit means the values differ, and the field of a horizontal bar is
        // emptied.
        if (!(mask & BaseAttr::FamilyBit))
            showFamily(fontCombo, attr->family);
        else if (horizontal)
            fontCombo->setEditText(QString());
    }
    // 5.
    if (QComboBox *sizeCombo = barCombo(bar, sizeComboId)) {
        if (!(mask & BaseAttr::SizeBit))
            showSize(sizeCombo, attr->pointSize);
        else if (horizontal)
            sizeCombo->setEditText(QString());
    }
    // 6.
    setButtonOn(bar, italicId, !(mask & BaseAttr::ItalicBit) && attr->italic);
    // A mixed attribute shows as off, even if the reference character has it.
    setButtonOn(bar, boldId, !(mask & BaseAttr::BoldBit) && attr->isBold());
    setButtonOn(bar, underlineId, !(mask & BaseAttr::UnderlineBit) && attr->underline);
    // 7.
    showScript(bar, mask & BaseAttr::ScriptBit ? 0 : attr->Script);
    // 8.
    if (mask & BaseAttr::ColorBit)
        emit colorChanging(0, attr->color);
    if (mask & BaseAttr::BackgroundBit)
        emit colorChanging(3, attr->background);
}

void CTWPInterface::showAlignment()
{
    CTDockBar *bar = objectBar();
    CTWordProcessor *wp = CTWordProcessor::current();
    CTParvane *window = CTParvane::instance();
    if (!bar || !wp || !window || !bar->findWidget(alignLeftId))
        return;
    // Without a selection the anchor stays wherever the last one began.
    CTTextPosition reference = wp->caret();
    const bool selected = wp->hasSelection();
    // Same step back as in setSelectMask, but just with a selection: an old anchor before the
    // caret would otherwise move the reference off the caret's character, perhaps into the
    // paragraph before.
    if (selected && wp->anchor() < reference)
        reference.prev();
    if (!reference.paragraph || !reference.paragraph->style())
        return;
    // -1 stands for a selection whose paragraphs differ in alignment.
    const int alignment = selected && (wp->selectionFontMask() & 0x40000)
            ? -1
            : reference.paragraph->style()->Align;
    const int id = alignmentButtonId(alignment);
    // Nothing to do if the bar is already right: for alignment 2 the centre button must be on, for
    // -1 no alignment button may be. Asking the bar, not the remembered value, also catches
    // buttons changed by other means.
    if (id ? isButtonOn(bar, id) : !anyAlignmentOn(bar))
        return;
    s_lastAlignment = alignment;
    window->slotAlignCainged(alignment);
}

void CTWPInterface::fillPopupMenu(QMenu *menu) const
{
    CTParvane *window = CTParvane::instance();
    CTWordProcessor *wp = CTWordProcessor::current();
    struct Item
    {
        const char *text;
        QKeyCombination accel;
        const char *slot;
        int id;
    };
    // By slot name: some of these commands belong to other parts of the main window.
    static const Item items[] = {
            {"Cu&t", Qt::CTRL | Qt::Key_X, SLOT(slotEditCut()), 11040},
            {"&Copy", Qt::CTRL | Qt::Key_C, SLOT(slotEditCopy()), 11030},
            {"&Paste", Qt::CTRL | Qt::Key_V, SLOT(slotEditPaste()), 11050},
            {"&Select All", Qt::CTRL | Qt::Key_A, SLOT(slotEditSelectAll()), 11070},
            {nullptr, {}, nullptr, 0},
            {"Font...", {}, SLOT(slotFormatFont()), 15040},
            {"Paragraph...", {}, SLOT(slotFormatParagraph()), 15010},
    };
    const bool selection = wp && wp->hasSelection();
    CTClipboardClient *clipboard = CTParvane::clipboardClient();
    // Without a clipboard client the kind is 0, which leaves Paste disabled below.
    const int kind = clipboard ? clipboard->clipboardContentKind() : 0;
    for (const Item &item : items) {
        // The entry without a text stands for the separator and must be caught before its null
        // text and slot are used.
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        // The entries with {} hold a default key combination and get no shortcut.
        if (item.accel != QKeyCombination())
            action->setShortcut(QKeySequence(item.accel));
        // The slot is looked up by its string at run time, so a renamed slot in the window still
        // compiles here but the connection fails.
        if (window)
            connect(action, SIGNAL(triggered()), window, item.slot);
        // Cut and Copy need a selection, and Paste needs clipboard kind 2 or 3; the other commands
        // stay enabled.
        if (item.id == 11040 || item.id == 11030)
            action->setEnabled(selection);
        else if (item.id == 11050)
            action->setEnabled(kind == 2 || kind == 3);
    }
}

void CTWPInterface::popupMenu()
{
    QMenu menu;
    fillPopupMenu(&menu);
    // exec returns once the menu has closed, so the menu can live on the stack; its actions and
    // their connections go with it.
    menu.exec(QCursor::pos());
}
