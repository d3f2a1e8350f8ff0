#include "text/editing/wordprocessor.h"

#include "document/blocks/textblock.h"
#include "document/clipboardentries.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "tables/tablemanager.h"
#include "text/editing/carette.h"
#include "text/editing/textclipboard.h"
#include "text/editing/texteditor.h"
#include "text/editing/textentry.h"
#include "text/editing/undocutpaste.h"
#include "text/editing/undoparagraphend.h"
#include "text/editing/undoparagraphstyle.h"
#include "text/editing/undotyping.h"
#include "text/layout/textpainter.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "text/wpinterface.h"
#include "views/documentview.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

CTWordProcessor *s_current = nullptr;

// Printable in ISO 8859-1, whatever the locale says.
bool isPrintable(uchar c) { return (c >= 32 && c <= 126) || c >= 160; }

} // namespace

CTWordProcessor::CTWordProcessor()
    : m_editor(std::make_unique<CTTextEditor>(&m_caret, &m_anchor)),
      m_carette(std::make_unique<CTCarette>(18))
{
    s_current = this;
}

CTWordProcessor::~CTWordProcessor()
{
    m_carette.reset();
    m_editor.reset();
    if (s_current == this)
        s_current = nullptr;
}

CTWordProcessor *CTWordProcessor::install(CTDocument *document)
{
    auto owned = std::make_unique<CTWordProcessor>();
    CTWordProcessor *wp = owned.get();
    QObject::connect(wp, &CTWordProcessor::endWrape, document, &CTDocument::slotEndWrape);
    // Characters typed after another action (a table command, a moved block) are undone before
    // it, so they cannot join the record of those typed earlier.
    QObject::connect(document->undoStack(), &CTUndoStack::frameOpened, wp,
                     &CTWordProcessor::closeTypingRun);
    QObject::connect(document->undoStack(), &CTUndoStack::framesDropped, wp,
                     &CTWordProcessor::closeTypingRun);
    // Queued: after the views have placed the pages the caret may go to. Only the page and
    // margin notices are posted: every key sends a block notice, and a posted call for each
    // would wake the event loop once a key for nothing.
    QObject::connect(document, &CTDocument::signalDocumentChanged, wp, [wp](int code) {
        if (code <= CTDocument::MarginsChanged)
            QMetaObject::invokeMethod(
                    wp, [wp, code] { wp->slotDocumentChanged(code); }, Qt::QueuedConnection);
    });
    // Direct: a link or a layout that takes the text away from the caret's block leaves the
    // caret drawn there, where keys are ignored.
    QObject::connect(document, &CTDocument::signalBlockWrapped, wp,
                     &CTWordProcessor::slotBlockWrapped);
    document->setWordProcessor(std::move(owned));
    // Right after its word processor, which is current now.
    auto bridge = std::make_unique<CTWPInterface>();
    QObject::connect(bridge.get(), &CTWPInterface::colorChanging, document,
                     &CTDocument::slotDocColorChanged);
    document->setWpInterface(std::move(bridge));
    return wp;
}

CTWordProcessor *CTWordProcessor::current() { return s_current; }

CTWordProcessor *CTWordProcessor::of(const CTDocument *document)
{
    return document ? dynamic_cast<CTWordProcessor *>(document->wordProcessor()) : nullptr;
}

bool CTWordProcessor::editable(const CTTextBlock *block) const
{
    return block && block->wrapState() != -2;
}

bool CTWordProcessor::hasSelection()
{
    if (m_caret == m_anchor)
        m_selection = false;
    return m_selection;
}

void CTWordProcessor::updateButtonsUnlessSelection()
{
    if (!hasSelection())
        emit signalUpdateButtonViews();
}

// ---------------------------------------------------------------------------------------------
// Activation

int CTWordProcessor::activateBlock(CTTextBlock *block, QPoint point, bool relayout)
{
    if (!block)
        return -2;
    if (block->wrapState() == -2)
        return enterAtTextEnd(block);
    m_caret.block = block;
    if (relayout && block->wrapState() != -1) {
        block->setWrapState(0, 1);
        block->rewrap(0, 0);
        emit endWrape();
        closeTypingRun();
    }
    if (block->wrapState() == -2)
        return -2;
    emit activate(true);
    placeCaret(block, point);
    showCaret(true);
    updateButtonsUnlessSelection();
    return 0;
}

int CTWordProcessor::enterAtTextEnd(CTTextBlock *block)
{
    // No text reaches the block, so what is typed there goes on from the end of its chain's
    // text, in the last block that text reaches. Without one the caret stays where it was.
    if (!block->textContainer())
        return -2;
    const CTTextPosition before = m_caret;
    m_caret.block = block;
    m_editor->textEnd();
    const CTTextPosition end = m_caret;
    m_caret = before;
    if (!editable(end.block))
        return -2;
    m_carette->hide();
    endSelection();
    closeTypingRun();
    m_caret = end;
    emit activate(true);
    showCaret(true);
    updateButtonsUnlessSelection();
    return 0;
}

void CTWordProcessor::deactivateBlock()
{
    endSelection();
    emit activate(false);
    m_carette->hide();
    if (m_inHiddenText) {
        m_inHiddenText = false;
        emit hiddenTextEntered(false);
    }
    m_caret.clear();
    closeTypingRun();
}

void CTWordProcessor::forgetBlock(const CTBlock *block)
{
    const auto within = [block](const CTBlock *b) {
        for (; b; b = b->parentBlock()) {
            if (b == block)
                return true;
        }
        return false;
    };
    if (within(m_caret.block) || (m_selection && within(m_anchor.block)))
        deactivateBlock();
}

// ---------------------------------------------------------------------------------------------
// Caret and layout

void CTWordProcessor::placeCaret(CTTextBlock *block, QPoint point)
{
    m_caret.block = block;
    if (block && block->textContainer())
        m_caret.paragraphList = &block->textContainer()->paragraphs();
    m_editor->placeCaret(block, point);
}

void CTWordProcessor::showCaret(bool afterRepaint)
{
    CTTextBlock *block = m_caret.block;
    // 1.
    if (!block)
        return;
    if (block->wrapState() == -2) {
        m_carette->hide();
        return;
    }
    // Past the chain's last block the text is not laid out: no caret is drawn where typing
    // would not show, and the user is told where it went.
    const bool hidden = !m_caret.line && inHiddenText();
    if (hidden != m_inHiddenText) {
        m_inHiddenText = hidden;
        emit hiddenTextEntered(hidden);
    }
    if (hidden) {
        m_carette->hide();
        return;
    }
    // 3. Not located: the sign of an empty block after its first line.
    if (!m_caret.line) {
        const QList<CTTextLine> &lines = block->lines();
        if (lines.isEmpty()) {
            m_carette->hide();
            return;
        }
        const CTTextLine &first = lines.first();
        m_carette->setHeight(first.ascent + first.descent);
        m_carette->setShape(CTCarette::EmptyBlockSign);
        m_carette->show(QPoint(first.x + first.width, first.y), afterRepaint);
        return;
    }
    // 4. On the drop cap. The view may keep it hidden here too: after an undo that put the
    // caret back into a block the view had left, keys go to no block, and a drawn caret
    // would take them.
    if (m_caret.beforeDropCap && m_caret.paragraph && m_caret.paragraph->hasDropCap()) {
        const QRect r = m_caret.paragraph->dropCapRect();
        if (!viewsShowCaret(block, QPoint(r.left(), r.top() + 1), QPoint(r.left(), r.bottom() - 1)))
            return;
        m_carette->setHeight(r.bottom() - r.top());
        m_carette->setShape(CTCarette::Bar);
        m_carette->show(r.topLeft(), afterRepaint);
        return;
    }
    // 5.
    const CTTextLine line = *m_caret.line;
    const FontAttr *attributes = line.width != 0 && m_caret.xInLine != 0
            ? m_editor->fontAttr()
            : (m_caret.run ? m_caret.run->fontAttr() : nullptr);
    if (!attributes)
        attributes = m_editor->fontAttr();
    const CTRunMetrics metrics(attributes);
    const int x = line.x + m_caret.xInLine;
    const int baseline = line.y + line.ascent;
    const int top = baseline - metrics.ascent();
    // 6.
    const QRect r = block->documentRect();
    if (x > r.right() - r.left() + 1) {
        m_carette->hide();
        return;
    }
    // 7., 8.
    if (!viewsShowCaret(block, QPoint(x, top + 1), QPoint(x, baseline + metrics.descent() - 1)))
        return;
    m_carette->setHeight(metrics.height() - 1);
    m_carette->setColor(attributes->color);
    m_carette->setItalic(attributes->italic);
    m_carette->setShape(attributes->italic ? CTCarette::ItalicBar : CTCarette::Bar);
    m_carette->show(QPoint(x, top), afterRepaint);
    m_selection = false;
    emit SelectionChanged();
}

bool CTWordProcessor::viewsShowCaret(CTTextBlock *block, QPoint top, QPoint bottom)
{
    m_showCaretFlag = true;
    emit CarretePosChanged(block, top, bottom, m_showCaretFlag);
    if (!m_showCaretFlag)
        m_carette->hide();
    return m_showCaretFlag;
}

bool CTWordProcessor::inHiddenText() const
{
    const CTTextContainer *container = m_caret.block ? m_caret.block->textContainer() : nullptr;
    if (!container || !m_caret.paragraphList)
        return false;
    return container->isPastLayout(m_caret.textOffset());
}

void CTWordProcessor::followText(CTTextPosition &position)
{
    CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    if (!container || !position.paragraph || position.locate())
        return;
    CTTextBlock *last = container->lastBlock();
    while (last && last->wrapState() == -2)
        last = last->prevLinked(false);
    if (last)
        position.block = last;
}

void CTWordProcessor::slotDocumentChanged(int code)
{
    // A page inserted or deleted moves the text on into other blocks: the caret stays in the
    // text, not in its old block, which the text may no longer reach. Keys typed there were
    // ignored, or went into text the chain did not lay out again.
    if (code > CTDocument::MarginsChanged || !m_caret.block)
        return;
    followText(m_caret);
    // A selection keeps its flag, which showing the caret would drop.
    if (hasSelection())
        followText(m_anchor);
    else
        showCaret(true);
}

void CTWordProcessor::slotBlockWrapped(CTBlock *block)
{
    if (!block)
        return;
    // A layout that no editing of ours started (a table deleted, say) gave the block a new
    // line list: a position's line is taken from that one again.
    for (CTTextPosition *position : {&m_caret, &m_anchor}) {
        if (position->block == block)
            keepLine(*position);
    }
    if (block == m_caret.block && !editable(m_caret.block))
        m_carette->hide();
}

void CTWordProcessor::keepLine(CTTextPosition &position)
{
    QList<CTTextLine> &lines = position.block->lines();
    if (!position.line)
        return;
    // A position the block no longer reaches (the layout pushed its text out) has no line
    // here: the line keys would take the block's last row as its own. The block's length is
    // the first character it leaves out, as locating the position counts.
    if (lines.isEmpty() || position.offsetInBlock >= position.block->flowState().charCount) {
        position.line = nullptr;
        return;
    }
    position.lineIndex = std::clamp(position.lineIndex, 0, int(lines.size()) - 1);
    position.lines = &lines;
    position.line = lines.data() + position.lineIndex;
}

void CTWordProcessor::updateCaret(bool afterRepaint)
{
    if (!editable(m_caret.block))
        return;
    m_caret.locate();
    showCaret(afterRepaint);
}

void CTWordProcessor::relayoutCaretBlock(const CTTextPosition *position, int mode)
{
    if (position)
        m_caret = *position;
    CTTextBlock *block = m_caret.block;
    if (!block)
        return;
    block->setWrapState(0, 1);
    block->rewrap(0, mode);
    m_caret.locate();
}

void CTWordProcessor::relayoutAndShowCaret(const CTTextPosition *position, int mode)
{
    relayoutCaretBlock(position, mode);
    emit endWrape();
    showCaret(true);
}

namespace {

// The block a layout of the paragraph starts from. A block opened by the paragraph keeps the run
// it began with from its last layout: a drop cap made or released since may have freed it. The
// block before it tells again where it begins.
CTTextBlock *layoutStartOfParagraph(CTTextBlock *near, const Paragraph *p)
{
    CTTextContainer *container = near ? near->textContainer() : nullptr;
    CTTextBlock *first = container && p ? container->blockOfParagraph(p, true, near) : nullptr;
    if (first && first->flowState().paragraph == p)
        if (CTTextBlock *previous = first->prevLinked(true))
            first = previous;
    return first;
}

} // namespace

void CTWordProcessor::relayoutAfterUndo(const CTTextPosition *position, int mode)
{
    CTTextBlock *block = position && position->block ? position->block : m_caret.block;
    if (!block)
        return;
    // The blocks of the paragraph before this one are laid out again too: the start each kept may
    // name a word the undone or redone change freed.
    CTTextBlock *from = block;
    if (CTTextBlock *start
        = position ? layoutStartOfParagraph(block, position->paragraph) : nullptr) {
        CTTextBlock *b = start;
        while (b && b != block)
            b = b->nextLinked(false);
        if (b)
            for (from = start; start != block; start = start->nextLinked(false))
                start->setWrapState(0, 1);
    }
    block->setWrapState(0, 1);
    // A block that lays out none of the text (a drop cap taller than it, say) passes it on: the
    // change stands in the first block after it that holds lines, which must be laid out too.
    for (CTTextBlock *b = block; b->lines().isEmpty() && b->nextLinked(false);) {
        b = b->nextLinked(false);
        b->setWrapState(0, 1);
    }
    from->rewrap(0, mode);
    if (!m_caret.block)
        m_caret.block = block;
    m_caret.locate();
    m_editor->pickUpAttributes();
    emit endWrape();
    showCaret(true);
    updateButtonsUnlessSelection();
}

namespace {

void layOutFromUnreachedBlock(CTTextBlock *block)
{
    // A paragraph that did not fit (a drop cap taller than the block, say) left this block
    // without a line, and with it every later one. The text may reach it again now: it is
    // laid out from the block before it on, which gives it back its state either way.
    block->setWrapState(0, 1);
    block->rewrap(0, 0);
}

} // namespace

void CTWordProcessor::relayoutParagraph(const CTTextPosition *position, bool emitEnd)
{
    CTTextBlock *near = position->block;
    CTTextContainer *container = near ? near->textContainer() : nullptr;
    if (container && position->paragraph) {
        const Paragraph *p = position->paragraph;
        for (CTTextBlock *b = layoutStartOfParagraph(near, p); b; b = b->nextLinked(false)) {
            if (b->wrapState() == -2) {
                layOutFromUnreachedBlock(b);
                // Still out of reach, so are the blocks after it; only a first block too small
                // for any line passes the text on.
                if (b->wrapState() == -2 && b->prevLinked(false))
                    break;
            } else {
                b->rewrap(0, 1);
            }
            // A paragraph grown or shrunk moves the start of the block after it, which then waits
            // to be laid out: left as it was, it would show text (or table rows) that now
            // stand in an earlier block, or miss what moved into it.
            const CTTextBlock *next = b->nextLinked(false);
            if (!next || (next->flowState().paragraph != p && next->wrapState() < 0))
                break;
        }
    }
    if (emitEnd)
        emit endWrape();
    if (editable(m_caret.block)) {
        m_caret.locate();
        showCaret(emitEnd);
    }
}

void CTWordProcessor::relayoutRange(const CTTextPosition *from, const CTTextPosition *to,
                                    bool emitEnd)
{
    CTTextBlock *near = from->block;
    CTTextContainer *container = near ? near->textContainer() : nullptr;
    if (container && from->paragraph && to->paragraph) {
        const CTLinkedList<Paragraph> &paragraphs = container->paragraphs();
        const int last = paragraphs.indexOf(to->paragraph);
        CTTextBlock *b = container->blockOfParagraph(from->paragraph, true, near);
        if (CTTextBlock *previous = b ? b->prevLinked(true) : nullptr)
            b = previous;
        // Only the block the range starts from can be one the text may reach again; a block
        // left out of reach after it is past the text's end.
        bool tried = false;
        // Where a block begins: a block laid out past the range that moves where the next one
        // begins (the rows of a table that now flow on) leaves that one to be laid out too.
        const auto startOf = [](const CTTextBlock *block) {
            const CTTextFlowState &f = block->flowState();
            return std::make_tuple(f.paragraph, f.word, f.charInWord, f.tableRow,
                                   block->wrapState() == -2);
        };
        for (; b; b = b->nextLinked(false)) {
            const CTTextBlock *next = b->nextLinked(false);
            const auto nextStart = next ? startOf(next) : decltype(startOf(b)) {};
            if (b->wrapState() == -2) {
                if (!tried)
                    layOutFromUnreachedBlock(b);
                tried = true;
                if (b->wrapState() == -2)
                    continue;
            } else {
                tried = true;
                b->setWrapState(0, 0);
                b->rewrap(0, 1);
            }
            if (paragraphs.indexOf(b->flowState().paragraph) > last
                && (!next || startOf(next) == nextStart))
                break;
        }
    }
    if (emitEnd)
        emit endWrape();
    if (editable(m_caret.block)) {
        m_caret.locate();
        showCaret(emitEnd);
    }
}

void CTWordProcessor::paint(QPaintEvent *, QRect, QPainter *)
{
    if (m_carette->isVisible())
        m_carette->redraw();
}

// ---------------------------------------------------------------------------------------------
// Typing and deleting

void CTWordProcessor::openTypingRecord(bool newFrame, const char *name)
{
    if (m_typingRecord)
        return;
    m_typingRecord = new CTUndoTyping(newFrame, name, *m_editor->fontAttr()); // its frame owns it
    if (editable(m_caret.block))
        m_typingRecord->setStart(m_caret);
}

void CTWordProcessor::recordCharacter(char c, bool record, int kind,
                                      const DropCapState &joinedDropCap,
                                      const FontAttr *deletedAttributes)
{
    if (!record || !m_typingRecord)
        return;
    m_caret.updateIndexes();
    m_typingRecord->setEnd(m_caret);
    m_typingRecord->addCharacter(c, kind, joinedDropCap, deletedAttributes);
}

void CTWordProcessor::typeCharacter(char c, bool record)
{
    CTTextBlock *block = m_caret.block;
    if (!block)
        return;
    // 1.
    if (m_selection && m_caret != m_anchor) {
        cutSelection();
        closeTypingRun();
    } else {
        m_selection = false;
    }
    // Redo types the whole run with its record's attributes: characters typed with others (the
    // typing attributes can change without the run being ended) need a record of their own.
    if (m_typingRecord && !m_typingRecord->attributes().sameAs(*m_editor->fontAttr()))
        closeTypingRun();
    const bool singleLine = block->flags() & CTBlock::RightResizableFlag;
    if (c == TextChar::lineBreak || c == TextChar::tab) {
        // 2., 3.
        if (c == TextChar::lineBreak && singleLine)
            return;
        // The break goes in after the drop cap: the caret passes its letters, which the run's
        // record, undoing at one place, would not follow. A record opened here starts after
        // them too, or its redo would type the run before the drop cap.
        if (m_caret.beforeDropCap && m_caret.paragraph && m_caret.paragraph->hasDropCap())
            closeTypingRun();
        m_caret.beforeDropCap = false;
        openTypingRecord(true, "Typing Text");
        if (c == TextChar::tab)
            m_editor->insertTab();
        else
            m_editor->insertLineBreak();
        relayoutAndShowCaret(nullptr, 0);
        recordCharacter(c, record, 2);
        return;
    }
    if (c == TextChar::paragraphEnd) {
        // 4. A paragraph break is an undo step of its own.
        if (singleLine)
            return;
        closeTypingRun();
        openTypingRecord(true, "Enter");
        m_editor->splitParagraph();
        recordCharacter(c, record, 2);
        closeTypingRun();
        relayoutAndShowCaret(nullptr, 0);
        return;
    }
    // 5.
    openTypingRecord(true, "Typing Text");
    m_editor->insertChar(c);
    relayoutAndShowCaret(nullptr, 0);
    recordCharacter(c, record, 2);
}

void CTWordProcessor::overtypeCharacter(char c, bool record)
{
    if (!m_caret.block)
        return;
    if (m_caret != m_anchor && m_selection) {
        cutSelection();
        m_selection = false;
        closeTypingRun();
        return;
    }
    m_selection = false;
    const CTTextPosition before = m_caret;
    m_editor->nextChar();
    if (m_caret != before) {
        closeTypingRun();
        deleteBackward(record, false, "Typing Text ");
    }
    typeCharacter(c, record);
    closeTypingRun();
}

void CTWordProcessor::deleteBackward(bool record, bool relayout, const char *frameName)
{
    if (!m_caret.block)
        return;
    // 1.
    if (m_selection && m_caret != m_anchor) {
        cutSelection();
        m_selection = false;
        return;
    }
    // 2.
    m_selection = false;
    if (m_caret.isAtTextStart())
        return;
    // 3. About to join two paragraphs: this one takes the previous one's style first. A table
    // the paragraph anchors goes with the key, and the table's deletion is the key's one undo
    // step: the style and the join join it, so that one undo brings back all three.
    bool tableStep = false;
    if (m_caret.paragraph && m_caret.paragraph->prev && m_caret.paragraphOffset() == 0) {
        CTTableManager *manager = m_caret.paragraph->tableManager();
        if (manager) {
            tableStep = manager->testFlags(CTTableManager::RecordUndo);
            manager->deleteTable();
            m_caret.paragraph->setTableManager(nullptr);
            // The text has moved up into the table's room, maybe out of the caret's frame: the
            // record and the join find the caret in the frame that shows it now.
            m_caret.locate();
        }
        setParagraphStyle(m_caret.paragraph->prev->style(), !tableStep, false, 0, nullptr, -1, -1);
        closeTypingRun();
    }
    // 4.
    const FontAttr before = *m_editor->fontAttr();
    openTypingRecord(record && !tableStep, frameName);
    // Should the key join two paragraphs, the earlier one's drop cap is for the undo to give back.
    const Paragraph *earlier = m_caret.paragraph ? m_caret.paragraph->prev : nullptr;
    const DropCapState earlierDropCap = CTTextEditor::dropCapOf(earlier);
    // The undo types the character again as it was, not in the typing attributes, which the
    // text bar may have changed: a letter, the earlier paragraph's end a join takes (with the
    // values it inherited), or a drop cap the key takes.
    std::optional<FontAttr> deletedAttributes;
    if (const Paragraph *p = m_caret.paragraph) {
        const bool atStart = m_caret.run == p->titbits().first() && m_caret.charInRun == 0;
        const bool dropCap = CTTextEditor::dropCapsOn(p) && p->hasDropCap()
                && (!p->prev || !m_caret.beforeDropCap);
        if (!atStart) {
            if (const FontAttr *attributes = CTTextEditor::attributesBefore(m_caret))
                deletedAttributes = *attributes;
        } else if (dropCap) {
            deletedAttributes = p->dropCapFont();
        } else if (p->prev && p->prev->titbits().last()) {
            if (const FontAttr *end = p->prev->titbits().last()->fontAttr())
                deletedAttributes = *end;
        }
    }
    const int removed = m_editor->backspace();
    // Nothing removed (1) or an inline block (2): nothing that undo could type again.
    if (removed != 1 && removed != 2)
        recordCharacter(char(removed), record, 1, earlierDropCap,
                        deletedAttributes ? &*deletedAttributes : nullptr);
    // 5. The run's record types every letter again in one set of attributes: values that are
    // only inherited differently start a run of their own too.
    if (!m_editor->fontAttr()->sameAs(before))
        closeTypingRun();
    // 6.
    if (relayout) {
        relayoutAndShowCaret(nullptr, 0);
        updateButtonsUnlessSelection();
    }
}

void CTWordProcessor::cutRangeFromAnchor()
{
    if (m_caret != m_anchor) {
        m_selection = true;
        cutSelection();
    }
    m_selection = false;
}

void CTWordProcessor::deleteWordBackward()
{
    if (!m_caret.block || m_caret.isAtTextStart())
        return;
    endSelection();
    m_anchor = m_caret;
    if (m_caret.charInWord > 0) {
        m_caret.stepBack(m_caret.charInWord);
    } else {
        CTTextPosition back = m_caret;
        back.prev();
        if (back.word && back.word != m_caret.word)
            back.stepBack(back.charInWord);
        m_caret = back;
    }
    // A paragraph's first word begins with its drop cap's letter.
    if (m_caret.paragraph && m_caret.paragraph->hasDropCap() && !m_caret.beforeDropCap
        && m_caret.paragraphOffset() == 1)
        m_caret.prev();
    m_caret.locate();
    cutRangeFromAnchor();
}

void CTWordProcessor::deleteForward()
{
    if (!m_caret.block)
        return;
    if (m_selection && m_caret != m_anchor) {
        cutSelection();
        closeTypingRun();
        return;
    }
    if (m_caret.isAtTextEnd())
        return;
    m_editor->nextChar();
    closeTypingRun();
    deleteBackward(true, true, "Delete Symbol");
    closeTypingRun();
}

void CTWordProcessor::deleteWordForward()
{
    if (!m_caret.block || m_caret.isAtTextEnd())
        return;
    endSelection();
    m_anchor = m_caret;
    // From a drop cap the word goes with its letter: the first step only leaves the drop cap.
    const int stop
            = m_caret.beforeDropCap && m_caret.paragraph && m_caret.paragraph->hasDropCap() ? 1 : 0;
    if (m_caret.word)
        m_caret.stepForward(m_caret.word->count - m_caret.charInWord + stop);
    m_caret.locate();
    cutRangeFromAnchor();
}

void CTWordProcessor::deleteToLineStart()
{
    if (!m_caret.block)
        return;
    endSelection();
    m_anchor = m_caret;
    m_editor->lineStart();
    cutRangeFromAnchor();
}

void CTWordProcessor::deleteToLineEnd()
{
    if (!m_caret.block)
        return;
    endSelection();
    m_anchor = m_caret;
    m_editor->lineEnd(false);
    // From past the row's end mark (after Shift+End) the line end lies behind the caret: the
    // key never takes the end mark, so nothing is cut.
    if (m_caret < m_anchor)
        m_caret = m_anchor;
    cutRangeFromAnchor();
}

void CTWordProcessor::typeTab(bool record) { typeCharacter(TextChar::tab, record); }

void CTWordProcessor::typeLineBreak(bool record) { typeCharacter(TextChar::lineBreak, record); }

CTTextPosition CTWordProcessor::insertTable(CTTableManager *manager)
{
    CTTextBlock *block = m_caret.block;
    if (!block || !m_caret.paragraph || (block->flags() & CTBlock::RightResizableFlag))
        return CTTextPosition();
    closeTypingRun();
    // The table goes in at the caret, and the selection ends: the split can take the first
    // letter into a drop cap and free the word the selection's other end stands in.
    endSelection();
    openTypingRecord(true, "Insert Table");
    m_editor->splitParagraph();
    recordCharacter(TextChar::paragraphEnd, true, 2);
    m_caret.paragraph->setTableManager(manager);
    block->setWrapState(0, 1);
    block->rewrap(0, 0);
    emit endWrape();
    m_caret.locate();
    closeTypingRun();
    m_caret.updateIndexes();
    m_anchor = m_caret;
    return m_caret;
}

void CTWordProcessor::typeParagraphBreak(bool record)
{
    typeCharacter(TextChar::paragraphEnd, record);
}

void CTWordProcessor::replaceCharacters(const CTTextPosition *position, int count,
                                        const QByteArray &text)
{
    CTTextPosition at = *position;
    m_editor->replaceText(&at, count, text);
}

// ---------------------------------------------------------------------------------------------
// Movement and selection

void CTWordProcessor::beginMove(bool keepDropCapStop)
{
    m_carette->hide();
    endSelection();
    if (!keepDropCapStop)
        m_caret.beforeDropCap = false;
}

void CTWordProcessor::endMove()
{
    showCaret(false);
    closeTypingRun();
}

#define PARVANE_MOVE(name, keep, call)                                                             \
    void CTWordProcessor::name()                                                                   \
    {                                                                                              \
        if (!editable(m_caret.block))                                                              \
            return;                                                                                \
        beginMove(keep);                                                                           \
        m_editor->call;                                                                            \
        endMove();                                                                                 \
    }

PARVANE_MOVE(moveCharLeft, true, prevChar())
PARVANE_MOVE(moveCharRight, true, nextChar())
PARVANE_MOVE(moveWordLeft, false, wordLeft())
PARVANE_MOVE(moveWordRight, false, wordRight())
PARVANE_MOVE(moveLineDown, false, lineDown())
PARVANE_MOVE(moveLineStart, false, lineStart())
PARVANE_MOVE(moveTextStart, false, textStart())
PARVANE_MOVE(moveTextEnd, false, textEnd())
PARVANE_MOVE(movePageUp, false, pageUp())
PARVANE_MOVE(movePageDown, false, pageDown())
PARVANE_MOVE(movePrevBlock, false, prevBlockStart())
PARVANE_MOVE(moveNextBlock, false, nextBlockEnd())

#undef PARVANE_MOVE

void CTWordProcessor::moveLineUp()
{
    if (!editable(m_caret.block))
        return;
    beginMove(false);
    // At the start of the text the caret is only shown again.
    if (!m_caret.isAtTextStart())
        m_editor->lineUp();
    endMove();
}

void CTWordProcessor::moveLineEnd(bool passEndSymbol)
{
    if (!editable(m_caret.block))
        return;
    beginMove(false);
    m_editor->lineEnd(passEndSymbol);
    endMove();
}

void CTWordProcessor::extendSelection(void (CTWordProcessor::*move)())
{
    if (!editable(m_caret.block))
        return;
    if (!hasSelection())
        m_anchor = m_caret;
    const CTTextPosition old = m_caret;
    m_selection = false;
    (this->*move)();
    m_selection = true;
    toggleSelection(&old, &m_caret);
    emit SelectionChanged();
}

void CTWordProcessor::selectCharLeft() { extendSelection(&CTWordProcessor::moveCharLeft); }
void CTWordProcessor::selectCharRight() { extendSelection(&CTWordProcessor::moveCharRight); }
void CTWordProcessor::selectWordLeft() { extendSelection(&CTWordProcessor::moveWordLeft); }
void CTWordProcessor::selectWordRight() { extendSelection(&CTWordProcessor::moveWordRight); }
void CTWordProcessor::selectLineStart() { extendSelection(&CTWordProcessor::moveLineStart); }
void CTWordProcessor::selectTextStart() { extendSelection(&CTWordProcessor::moveTextStart); }
void CTWordProcessor::selectTextEnd() { extendSelection(&CTWordProcessor::moveTextEnd); }
void CTWordProcessor::selectPageUp() { extendSelection(&CTWordProcessor::movePageUp); }
void CTWordProcessor::selectPageDown() { extendSelection(&CTWordProcessor::movePageDown); }
void CTWordProcessor::selectPrevBlock() { extendSelection(&CTWordProcessor::movePrevBlock); }
void CTWordProcessor::selectNextBlock() { extendSelection(&CTWordProcessor::moveNextBlock); }

void CTWordProcessor::selectLineEnd() { extendSelection(&CTWordProcessor::moveLineEndPassing); }

void CTWordProcessor::selectLineUp() { extendSelection(&CTWordProcessor::moveLineUpOrStart); }

void CTWordProcessor::selectLineDown() { extendSelection(&CTWordProcessor::moveLineDownOrEnd); }

void CTWordProcessor::moveLineEndPassing() { moveLineEnd(true); }

void CTWordProcessor::moveLineUpOrStart()
{
    const CTTextPosition before = m_caret;
    moveLineUp();
    if (m_caret == before)
        moveLineStart();
}

void CTWordProcessor::moveLineDownOrEnd()
{
    const CTTextPosition before = m_caret;
    moveLineDown();
    if (m_caret == before)
        moveLineEnd(false);
}

void CTWordProcessor::selectAll()
{
    if (!editable(m_caret.block))
        return;
    // The caret leaves the run: a key that deletes without a selection must not join it.
    closeTypingRun();
    endSelection();
    m_editor->textStart();
    if (m_caret.paragraph && m_caret.paragraph->hasDropCap())
        m_caret.beforeDropCap = true;
    m_anchor = m_caret;
    m_editor->textEnd();
    m_selection = false;
    if (m_anchor != m_caret) {
        m_selection = true;
        toggleSelection(&m_anchor, &m_caret);
        showCaret(false);
        m_selection = true;
        emit SelectionChanged();
    }
}

void CTWordProcessor::selectRange(const CTTextPosition *start, int count)
{
    m_editor->selectChars(*start, count);
    m_selection = true;
    toggleSelection(&m_anchor, &m_caret);
    showCaret(true);
    m_selection = true;
}

// The marked text is repainted as it loses its mark: every command that ends a selection comes
// here, so none leaves it drawn.
void CTWordProcessor::endSelection()
{
    if (m_selection && m_caret != m_anchor) {
        m_selection = false;
        toggleSelection(&m_anchor, &m_caret);
    }
    m_selection = false;
}

void CTWordProcessor::toggleSelection(const CTTextPosition *a, const CTTextPosition *b)
{
    if (*a == *b) {
        if (m_caret == m_anchor)
            m_selection = false;
        return;
    }
    m_selectionPainter.repaintRange(*a, *b);
    emit signalSelectMask(selectionFontMask());
}

void CTWordProcessor::drawSelection(CTTextBlock *block, QPainter *painter, QRect area)
{
    m_selectionPainter.drawSelection(block, painter, area, m_caret, m_anchor, m_selection);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CTWordProcessor::blockMousePress(QMouseEvent *event, int x, int y, CTTextBlock *block)
{
    if (!block)
        return;
    if (event && event->button() == Qt::RightButton) {
        if (editable(block))
            emit signalPopupMenue();
        return;
    }
    if (!editable(block)) {
        enterAtTextEnd(block);
        return;
    }
    m_carette->hide();
    endSelection();
    m_caret.beforeDropCap = false;
    placeCaret(block, QPoint(x, y));
    showCaret(false);
    updateButtonsUnlessSelection();
    closeTypingRun();
}

void CTWordProcessor::blockMouseMove(QMouseEvent *event, int x, int y, CTTextBlock *block)
{
    if (!editable(block) || x < 0 || y < 0)
        return;
    if (event && (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier))
        return;
    m_carette->hide();
    if (!hasSelection())
        m_anchor = m_caret;
    const CTTextPosition old = m_caret;
    m_selection = false;
    placeCaret(block, QPoint(x, y));
    m_selection = true;
    toggleSelection(&old, &m_caret);
    showCaret(false);
    m_selection = m_anchor != m_caret;
    emit SelectionChanged();
}

void CTWordProcessor::blockMouseDoubleClick(QMouseEvent *, int x, int y, CTTextBlock *block)
{
    if (!editable(block))
        return;
    m_carette->hide();
    endSelection();
    m_caret.beforeDropCap = false;
    placeCaret(block, QPoint(x, y));
    m_editor->selectWord();
    showCaret(false);
    m_selection = true;
    toggleSelection(&m_anchor, &m_caret);
    emit SelectionChanged();
    updateButtonsUnlessSelection();
    closeTypingRun();
}

void CTWordProcessor::blockKeyPress(QKeyEvent *event, CTTextBlock *)
{
    if (!event || !editable(m_caret.block))
        return;
    event->accept();
    // Keypad keys carry a modifier of their own, which takes no part in the rules below.
    const Qt::KeyboardModifiers state = event->modifiers() & ~Qt::KeypadModifier;
    const bool none = state == Qt::NoModifier;
    const bool shift = state == Qt::ShiftModifier;
    const bool control = state == Qt::ControlModifier;
    const bool both = state == (Qt::ShiftModifier | Qt::ControlModifier);
    const auto pick
            = [&](void (CTWordProcessor::*plain)(), void (CTWordProcessor::*withControl)(),
                  void (CTWordProcessor::*withShift)(), void (CTWordProcessor::*withBoth)()) {
                  if (control)
                      (this->*withControl)();
                  else if (shift)
                      (this->*withShift)();
                  else if (both)
                      (this->*withBoth)();
                  else
                      (this->*plain)();
                  updateButtonsUnlessSelection();
              };
    switch (event->key()) {
    case Qt::Key_Tab:
        typeCharacter(TextChar::tab, true);
        return;
    case Qt::Key_Backspace:
        if (control)
            deleteWordBackward();
        else
            deleteBackward(true, true, "Typing Text ");
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (none)
            typeCharacter(TextChar::paragraphEnd, true);
        else if (shift)
            typeCharacter(TextChar::lineBreak, true);
        return;
    case Qt::Key_Insert:
        m_overwrite = !m_overwrite;
        return;
    case Qt::Key_Delete:
        if (control)
            deleteWordForward();
        else
            deleteForward();
        return;
    case Qt::Key_Home:
        pick(&CTWordProcessor::moveLineStart, &CTWordProcessor::moveTextStart,
             &CTWordProcessor::selectLineStart, &CTWordProcessor::selectTextStart);
        return;
    case Qt::Key_End:
        pick(&CTWordProcessor::moveLineEndStaying, &CTWordProcessor::moveTextEnd,
             &CTWordProcessor::selectLineEnd, &CTWordProcessor::selectTextEnd);
        return;
    case Qt::Key_Left:
        pick(&CTWordProcessor::moveCharLeft, &CTWordProcessor::moveWordLeft,
             &CTWordProcessor::selectCharLeft, &CTWordProcessor::selectWordLeft);
        return;
    case Qt::Key_Right:
        pick(&CTWordProcessor::moveCharRight, &CTWordProcessor::moveWordRight,
             &CTWordProcessor::selectCharRight, &CTWordProcessor::selectWordRight);
        return;
    case Qt::Key_Up:
        pick(&CTWordProcessor::moveLineUp, &CTWordProcessor::moveLineUp,
             &CTWordProcessor::selectLineUp, &CTWordProcessor::moveLineUp);
        return;
    case Qt::Key_Down:
        pick(&CTWordProcessor::moveLineDown, &CTWordProcessor::moveLineDown,
             &CTWordProcessor::selectLineDown, &CTWordProcessor::moveLineDown);
        return;
    case Qt::Key_PageUp:
        pick(&CTWordProcessor::movePageUp, &CTWordProcessor::movePrevBlock,
             &CTWordProcessor::selectPageUp, &CTWordProcessor::selectPrevBlock);
        return;
    case Qt::Key_PageDown:
        pick(&CTWordProcessor::movePageDown, &CTWordProcessor::moveNextBlock,
             &CTWordProcessor::selectPageDown, &CTWordProcessor::selectNextBlock);
        return;
    case Qt::Key_F1:
        deleteToLineEnd();
        return;
    case Qt::Key_F2:
        deleteToLineStart();
        return;
    default:
        break;
    }
    if (control) {
        // Control+A and Control+B, character codes 1 and 2.
        if (event->key() == Qt::Key_A || event->key() == Qt::Key_B)
            selectAll();
        return;
    }
    const QString text = TextEntry::admitted(event->text());
    if (text.size() != event->text().size())
        emit typedBeyondLatin1();
    if (text.size() != 1)
        return;
    const uchar code = uchar(text.at(0).toLatin1());
    if (!isPrintable(code))
        return;
    if (m_overwrite)
        overtypeCharacter(char(code), true);
    else
        typeCharacter(char(code), true);
}

void CTWordProcessor::moveLineEndStaying() { moveLineEnd(false); }

// ---------------------------------------------------------------------------------------------
// The text clipboard

CTTextPosition CTWordProcessor::refound(int textOffset) const
{
    CTTextPosition position = m_caret;
    position.setTextOffset(textOffset);
    position.updateIndexes();
    return position;
}

CTTextPosition CTWordProcessor::insertedFrom(int textOffset, bool atParagraphStart) const
{
    CTTextPosition position = refound(textOffset);
    // Put in at a paragraph's start, the text begins before the drop cap its first letters
    // made; the offset alone says after it, and an undo left those letters behind.
    const Paragraph *p = position.paragraph;
    if (atParagraphStart && p && p->hasDropCap() && position.run == p->titbits().first()
        && position.charInRun == 0)
        position.beforeDropCap = true;
    return position;
}

std::unique_ptr<CTTextContainer> CTWordProcessor::containerOf(const QString &text) const
{
    auto container = std::make_unique<CTTextContainer>(m_caret.block, false);
    container->appendPlainText(text, *m_editor->fontAttr());
    container->measureAll();
    return container;
}

CTTextContainer *CTWordProcessor::cutSelection()
{
    if (!hasSelection() || !m_caret.block)
        return nullptr;
    auto *record = new CTUndoCutPaste(true, "Cut", CTUndoCutPaste::Removal); // its frame owns it
    closeTypingRun();
    m_caret.updateIndexes();
    m_anchor.updateIndexes();
    record->setCaretAndAnchor(m_caret, m_anchor);
    std::unique_ptr<CTTextContainer> taken = m_editor->takeSelection();
    m_selection = false;
    relayoutAndShowCaret(nullptr, 0);
    CTTextContainer *container = taken.get();
    record->setContainer(std::move(taken));
    m_caret.updateIndexes();
    record->setInsertPoint(m_caret);
    updateButtonsUnlessSelection();
    return container;
}

std::unique_ptr<CTTextContainer> CTWordProcessor::copySelection()
{
    if (!m_caret.block)
        return nullptr;
    m_caret.updateIndexes();
    m_anchor.updateIndexes();
    std::unique_ptr<CTTextContainer> copy = m_editor->copySelection();
    if (copy)
        m_selection = true;
    return copy;
}

QString CTWordProcessor::cut(QString &kind)
{
    // 1., 2.
    if (!hasSelection())
        return QString();
    // 3.
    const CTTextContainer *container = cutSelection();
    if (!container)
        return QString();
    // 4.
    kind = QStringLiteral("Text");
    addClipboardEntry(kind, TextClipboard::payload(*container));
    // 5. The container stays with the "Cut" record.
    return TextClipboard::plainText(*container);
}

QString CTWordProcessor::copy(QString &kind)
{
    if (!hasSelection())
        return QString();
    const std::unique_ptr<CTTextContainer> container = copySelection();
    if (!container)
        return QString();
    kind = QStringLiteral("Text");
    addClipboardEntry(kind, TextClipboard::payload(*container));
    return TextClipboard::plainText(*container);
}

void CTWordProcessor::paste(const QString &payload)
{
    if (!editable(m_caret.block))
        return;
    if (const std::unique_ptr<CTTextContainer> container = TextClipboard::container(payload))
        insertContainer(container.get());
}

bool CTWordProcessor::pastePlainText(const QString &text)
{
    if (!editable(m_caret.block) || text.isEmpty())
        return false;
    const QString admitted = TextEntry::admittedPaste(text);
    if (admitted.isEmpty())
        return false;
    const std::unique_ptr<CTTextContainer> container
            = containerOf(TextClipboard::fromSystemText(admitted));
    insertContainer(container.get());
    return true;
}

void CTWordProcessor::insertContainer(CTTextContainer *container)
{
    if (!container || container->paragraphs().isEmpty() || !editable(m_caret.block))
        return;
    // 1.
    if (m_selection && m_caret != m_anchor) {
        replaceSelection(container);
        updateButtonsUnlessSelection();
        return;
    }
    // 2.
    m_selection = false;
    closeTypingRun();
    auto *record = new CTUndoCutPaste(true, "Paste",
                                      CTUndoCutPaste::Insertion); // its frame owns it
    m_caret.updateIndexes();
    record->setInsertPoint(m_caret);
    const bool atParagraphStart = m_caret.isAtParagraphStart();
    const int start = m_editor->putContainer(container).textOffset();
    relayoutAndShowCaret(nullptr, 0);
    // 3.
    m_caret.updateIndexes();
    record->setCaretAndAnchor(insertedFrom(start, atParagraphStart), m_caret);
    closeTypingRun();
    // 4.
    updateButtonsUnlessSelection();
}

CTTextPosition CTWordProcessor::replaceRange(CTTextContainer *container, bool newFrame,
                                             const char *name)
{
    closeTypingRun();
    auto *removal = new CTUndoCutPaste(newFrame, name,
                                       CTUndoCutPaste::Removal); // its frame owns it
    m_caret.updateIndexes();
    m_anchor.updateIndexes();
    removal->setCaretAndAnchor(m_caret, m_anchor);
    removal->setContainer(m_editor->takeSelection());
    m_selection = false;
    m_caret.updateIndexes();
    removal->setInsertPoint(m_caret);
    auto *insertion = new CTUndoCutPaste(false, name,
                                         CTUndoCutPaste::Insertion); // its frame owns it
    insertion->setInsertPoint(m_caret);
    const bool atParagraphStart = m_caret.isAtParagraphStart();
    // Layout may rebuild the runs and words the start points into: it is kept as an offset.
    const int start = m_editor->putContainer(container).textOffset();
    relayoutAndShowCaret(nullptr, 0);
    m_caret.updateIndexes();
    const CTTextPosition begin = insertedFrom(start, atParagraphStart);
    insertion->setCaretAndAnchor(begin, m_caret);
    closeTypingRun();
    return begin;
}

void CTWordProcessor::replaceSelection(CTTextContainer *container)
{
    if (!container || !editable(m_caret.block) || m_caret == m_anchor)
        return;
    replaceRange(container, true, "Replace");
}

void CTWordProcessor::replaceSelectionText(const QByteArray &text)
{
    // 1.
    if (text.isEmpty()) {
        cutSelectionText();
        return;
    }
    // 2.
    replaceSelectionTextInFrame(text, true);
}

void CTWordProcessor::replaceSelectionTextInFrame(const QByteArray &text, bool newFrame)
{
    if (!editable(m_caret.block) || m_caret == m_anchor)
        return;
    const std::unique_ptr<CTTextContainer> container = containerOf(QString::fromLatin1(text));
    replaceRange(container.get(), newFrame, "Replace");
}

QString CTWordProcessor::cutSelectionText()
{
    if (!hasSelection())
        return QString();
    const CTTextContainer *container = cutSelection();
    return container ? TextClipboard::plainText(*container) : QString();
}

QString CTWordProcessor::copySelectionText()
{
    if (!hasSelection())
        return QString();
    const std::unique_ptr<CTTextContainer> container = copySelection();
    return container ? TextClipboard::plainText(*container) : QString();
}

// ---------------------------------------------------------------------------------------------
// Character formatting

void CTWordProcessor::typingAttributeChanged(long bit)
{
    closeTypingRun();
    setFontAttr(*m_editor->fontAttr(), bit);
}

void CTWordProcessor::setFontFamily(const char *family)
{
    m_editor->setFontFamily(QString::fromLatin1(family));
    // Back from the tool bar's family box, the keys go to the text again.
    CTDocumentView::takeKeysBack();
    typingAttributeChanged(BaseAttr::FamilyBit);
}

void CTWordProcessor::setFontSize(uchar size)
{
    m_editor->setFontSize(size);
    CTDocumentView::takeKeysBack();
    typingAttributeChanged(BaseAttr::SizeBit);
}

void CTWordProcessor::setItalic(bool on)
{
    m_editor->setItalic(on);
    typingAttributeChanged(BaseAttr::ItalicBit);
}

void CTWordProcessor::setBold(bool on)
{
    m_editor->setBold(on);
    typingAttributeChanged(BaseAttr::BoldBit);
}

void CTWordProcessor::setUnderline(bool on)
{
    m_editor->setUnderline(on);
    typingAttributeChanged(BaseAttr::UnderlineBit);
}

void CTWordProcessor::setScript(int script)
{
    m_editor->setScript(script);
    typingAttributeChanged(BaseAttr::ScriptBit);
}

void CTWordProcessor::setTextColor(const QColor &color)
{
    m_editor->setTextColor(color);
    typingAttributeChanged(BaseAttr::ColorBit);
}

void CTWordProcessor::setTextBackgroundColor(const QColor &color)
{
    m_editor->setTextBackgroundColor(color);
    typingAttributeChanged(BaseAttr::BackgroundBit);
}

void CTWordProcessor::setFontAttr(const FontAttr &attributes, long mask)
{
    if (hasSelection()) {
        // The attributes may be the typing attributes, which the selection's text replaces.
        const FontAttr copy(attributes);
        applyFontAttr(copy, mask);
    }
    closeTypingRun();
}

void CTWordProcessor::applyFontAttr(const FontAttr &attributes, long mask)
{
    if (!hasSelection() || !m_caret.block)
        return;
    // 1.
    closeTypingRun();
    auto *removal = new CTUndoCutPaste(true, "Font Attributes",
                                       CTUndoCutPaste::Removal); // its frame owns it
    m_caret.updateIndexes();
    m_anchor.updateIndexes();
    removal->setCaretAndAnchor(m_caret, m_anchor);
    // A paragraph's whole text takes its end character along (a select-all reaches no further
    // than before the text's last one): what is typed there and the last line's height follow.
    const CTTextPosition &later = m_anchor < m_caret ? m_caret : m_anchor;
    const CTTextPosition &earlier = m_anchor < m_caret ? m_anchor : m_caret;
    const Titbit *end = later.paragraph ? later.paragraph->titbits().last() : nullptr;
    const bool wholeParagraph = end && later.run == end && later.charInRun == end->count - 1
            && end->fontAttr()
            && (earlier.paragraph != later.paragraph || earlier.isAtParagraphStart());
    const FontAttr endBefore = wholeParagraph ? *end->fontAttr() : FontAttr();
    std::unique_ptr<CTTextContainer> taken = m_editor->takeSelection();
    if (!taken)
        return;
    m_anchor = m_caret;
    m_caret.updateIndexes();
    removal->setInsertPoint(m_caret);
    removal->setRelayoutOnUndo(true);
    removal->setRelayoutOnRedo(false);
    // 2.
    std::unique_ptr<CTTextContainer> changed = taken->copy();
    removal->setContainer(std::move(taken));
    changed->applyFontAttr(attributes, quint16(mask));
    changed->measureAll();
    changed->mergeAllRuns();
    if (wholeParagraph) {
        FontAttr endAfter = endBefore;
        endAfter.merge(&attributes, quint16(mask));
        (new CTUndoParagraphEnd(false, "Font Attributes", m_caret, endBefore, endAfter))
                ->redo(); // its frame owns it
        m_anchor = m_caret;
    }
    // 3.
    auto *insertion = new CTUndoCutPaste(false, "Font Attributes",
                                         CTUndoCutPaste::Insertion); // its frame owns it
    insertion->setInsertPoint(m_caret);
    const bool atParagraphStart = m_caret.isAtParagraphStart();
    const CTTextPosition inserted = m_editor->putContainer(changed.get());
    const int start = inserted.textOffset();
    // 4.
    relayoutRange(&inserted, &m_caret, true);
    // 5.
    m_caret.updateIndexes();
    const CTTextPosition begin = insertedFrom(start, atParagraphStart);
    insertion->setCaretAndAnchor(begin, m_caret);
    insertion->setRelayoutOnUndo(false);
    insertion->setRelayoutOnRedo(true);
    m_anchor = begin;
    closeTypingRun();
    m_anchor.locate();
    m_selection = true;
    toggleSelection(&m_anchor, &m_caret);
    m_selection = true;
}

void CTWordProcessor::setTypingAttributes(const FontAttr &attributes)
{
    m_editor->setFontAttr(&attributes);
    closeTypingRun();
    setFontAttr(*m_editor->fontAttr(), BaseAttr::ScriptBit);
}

const FontAttr *CTWordProcessor::fontAttr() const { return m_editor->fontAttr(); }

void CTWordProcessor::slotDocColorChanged(int code, const QColor &color)
{
    if (code == 0)
        setTextColor(color);
    else if (code == 3)
        setTextBackgroundColor(color);
    else
        return;
    updateButtonsUnlessSelection();
}

// ---------------------------------------------------------------------------------------------
// Paragraph formatting

void CTWordProcessor::setParagraphStyle(const ParagraphStyle *style, bool newFrame, bool relayout,
                                        int kind, Paragraph *paragraph, long mask1, long mask2)
{
    if (!m_caret.paragraph || !style)
        return;
    m_caret.updateIndexes();
    if (kind == 0) {
        Paragraph *p = m_caret.paragraph;
        auto *record = new CTUndoParagraphStyle(newFrame, "Paragraph Attributes", m_caret, nullptr,
                                                nullptr, 0); // its frame owns it
        record->setOldStyle(*p->style());
        const DropCapState dropCap = CTTextEditor::dropCapOf(p);
        p->setStyle(*style);
        record->setNewStyle(*p->style());
        syncDropCap(&m_caret);
        record->setDropCaps(dropCap, CTTextEditor::dropCapOf(p));
        if (relayout) {
            relayoutCaretBlock(nullptr, 0);
            relayoutParagraph(&m_caret, true);
            m_caret.locate();
        }
        return;
    }
    if (!paragraph)
        return;
    CTTextPosition start = m_caret;
    start.paragraph = paragraph;
    start.toParagraphStart();
    start.updateIndexes();
    const bool anchorFirst = m_anchor < m_caret;
    const CTTextPosition &earlier = anchorFirst ? m_anchor : m_caret;
    const CTTextPosition &later = anchorFirst ? m_caret : m_anchor;
    auto *record = new CTUndoParagraphStyle(newFrame, "Paragraph Attributes", start, &earlier,
                                            &later, kind); // its frame owns it
    record->setOldStyle(*paragraph->style());
    const DropCapState dropCap = CTTextEditor::dropCapOf(paragraph);
    paragraph->style()->merge(style, qint32(mask1), qint32(mask2));
    record->setNewStyle(*paragraph->style());
    syncDropCap(&start);
    record->setDropCaps(dropCap, CTTextEditor::dropCapOf(paragraph));
}

void CTWordProcessor::setSelectionParagraphStyle(const ParagraphStyle *style, const long masks[2])
{
    if (!style || !m_caret.paragraph || !m_anchor.paragraph || !m_caret.paragraphList)
        return;
    // 1.
    m_caret.updateIndexes();
    m_anchor.updateIndexes();
    const bool anchorFirst = m_anchor < m_caret;
    Paragraph *first = anchorFirst ? m_anchor.paragraph : m_caret.paragraph;
    Paragraph *last = anchorFirst ? m_caret.paragraph : m_anchor.paragraph;
    // A drop cap made or released moves the runs under the anchor; the engine keeps the
    // caret in place, the anchor is found again by its place in its paragraph.
    const int anchorParagraph = m_anchor.paragraphIndex;
    const int anchorOffset = m_anchor.paragraphOffset();
    const bool anchorStop = m_anchor.beforeDropCap;
    // Found again after every paragraph: the next one's record compares it with the caret, and
    // a drop cap made of a paragraph's only letter frees the word the anchor stood in.
    const auto findAnchor = [&] {
        m_anchor = m_caret;
        m_anchor.paragraph = m_caret.paragraphList->at(anchorParagraph);
        m_anchor.toParagraphOffset(anchorOffset);
        m_anchor.beforeDropCap
                = anchorStop && m_anchor.paragraph->hasDropCap() && m_anchor.paragraphOffset() == 0;
        m_anchor.updateIndexes();
    };
    if (first != last) {
        // 2.
        setParagraphStyle(style, true, false, 1, first, masks[0], masks[1]);
        findAnchor();
        for (Paragraph *p = first->next; p && p != last; p = p->next) {
            setParagraphStyle(style, false, false, 2, p, masks[0], masks[1]);
            findAnchor();
        }
        setParagraphStyle(style, false, false, 3, last, masks[0], masks[1]);
    } else {
        // 3.
        setParagraphStyle(style, true, false, 0, first, masks[0], masks[1]);
    }
    findAnchor();
    // 4.
    CTTextPosition from = anchorFirst ? m_anchor : m_caret;
    CTTextPosition to = anchorFirst ? m_caret : m_anchor;
    relayoutRange(&from, &to, true);
    m_selection = false;
}

void CTWordProcessor::setAlignment(int align)
{
    if (!m_caret.paragraph)
        return;
    ParagraphStyle style(*m_caret.paragraph->style());
    style.setAlign(align, false);
    if (!hasSelection()) {
        setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
        return;
    }
    const long masks[2] = {ParagraphStyle::AlignBit, 0};
    setSelectionParagraphStyle(&style, masks);
    m_anchor.locate();
    m_selection = true;
    toggleSelection(&m_anchor, &m_caret);
    m_selection = true;
}

void CTWordProcessor::syncDropCap(const CTTextPosition *position)
{
    CTTextPosition at = *position;
    Paragraph *p = at.paragraph;
    if (!p)
        return;
    // The dialog writes a count of one whatever the placement: with no placement the letter
    // would stay in the drop cap, shown nowhere.
    const DropCapsStyle *caps = p->style()->dropCaps();
    if (caps && caps->CharacterCount != 0 && CTTextEditor::dropCapsOn(p)) {
        if (p->hasDropCap())
            m_editor->dropCapSize(&at);
        else
            m_editor->makeDropCap(&at);
    } else if (p->hasDropCap()) {
        m_editor->releaseDropCap(&at);
    }
    closeTypingRun();
}

void CTWordProcessor::keepingAnchor(const Paragraph *paragraph, const std::function<void()> &change)
{
    // Only an anchor a selection shows is sure to stand on live runs.
    if (!m_selection || !paragraph || m_anchor.paragraph != paragraph
        || paragraph->titbits().indexOfKept(m_anchor.run) < 0) {
        change();
        return;
    }
    const int offset = m_anchor.paragraphOffset();
    change();
    m_anchor.toParagraphOffset(offset);
    m_anchor.updateIndexes();
}

long CTWordProcessor::selectionFontMask() const
{
    if (m_caret == m_anchor || !m_caret.paragraph || !m_anchor.paragraph)
        return 0;
    // 1.
    CTTextPosition a = m_anchor;
    CTTextPosition c = m_caret;
    const bool forward = a < c;
    (forward ? c : a).prev();
    // 2., 3.
    const FontAttr *reference = c.run ? c.run->fontAttr() : nullptr;
    long mask = 0;
    const Titbit *run = a.run;
    const Paragraph *paragraph = a.paragraph;
    while (run && run != c.run) {
        if (const FontAttr *attributes = run->fontAttr())
            mask |= attributes->difference(reference);
        const Titbit *step = forward ? run->next : run->prev;
        if (!step) {
            const Paragraph *other = forward ? paragraph->next : paragraph->prev;
            if (!other)
                break;
            if (other->style()->Align != paragraph->style()->Align)
                mask |= 0x40000;
            paragraph = other;
            step = forward ? other->titbits().first() : other->titbits().last();
        }
        run = step;
    }
    return mask;
}

const FontAttr *CTWordProcessor::selectionFontAttr() const
{
    if (m_caret == m_anchor || !m_caret.paragraph || !m_anchor.paragraph)
        return nullptr;
    CTTextPosition reference = m_caret;
    if (m_anchor < reference)
        reference.prev();
    return reference.run ? reference.run->fontAttr() : nullptr;
}

void CTWordProcessor::setHideStatus(bool hide)
{
    m_hideStatus = hide;
    if (CTTextPainter *painter = CTTextPainter::instance())
        painter->setHideMarks(hide);
    // The view's picture is kept between repaints: the text must be rendered again, not only
    // copied out, for the marks to appear or go.
    if (CTDocumentView *view = CTDocumentView::current())
        view->slotRepaintViewport();
}
