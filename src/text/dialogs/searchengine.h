#ifndef PARVANE_SEARCHENGINE_H
#define PARVANE_SEARCHENGINE_H

#include "text/editing/undoreplaceall.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

class CTBlock;
class CTDocument;
class CTTextContainer;
class CTWordProcessor;
class Paragraph;
struct Titbit;

// Walks the characters of one chain's text, or of every chain of the document, with a cursor of
// its own and compares them with a search text. A match found is selected through the word
// processor, so that the user sees it; while collecting for Replace All the matches are only
// recorded. The text is compared byte by byte as ISO 8859-1, and never across a paragraph end.
class CTSearchEngine
{
public:
    // Takes the current word processor, its caret and its document's blocks, and clears a shown
    // selection.
    CTSearchEngine();
    ~CTSearchEngine();
    CTSearchEngine(const CTSearchEngine &) = delete;
    CTSearchEngine &operator=(const CTSearchEngine &) = delete;

    // Whole document: the chains of the document's blocks in list order, each followed by the
    // cells of the tables it holds; else the caret's chain.
    void buildContainerList();
    // Cursor and origin to the caret.
    void reset();
    // The cursor to the caret; searching backward it then steps back count characters.
    void syncToCaret(int count);
    bool find(const QByteArray &text);
    // The selected match replaced, as one "Replace" step.
    void replaceCurrent(const QByteArray &replacement, int lengthDifference);
    // Replace All: every match recorded and the undo record made; false when nothing matched.
    bool collectAll(const QByteArray &text, const QByteArray &replacement, int lengthDifference);
    // Replace All: the recorded matches replaced, each chain laid out once, the caret back at
    // its place. A match takes the search length, and the characters passed over inside it.
    void applyAll(const QByteArray &replacement, int searchLength);
    void toStart();
    void toEnd();
    // The cursor n characters back, as a backward search steps.
    void stepBack(int n);

    void setBackward(bool on) { m_backward = on; }
    bool isBackward() const { return m_backward; }
    void setWrapAtEnd(bool on) { m_wrapAtEnd = on; }
    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    void setWholeDocument(bool on) { m_wholeDocument = on; }
    void clearWrapped() { m_wrapped = false; }
    // Matches recorded by the last Replace All.
    int total() const { return m_total; }
    int containerCount() const { return int(m_containers.size()); }

    // Characters with this code are passed over inside a match.
    static constexpr char skipCharacter = 31;

private:
    struct Cursor
    {
        int container = -1; // index in the container list
        Paragraph *paragraph = nullptr;
        Titbit *run = nullptr;
        int index = 0; // in the run
        // On the paragraph's drop cap letter, which stands before the run's first character
        // at the same place in the runs.
        bool dropCap = false;
    };

    CTTextContainer *containerAt(int index) const;
    // -1 when the cursor stands on nothing.
    int characterAt(const Cursor &cursor) const;
    bool same(int a, char b) const;
    void cursorToCaret();
    void cursorToFirst(int container);
    void cursorToLast(int container);
    // Within the paragraph; false at its last character.
    static bool stepInParagraph(Cursor &cursor);
    // The next character of the container, in this paragraph or a later one; false at its end.
    static bool stepInChain(Cursor &cursor);
    static bool stepBackInParagraph(Cursor &cursor);
    void scanForward();
    void scanBack();
    void scanCollecting();
    void checkOrigin();
    bool matchRest();
    // The characters of the match, those passed over included, with their attributes.
    FoundText textAtMatch() const;
    // Closes the offsets of the cursor's container into a record.
    void closeContainerRecord();
    void selectMatch();
    // Characters before the cursor's in its container's text.
    int textOffset(const Cursor &cursor) const;
    // The caret at the character offset of the container; never on the drop-cap stop.
    void caretTo(CTTextContainer *container, int offset);

    bool m_endReached = false;
    bool m_wrapped = false;
    bool m_backward = false;
    bool m_wrapAtEnd = true;
    bool m_caseSensitive = false;
    bool m_wholeDocument = true;
    bool m_collecting = false;
    QByteArray m_text;
    QByteArray m_replacement;
    int m_total = 0;
    QList<uint> m_offsets; // of the container being collected, latest first
    QList<FoundText> m_found; // what stood at each of those offsets
    CTDocument *m_document = nullptr;
    CTWordProcessor *m_wp = nullptr;
    QList<CTBlock *> m_blocks;
    // Shared with the chains' blocks, as the blocks hold them.
    std::vector<std::shared_ptr<CTTextContainer>> m_containers;
    int m_current = -1; // the caret's container in the list
    std::shared_ptr<CTTextContainer> m_origin;
    int m_originOffset = 0;
    bool m_originOnDropCap = false; // a drop cap letter at the origin's offset lies before it
    int m_offset = 0;
    int m_capsPassed = 0; // drop cap letters the collecting cursor passed in its container
    // Replace All: the caret's place in the origin's text before and after, drop cap letters
    // counted.
    int m_placeBefore = 0;
    int m_placeAfter = 0;
    Cursor m_cursor;
    Cursor m_matchStart;
    int m_matchLength = 0; // characters from the match start to its last one
    QList<SAll> m_records; // latest container first
};

#endif
