// The text tool bar of the Object Bar and the character formatting commands.

#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/numberentry.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/fontattr.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace {

// Builds the text tools of the Object Bar and turns their use, and that of the font dialogs, into
// calls on the current word processor. initEditorToolBar makes the combos and buttons, keeps them
// in m_textBar and takes them out again. A horizontal bar shows the font and size combos, a
// vertical one a Change Font button instead, and setNewOrientation swaps them without making new
// ones. The formatting slots read the state of a button or combo and act only while a text block
// is edited. In the other direction, slotAlignCainged and applyShowAll set buttons from a given
// state.
enum TextBarItem {
    textBarFontCombo = 18040,
    textBarSizeCombo = 18050,
    textBarAlignLeft = 18060,
    textBarAlignRight = 18070,
    textBarAlignCenter = 18080,
    textBarJustify = 18090,
    textBarChangeFont = 18092,
    textBarHideShow = 18100,
    textBarBold = 18110,
    textBarItalic = 18120,
    textBarUnderline = 18130,
    textBarSubscript = 18140,
    textBarSuperscript = 18150,
};

// The pictures are drawn with fixed coordinates for this size.
constexpr int textBarButtonSize = 20;
// Every size offered has to lie within the 5 to 80 that the entry accepts, or choosing it would
// have no effect.
constexpr int textBarSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 48, 60, 72};

// Every command acts on the word processor only while a text block is edited.
CTWordProcessor *editingWordProcessor()
{
    CTWordProcessor *wp = CTWordProcessor::current();
    // An inactive word processor counts as none, so callers need only one null test.
    return wp && wp->isActive() ? wp : nullptr;
}

// Lines of text for the alignment pictures, or a letter for the others.
QPixmap textBarPicture(int id)
{
    QPixmap pixmap(textBarButtonSize, textBarButtonSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 0));
    // Each pair gives the left and right end of a line. The first is at y 4 and each next one 3
    // lower, so five lines stand at 4, 7, 10, 13 and 16 and fit the 20 pixels.
    const auto lines = [&p](std::initializer_list<std::pair<int, int>> spans) {
        int y = 4;
        for (const auto &[x1, x2] : spans) {
            p.drawLine(x1, y, x2, y);
            y += 3;
        }
    };
    const auto letter = [&p](const char *text, bool bold, bool italic, bool underline,
                             QColor colour = Qt::black) {
        QFont font(QStringLiteral("helvetica"));
        font.setPixelSize(13);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRect(0, 0, textBarButtonSize, textBarButtonSize), Qt::AlignCenter,
                   QString::fromLatin1(text));
    };
    switch (id) {
    case textBarAlignLeft:
        lines({{3, 16}, {3, 12}, {3, 16}, {3, 10}, {3, 14}});
        break;
    case textBarAlignRight:
        lines({{3, 16}, {7, 16}, {3, 16}, {9, 16}, {5, 16}});
        break;
    case textBarAlignCenter:
        lines({{3, 16}, {5, 14}, {3, 16}, {6, 13}, {4, 15}});
        break;
    case textBarJustify:
        lines({{3, 16}, {3, 16}, {3, 16}, {3, 16}, {3, 10}});
        break;
    case textBarBold:
        letter("B", true, false, false);
        break;
    case textBarItalic:
        letter("I", false, true, false);
        break;
    case textBarUnderline:
        letter("U", false, false, true);
        break;
    // An X with a small square at its lower right; the superscript picture moves the X down by 2
    // and the square up to y 3.
    case textBarSubscript:
        p.drawLine(4, 5, 10, 13);
        p.drawLine(10, 5, 4, 13);
        p.fillRect(12, 13, 4, 4, Qt::darkBlue);
        break;
    case textBarSuperscript:
        p.drawLine(4, 7, 10, 15);
        p.drawLine(10, 7, 4, 15);
        p.fillRect(12, 3, 4, 4, Qt::darkBlue);
        break;
    case textBarHideShow:
        // A single Latin-1 byte, the pilcrow. The letter helper reads its text with fromLatin1, so
        // the same sign written in UTF-8 would come out as two characters.
        letter("\xb6", true, false, false, Qt::darkBlue);
        break;
    // The Change Font button gets its picture here, having no case of its own.
    default:
        letter("F", true, false, false, Qt::darkRed);
        break;
    }
    return pixmap;
}

} // namespace

// Makes the button but does not put it on the bar; the caller does that. The Object Bar must
// exist, as it is used without a test.
CTDockToolButton *CTParvane::addTextBarButton(int id, const char *label, const char *slot,
                                              const char *help)
{
    auto *button = new CTDockToolButton(textBarPicture(id), QString::fromLatin1(label), this, slot,
                                        m_objectBar->contentWidget());
    button->setFixedSize(textBarButtonSize, textBarButtonSize);
    // Applies to Change Font too, which is why slotChangeFont switches its button off again.
    button->setToggleButton(true);
    if (help)
        button->setWhatsThis(QString::fromLatin1(help));
    return button;
}

// With fill true the text tools are made, with false they are removed. A fill while they exist
// removes the old ones first and then builds afresh.
void CTParvane::initEditorToolBar(bool fill)
{
    // Nothing to empty without a bar: none is made just for that (the window may be closing).
    if (!fill && !m_objectBar) {
        // The group is a child of this window and not of the bar, so it does not go away with the
        // bar's widgets.
        delete m_textBar.alignmentSet.data();
        return;
    }
    // 1.
    CTDockBar *bar = getObjectBar(false, false);
    // This runs at every fill; without the unique connection each one would add another call of
    // setNewOrientation for the same change.
    connect(bar->toolBar(), &QToolBar::orientationChanged, this, &CTParvane::setNewOrientation,
            Qt::UniqueConnection);
    TextBar &t = m_textBar;
    // 2. The combos and the change-font button were all made, whichever the bar showed.
    if (!fill || t.alignmentSet) {
        for (int id :
             {textBarFontCombo, textBarSizeCombo, textBarChangeFont, textBarAlignLeft,
              textBarAlignRight, textBarAlignCenter, textBarJustify, textBarBold, textBarItalic,
              textBarUnderline, textBarSubscript, textBarSuperscript, textBarHideShow})
            bar->removeWidget(id, true);
        // The bar's removal does not cover a widget that was made but not placed, so these are
        // deleted directly. The pointers are guarded and turn null when their object is gone, and
        // deleting null does nothing.
        delete t.fontCombo.data();
        delete t.sizeCombo.data();
        delete t.changeFontButton.data();
        delete t.alignmentSet.data();
        // The reset below would lose the orientation, which setNewOrientation compares with the
        // next one it is told.
        const Qt::Orientation orientation = t.orientation;
        t = TextBar();
        t.orientation = orientation;
        if (!fill) {
            updateObjectBar();
            return;
        }
    }
    // 3.
    t.orientation = bar->toolBar()->orientation();
    QWidget *content = bar->contentWidget();
    t.fontCombo = new QComboBox(content);
    t.fontCombo->setEditable(true);
    // Choosing a font leaves the keyboard focus where it was. The size combo below does take it on
    // a click, since a size can be typed there.
    t.fontCombo->setFocusPolicy(Qt::NoFocus);
    t.fontCombo->setFixedSize(120, 20);
    t.fontCombo->addItems(QFontDatabase::families());
    connect(t.fontCombo.data(), &QComboBox::textActivated, this,
            qOverload<const QString &>(&CTParvane::setFont));

    t.sizeCombo = new QComboBox(content);
    t.sizeCombo->setEditable(true);
    t.sizeCombo->setFocusPolicy(Qt::ClickFocus);
    // Otherwise Enter would add each typed size to the list.
    t.sizeCombo->setInsertPolicy(QComboBox::NoInsert);
    // The list offers the sizes; a typed "2" stays 2 and is not made 20.
    t.sizeCombo->setCompleter(nullptr);
    t.sizeCombo->setFixedSize(40, 20);
    // setFontSize falls back on the same limits when it has no entry to ask; change both together.
    NumberEntry::attach(t.sizeCombo, 5, 80);
    for (int size : textBarSizes)
        t.sizeCombo->addItem(QString::number(size));
    connect(t.sizeCombo.data(), &QComboBox::textActivated, this, &CTParvane::setFontSize);
    // The list's own sizes come through textActivated; a typed one only through Enter.
    QComboBox *sizeCombo = t.sizeCombo;
    // A typed 12 is in the list and already arrives through textActivated, so the findText test
    // keeps it from being set twice; 13 is not listed and is set here. The captured combo cannot
    // be outlived by this connection, as the sender is its own line edit.
    connect(sizeCombo->lineEdit(), &QLineEdit::returnPressed, this, [this, sizeCombo] {
        if (sizeCombo->findText(sizeCombo->currentText(), Qt::MatchExactly) < 0)
            setFontSize(sizeCombo->currentText());
    });

    // Made for either orientation, like the combos, so that a later turn of the bar finds both
    // forms ready.
    t.changeFontButton
            = addTextBarButton(textBarChangeFont, "Change Font", SLOT(slotChangeFont()), nullptr);
    if (t.orientation == Qt::Horizontal) {
        bar->addWidget(t.fontCombo, t.fontCombo->width(), textBarButtonSize, textBarFontCombo);
        bar->addWidget(t.sizeCombo, t.sizeCombo->width(), textBarButtonSize, textBarSizeCombo);
        // It is already a child of the content widget, so without hiding it could appear there
        // although it has no place on the bar.
        t.changeFontButton->hide();
    } else {
        bar->addWidget(t.changeFontButton, textBarButtonSize, textBarButtonSize, textBarChangeFont);
        t.fontCombo->hide();
        t.sizeCombo->hide();
    }

    // Exclusive, so that clicking one alignment button releases the one before it.
    t.alignmentSet = new QButtonGroup(this);
    t.alignmentSet->setExclusive(true);
    const struct
    {
        int id;
        const char *label;
        const char *slot;
        const char *help;
        // A pointer to member lets the loop below store each button in its own field of m_textBar,
        // where the slots look for it.
        QPointer<CTDockToolButton> TextBar::*field;
    } buttons[] = {
            {textBarAlignLeft, "Left Alignment", SLOT(slotAlignLeft()),
             "Click this button to set left alignment to the edited paragraph.\n\nYou can also "
             "select the Alignment-Left command from the Format-Paragraph menu item.",
             &TextBar::alignLeft},
            {textBarAlignRight, "Right Alignment", SLOT(slotAlignRight()),
             "Click this button to set right alignment to the edited paragraph.\n\nYou can also "
             "select the Alignment-Right command from the Format-Paragraph menu item.",
             &TextBar::alignRight},
            {textBarAlignCenter, "Center Alignment", SLOT(slotAlignCenter()),
             "Click this button to set center alignment to the edited paragraph.\n\nYou can also "
             "select the Alignment-Center command from the Format-Paragraph menu item.",
             &TextBar::alignCenter},
            {textBarJustify, "Justify Alignment", SLOT(slotAlignJustify()),
             "Click this button to set justify alignment to the edited paragraph.\n\nYou can also "
             "select the Alignment-Justify command from the Format-Paragraph menu item.",
             &TextBar::justify},
            {textBarBold, "Bold", SLOT(slotBold()),
             "Click this button to set 'bold' mode.\n\nYou can also select Type-Bold command from "
             "the Format-Font menu item.",
             &TextBar::bold},
            {textBarItalic, "Italic", SLOT(slotItalic()),
             "Click this button to set 'italic' mode.\n\nYou can also select the Type-Justify "
             "command from the Format-Font menu item.",
             &TextBar::italic},
            {textBarUnderline, "Underline", SLOT(slotUnderline()),
             "Click this button to set 'underline' mode.\n\nYou can also select the "
             "Type-Underline command from the Format-Font menu item.",
             &TextBar::underline},
            {textBarSubscript, "Subscript", SLOT(slotSubscript()),
             "Click this button to set 'subscript' mode.\n\nYou can also select the Subscript "
             "command from the Format-Font menu item.",
             &TextBar::subscript},
            {textBarSuperscript, "Superscript", SLOT(slotSuperscript()),
             "Click this button to set 'superscript' mode.\n\nYou can also select the Superscript "
             "command from the Format-Font menu item.",
             &TextBar::superscript},
            {textBarHideShow, "Hide/Show", SLOT(slotHideStatus()),
             "Click this button to show the text specific symbols.\n\n", &TextBar::hideShow},
    };
    for (const auto &b : buttons) {
        CTDockToolButton *button = addTextBarButton(b.id, b.label, b.slot, b.help);
        t.*b.field = button;
        bar->addWidget(button, textBarButtonSize, textBarButtonSize, b.id);
    }
    // Has to follow the loop that fills these fields. Bold, Italic, Underline and the two scripts
    // stay out of the group because they may all be off.
    for (CTDockToolButton *button : {t.alignLeft, t.alignRight, t.alignCenter, t.justify})
        t.alignmentSet->addButton(button);
    // A starting state, until slotAlignCainged is given an alignment.
    t.alignLeft->setOn(true);
    t.hideShow->setAutoRaise(true);
    // m_showAll outlives the button, so a rebuilt bar shows the earlier choice.
    t.hideShow->setOn(m_showAll);

    t.fontCombo->setWhatsThis(QStringLiteral(
            "Click combobox button to choose font.\n\nYou can also select Font Name from the "
            "Format-Font menu item."));
    t.sizeCombo->setWhatsThis(QStringLiteral(
            "Click combobox button to choose font size,\nor click in the combo to enter font "
            "size\nin a 5-72 range and press Enter button.\n\nYou can also select Size command "
            "from the Format-Font menu item."));
    updateObjectBar();
}

void CTParvane::setNewOrientation(Qt::Orientation orientation)
{
    TextBar &t = m_textBar;
    // A repeated report of the same orientation must not take out and insert the widgets again.
    if (orientation == t.orientation)
        return;
    // Stored before the test for a bar and its widgets, so the value is right even when there is
    // nothing to swap.
    t.orientation = orientation;
    CTDockBar *bar = m_objectBar;
    if (!bar || !t.changeFontButton || !t.fontCombo || !t.sizeCombo)
        return;
    if (orientation == Qt::Vertical) {
        // Taken out with false, where the teardown passes true: the combos must survive to be put
        // back when the bar turns again.
        bar->removeWidget(textBarFontCombo, false);
        bar->removeWidget(textBarSizeCombo, false);
        bar->insertWidget(-1, t.changeFontButton, textBarButtonSize, textBarButtonSize,
                          textBarChangeFont);
    } else {
        bar->removeWidget(textBarChangeFont, false);
        // Size goes in before font, the reverse of the addWidget order used when building. Both
        // are inserted at -1, so exchanging the calls would exchange the combos on the bar.
        bar->insertWidget(-1, t.sizeCombo, t.sizeCombo->width(), textBarButtonSize,
                          textBarSizeCombo);
        bar->insertWidget(-1, t.fontCombo, t.fontCombo->width(), textBarButtonSize,
                          textBarFontCombo);
    }
    bar->updateBar();
}

// ---------------------------------------------------------------------------------------------
// Buttons and combos

void CTParvane::slotAlignCainged(int alignment)
{
    TextBar &t = m_textBar;
    if (!t.alignmentSet)
        return;
    // An exclusive set keeps its checked button: all off needs it lifted for a moment.
    t.alignmentSet->setExclusive(false);
    // The order is the numbering used by the alignment slots: 0 left, 1 right, 2 center, 3
    // justify.
    const QPointer<CTDockToolButton> all[] = {t.alignLeft, t.alignRight, t.alignCenter, t.justify};
    for (const auto &button : all) {
        if (button)
            button->setOn(false);
    }
    // An alignment of 2 switches on Center; a value outside 0 to 3, such as -1, leaves all four
    // off.
    if (alignment >= 0 && alignment < 4 && all[alignment])
        all[alignment]->setOn(true);
    // Without this, further clicks could leave several alignments on at once.
    t.alignmentSet->setExclusive(true);
}

void CTParvane::slotAlignLeft()
{
    if (CTWordProcessor *wp = editingWordProcessor())
        wp->setAlignment(0);
}

void CTParvane::slotAlignRight()
{
    if (CTWordProcessor *wp = editingWordProcessor())
        wp->setAlignment(1);
}

void CTParvane::slotAlignCenter()
{
    if (CTWordProcessor *wp = editingWordProcessor())
        wp->setAlignment(2);
}

void CTParvane::slotAlignJustify()
{
    if (CTWordProcessor *wp = editingWordProcessor())
        wp->setAlignment(3);
}

void CTParvane::slotBold()
{
    CTWordProcessor *wp = editingWordProcessor();
    // The button's state is what the text is to become, not a request to flip what the text has.
    // Italic and Underline work the same way.
    if (wp && m_textBar.bold)
        wp->setBold(m_textBar.bold->isOn());
}

void CTParvane::slotItalic()
{
    CTWordProcessor *wp = editingWordProcessor();
    if (wp && m_textBar.italic)
        wp->setItalic(m_textBar.italic->isOn());
}

void CTParvane::slotUnderline()
{
    CTWordProcessor *wp = editingWordProcessor();
    if (wp && m_textBar.underline)
        wp->setUnderline(m_textBar.underline->isOn());
}

void CTParvane::slotSubscript()
{
    CTWordProcessor *wp = editingWordProcessor();
    TextBar &t = m_textBar;
    if (!wp || !t.subscript)
        return;
    // Switching the button off returns to normal script, 0; subscript is 1 and superscript 2.
    if (!t.subscript->isOn()) {
        wp->setScript(0);
        return;
    }
    // The two scripts exclude each other but may both be off, so the slot releases the other
    // button itself instead of relying on an exclusive group.
    if (t.superscript && t.superscript->isOn())
        t.superscript->setOn(false);
    wp->setScript(1);
}

void CTParvane::slotSuperscript()
{
    CTWordProcessor *wp = editingWordProcessor();
    TextBar &t = m_textBar;
    if (!wp || !t.superscript)
        return;
    if (!t.superscript->isOn()) {
        wp->setScript(0);
        return;
    }
    // The mirror of slotSubscript: its button is released before script 2 is set.
    if (t.subscript && t.subscript->isOn())
        t.subscript->setOn(false);
    wp->setScript(2);
}

void CTParvane::slotHideStatus()
{
    CTWordProcessor *wp = editingWordProcessor();
    if (!wp || !m_textBar.hideShow)
        return;
    const bool on = m_textBar.hideShow->isOn();
    // The button says show and the word processor is told hide, hence the negation.
    wp->setHideStatus(!on);
    // Kept for applyShowAll and for the next building of the bar. When no text block is edited the
    // slot has already returned and the old value stands.
    m_showAll = on;
}

void CTParvane::applyShowAll()
{
    // Uses the current word processor even when it is not active, unlike the slots, so the setting
    // is in place before editing starts.
    if (CTWordProcessor *processor = CTWordProcessor::current())
        processor->setHideStatus(!m_showAll);
    if (m_textBar.hideShow)
        m_textBar.hideShow->setOn(m_showAll);
}

void CTParvane::setFont(const QString &family)
{
    // The Latin-1 bytes belong to a temporary that ends with this statement.
    if (CTWordProcessor *wp = editingWordProcessor())
        wp->setFontFamily(family.toLatin1().constData());
}

void CTParvane::setFontSize(const QString &size)
{
    CTWordProcessor *wp = editingWordProcessor();
    if (!wp)
        return;
    // Read as the box reads it: a fraction keeps its whole part, and nothing outside the
    // box's range (a size of 0 would draw no text) is applied.
    const NumberEntry *entry
            = m_textBar.sizeCombo ? NumberEntry::of(m_textBar.sizeCombo->lineEdit()) : nullptr;
    // Without a size combo or its entry, a temporary entry with the same limits reads the text, so
    // both ways accept the same sizes.
    const NumberEntry::Reading reading
            = entry ? entry->read(size) : NumberEntry(5, 80, 0, nullptr).read(size);
    // The verdict comes before the narrowing to uchar: 80 fits, while an unchecked 300 would wrap
    // to 44.
    if (reading.verdict == NumberEntry::Verdict::Taken)
        wp->setFontSize(uchar(reading.value));
}

// ---------------------------------------------------------------------------------------------
// The font dialog

void CTParvane::slotFormatFont()
{
    // The dialog works on the selection when there is one, and on the typing attributes otherwise.
    CTWordProcessor *wp = editingWordProcessor();
    if (!wp)
        return;
    // 1. A selection shows its own attributes: the typing attributes may be those of text
    // outside it, in another family or type, which confirming would otherwise pass on.
    FontAttr *typing = wp->editor()->fontAttr();
    const FontAttr *selected = wp->selectionFontAttr();
    // A copy, so the dialog does not write into the selection's own record.
    FontAttr shown(selected ? *selected : *typing);
    // With a selection the dialog edits the copy; without one it edits the typing attributes
    // themselves.
    FontAttr *target = selected ? &shown : typing;
    CTFontStyleDlg dialog(this, " Font ", target, target, 0);
    // 2.
    if (selected)
        dialog.setMixed(wp->selectionFontMask());
    // 3.
    const int result = MessageBox::exec(&dialog);
    // The result is more than yes or no: 0 means nothing to apply, and any other value is passed
    // on as the mask of attributes to change.
    if (result == 0)
        return;
    // Text typed next takes over just the attributes in the mask; the rest of the typing
    // attributes stay as they were.
    if (selected)
        typing->merge(&shown, quint16(result));
    wp->setFontAttr(*target, result);
    // With no selection only the typing attributes have changed, so the buttons are told of it
    // here.
    if (!wp->hasSelection())
        emit wp->signalUpdateButtonViews();
}

void CTParvane::slotChangeFont()
{
    CTWordProcessor *wp = editingWordProcessor();
    // No early return when nothing is edited, because the button has to be released below in
    // either case.
    if (wp) {
        // Works on the typing attributes alone and does not look at a selection, unlike
        // slotFormatFont.
        FontAttr *typing = wp->editor()->fontAttr();
        CTFontStyleDlg dialog(this, " Font ", typing, typing, 0);
        // The next characters typed take the new attributes, not the record of those before.
        if (MessageBox::exec(&dialog) != 0)
            wp->closeTypingRun();
    }
    // The button toggles like the others but stands for a single action, so it is switched off
    // once the dialog has closed, whether confirmed or cancelled.
    if (m_textBar.changeFontButton)
        m_textBar.changeFontButton->setOn(false);
}
