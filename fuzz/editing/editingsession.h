#ifndef PARVANE_FUZZ_EDITINGSESSION_H
#define PARVANE_FUZZ_EDITINGSESSION_H

#include "documentchecker.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <Qt>

class ByteReader;
class CTBlock;
class CTDocument;
class CTDocumentView;
class CTObjectBlock;
struct CTGuideLine;
class CTPage;
class CTSelect;
class CTParvane;
class CTTable;
class CTCellRange;
class CTTableManager;
class CTTextBlock;
class QAction;
class QDialog;
class QMenu;
class QWidget;

// One main window, shown offscreen over a clipboard server, data root, home and /var/tmp of the
// process's own, and the user actions the fuzzer performs on its document: each as the menus,
// keys, tool bars and tools make it, with the modal dialogs answered by filling their fields.
class EditingSession
{
public:
    // What kind of change an action may make, for the checks that follow it.
    enum class Kind {
        Look, // moves the caret, selects or copies: changes nothing
        Text, // types or removes text
        Format, // formats text: the characters stay
        Layout, // moves, resizes, links or adds pages: no chain's text changes
        Structure, // anything else that may change the document
        Replay, // undo or redo
        Saved, // a save: the modified flag is cleared
        Opened, // another document opened: what went before is no guide
    };

    struct Action
    {
        Action(const QString &w, Kind k, QChar c = QChar()) : words(w), kind(k), typed(c) { }
        QString words; // what a person would do to repeat it
        Kind kind;
        QChar typed; // the character typed, if any
        bool caretShown = false; // a caret was shown when the character was typed
        // The saved bytes just before the key, when the action changed the document before it;
        // null when the key was all the action did.
        QByteArray bytesBeforeKey;
        bool announced = false; // the program said something (a message) during the action
        bool linked = false; // Link... joined blocks
        // Blocks copied and the blocks the paste made, each in stacking order, as printsOf.
        QStringList copied;
        QStringList pasted;
        // A page chosen in the layout tree (its number then), the pages of the blocks the action
        // made and the pages it took out, with whether the chosen one was among them.
        int chosenPage = 0;
        QList<int> newBlockPages;
        int pagesRemoved = 0;
        bool chosenRemoved = false;
        // The action's last key, judged against where it found the caret (keyStart).
        enum class KeyCheck { None, Deletes, LineEnds };
        KeyCheck keyCheck = KeyCheck::None;
        DocumentChecker::Deletion deletion = DocumentChecker::Deletion::Forward;
        DocumentChecker::KeyStart keyStart;
        // Text holding tables copied and pasted: the cells' texts of the tables copied, and of
        // every table in the document before the paste.
        bool pastedTables = false;
        QList<QStringList> copiedTables;
        QList<QStringList> tablesBefore;
        // A search selected text that is not what it searched for.
        QString findFault;
    };

    EditingSession();
    ~EditingSession();

    bool isReady() const { return m_window != nullptr; }
    CTParvane *window() const { return m_window.get(); }
    CTDocument *document() const;

    // File > New of a kind (1 text document, 2 book, 3 newspaper) with pages; the undo level set
    // as high as it goes. Describes the action.
    QString newDocument(int kind, int pages);
    // Reads and performs one action.
    Action perform(ByteReader &in);
    // Saves to the file and opens it again, through the window; false when either failed.
    bool saveAndReopen();
    // What was wrong with the first file saved since the last call that was not well-formed.
    QString takeFileFault() { return std::exchange(m_fileFault, QString()); }
    // Paints the window, and every page onto an image as the view would; answers the pages.
    QList<CTPage *> paintAllPages();
    // Paints the pages that look different since the last painting: their saved lines (cut from
    // the document's saved bytes) or their layout changed. Answers those pages.
    QList<CTPage *> paintChangedPages(const QByteArray &savedBytes);
    // The view's picture against one drawn afresh from the document over the areas (document
    // units), or over the whole viewport when there are none: empty when they are the same,
    // else where they differ. What the view shows of what it was asked to repaint is painted
    // first.
    QString stalePictureFault(const QList<QRect> &documentAreas = {});
    // Where an action may have left a picture standing: the caret's block, the selected blocks
    // and the sample's band of the viewport.
    QList<QRect> editedAreas(int sample) const;
    // Ends the clipboard server, before the process ends on a finding.
    static void stopServer();
    // Drops whatever the window holds of the last sequence: tools, dialogs and hooks.
    void settle();

    // The window's document view.
    CTDocumentView *view() const;

private:
    // File > Save As to the session's file, its bytes then read by another parser.
    bool save();
    QPoint toViewport(QPoint documentPoint);
    void mouse(int type, QPoint documentPoint, Qt::KeyboardModifiers modifiers = {});
    void click(QPoint documentPoint, Qt::KeyboardModifiers modifiers = {});
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});
    void key(int code, Qt::KeyboardModifiers modifiers = {}, const QString &text = QString());
    // A right-button press at the point; the menu it opens is answered with the item choose
    // picks there (closed when none, or when that one is greyed). Answers the item's words, or
    // nothing when no menu opened.
    QString rightClickMenu(QPoint documentPoint, const std::function<QAction *(QMenu *)> &choose);
    void withDialogs(const std::function<void()> &command,
                     const std::function<int(QDialog *)> &answer);
    CTPage *pageAt(ByteReader &in);
    QPoint pointOn(CTPage *page, ByteReader &in);
    // A user block chosen by the input, or null when there is none.
    CTBlock *blockAt(ByteReader &in);
    CTTextBlock *textBlockAt(ByteReader &in);
    bool selectBlock(CTBlock *block);
    CTSelect *selectTool() const;
    bool caretIsShown() const;
    // Types one character through a key, noting whether a caret was shown.
    Action typeCharacter(int code, QChar c, const QString &words);
    // Presses a key, noting where it found the caret for the check the action names.
    Action checkedKey(int code, Qt::KeyboardModifiers modifiers, const QString &text,
                      const QString &words, Kind kind, Action::KeyCheck check);
    // Presses a key that deletes that way.
    Action deletingKey(int code, const QString &text, const QString &words, Kind kind,
                       DocumentChecker::Deletion deletion);
    // The block as the steps name it: its index among the user blocks, or its page's.
    QString blockName(CTTextBlock *block) const;
    // A click into the block's top left corner with the text tool: the caret goes into its
    // chain. False when no caret came there.
    bool placeCaretIn(CTTextBlock *block);
    // A table anchored in a chain's text, chosen by the input (tables of several parts twice as
    // often); null when there is none. Sets the chain's first block.
    CTTableManager *tableAt(ByteReader &in, CTTextBlock **head);
    void paintPage(CTPage *page);
    // Answers Insert > Page or Insert > Section's dialog.
    void insertPages(bool sections, int after, int count);

    Action performOne(ByteReader &in);
    Action caretAction(ByteReader &in);
    Action typingAction(ByteReader &in);
    Action editAction(ByteReader &in);
    Action characterAction(ByteReader &in);
    Action paragraphAction(ByteReader &in);
    Action dropCapAction(ByteReader &in);
    Action insertTableAction(ByteReader &in);
    Action tableAction(ByteReader &in);
    Action drawAction(ByteReader &in);
    Action transformAction(ByteReader &in);
    Action orderAction(ByteReader &in);
    Action linkAction(ByteReader &in);
    Action pageAction(ByteReader &in);
    Action blockClipboardAction(ByteReader &in);
    Action undoAction(ByteReader &in);
    Action saveAction(ByteReader &in);
    Action insertAndTypeAction(ByteReader &in);
    Action overlappingPasteAction(ByteReader &in);
    Action treePageAction(ByteReader &in);
    // The kinds picked by the bytes from 224 on.
    Action laterAction(ByteReader &in, int kind);
    Action newestAction(ByteReader &in);
    Action textAboveTableAction(ByteReader &in);
    Action cellHeightsAction(ByteReader &in);
    Action mergeSplitAction(ByteReader &in);
    Action rowBehaviourAction(ByteReader &in);
    // Clicks into the part's cell and selects the range, as a drag over the cells would. False
    // when the part took no click.
    bool selectCells(CTTable *part, const CTCellRange &range);
    Action tableTextPasteAction(ByteReader &in);
    Action keyAtTextEndAction(ByteReader &in);
    Action leadingTabDropCapAction(ByteReader &in);
    Action openCorpusDocumentAction(ByteReader &in);
    Action settledLineEndsAction(ByteReader &in);
    Action replaceCodesAction(ByteReader &in);
    Action findDirectionsAction(ByteReader &in);
    // From now on messages are answered with their first button (Yes) where the mask has the
    // bit of their turn, else with their second.
    void answerMessages(unsigned yesMask);
    // Input driven as a user drives it (editinginput.cpp), picked by the byte after the two
    // that lead to them.
    Action userInputAction(ByteReader &in);
    Action toolBarBoxAction(ByteReader &in);
    Action accentWordStepsAction(ByteReader &in);
    Action oddPasteAction(ByteReader &in);
    Action longParagraphAction(ByteReader &in);
    Action chainClickAction(ByteReader &in);
    Action printDialogAction(ByteReader &in);
    Action blockToNeighbourPageAction(ByteReader &in);
    Action shorterPagesAction(ByteReader &in);
    Action tallRowPagesAction(ByteReader &in);
    Action controlDragBorderAction(ByteReader &in);
    Action spinDigitsAction(ByteReader &in);
    // Counts an action of the kind, and whether it found something to act on.
    void count(const QString &kind, bool done);
    // Edit > Replace's dialog: Replace All of the text by the other, with the dialog's codes.
    void replaceAll(const QString &find, const QString &replace);
    // The widget that holds the focus, or the view when none does.
    QWidget *focusTarget() const;
    // Types one character to the widget that holds the focus, noting whether a caret was shown.
    Action typeToFocus(QChar c, const QString &words);
    // Delete in the layout tree on the page: count pages.
    void removePages(CTPage *page, int count);
    // Charts, calendars and art text in object blocks, and guide lines.
    Action objectAction(ByteReader &in);
    Action insertObjectAction(ByteReader &in);
    Action chartFieldAction(ByteReader &in);
    Action chartDialogAction(ByteReader &in);
    Action calendarAction(ByteReader &in);
    Action artTextAction(ByteReader &in);
    Action newGuideAction(ByteReader &in);
    Action dragGuideAction(ByteReader &in);
    Action guideCommandAction(ByteReader &in);
    // An object block holding that kind, chosen by the input, made the view's active block
    // through Edit > Object; null when there is none or it did not become active.
    CTObjectBlock *editObject(ByteReader &in, int heldKind);
    // A point on the guide, across from page 1's corner along it.
    QPoint guidePoint(const CTGuideLine &guide, int across) const;
    // An object put into an object block through its menu's Insert items, or taken out by its
    // Remove item.
    Action objectMenuAction(ByteReader &in);
    // A value typed into the Object Bar's X, Y, width, height or rotate field, anywhere in the
    // field's range, and Return.
    Action objectBarAction(ByteReader &in);

    QTemporaryDir m_root;
    std::unique_ptr<CTParvane> m_window;
    QString m_file;
    QString m_fileFault;
    // Per kind of action: how often it was picked and how often it acted. Added to the file
    // PARVANE_FUZZ_COUNTS names as the process ends.
    QHash<QString, std::pair<int, int>> m_counts;
    int m_messages = 0; // messages the program showed
    unsigned m_yesMask = 0;
    int m_answered = 0; // messages answered since the mask was set
    QHash<CTPage *, QByteArray> m_painted; // what each page looked like when last painted
    QImage m_shown; // the view's picture as the last check found it
    static constexpr int maxTableCells = 600;
    int m_tableCells = 0; // cells the session's Insert Table made
};

#endif
