// Writes the seed corpus of the editing target: short sequences of user actions that together
// take every action at least once. Each byte below follows the decoding of EditingSession.
// cmake --build <build> --target write_editing_seeds && <build>/fuzz/write_editing_seeds
#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

using Bytes = QByteArray;

Bytes bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// File > New: kind 1 text document, 2 book, 3 newspaper; 1 to 4 pages.
Bytes newDocument(int kind, int pages) { return bytes({(kind - 1) + 3 * (pages - 1)}); }
// A click at a point given in 255ths of the page (a little past its edges), on page index.
Bytes clickAt(int page, int x, int y, bool shift = false)
{
    return bytes({0, 0, shift, page, x, y});
}
// 1 Home, 2 End, 3 Up, 4 Down, 5 PageUp, 6 PageDown, 7 Ctrl+Home, 8 Ctrl+End, 9 Left, 10 Right.
Bytes caretKey(int which, bool shift = false) { return bytes({0, which, shift}); }
Bytes typeText(const char *text)
{
    Bytes b;
    for (const char *c = text; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            b += bytes({1, *c - 'a'});
        else if (*c == ' ')
            b += bytes({1, 26});
        else if (*c == '\r')
            b += bytes({1, 28});
        else if (*c == '\n') // Shift+Return
            b += bytes({1, 30});
        else if (*c == '\t')
            b += bytes({1, 31});
        else if (*c >= '0' && *c <= '9')
            b += bytes({1, 39, *c - '0'});
    }
    return b;
}
Bytes backSpace() { return bytes({1, 32}); }
Bytes deleteKey() { return bytes({1, 35}); }
Bytes functionKey(int n) { return bytes({1, n == 1 ? 37 : 38}); }
// 0 Select All, 1 Cut, 2 Copy, 3 Paste.
Bytes edit(int which) { return bytes({3, which}); }
Bytes replaceAll(int find, int replace) { return bytes({3, 4, find, replace}); }
// 0 Bold, 1 Italic, 2 Underline, 3 sub/superscript, 4 font family, 5 size, 6 colour.
Bytes character(int which, int a = 0, int b = 0, int c = 0) { return bytes({4, which, a, b, c}); }
Bytes align(int which) { return bytes({5, 0, which}); }
Bytes paragraph(int align, int spaceKind, int space, int firstKind, int first, bool keep, int lines)
{
    return bytes({5, 1, align, spaceKind, space, firstKind, first, keep, lines});
}
Bytes margins(int top, int left, int right, int bottom)
{
    return bytes({5, 3, top, left, right, bottom});
}
Bytes tabStop(int position, int alignment, int leader)
{
    // between(0, 400) reads one byte: position % 401.
    return bytes({5, 4, position, alignment, leader});
}
// 0 None, 1 Dropped, 2 Inside.
Bytes dropCap(int position, int lines, int characters)
{
    return bytes({6, position, lines - 1, characters - 1});
}
Bytes insertTable(int columns, int rows, bool fit = false)
{
    return bytes({7, columns - 1, rows - 1, fit});
}
// 0 Add Row, 1 Add Column, 2 Delete Row, 3 Delete Column, 6 Properties, 7 Delete Table,
// 8 Insert Row, 9 Insert Column.
Bytes table(int which, int count = 1) { return bytes({8, which, count - 1}); }
Bytes mergeCells(int rows, int columns) { return bytes({8, 4, 0, rows, columns}); }
Bytes splitCells(int rows, int columns, int intoRows, int intoColumns)
{
    return bytes({8, 5, 0, rows, columns, intoRows - 1, intoColumns - 1});
}
Bytes tableSpacing(int spacing) { return bytes({8, 6, 0, spacing}); }
// kind 0..3 the plain outlines, 4.. the auto-shape families.
Bytes draw(bool object, int kind, int page, int x1, int y1, int x2, int y2)
{
    return bytes({9, object, kind, page, x1, y1, x2, y2});
}
// 0 drag, 1 handle, 2 handle three times as far, 3 rotate, 4 skew, 5 flip h, 6 flip v.
Bytes transform(int block, int which, int dx, int dy, int handle = 0)
{
    return bytes({10, block, which, dx & 0xff, dy & 0xff, handle});
}
// 0 Send Behind, 1 Bring Front, 2 Send Backward, 3 Bring Forward, 4 Delete.
Bytes order(int block, int which) { return bytes({11, block, which}); }
// 0 after, 1 before, 2 unlink.
Bytes link(int source, int target, int which) { return bytes({12, source, target, which}); }
Bytes insertPages(int after, int count) { return bytes({13, 1, after, count - 1}); }
Bytes deletePages(int page, int count) { return bytes({13, 0, page, count - 1}); }
// 0 Copy, 1 Cut of the block; 2 Paste onto the page.
Bytes blockClipboard(int block, int which, int page = 0) { return bytes({14, block, which, page}); }
Bytes undo(int steps) { return bytes({15, 1, 0, steps - 1}); }
Bytes redo(int steps) { return bytes({15, 1, 1, steps - 1}); }
Bytes save(bool reopen) { return bytes({15, 0, reopen}); }
// Insert > Page (or Section) after a page (section), then a letter typed.
Bytes insertAndType(bool sections, int after, int count, char letter)
{
    return bytes({29, sections, after, count - 1, letter - 'a'});
}
// The block with those that overlap it (up to more), copied and pasted with the select tool.
Bytes pasteOverlapping(int block, int more) { return bytes({30, block, more - 1}); }
// A page clicked in the layout tree, then Edit > Paste or Delete of count pages.
Bytes treePaste(int page) { return bytes({31, page, 0, 0}); }
Bytes treeDelete(int page, int count) { return bytes({31, page, 1, count - 1}); }

// The later kinds, each a first byte from 224 on. A table is chosen among those in text, one of
// several parts counting twice.
// The text before the table selected: 0..4 font size 24, 48, 72, 127, 6; 5, 6 a font; 7, 8 a drop
// cap of lines set and removed; 9 a drop cap set.
Bytes textAboveTable(int table, int which, int lines = 1)
{
    return bytes({224, table, which, lines - 1});
}
// Table > Cells on rows of a part: range 0 the whole part, 1 from the row on, 2 the row; height
// 0..7 for 20, 40, 150, 400, 700, 900, 999, 1000.
Bytes cellHeights(int table, int part, int range, int row, int height, bool exact)
{
    return bytes({225, table, part, range, row, height, exact});
}
// The text of the table's chain copied and pasted at its end, or into the text block target.
Bytes tableTextPaste(int table, bool elsewhere, int target = 0)
{
    return bytes({226, table, elsewhere, target});
}
// At the end of a chain's text (chain below 192 picks among those running past their last
// block), back letters to the left: 0 F1, 1 F2, 2 Home, 3 End, 4 Shift+Home, 5 Shift+End.
Bytes keyAtTextEnd(int chain, int back, int which) { return bytes({227, chain, back, which}); }
// Home, a tab typed (or not), a drop cap of lines (0 to 4), then 0 nothing, 1 Home and Delete,
// 2 Home, Right and BackSpace, 3 BackSpace.
Bytes leadingTabDropCap(int block, bool tab, int position, int lines, int after)
{
    return bytes({228, block, tab, position, lines, after});
}
// 254 then 254 picks Replace All of codes; 254, 255 and a further byte pick the newest kinds.
// Replace All in the text of a table's chain: find 0 "^r", 1 "^t", 2 "^n", 3 "^r", 4 "e", 5 " ";
// replacement 0 " ", 1 "", 2 "^r", 3 "^t", 4 "^n", 5 "x", 6 "^r^r", 7 "ab".
Bytes replaceCodes(int table, int find, int replace, bool linkedBlocks = false)
{
    return bytes({254, 254, table, find, replace, linkedBlocks});
}
// Presses in one Find and Replace dialog, the caret first left (0), at the start (1) or at the
// end (2) of the chain: 0 All, 1 Up, 2 Down, 3..5 Find Next, 6, 7 Replace; find 0 "a", 1 "e",
// 2 "^r", 3 "ab", 4 " ", 5 "^t", 6 "t", 7 "^n"; replacement 0 "x", 1 "", 2 "^r", 3 "zz", 4 "E",
// 5 "^t". The messages are answered Yes where yesMask has the bit of their turn.
Bytes findDirections(int block, int start, int find, int replace, int yesMask,
                     std::initializer_list<int> presses)
{
    Bytes b = bytes(
            {254, 255, 0, 0, block, start, find, replace, 0, yesMask, int(presses.size()) - 1});
    for (int p : presses)
        b += bytes({p});
    return b;
}

// Table > Merge, or Table > Split into the range's rows (columns) times 1, 2, 3 for picks 0 to 2
// or half of them for 3, of a part's cells: shape 0 whole rows from a row on and more, 1 whole
// columns, 2 the cells along one side (more: 0 left, 1 above, 2 right, 3 below) of a merged area.
Bytes mergeSplit(int table, int part, int shape, int at, int more, bool split, int rows = 0,
                 int columns = 0)
{
    return bytes({254, 255, 3, table, part, shape, at, more, split, rows, columns});
}
// Table > Cells... on a row of a part and more after it: height 0..7 for 0, 20, 30, 40, 60, 150,
// 400, 999; behaviour 0 Exact, 1 At Least, 2 as the page shows it, 3 At Least with the value.
Bytes rowBehaviour(int table, int part, int row, int more, int height, int behaviour, int value = 0)
{
    return bytes({254, 255, 4, table, part, row, more, height, behaviour, value});
}

// A click in the page's own text block.
Bytes intoText() { return clickAt(0, 60, 40); }

void put(const char *name, const Bytes &content)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", name);
        std::exit(1);
    }
}

} // namespace

int main()
{
    put("typing",
        newDocument(1, 1) + intoText() + typeText("hello world\rsecond\nline\tend 42") + caretKey(1)
                + caretKey(2, true) + caretKey(3) + caretKey(4) + caretKey(5) + caretKey(6)
                + caretKey(7) + caretKey(8, true) + caretKey(9) + caretKey(10, true) + backSpace()
                + deleteKey() + functionKey(1) + functionKey(2) + clickAt(0, 100, 50, true)
                + undo(2) + redo(1) + save(false) + typeText("x"));
    put("clipboard-text",
        newDocument(1, 2) + intoText() + typeText("banana split\rtwo") + edit(0) + edit(2)
                + caretKey(8) + edit(3) + caretKey(7) + caretKey(2, true) + edit(1) + caretKey(8)
                + edit(3) + replaceAll(0, 2) + replaceAll(3, 4) + replaceAll(2, 0) + undo(3)
                + redo(2));
    put("character-format",
        newDocument(1, 1) + intoText() + typeText("formatted words") + edit(0) + character(0)
                + character(1) + character(2) + character(3, 0) + character(3, 1) + character(4, 1)
                + character(5, 4) + character(6, 200, 20, 20) + undo(4) + redo(4));
    put("paragraph-format",
        newDocument(1, 1) + intoText() + typeText("one\rtwo\rthree") + align(1) + align(2)
                + align(3) + edit(0) + paragraph(2, 2, 12, 1, 20, true, 2) + margins(10, 20, 30, 5)
                + tabStop(120, 1, 1) + tabStop(44, 2, 3) + undo(3) + save(true) + typeText("more"));
    put("drop-caps",
        newDocument(1, 1) + intoText() + typeText("drop capital\rnext") + caretKey(7)
                + dropCap(1, 3, 1) + dropCap(2, 5, 4) + dropCap(0, 1, 1) + dropCap(1, 2, 2)
                + undo(2) + redo(1) + typeText("ab") + undo(1));
    put("table-rows-and-columns",
        newDocument(1, 1) + intoText() + typeText("before\r") + insertTable(3, 4) + typeText("cell")
                + table(0, 2) + table(1, 1) + table(2) + table(3) + table(8, 1) + table(9, 1)
                + undo(3) + redo(2) + table(7) + undo(1));
    put("table-cells",
        newDocument(1, 1) + intoText() + insertTable(3, 4) + typeText("ab") + mergeCells(1, 1)
                + splitCells(0, 0, 2, 2) + tableSpacing(4) + undo(2) + redo(1));
    // Enough rows to run onto the second page and past its block, a few rows out of sight.
    put("long-table",
        newDocument(1, 2) + intoText() + insertTable(4, 38, true) + typeText("x") + caretKey(8)
                + table(2) + undo(1) + redo(1));
    // Flips and a resize past the opposite handle are in the kept finding flip-survives-reopen.
    put("blocks",
        newDocument(1, 1) + draw(false, 0, 0, 40, 40, 120, 100)
                + draw(true, 1, 0, 140, 40, 220, 110) + draw(false, 4, 0, 40, 130, 120, 200)
                + transform(0, 0, 20, -10) + transform(1, 1, 30, 20, 3) + transform(2, 3, 30, 0)
                + transform(2, 4, 15, 0, 5) + order(0, 0) + order(1, 1) + order(2, 2) + order(0, 3)
                + undo(4) + redo(4) + order(1, 4) + undo(1));
    // Every family of auto-shape, in two inputs so that each stays quick to replay.
    Bytes shapes = newDocument(1, 1);
    Bytes moreShapes = newDocument(1, 1);
    for (int kind = 2; kind < 24; ++kind) {
        (kind < 13 ? shapes : moreShapes) += draw(kind % 2, kind, 0, 10 + kind * 9, 20 + kind * 5,
                                                  60 + kind * 8, 90 + kind * 6);
    }
    put("auto-shapes", shapes + undo(3) + redo(2) + transform(5, 1, 40, 40, 0));
    put("more-auto-shapes", moreShapes + transform(3, 3, 45, 0));
    put("links",
        newDocument(1, 2) + draw(false, 0, 0, 30, 30, 120, 60) + draw(false, 0, 1, 30, 30, 120, 60)
                + draw(false, 0, 0, 130, 130, 220, 160)
                + typeText("linked text that flows on and on") + link(1, 2, 0) + undo(1) + redo(1));
    put("link-before",
        newDocument(1, 1) + draw(false, 0, 0, 30, 30, 120, 60)
                + draw(false, 0, 0, 130, 130, 220, 160) + typeText("ab") + link(1, 2, 1) + undo(1)
                + redo(1));
    put("unlink",
        newDocument(1, 1) + draw(false, 0, 0, 30, 30, 120, 60)
                + draw(false, 0, 0, 130, 130, 220, 160) + typeText("two blocks") + link(1, 2, 0)
                + link(1, 1, 2) + typeText("x"));
    put("pages-and-block-clipboard",
        newDocument(2, 3) + draw(true, 0, 0, 40, 40, 100, 100) + blockClipboard(0, 0)
                + blockClipboard(0, 2, 1) + blockClipboard(1, 1) + blockClipboard(0, 2, 2)
                + insertPages(3, 2) + insertPages(0, 1) + deletePages(2, 1) + undo(3) + redo(3));
    put("newspaper",
        newDocument(3, 4) + intoText() + typeText("column text\r") + edit(0) + edit(1) + edit(3)
                + save(true) + undo(1));
    put("insert-page-then-type",
        newDocument(1, 2) + intoText() + typeText("ab") + insertAndType(false, 1, 1, 'c')
                + insertAndType(false, 0, 2, 'd') + typeText("e") + undo(2) + redo(2));
    put("insert-section-then-type",
        newDocument(1, 2) + intoText() + typeText("ab") + insertAndType(true, 1, 1, 'c')
                + insertAndType(true, 0, 1, 'd') + typeText("e") + undo(2) + redo(2));
    put("paste-overlapping-blocks",
        newDocument(1, 1) + draw(false, 0, 0, 40, 40, 140, 120) + typeText("under")
                + draw(true, 1, 0, 80, 60, 200, 150) + draw(false, 4, 0, 60, 90, 120, 200)
                + pasteOverlapping(0, 3) + undo(1) + redo(1));
    put("book-spread-pages-in-the-tree",
        newDocument(2, 4) + draw(true, 0, 0, 40, 40, 100, 100) + blockClipboard(0, 0)
                + treePaste(1) + treePaste(2) + treeDelete(2, 1) + treeDelete(1, 2) + undo(2)
                + redo(1));
    // A table flowing onto the next page under text that grows and shrinks above it.
    put("table-under-text-that-grows",
        newDocument(1, 2) + intoText() + typeText("above\r") + insertTable(3, 30)
                + textAboveTable(0, 2) + textAboveTable(0, 7, 3) + textAboveTable(0, 5) + undo(2)
                + redo(2));
    put("cell-heights-of-a-table-of-two-parts",
        newDocument(1, 2) + intoText() + insertTable(2, 30) + cellHeights(0, 1, 2, 1, 3, false)
                + typeText("x"));
    put("text-holding-a-table-pasted",
        newDocument(1, 2) + intoText() + typeText("a\r") + insertTable(2, 30) + typeText("cell")
                + tableTextPaste(0, false) + undo(1) + redo(1));
    // The same keys with the chain's text running on past its last block are findings kept
    // apart, until they hold.
    put("keys-at-the-end-of-text",
        newDocument(1, 1) + draw(false, 0, 0, 40, 40, 160, 120) + clickAt(0, 50, 44)
                + typeText("words that run on past the block\rand more") + keyAtTextEnd(1, 1, 0)
                + keyAtTextEnd(1, 0, 1) + keyAtTextEnd(1, 2, 2) + keyAtTextEnd(1, 0, 3)
                + keyAtTextEnd(1, 1, 4) + keyAtTextEnd(1, 0, 5) + undo(2));
    put("drop-caps-over-leading-tabs",
        newDocument(1, 1) + intoText() + typeText("tabbed\rnext") + leadingTabDropCap(0, true, 1, 2, 1)
                + leadingTabDropCap(0, true, 2, 3, 2) + leadingTabDropCap(0, false, 1, 4, 3)
                + undo(3) + redo(1));
    put("merge-and-split-of-whole-rows-columns-and-beside-merged-areas",
        newDocument(1, 1) + intoText() + insertTable(4, 5) + typeText("ab")
                + mergeSplit(0, 0, 0, 1, 1, false) + undo(1) + redo(1)
                + mergeSplit(0, 0, 1, 1, 0, false) + mergeSplit(0, 0, 2, 0, 3, true, 1, 0)
                + mergeSplit(0, 0, 2, 0, 0, true, 0, 1) + undo(2) + redo(2) + save(true));
    put("row-heights-at-least-and-exact",
        newDocument(1, 1) + intoText() + insertTable(3, 4) + typeText("a")
                + rowBehaviour(0, 0, 0, 1, 4, 2) + rowBehaviour(0, 0, 1, 0, 2, 0)
                + rowBehaviour(0, 0, 2, 2, 6, 3, 4) + undo(2) + redo(1) + save(true));
    put("paragraph-ends-replaced-around-a-table",
        newDocument(1, 1) + intoText() + typeText("one\rtwo\r") + insertTable(3, 3) + typeText("a")
                + intoText() + caretKey(8) + typeText("three") + replaceCodes(0, 0, 0) + undo(1)
                + redo(1) + undo(1));
    put("find-and-replace-changing-direction",
        newDocument(1, 1) + intoText() + typeText("one dog\rtwo dog\rtail words here")
                + findDirections(0, 1, 1, 0, 1, {2, 3, 3, 3, 3, 3, 1, 3, 6, 0, 3, 6}) + undo(1));
    return 0;
}
