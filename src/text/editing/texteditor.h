#ifndef PARVANE_TEXTEDITOR_H
#define PARVANE_TEXTEDITOR_H

#include "text/editing/dropcapstate.h"
#include "text/model/fontattr.h"
#include "text/model/textposition.h"

#include <QByteArray>
#include <QList>
#include <QPoint>

#include <memory>
#include <utility>

class CTTextBlock;
class CTTextContainer;
class Paragraph;
struct Titbit;
struct Word;

// The editing engine of the word processor: moves the caret and the selection anchor over the
// laid-out text of a chain and changes the text at the caret. It records no undo and lays nothing
// out; the word processor does both after each call. Both positions belong to the caller.
class CTTextEditor
{
public:
    CTTextEditor(CTTextPosition *caret, CTTextPosition *anchor);
    ~CTTextEditor();
    CTTextEditor(const CTTextEditor &) = delete;
    CTTextEditor &operator=(const CTTextEditor &) = delete;

    CTTextPosition *caret() const { return m_caret; }
    CTTextPosition *anchor() const { return m_anchor; }

    // Hit testing and movement. After a move the caret's line and x are valid and the typing
    // attributes come from the text at the caret.
    void placeCaret(CTTextBlock *block, QPoint point);
    void hitTest(QPoint point, bool passEndSymbol);
    void nextChar();
    void prevChar();
    void wordRight();
    void wordLeft();
    void lineStart();
    void lineEnd(bool passEndSymbol);
    void lineUp();
    void lineDown();
    void pageUp();
    void pageDown();
    void prevBlockStart();
    void nextBlockEnd();
    void textStart();
    void textEnd();
    // The anchor at the start of the caret's word, the caret after its trailing blanks.
    void selectWord();
    void selectChars(const CTTextPosition &start, int count);
    void pickUpAttributes();
    // The attributes of the character before the position (of its nearest text for an inline
    // block); none in an empty text.
    static const FontAttr *attributesBefore(const CTTextPosition &at);

    // The column of the block that holds x, as [first, second).
    std::pair<int, int> columnAt(const CTTextBlock *block, int x) const;
    // First and last line index of the lines in the column; -1, -1 without lines.
    std::pair<int, int> linesInColumn(const CTTextBlock *block, int start, int end) const;
    int lineAt(const CTTextBlock *block, int first, int last, int x, int y) const;

    // The attributes the next typed character gets; each setter frees its value from the style.
    FontAttr *fontAttr() { return m_typing.get(); }
    void setFontAttr(const FontAttr *attributes);
    void setFontFamily(const QString &family);
    void setFontSize(int size);
    void setItalic(bool on);
    void setBold(bool on);
    void setUnderline(bool on);
    void setScript(int script);
    void setTextColor(const QColor &color);
    void setTextBackgroundColor(const QColor &color);

    // Changing the text at the caret, or at the position given in its place.
    void insertChar(char c);
    void insertTab();
    void insertLineBreak();
    void splitParagraph();
    // The removed character; 1 when nothing was removed, 2 for an inline block.
    int backspace();
    // With attributes, character k is typed with attributes k, the last serving the rest of the
    // text, in place of the typing attributes.
    void insertText(CTTextPosition *position, const QByteArray &text,
                    const QList<FontAttr> &attributes = {});
    // Characters taken out before the caret put back in its place, as insertText, except that
    // a tab or line break put back on a drop cap goes before the drop cap's letter.
    void putBackText(const QByteArray &text, const QList<FontAttr> &attributes);
    // The removed characters in text order.
    QByteArray deleteTextBefore(CTTextPosition *position, int count);
    // With inOrder, a tab or line break typed on a drop cap goes before its letter, so that the
    // text reads as it was typed, as putBackText puts it.
    void replaceText(CTTextPosition *position, int count, const QByteArray &text,
                     const QList<FontAttr> &attributes = {}, bool inOrder = false);
    // The text between caret and anchor, taken out; the caret stands at the seam.
    std::unique_ptr<CTTextContainer> takeSelection();
    // A copy of the text between caret and anchor; the text and its layout stay untouched.
    std::unique_ptr<CTTextContainer> copySelection() const;
    // Puts the container's paragraphs in at the caret, which ends after them; answers where the
    // inserted text begins.
    CTTextPosition putContainer(CTTextContainer *container);
    void makeDropCap(CTTextPosition *position);
    void releaseDropCap(CTTextPosition *position);
    // Makes or releases the drop cap of the position's paragraph so that it has one exactly when
    // the state shows one: the letters alone do not tell whether a paragraph of one letter had
    // one. The rectangle then takes the state's size: a drop cap made again is sized from its
    // letter's font, which a reopened file guesses from the text after it, and one released
    // leaves the size it had.
    void settleDropCap(CTTextPosition *position, const DropCapState &state);
    // What a record keeps to settle the paragraph's drop cap again.
    static DropCapState dropCapOf(const Paragraph *paragraph);
    void dropCapSize(CTTextPosition *position);

    // Whether the paragraph's style asks for a drop cap.
    static bool dropCapsOn(const Paragraph *paragraph);
    // A letter or a digit; nothing else becomes a drop cap.
    static bool takesDropCap(char c);
    // Its style asks for a drop cap, but the paragraph begins with no letter or digit: the drop
    // cap shows once one comes first.
    static bool dropCapWaits(const Paragraph *paragraph);
    // The paragraph's end character takes the attributes, in a run of its own unless its
    // neighbour has them; the caret is not moved.
    void setParagraphEndAttributes(Paragraph *paragraph, const FontAttr &attributes);

private:
    // Runs the operation with the position in the caret's place.
    template<typename F>
    auto atPosition(CTTextPosition *position, F operation);
    void typeText(const QByteArray &text, const QList<FontAttr> &attributes, bool beforeDropCaps);

    std::unique_ptr<CTTextContainer> takeSelectionFrom(CTTextContainer *container);
    void chooseRun(bool special);
    void startRun(const FontAttr &attributes);
    void putChar(char c);
    void insertSpecial(char c);
    int deleteBefore();
    Titbit *splitRun(Titbit *run, int index, int x);
    Word *splitWord(Word *word, int index, int x);
    void splitRunAt(CTTextPosition *position);
    void splitWordAt(CTTextPosition *position);
    void joinWordWithNext(CTTextPosition *position);
    void joinRunWithNext(CTTextPosition *position);
    void wordMetrics();
    void toBlockStart(CTTextBlock *block);
    // The hit test on the caret block's line of that index, r units right of the line's start.
    void hitLine(int index, int r, bool passEndSymbol);
    void afterStep();
    // The caret stands in text past the chain's last block, which has no rows: its lines are
    // those its line breaks and paragraph ends make.
    bool inUnlaidText() const;
    void unlaidLineStart();
    void unlaidLineEnd(bool passEndSymbol);
    void findCaretRow();
    void cornerHit(CTTextBlock *block);

    CTTextPosition *m_caret;
    CTTextPosition *m_anchor;
    std::unique_ptr<FontAttr> m_typing;
};

#endif
