#ifndef PARVANE_FUZZ_DOCUMENTCHECKER_H
#define PARVANE_FUZZ_DOCUMENTCHECKER_H

#include <QHash>
#include <QList>
#include <QPointer>
#include <QPolygon>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

class CTBlock;
class CTDocument;
class CTDocumentView;
class CTPage;
class CTTableManager;
class CTTextBlock;
class CTTextPosition;

// What a user sees of a document, taken apart so that two states can be compared piece by
// piece: the saved bytes, the text of every chain, the shape of every table and the outline of
// every block. Each check answers an empty string when it holds, else what failed.
class DocumentChecker
{
public:
    struct TableShape
    {
        int rows = 0; // the parts' rows added up
        int columns = 0;
        friend bool operator==(const TableShape &, const TableShape &) = default;
    };

    struct View
    {
        QByteArray bytes;
        QStringList chainTexts; // by chain, in the order of the chains' first blocks
        QList<TableShape> tables;
        QList<QPolygon> outlines; // every user block's outline on its page, in page order
        // Per outline: an auto-shape that a file keeps as frame and handles and lays out anew
        // when read.
        QList<bool> laidOutWhenRead;
        int pages = 0;
        // Per text block of a chain: the index of its chain in chainTexts. Compared only with
        // the same document after an action that removes no block.
        QHash<const void *, int> chainOfBlock;
        // Per table part: its rows' shares of its height as the file writes them, worked out
        // from the rows' heights.
        QSet<QString> rowShares;
    };

    // Where a key found the caret, to judge what the key did: the text of the caret's chain as
    // the user reads it (a drop cap's letters before their paragraph's runs), the caret's place
    // in it, the selection's ends and the caret's paragraph's ends.
    struct KeyStart
    {
        QPointer<CTTextBlock> block; // the caret's block; null without a caret
        QString text;
        int caret = 0;
        int selectionFrom = -1; // -1 without a selection
        int selectionTo = -1;
        int paragraphFrom = 0;
        int paragraphTo = 0; // past the paragraph's end mark
    };

    // The document as it would be saved, without touching the disk or the modified flag.
    static QByteArray savedBytes(CTDocument &document);
    static View viewOf(CTDocument &document);

    // Two states that must look the same to the user.
    static QString compare(const View &expected, const View &actual);
    // A document as saved and as read back from those bytes. An auto-shape read from its frame
    // is laid out anew, turned about the page origin in whole units: its handles may come back
    // a unit off and its outline up to three, which no user sees; everything else must match.
    static QString compareReread(const View &saved, const View &read);
    // The characters of every chain, whatever chains they are in now: linking and unlinking
    // moves text between chains but loses none.
    static QString sameCharacters(const View &before, const View &after);
    // Every table keeps its rows and columns, in the order of the text; or in any order, where
    // linking or unlinking may put one chain's text, and its tables, before another's.
    enum class TableOrder { Text, Any };
    static QString sameTables(const View &before, const View &after,
                              TableOrder order = TableOrder::Text);
    // Every chain lays out no more characters than it holds.
    static QString layoutFault(CTDocument &document);

    // After typing: every chain lays out all its characters unless its last block is full, that
    // is laid out and reached by text it could not hold. A block the text does not reach, or
    // one still waiting for its layout, at the end of a chain whose text goes on holds text
    // that no block shows. A last block holding the rows of a table that run on past it is full
    // too, and so is one without lines whose next paragraph's drop cap it has no room for.
    static QString unlaidTextFault(CTDocument &document);
    // No table part draws a row below its block's bottom or past its page; a part's first row
    // is drawn whatever its height.
    static QString tableOverflowFault(CTDocument &document);
    // A page the view shows prints, pixel for pixel, as the view draws it without its marks.
    static QString printedPageFault(CTDocumentView &view, CTPage &page);
    // Every table part of a table whose text is laid out lies in a block of its chain, later
    // in the chain than the part before it and below its block's top; a part draws all its rows
    // but in the chain's last block, which keeps those no block had room for; and no part draws
    // rows over another's in the same block.
    static QString tableFlowFault(CTDocument &document);
    // A drop cap laid out in its paragraph is drawn at a size: its letters are out of the runs.
    static QString hiddenDropCapFault(CTDocument &document);

    // Every table anchored in the text of a chain, with the chain's first block, in page order.
    static QList<std::pair<CTTextBlock *, CTTableManager *>> anchoredTables(CTDocument &document);
    // The texts of the table's cells, part after part, each row by row.
    static QStringList cellTexts(const CTTableManager &table);
    // The chain whose first block this is lays out fewer characters than it holds.
    static bool overflows(CTTextBlock *head);
    // A paste of text holding tables made tables: those it made hold what the copied ones held.
    // Judged where the paste made as many tables as were copied.
    static QString pastedTablesFault(const QList<QStringList> &before,
                                     const QList<QStringList> &copied,
                                     const QList<QStringList> &after);

    // The state before a key; anchor null when nothing is selected.
    static KeyStart keyStart(const CTTextPosition &caret, const CTTextPosition *anchor);
    // A key that deletes takes out selected text, or text from the caret on (forward) or up to
    // the caret (backward), and puts nothing in: whatever the layout shows, the text away from
    // the caret stays. A deletion to the line's end or start stays in the caret's paragraph and
    // leaves its end mark.
    enum class Deletion { Forward, Backward, ToLineEnd, ToLineStart };
    static QString deletingKeyFault(const KeyStart &start, Deletion direction);
    // A key to the line's start or end, with Shift or not, keeps the caret in its paragraph:
    // the paragraph of the row it is shown on.
    static QString lineKeyFault(const KeyStart &start, const CTTextPosition &caret);

    // A typed character stands before the caret. While a caret was shown before the key, the
    // character must be there unless the program said why it took none; without one it is
    // looked for only where the document changed.
    static QString typingFault(const CTTextPosition &caret, QChar typed, bool changed,
                               bool caretWasShown, bool announced);
    // After Link... on blocks of other chains: the joined chain holds the chains' texts in the
    // order of their blocks.
    static QString linkOrderFault(const View &before, CTDocument &document);
    // What identifies a block for the user apart from its place: kind, size and text.
    static QStringList printsOf(const QList<CTBlock *> &blocks);
    // Blocks pasted (new blocks in stacking order) from blocks copied in stacking order keep
    // that order; a paste of something else is not judged.
    static QString pastedOrderFault(const QStringList &copied, const QStringList &pasted);

    // After a page was chosen in the layout tree (its number): the blocks a paste made are on
    // it, and a Delete that took pages out took it among them.
    static QString treeChoiceFault(int chosenPage, const QList<int> &newBlockPages,
                                   int pagesRemoved, bool chosenRemoved);

    // The modified flag after an action: set by every change, cleared by a save, left alone by
    // an action that changes nothing.
    static QString modifiedFault(const View &before, const View &after, bool wasModified,
                                 bool isModified, bool saved, bool changesNothing);

    // An action that recorded an undo step, and an undo or a redo, changed the document: each
    // leaves it modified, whatever it changed, unless the action ended in a save.
    static QString recordedFault(bool recorded, bool isModified, bool saved);

    // A saved file read by a parser of another make than the program's reader: the prologue
    // the file form gives, then elements that are well-formed XML, read as Latin-1 as the
    // prologue says.
    static QString wellFormedFault(const QByteArray &file);

    // A print into a PDF file holds the sheets asked for (the pages of the range times the
    // copies), each of the orientation asked for.
    static QString printedFileFault(const QByteArray &pdf, int sheets, bool landscape);

    // Where two byte strings first differ, with the lines around it.
    static QString firstDifference(const QByteArray &a, const QByteArray &b);

private:
    static QString compareWith(const View &expected, const View &actual, bool reread);
};

#endif
