/*
 * Runs the Format commands for paragraph, tabs, drop caps and margins on the text being edited.
 * Each command copies the style of the caret's paragraph into a ParagraphFormat, hands that copy
 * to a modal dialog and applies it unless the dialog returns 0. With no selection the whole style
 * is set; with one, two bit masks go along to name the parts that the selected paragraphs take.
 * The paragraph and drop caps commands then tell the user if a drop cap cannot show yet.
 */
#include "app/parvane.h"

#include "app/messagebox.h"
#include "document/blocks/textblock.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"

#include <utility>

namespace {

const QString dropCapWaitsMessage
        = QStringLiteral("The paragraph begins with a blank or a mark, not a letter or digit: "
                         "its drop cap shows once a letter or digit comes first.");

// The word processor while it edits text; null otherwise.
CTWordProcessor *formattingProcessor()
{
    CTWordProcessor *processor = CTWordProcessor::current();
    // ParagraphFormat dereferences the caret's paragraph without a check, so a processor that has
    // none must be turned away here.
    if (!processor || !processor->isActive() || !processor->caret().paragraph)
        return nullptr;
    return processor;
}

// The style and drop caps values in which the selected paragraphs differ.
std::pair<qint32, qint32> selectionDifferences(const CTWordProcessor *processor)
{
    const CTTextBlock *block = processor->caret().block;
    const CTTextContainer *text = block ? block->textContainer() : nullptr;
    // With no container to ask, both masks are zero, which the commands read as a selection that
    // agrees in everything.
    if (!text)
        return {0, 0};
    return text->paragraphStyleMask(processor->caret(), processor->anchor(), false);
}

// A paragraph style edited by a Format command, with what it is applied to.
class ParagraphFormat
{
public:
    // Whether a selection stands, and where its paragraphs differ, is settled here once, before
    // the dialog opens; apply() relies on that answer and does not ask the processor again.
    explicit ParagraphFormat(CTWordProcessor *processor)
        : m_processor(processor),
          m_style(*processor->caret().paragraph->style()),
          m_selection(processor->hasSelection()),
          m_differences(m_selection ? selectionDifferences(processor) : std::pair(0, 0))
    { }

    ParagraphStyle &style() { return m_style; }
    bool hasSelection() const { return m_selection; }
    qint32 styleDifferences() const { return m_differences.first; }
    qint32 dropCapsDifferences() const { return m_differences.second; }

    void apply(qint32 styleMask, qint32 dropCapsMask)
    {
        // Without a selection both masks are ignored: the dialog's whole style goes to the
        // processor.
        if (!m_selection) {
            m_processor->setParagraphStyle(&m_style, true, true, 0, nullptr, -1, -1);
            return;
        }
        // The drop caps dialog always writes a one-character drop cap; without its count the
        // selected paragraphs would take the placement but show no drop cap.
        if ((styleMask & ParagraphStyle::DropCapsBit) && dropCapsMask != 0)
            dropCapsMask |= DropCapsStyle::CharacterCountBit;
        // The order matters: style bits first, drop caps bits second, as in the pair from
        // selectionDifferences().
        const long masks[2] = {styleMask, dropCapsMask};
        m_processor->setSelectionParagraphStyle(&m_style, masks);
    }

private:
    CTWordProcessor *m_processor;
    ParagraphStyle m_style;
    // Must stay declared before m_differences, whose initializer reads it: members are initialized
    // in the order of their declaration.
    bool m_selection;
    std::pair<qint32, qint32> m_differences;
};

// A paragraph from the caret's to the anchor's, when a selection stands, whose drop cap waits for
// a letter to begin it.
bool dropCapWaitsInRange(const CTWordProcessor *processor, bool selection)
{
    const CTTextPosition &caret = processor->caret();
    const CTTextPosition &anchor = selection ? processor->anchor() : caret;
    // The anchor may lie before the caret, while the walk only follows next. With the caret in
    // paragraph 5 and the anchor in 2, it starts at the anchor's paragraph and ends at the
    // caret's. Without a selection both ends are the caret, so one paragraph is tested.
    const bool forward = caret.paragraphIndex <= anchor.paragraphIndex;
    const Paragraph *p = forward ? caret.paragraph : anchor.paragraph;
    const Paragraph *last = forward ? anchor.paragraph : caret.paragraph;
    for (; p; p = p->next) {
        if (CTTextEditor::dropCapWaits(p))
            return true;
        // Compared after the test above, so that the last paragraph is checked too.
        if (p == last)
            break;
    }
    return false;
}

} // namespace

void CTParvane::slotFormatParagraph()
{
    CTWordProcessor *processor = formattingProcessor();
    if (!processor)
        return;
    ParagraphFormat format(processor);
    CTParagraphDlg dialog(this, " Tab ", &format.style());
    if (format.hasSelection())
        dialog.setMixed(format.styleDifferences(), format.dropCapsDifferences());
    if (MessageBox::exec(&dialog) == 0)
        return;
    format.apply(dialog.resultMask(), dialog.dropCapsResultMask());
    // Asked after apply(), so that the paragraphs are judged as just formatted, and only if the
    // dialog changed drop cap values.
    if (dialog.dropCapsResultMask() != 0 && dropCapWaitsInRange(processor, format.hasSelection()))
        MessageBox::information(this, QStringLiteral("Drop Cap"), dropCapWaitsMessage);
}

void CTParvane::slotFormatTabs()
{
    CTWordProcessor *processor = formattingProcessor();
    if (!processor)
        return;
    ParagraphFormat format(processor);
    // Where the selected paragraphs have different tabs, the dialog starts from an empty list
    // instead of passing off the caret paragraph's tabs as common to all.
    if (format.hasSelection() && (format.styleDifferences() & ParagraphStyle::TabsBit))
        format.style().tabs()->clear();
    CTTabDlg dialog(this, " Tab ", format.style().tabs(), format.style().tabs());
    if (MessageBox::exec(&dialog) != 0)
        format.apply(ParagraphStyle::TabsBit, format.dropCapsDifferences());
}

void CTParvane::slotFormatDropCaps()
{
    CTWordProcessor *processor = formattingProcessor();
    if (!processor)
        return;
    ParagraphFormat format(processor);
    CTDropCapsDlg dialog(this, " DropCaps ", format.style().dropCaps(), format.style().dropCaps());
    if (format.hasSelection())
        dialog.setMixed(format.dropCapsDifferences());
    const int changed = MessageBox::exec(&dialog);
    if (changed == 0)
        return;
    // The dialog's result serves twice: 0 means nothing to apply, any other value is the mask of
    // changed drop caps values.
    format.apply(ParagraphStyle::DropCapsBit, changed);
    if (dropCapWaitsInRange(processor, format.hasSelection()))
        MessageBox::information(this, QStringLiteral("Drop Cap"), dropCapWaitsMessage);
}

void CTParvane::slotFormatMargins()
{
    CTWordProcessor *processor = formattingProcessor();
    if (!processor)
        return;
    ParagraphFormat format(processor);
    // Differing margins start from default ones, for the same reason as differing tabs.
    if (format.hasSelection() && (format.styleDifferences() & ParagraphStyle::MarginsBit))
        *format.style().margins() = Margins();
    CTMarginsDlg dialog(this, " Margins ", format.style().margins(), format.style().margins());
    dialog.setWindowTitle(QStringLiteral("Margins"));
    if (MessageBox::exec(&dialog) != 0)
        format.apply(ParagraphStyle::MarginsBit, format.dropCapsDifferences());
}
