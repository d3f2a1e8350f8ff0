/*
 * Makes a batch of replacements directly in the run texts of a container, without moving a caret.
 * A first pass walks paragraphs, runs and pieces forward together, checks each piece and notes its
 * place; any refusal returns before a change is made. A second pass rewrites the runs from those
 * places, then rebuilds and measures the words of each paragraph touched.
 */
#include "text/editing/plainreplacement.h"

#include "text/editing/texteditor.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

namespace {

bool holdsSpecial(QByteArrayView text)
{
    return text.contains(TextChar::tab) || text.contains(TextChar::lineBreak)
            || text.contains(TextChar::paragraphEnd);
}

// A paragraph whose words the run texts alone make again.
bool plainParagraph(const Paragraph *p)
{
    // The style alone is enough to refuse: the editor makes drop caps while it types and deletes,
    // and this rewrite does not.
    if (p->hasDropCap() || CTTextEditor::dropCapsOn(p) || p->tableManager())
        return false;
    for (const Titbit *run : p->titbits()) {
        // Offsets are compared with count but the slices are cut from text, so the two must agree.
        if (!run->fontAttr() || run->count != run->text.size())
            return false;
    }
    return true;
}

// Where a piece stands: its run and the run's first offset in the text.
struct Place
{
    Paragraph *paragraph = nullptr;
    Titbit *run = nullptr;
    int runStart = 0;
};

} // namespace

bool PlainReplacement::apply(CTTextContainer *container, const std::vector<Piece> &pieces)
{
    if (!container || pieces.empty())
        return false;
    // 1. Every piece found and checked before anything changes.
    std::vector<Place> places;
    places.reserve(pieces.size());
    Paragraph *p = container->paragraphs().first();
    int paragraphStart = 0;
    int paragraphLength = p ? p->length() : 0;
    Titbit *run = p ? p->titbits().first() : nullptr;
    int runStart = 0;
    const Paragraph *checked = nullptr;
    int previousEnd = 0;
    // Characters the pieces leave in the run they stand in: a run emptied would have to go.
    const Titbit *counted = nullptr;
    int left = 1;
    for (const Piece &piece : pieces) {
        // Starting from 0, previousEnd also refuses a negative offset; pieces that just touch
        // pass.
        if (piece.length <= 0 || piece.offset < previousEnd || holdsSpecial(piece.text))
            return false;
        previousEnd = piece.offset + piece.length;
        // Paragraphs passed over here need not be plain, only those a piece falls in.
        while (p && piece.offset >= paragraphStart + paragraphLength) {
            paragraphStart += paragraphLength;
            p = p->next;
            paragraphLength = p ? p->length() : 0;
            run = p ? p->titbits().first() : nullptr;
            runStart = paragraphStart;
        }
        if (!p)
            return false;
        if (checked != p && !plainParagraph(p))
            return false;
        checked = p;
        while (run && piece.offset >= runStart + run->count) {
            runStart += run->count;
            run = run->next;
        }
        // A piece may end exactly at the run's end: in a run from 10 with count 6, offset 14 takes
        // length 2 but not 3.
        if (!run || previousEnd > runStart + run->count)
            return false;
        const int inRun = piece.offset - runStart;
        if (holdsSpecial(QByteArrayView(run->text).sliced(inRun, piece.length))
            || (piece.attributes && !(*run->fontAttr() == *piece.attributes)))
            return false;
        // Judged only when the pieces move on to another run; the last run is judged after the
        // loop. A run of 5 losing 2 and 3 characters and gaining 1 keeps 1 and passes; gaining
        // none, it is refused.
        if (counted != run && left <= 0)
            return false;
        if (counted != run) {
            counted = run;
            left = run->count;
        }
        left += int(piece.text.size()) - piece.length;
        places.push_back({p, run, runStart});
    }
    if (left <= 0)
        return false;
    // 2. Each run written once, each paragraph's words made and measured once.
    for (size_t i = 0; i < pieces.size();) {
        // Piece offsets and run starts both count in the old text, so runs already rewritten do
        // not shift them. With "abcdef" starting at 10, "X" for 2 characters at 11 and nothing for
        // 1 at 14 give "aXdf".
        Titbit *r = places[i].run;
        const int start = places[i].runStart;
        QByteArray text;
        text.reserve(r->text.size());
        int copied = 0;
        for (; i < pieces.size() && places[i].run == r; ++i) {
            const int inRun = pieces[i].offset - start;
            text.append(QByteArrayView(r->text).sliced(copied, inRun - copied));
            text.append(pieces[i].text);
            copied = inRun + pieces[i].length;
        }
        text.append(QByteArrayView(r->text).sliced(copied));
        r->text = text;
        r->count = int(text.size());
        Paragraph *paragraph = places[i - 1].paragraph;
        // The words wait until the paragraph's last changed run is written.
        if (i < pieces.size() && places[i].paragraph == paragraph)
            continue;
        paragraph->rebuildWords();
        // The editor tests a word's space as well as its kind, so a special word carries its kind
        // in both.
        for (Word *word : paragraph->words()) {
            if (word->isSpecial())
                word->space = word->kind;
        }
        CTTextContainer::measureParagraph(paragraph);
        container->paragraphs().lengthChanged(paragraph);
    }
    return true;
}
