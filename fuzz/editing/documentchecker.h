#ifndef PARVANE_FUZZ_DOCUMENTCHECKER_H
#define PARVANE_FUZZ_DOCUMENTCHECKER_H

#include <QList>
#include <QPolygon>
#include <QString>
#include <QStringList>

class CTDocument;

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
    // Every table keeps its rows and columns.
    static QString sameTables(const View &before, const View &after);
    // Every chain lays out no more characters than it holds, and no table part is laid out
    // past its frame while the chain has a further frame to take it.
    static QString layoutFault(CTDocument &document);

    // The modified flag after an action: set by every change, cleared by a save, left alone by
    // an action that changes nothing.
    static QString modifiedFault(const View &before, const View &after, bool wasModified,
                                 bool isModified, bool saved, bool changesNothing);

    // Where two byte strings first differ, with the lines around it.
    static QString firstDifference(const QByteArray &a, const QByteArray &b);

private:
    static QString compareWith(const View &expected, const View &actual, bool reread);
};

#endif
