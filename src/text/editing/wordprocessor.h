#ifndef PARVANE_WORDPROCESSOR_H
#define PARVANE_WORDPROCESSOR_H

#include "document/texteditinghost.h"
#include "text/editing/dropcapstate.h"
#include "text/layout/selectionpainter.h"
#include "text/model/textposition.h"
#include "tools/agent.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class CTCarette;
class CTDocument;
class CTTextContainer;
class CTTextEditor;
class CTUndoTyping;
class FontAttr;
class Paragraph;
class ParagraphStyle;

// The text editing tool of a document. The view never installs it as its tool: the text block
// being edited hands it the view's events. It owns the caret and the selection anchor, turns
// keys and mouse gestures into engine calls, records each change for undo, has the chain laid
// out again and shows the blinking caret. The newest one alive is the current word processor.
class CTWordProcessor : public CTAgent, public TextEditingHost
{
    Q_OBJECT
public:
    CTWordProcessor();
    ~CTWordProcessor() override;

    // Makes a word processor for the document and wires its layout notice to it.
    static CTWordProcessor *install(CTDocument *document);
    static CTWordProcessor *current();
    // The document's word processor, null when it has none.
    static CTWordProcessor *of(const CTDocument *document);

    const CTTextPosition &caret() const { return m_caret; }
    const CTTextPosition &anchor() const { return m_anchor; }
    void setCaret(const CTTextPosition &position) { m_caret = position; }
    void setAnchor(const CTTextPosition &position) { m_anchor = position; }
    void setSelectionFlag(bool on) { m_selection = on; }
    CTCarette *carette() const { return m_carette.get(); }
    CTTextEditor *editor() const { return m_editor.get(); }
    bool isOverwrite() const { return m_overwrite; }

    // TextEditingHost.
    int activateBlock(CTTextBlock *block, QPoint point, bool relayout) override;
    void deactivateBlock() override;
    void forgetBlock(const CTBlock *block) override;
    void updateCaret(bool afterRepaint) override;
    void blockKeyPress(QKeyEvent *event, CTTextBlock *block) override;
    void blockMousePress(QMouseEvent *event, int x, int y, CTTextBlock *block) override;
    void blockMouseMove(QMouseEvent *event, int x, int y, CTTextBlock *block) override;
    void blockMouseDoubleClick(QMouseEvent *event, int x, int y, CTTextBlock *block) override;
    void drawSelection(CTTextBlock *block, QPainter *painter, QRect area) override;
    CTTextPosition insertTable(CTTableManager *manager) override;

    // CTAgent: the caret image comes back after the view repainted.
    void paint(QPaintEvent *event, QRect area, QPainter *painter) override;

    bool isActive() const { return m_caret.block != nullptr; }
    // Clears the flag when caret and anchor meet.
    bool hasSelection();

    // Caret and layout.
    void placeCaret(CTTextBlock *block, QPoint point);
    void showCaret(bool afterRepaint);
    void relayoutAndShowCaret(const CTTextPosition *position, int mode);
    void relayoutCaretBlock(const CTTextPosition *position, int mode);
    void relayoutAfterUndo(const CTTextPosition *position, int mode);
    void relayoutParagraph(const CTTextPosition *position, bool emitEnd);
    void relayoutRange(const CTTextPosition *from, const CTTextPosition *to, bool emitEnd);

    // Typing and deleting; nothing without a caret block.
    void typeCharacter(char c, bool record);
    void overtypeCharacter(char c, bool record);
    void deleteBackward(bool record, bool relayout, const char *frameName);
    void deleteWordBackward();
    void deleteForward();
    void deleteWordForward();
    void deleteToLineStart();
    void deleteToLineEnd();
    void typeTab(bool record);
    void typeLineBreak(bool record);
    void typeParagraphBreak(bool record);
    void openTypingRecord(bool newFrame, const char *name);
    // joinedDropCap, deletedAttributes: see CTUndoTyping::addCharacter.
    void recordCharacter(char c, bool record, int kind, const DropCapState &joinedDropCap = {},
                         const FontAttr *deletedAttributes = nullptr);
    // Ends the typing run: the next character opens a new record.
    void closeTypingRun() { m_typingRecord = nullptr; }
    CTUndoTyping *typingRecord() const { return m_typingRecord; }

    // Caret movements.
    void moveCharLeft();
    void moveCharRight();
    void moveWordLeft();
    void moveWordRight();
    void moveLineUp();
    void moveLineDown();
    void moveLineStart();
    void moveLineEnd(bool passEndSymbol);
    void moveTextStart();
    void moveTextEnd();
    void movePageUp();
    void movePageDown();
    void movePrevBlock();
    void moveNextBlock();

    // The same movements extending the selection.
    void selectCharLeft();
    void selectCharRight();
    void selectWordLeft();
    void selectWordRight();
    void selectLineUp();
    void selectLineDown();
    void selectLineStart();
    void selectLineEnd();
    void selectTextStart();
    void selectTextEnd();
    void selectPageUp();
    void selectPageDown();
    void selectPrevBlock();
    void selectNextBlock();

    void selectAll();
    void selectRange(const CTTextPosition *start, int count);
    void replaceCharacters(const CTTextPosition *position, int count, const QByteArray &text);
    void clearCaret() { m_caret.clear(); }

    // Asks the blocks to repaint the text between the two positions, in either order.
    void toggleSelection(const CTTextPosition *a, const CTTextPosition *b);
    void endSelection();

    // The text clipboard. cut and copy add the selection as a "Text" entry to the entry list
    // of the Cut or Copy in progress, set kind to "Text" and answer the selection's plain text;
    // without a selection they answer an empty text and add nothing.
    QString cut(QString &kind);
    QString copy(QString &kind);
    // The text a "Text" entry's payload holds, at the caret or over the selection; a payload
    // that cannot be read pastes nothing.
    void paste(const QString &payload);
    // Text from the system clipboard, one paragraph per line, in the typing attributes;
    // characters beyond ISO 8859-1 are left out. False when nothing could be pasted.
    bool pastePlainText(const QString &text);
    // The selection taken out under the frame "Cut"; null without a selection. The undo
    // record owns it.
    CTTextContainer *cutSelection();
    // A copy of the selection; the text, its layout and the selection stay as they were.
    std::unique_ptr<CTTextContainer> copySelection();
    // Puts the container's text in at the caret ("Paste") or over the selection ("Replace");
    // the container is left emptied to its caller.
    void insertContainer(CTTextContainer *container);
    void replaceSelection(CTTextContainer *container);
    // The found text replaced by text; an empty text cuts it.
    void replaceSelectionText(const QByteArray &text);
    void replaceSelectionTextInFrame(const QByteArray &text, bool newFrame);
    QString cutSelectionText();
    QString copySelectionText();

    // Character formatting: the typing attributes change, and so does the selection's text.
    void setFontFamily(const char *family);
    void setFontSize(uchar size);
    void setItalic(bool on);
    void setBold(bool on);
    void setUnderline(bool on);
    void setScript(int script);
    void setTextColor(const QColor &color);
    void setTextBackgroundColor(const QColor &color);
    // The attributes named by mask to the selection, when there is one.
    void setFontAttr(const FontAttr &attributes, long mask);
    void applyFontAttr(const FontAttr &attributes, long mask);
    void setTypingAttributes(const FontAttr &attributes);
    const FontAttr *fontAttr() const;

    // Paragraph formatting.
    void setParagraphStyle(const ParagraphStyle *style, bool newFrame, bool relayout, int kind,
                           Paragraph *paragraph, long mask1, long mask2);
    void setSelectionParagraphStyle(const ParagraphStyle *style, const long masks[2]);
    // 0 left, 1 right, 2 center, 3 justify.
    void setAlignment(int align);
    void syncDropCap(const CTTextPosition *position);
    // Runs the change, which may make or release the paragraph's drop cap, with the selection's
    // anchor kept on its letter: the drop cap counts as one place, as it does for the caret.
    // Left alone, the anchor would move on by the letter and could take the paragraph end into
    // what the next key replaces.
    void keepingAnchor(const Paragraph *paragraph, const std::function<void()> &change);
    // The attributes that differ inside the selection; 0x40000 for mixed alignment.
    long selectionFontMask() const;
    // The attributes of the character the selection is told by, as the mask above compares
    // against it: the last one selected when the caret ends the selection, else the one at the
    // caret. Null without a selection.
    const FontAttr *selectionFontAttr() const;
    void setHideStatus(bool hide);
    bool hideStatus() const { return m_hideStatus; }

public slots:
    void slotDocColorChanged(int code, const QColor &color) override;
    // Pages or margins changed: the chains were laid out anew, and the caret's text may lie in
    // another block now.
    void slotDocumentChanged(int code);
    // A block was laid out, or no text reaches it any more: then no caret is drawn in it.
    void slotBlockWrapped(CTBlock *block);

signals:
    void SelectionChanged();
    void endWrape();
    void activate(bool on);
    // Before the caret is drawn: its block, top and bottom point; a receiver clears show to
    // keep it hidden. Direct connections only.
    void CarretePosChanged(CTTextBlock *block, QPoint top, QPoint bottom, bool &show);
    void signalUpdateButtonViews();
    void signalPopupMenue();
    void signalSelectMask(long mask);
    // The caret went into text past the chain's last block, which is not laid out (true), or
    // came back to shown text (false).
    void hiddenTextEntered(bool hidden);
    // A key gave characters beyond ISO 8859-1, which no text holds: they were not typed.
    void typedBeyondLatin1();

private:
    bool editable(const CTTextBlock *block) const;
    // Activation of a block no text reaches: the caret goes to its chain's text end. -2 when
    // the chain has no block that takes it.
    int enterAtTextEnd(CTTextBlock *block);
    // The caret stands in text that no block of its chain lays out.
    bool inHiddenText() const;
    // Asks the views whether the caret may be drawn between the two block points; hides it when
    // one says no.
    bool viewsShowCaret(CTTextBlock *block, QPoint top, QPoint bottom);
    // The position is found again in the blocks that now lay its text out; text past them is
    // held by the last block the text reaches.
    static void followText(CTTextPosition &position);
    // The position's line taken again from its block's line list, by its index.
    static void keepLine(CTTextPosition &position);
    // Hides the caret and erases a shown selection before a movement.
    void beginMove(bool keepDropCapStop);
    void endMove();
    void extendSelection(void (CTWordProcessor::*move)());
    // Movements without arguments, for the key table and the selecting variants.
    void moveLineEndStaying();
    void moveLineEndPassing();
    void moveLineUpOrStart();
    void moveLineDownOrEnd();
    void cutRangeFromAnchor();
    void updateButtonsUnlessSelection();
    // A container for the caret's block of the text, in the typing attributes.
    std::unique_ptr<CTTextContainer> containerOf(const QString &text) const;
    // Removal and insertion records of one frame; answers the start of the inserted text.
    CTTextPosition replaceRange(CTTextContainer *container, bool newFrame, const char *name);
    // A position after the layout that may have rebuilt what it pointed to.
    CTTextPosition refound(int textOffset) const;
    // Where text put in at the caret begins, found again from its offset.
    CTTextPosition insertedFrom(int textOffset, bool atParagraphStart) const;
    // After a setter of the engine: the typing run ends and the selection takes the value.
    void typingAttributeChanged(long bit);

    CTTextPosition m_caret;
    CTTextPosition m_anchor;
    std::unique_ptr<CTTextEditor> m_editor;
    std::unique_ptr<CTCarette> m_carette;
    CTSelectionPainter m_selectionPainter;
    bool m_selection = false;
    bool m_showCaretFlag = true;
    bool m_overwrite = false;
    bool m_hideStatus = true;
    bool m_inHiddenText = false;
    CTUndoTyping *m_typingRecord = nullptr; // its frame owns it
};

#endif
