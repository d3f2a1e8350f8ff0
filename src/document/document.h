#ifndef PARVANE_DOCUMENT_H
#define PARVANE_DOCUMENT_H

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CTBlock;
class CTDocObject;
class CTFindHistory;
class CTGuides;
class CTImageResourceList;
class CTItemList;
class CTOpen;
class CTPage;
class CTSection;
class CTTextBlock;
class CTUndoStack;
class TextEditingHost;
class CTXmlWriter;
struct CTDocAction;
struct CTGridSettings;

// The root of one open document: its sections (each owning its pages, each page its blocks),
// pictures, guides, grid, find history, word processor, identifier registry and undo stack.
// Structure changes are recorded for undo, and change notices are batched into one.
class CTDocument : public QObject
{
    Q_OBJECT
public:
    // Change-notice codes; a lower code is a wider change.
    enum Notice {
        SectionsChanged = 0,
        PagesChanged = 1,
        MarginsChanged = 2,
        BlocksChanged = 3,
        BlockChanged = 4,
    };

    // Document-structure actions of the undo records.
    enum Action {
        SetRows = 0,
        SetColumns = 1,
        SetArrange = 2,
        InsertSection = 3,
        RemoveSection = 4,
        SetWidth = 5,
        SetHeight = 6,
        SetDoubleSided = 7,
        SetOrientation = 8,
        SetPageFormat = 9,
        InsertPage = 10,
        RemovePage = 11,
        SetMargins = 12,
    };

    // Makes the registry and the undo stack current; without a name it is "Document 1".
    explicit CTDocument(const QString &name = QString());
    ~CTDocument() override;

    // Lengths are in the document's unit; returns true.
    bool initNewDocument(int docType, int columns, int rows, bool arrange, double height,
                         double width, int orientation, int pageFormat, bool doubleSided,
                         double top, double bottom, double left, double right, int pageCount);

    // Sections and pages; numbers count from 1, indices from 0.
    CTSection *appendSection();
    CTSection *insertSection(int index);
    bool insertSection(int index, CTSection *section);
    bool insertSections(uint index, uint count);
    CTSection *removeSection(uint number);
    CTSection *removeSection(CTSection *section);
    bool insertPages(uint number, uint count);
    uint removePages(uint number, uint count);
    bool movePage(CTPage *page, CTSection *target, int index);
    void appendPage();
    CTPage *page(uint number) const;
    int pageCount() const;
    CTSection *section(uint number) const;
    int sectionIndex(const CTSection *section) const;
    bool containsSection(const CTSection *section) const;
    const QList<CTSection *> &sections() const { return m_sections; }
    int sectionCount() const { return int(m_sections.size()); }
    CTSection *firstSection() const;
    CTSection *lastSection() const;
    int pageNumber(const CTPage *page) const;
    QList<CTBlock *> allBlocks() const;
    QList<CTBlock *> userBlocks() const;
    // Deletes a section out of the section list or a page out of its section's list.
    void deleteIfDetached(CTDocObject *object);

    // Settings.
    bool setRows(int rows);
    bool setColumns(int columns);
    bool setArrange(bool arrange);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool arrange() const { return m_arrange; }
    bool setUnit(int unit);
    int unit() const { return m_unit; }
    void setDocType(int type) { m_docType = type; }
    int docType() const { return m_docType; }
    void setDocName(const QString &name);
    QString docName() const { return objectName(); }
    QString baseName() const;
    // Clearing the flag also makes the present state the one that undo and redo lead back to.
    void setModified(bool modified);
    bool isModified() const { return m_modified; }
    QColor color(uint index) const;

    // Notices and batches.
    void documentChanged(int code);
    void setNotify(bool on);
    bool notify() const { return m_notify; }
    bool beginUpdate();
    bool endUpdate();
    bool isUpdating() const { return m_updating; }
    void setUpdating(bool on) { m_updating = on; }

    // Undo recording of structure changes.
    void setUndoEnabled(bool on) { m_undoEnabled = on; }
    bool undoEnabled() const { return m_undoEnabled; }
    void setUndoName(const char *name);
    QByteArray undoName() const { return m_undoName; }
    bool newFrame() const { return m_newFrame; }
    void setNewFrame(bool on) { m_newFrame = on; }
    void recordChange(int action, const CTDocAction &undo, const CTDocAction &redo);
    CTUndoStack *undoStack() const { return m_undoStack.get(); }

    // Relays to the views.
    void requestLink(CTTextBlock *block);
    void setBlockOnDesktop(CTBlock *block, bool on);

    // Owned parts.
    // The word processor that edits the document's text; null until the program installs one.
    TextEditingHost *wordProcessor() const { return m_wordProcessor.get(); }
    void setWordProcessor(std::unique_ptr<TextEditingHost> processor);
    // The bridge from the word processor to the main window, made with the word processor.
    QObject *wpInterface() const { return m_wpInterface.get(); }
    void setWpInterface(std::unique_ptr<QObject> bridge);
    CTGuides *guides() const { return m_guides.get(); }
    CTGridSettings *gridSettings() const { return m_gridSettings.get(); }
    CTFindHistory *findHistory() const { return m_findHistory.get(); }
    CTImageResourceList *images() const { return m_images.get(); }
    CTItemList *itemList() const { return m_itemList.get(); }
    QList<QPointer<CTTextBlock>> &chainHeads() { return m_chainHeads; }
    void connectSignals();

    // Storage. writeXml returns the writer's lines, or null for a null writer; it leaves the
    // modified flag alone, which only a save that reached the disk clears.
    const QStringList *writeXml(CTXmlWriter *writer);
    void readXml(CTOpen *reader);
    void resolveTextLinks();
    // Writes the whole file; false, with the document still modified and any previous file
    // as it was, when it could not be written; error, when given, then says why.
    bool save(const QString &fileName, QString *error = nullptr);

public slots:
    void slotWrapped(CTBlock *block);
    void slotEndWrape();
    void slotUndoRedoStarted();
    void slotUndoRedoFinished(int toolMode);
    void slotDocColorChanged(int index, QColor color);
    void slotBlockChanged(CTBlock *block);

signals:
    void signalDocumentChanged(int code);
    void signalBlockOnDesktop(CTBlock *block, bool on);
    void signalLinkBlock(CTTextBlock *block);
    void signalBlockWrapped(CTBlock *block);
    void signalEndWrape();
    void signalDocOpenFinished();
    void signalProgressStarted(int count);
    void signalProgress();

private:
    // writeXml without making the lines: a save writes the held bytes as they are.
    void writeElements(CTXmlWriter &writer);
    // changes: whether the notice modifies the document; a layout that follows no change does
    // not.
    void notice(int code, bool changes);
    void renumber();
    void readAttributes(CTOpen *reader, bool *oldFile, bool *any);
    void readChildren(CTOpen *reader);
    void convertOldUnits();

    QColor m_colors[4];
    bool m_modified = false;
    bool m_undoEnabled = true;
    bool m_notify = true;
    bool m_newFrame = true;
    bool m_updating = false;
    bool m_batchOpen = false;
    int m_pendingNotice = -1;
    bool m_pendingChanges = false;
    int m_nesting = 0;
    QByteArray m_undoName;
    int m_columns = 0;
    int m_rows = 0;
    bool m_arrange = false;
    int m_docType = 1;
    QList<CTSection *> m_sections; // owned
    int m_unit = 2;
    std::unique_ptr<TextEditingHost> m_wordProcessor;
    std::unique_ptr<QObject> m_wpInterface;
    std::unique_ptr<CTItemList> m_itemList;
    std::unique_ptr<CTUndoStack> m_undoStack;
    std::unique_ptr<CTGridSettings> m_gridSettings;
    std::unique_ptr<CTGuides> m_guides;
    std::unique_ptr<CTImageResourceList> m_images;
    // Laying one chain out may end a block queued here (a table part left empty): such a
    // block leaves the queue with its end.
    QList<QPointer<CTTextBlock>> m_chainHeads; // not owned
    std::unique_ptr<CTFindHistory> m_findHistory;
    bool m_firstLayoutPending = true;
    int m_recordsAtStart = 0; // the undo stack's record count once made or read
};

#endif
