#include "text/editing/undoreplaceall.h"

#include "document/blocks/textblock.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/plainreplacement.h"
#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The table of the paragraph after the position's leaves the text with the join to come; false
// when that paragraph does not anchor it.
bool takeNextTable(const CTTextPosition &position, const FoundText &found)
{
    Paragraph *next = position.paragraph ? position.paragraph->next : nullptr;
    if (!found.table || !next || next->tableManager() != found.table.get())
        return false;
    found.table->leaveText();
    next->setTableManager(nullptr);
    return true;
}

// The paragraph at the offset anchors the table again, which goes back into the chain.
void putTableBack(CTTextContainer *container, int offset, const FoundText &found)
{
    if (!found.table)
        return;
    const CTTextPosition at = CTUndoReplaceAll::positionAt(container, offset);
    Paragraph *p = at.paragraph;
    if (!p || p->tableManager() || at.paragraphOffset() != 0)
        return;
    // The parts go back to the frames they stood in when those still hold the chain.
    CTTextBlock *frame = container->firstBlock();
    if (const CTTable *first = found.table->part(0);
        first && first->hostBlock() && first->hostBlock()->textContainer() == container)
        frame = first->hostBlock();
    p->setTableManager(found.table.get());
    found.table->enterText(frame, p);
}

// A match found on its paragraph's drop cap letter is replaced from there: the replacement's
// first letter becomes the drop cap, as typing on it makes it.
bool onFoundDropCap(const CTTextPosition &position, const FoundText &found)
{
    const Paragraph *p = position.paragraph;
    return found.onDropCap && p && p->hasDropCap() && position.run == p->titbits().first()
            && position.charInRun == 0;
}

// A match that leaves paragraphs, drop caps and tables as they are, and whose found text is
// the text taken out.
bool plainMatch(const FoundText &found, int length)
{
    return !found.table && !found.joinedStyle && !found.onDropCap && !found.dropCap.shown
            && found.text.size() == length;
}

// All of the record's matches made at once, when each is plain; the position after the piece
// of the given index.
std::optional<CTTextPosition> replacedInOnePass(const SAll &record,
                                                std::vector<PlainReplacement::Piece> &&pieces,
                                                qsizetype last)
{
    if (!PlainReplacement::apply(record.container.get(), pieces))
        return std::nullopt;
    const PlainReplacement::Piece &piece = pieces.at(size_t(last));
    // Offsets after that piece moved by what the pieces before it changed in length.
    int moved = 0;
    for (qsizetype i = 0; i < last; ++i)
        moved += int(pieces[size_t(i)].text.size()) - pieces[size_t(i)].length;
    return CTUndoReplaceAll::positionAt(record.container.get(),
                                        piece.offset + moved + int(piece.text.size()));
}

} // namespace

CTUndoReplaceAll::CTUndoReplaceAll(const QList<SAll> &records, const QByteArray &search,
                                   const QByteArray &replacement,
                                   std::shared_ptr<CTTextContainer> origin, int originBefore,
                                   int originAfter)
    : CTUndoSubFrame(true, "Replace All"),
      m_records(records),
      m_search(search),
      m_replacement(replacement),
      m_origin(std::move(origin)),
      m_originBefore(originBefore),
      m_originAfter(originAfter)
{ }

CTUndoReplaceAll::~CTUndoReplaceAll() = default;

std::shared_ptr<CTTableManager> CTUndoReplaceAll::holdTable(CTTableManager *manager)
{
    if (!manager)
        return nullptr;
    manager->hold();
    return std::shared_ptr<CTTableManager>(manager, [](CTTableManager *m) { m->release(); });
}

bool CTUndoReplaceAll::isInDocument(const CTTextContainer *container)
{
    return container && container->firstBlock()
            && container->firstBlock()->textContainer() == container;
}

CTTextPosition CTUndoReplaceAll::positionAt(CTTextContainer *container, int offset)
{
    CTTextPosition position;
    position.block = container->firstBlock();
    position.paragraphList = &container->paragraphs();
    position.setTextOffset(offset);
    position.beforeDropCap = false;
    position.updateIndexes();
    return position;
}

int CTUndoReplaceAll::placeOf(const CTTextPosition &position)
{
    if (!position.paragraphList || !position.paragraph)
        return 0;
    int place = position.paragraphList->offsetOf(position.paragraph);
    for (const Paragraph *p = position.paragraphList->first(); p && p != position.paragraph;
         p = p->next) {
        if (p->hasDropCap())
            ++place;
    }
    return place + position.paragraphOffset();
}

CTTextPosition CTUndoReplaceAll::positionAtPlace(CTTextContainer *container, int place)
{
    Paragraph *p = container->paragraphs().first();
    int index = 0;
    int length = 0;
    for (; p; p = p->next, ++index) {
        length = p->length() + (p->hasDropCap() ? 1 : 0);
        if (place < length || !p->next)
            break;
        place -= length;
    }
    if (!p)
        return positionAt(container, 0);
    CTTextPosition position;
    position.block = container->firstBlock();
    position.paragraphList = &container->paragraphs();
    position.paragraph = p;
    position.paragraphIndex = index;
    position.toParagraphOffset(std::clamp(place, 0, std::max(length - 1, 0)));
    position.updateIndexes();
    return position;
}

void CTUndoReplaceAll::settleFoundDropCap(CTTextPosition &position, CTTextContainer *container,
                                          int offset, const FoundText &found)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    Paragraph *p = position.paragraph;
    if (!wp || !p)
        return;
    // The editor puts its caret back after a drop cap changes: it must not point into text the
    // replacements took out.
    wp->setCaret(position);
    if (found.dropCap.shown && !p->hasDropCap() && CTTextEditor::dropCapsOn(p)) {
        wp->editor()->makeDropCap(&position);
        position = positionAt(container, offset);
    } else if (!found.dropCap.shown && p->hasDropCap()) {
        wp->editor()->releaseDropCap(&position);
        position = positionAt(container, offset);
    }
}

CTTextPosition CTUndoReplaceAll::replaceDescending(const SAll &record, int searchLength,
                                                   const QByteArray &text)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp || record.offsets.isEmpty())
        return CTTextPosition();
    // Many matches in one paragraph would each move the rest of its text.
    std::vector<PlainReplacement::Piece> pieces;
    pieces.reserve(size_t(record.offsets.size()));
    for (qsizetype i = record.offsets.size() - 1; i >= 0; --i) {
        const FoundText found = record.found.value(i);
        if (!plainMatch(found, searchLength))
            break;
        pieces.push_back(
                {int(record.offsets.at(i)), searchLength, text,
                 found.attributes.isEmpty() ? nullptr : &record.found.at(i).attributes.at(0)});
    }
    if (qsizetype(pieces.size()) == record.offsets.size())
        if (const auto end = replacedInOnePass(record, std::move(pieces), 0))
            return *end;
    // The caret goes to the largest offset once and from there back from match to match, so
    // that a long text is walked once, not once per match.
    CTTextPosition position = positionAt(record.container.get(), int(record.offsets.first()));
    int at = int(record.offsets.first());
    for (qsizetype i = 0; i < record.offsets.size(); ++i) {
        const int offset = int(record.offsets.at(i));
        const FoundText found = record.found.value(i);
        // A match found over passed-over characters is longer than the search text.
        const int length = std::max(searchLength, int(found.text.size()));
        position.backward(at - offset);
        position.beforeDropCap = false;
        // A later replacement in the paragraph may have made or given back its drop cap,
        // which moves this match by a place.
        settleFoundDropCap(position, record.container.get(), offset, found);
        position.beforeDropCap = onFoundDropCap(position, found);
        const bool tableTaken = takeNextTable(position, found);
        // The replacement stands where the match stood: a tab on a drop cap goes before its
        // letter, not after it as typed.
        wp->editor()->replaceText(&position, length, text, found.attributes.mid(0, 1), true);
        // A paragraph end put in for the one taken out ends the paragraph there again: the
        // paragraph after it keeps its table.
        if (tableTaken && text.endsWith(char(13))) {
            putTableBack(record.container.get(), offset + int(text.size()), found);
            position = positionAt(record.container.get(), offset + int(text.size()));
        }
        // Where the replacement left the caret, not where its length says: emptying a
        // paragraph gives its drop cap back to the text, which moves the rest of it.
        at = position.textOffset();
    }
    return position;
}

CTTextPosition CTUndoReplaceAll::restoreAscending(const SAll &record, const QByteArray &replacement)
{
    const int replacedLength = int(replacement.size());
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp || record.offsets.isEmpty())
        return CTTextPosition();
    // The replacements stand where the matches stood, moved by the change in length of the
    // ones before them.
    std::vector<PlainReplacement::Piece> pieces;
    pieces.reserve(size_t(record.offsets.size()));
    int moved = 0;
    for (qsizetype i = record.offsets.size() - 1;
         i >= 0 && record.found.size() == record.offsets.size(); --i) {
        const FoundText &found = record.found.at(i);
        if (!plainMatch(found, int(found.text.size()))
            || std::any_of(found.attributes.cbegin(), found.attributes.cend(),
                           [&](const FontAttr &a) { return !(a == found.attributes.first()); }))
            break;
        pieces.push_back({int(record.offsets.at(i)) + moved, replacedLength, found.text,
                          found.attributes.isEmpty() ? nullptr : &found.attributes.first()});
        moved += replacedLength - int(found.text.size());
    }
    const qsizetype last = qsizetype(pieces.size()) - 1;
    if (last + 1 == record.offsets.size())
        if (const auto end = replacedInOnePass(record, std::move(pieces), last))
            return *end;
    CTTextPosition position = positionAt(record.container.get(), 0);
    int at = 0;
    for (qsizetype i = record.offsets.size() - 1; i >= 0; --i) {
        // Every earlier match has its text back, so the offset is as it was found.
        const int offset = int(record.offsets.at(i));
        const FoundText found = record.found.value(i);
        position.forward(offset - at);
        position.beforeDropCap = false;
        // Taking its last letters gave the drop cap back to the text, taking a leading tab
        // made its first letter one: the paragraph gets its drop cap back before its text.
        settleFoundDropCap(position, record.container.get(), offset, found);
        position.beforeDropCap = onFoundDropCap(position, found);
        // A replacement ending in a paragraph end left the table with the paragraph after it.
        if (replacement.endsWith(char(13)))
            takeNextTable(position, found);
        wp->editor()->replaceText(&position, replacedLength, found.text, found.attributes, true);
        // Taking the replacement out and typing the text back are backspaces and keys, which
        // make or give back drop caps as the letters left ask: the paragraph gets the drop cap
        // it had, or had not, when found, at its size, before the later offsets are walked.
        CTTextPosition start = positionAt(record.container.get(), offset);
        wp->setCaret(start);
        wp->editor()->settleDropCap(&start, found.dropCap);
        at = offset + int(found.text.size());
        // Put back on the drop cap, the match's first letter is the drop cap again.
        if (found.onDropCap && start.paragraph && start.paragraph->hasDropCap())
            --at;
        putTableBack(record.container.get(), at, found);
        // The paragraph split off again gets its own style back, and with it the drop cap it
        // had.
        if (found.joinedStyle) {
            CTTextPosition next = positionAt(record.container.get(), at);
            if (next.paragraph && next.paragraph->style()
                && !(*next.paragraph->style() == *found.joinedStyle))
                next.paragraph->setStyle(*found.joinedStyle);
            wp->setCaret(next);
            wp->editor()->settleDropCap(&next, found.joinedDropCap);
        }
        position = positionAt(record.container.get(), at);
    }
    return position;
}

void CTUndoReplaceAll::undo()
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    wp->setSelectionFlag(false);
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        if (!isInDocument(it->container.get()))
            continue;
        const CTTextPosition end = restoreAscending(*it, m_replacement);
        // The chain the caret returns to is laid out once, at the end.
        if (it->container != m_origin)
            wp->relayoutAndShowCaret(&end, 2);
    }
    if (!isInDocument(m_origin.get()))
        return;
    const CTTextPosition caret = positionAtPlace(m_origin.get(), m_originBefore);
    wp->setCaret(caret);
    wp->setAnchor(caret);
    wp->relayoutAfterUndo(&caret, 2);
}

void CTUndoReplaceAll::redo()
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    wp->setSelectionFlag(false);
    for (const SAll &record : std::as_const(m_records)) {
        if (!isInDocument(record.container.get()))
            continue;
        const CTTextPosition end = replaceDescending(record, int(m_search.size()), m_replacement);
        if (record.container != m_origin)
            wp->relayoutAndShowCaret(&end, 2);
    }
    if (!isInDocument(m_origin.get()))
        return;
    const CTTextPosition caret = positionAtPlace(m_origin.get(), m_originAfter);
    wp->setCaret(caret);
    wp->setAnchor(caret);
    wp->relayoutAfterUndo(&caret, 2);
}
