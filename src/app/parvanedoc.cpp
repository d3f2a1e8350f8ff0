// The main window's document life cycle: New, Open, Save, Save As, Close, Print, Page Setup
// and the save prompt.
#include "app/parvane.h"

#include "app/dialogs/newfiledlg.h"
#include "app/dialogs/pagesetup.h"
#include "app/documentprinter.h"
#include "app/messagebox.h"
#include "app/parvaneview.h"
#include "app/widgets/dockbar.h"
#include "colour/doccolorviewer.h"
#include "document/document.h"
#include "document/paths.h"
#include "document/undo/undostack.h"
#include "document/xml/filetext.h"
#include "document/xml/misplacedelements.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "pictures/unreadpicture.h"
#include "text/editing/wordprocessor.h"
#include "views/bookview.h"
#include "views/navigation/doclayout.h"
#include "views/newspaperview.h"
#include "views/splitter.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolButton>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int statusTimeout = 2000;
constexpr int book = 2;
constexpr int newspaper = 3;

const QString documentExtension = QStringLiteral("pvd");

MessageBox::FileRequest fileRequest(QWidget *parent, const QString &caption, const QString &folder)
{
    MessageBox::FileRequest request;
    request.parent = parent;
    request.caption = caption;
    request.folder = folder.isEmpty() ? Paths::home() : folder;
    request.filter = QStringLiteral("Parvane documents (*.pvd);;All files (*)");
    return request;
}

// Undone even when a step in between returns early.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The element items below an item, closing tags and text left out.
QList<const CTParserTreeItem *> childElements(const CTParserTreeItem *item)
{
    QList<const CTParserTreeItem *> elements;
    if (const CTParserTreeItemList *children = item ? item->children() : nullptr) {
        for (const auto &child : *children) {
            if (CTOpen::isElement(child.get()) && CTOpen::isNotClosingTag(child.get()))
                elements.append(child.get());
        }
    }
    return elements;
}

// A document has a "Document" element with at least one section holding a page; anything
// else that passes the DTD (an empty file, a copied block) is no document to show.
bool holdsDocument(const CTOpen &reader)
{
    const CTParserTreeItem *root = reader.current();
    if (!root || !CTOpen::isElement(root) || CTOpen::name(root) != QLatin1String("Document"))
        return false;
    for (const CTParserTreeItem *section : childElements(root)) {
        if (CTOpen::name(section) != QLatin1String("Section"))
            continue;
        for (const CTParserTreeItem *page : childElements(section)) {
            if (CTOpen::name(page) == QLatin1String("Page"))
                return true;
        }
    }
    return false;
}

// Why a path that exists cannot be read as a document file; empty for a regular file. Asked
// before anything opens it: opening a named pipe waits for a writer, a device may never end.
QString notRegularFile(const QString &fileName)
{
    struct stat info;
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("It is a folder.");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("It is a named pipe, not a document file.");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("It is a socket, not a document file.");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("It is a device, not a document file.");
    return QStringLiteral("It is not a regular file.");
}

// The first of the reader's errors and how many more there were: a damaged file can give
// one per line, and a box with all of them would run off the screen.
QString errorSummary(const QStringList &errors)
{
    constexpr qsizetype shownErrors = 10;
    constexpr qsizetype longestLine = 160;
    QStringList lines;
    for (qsizetype i = 0; i < qMin(errors.size(), shownErrors); ++i) {
        const QString &error = errors.at(i);
        lines.append(error.size() <= longestLine
                             ? error
                             : error.left(longestLine - 3) + QStringLiteral("..."));
    }
    const qsizetype more = errors.size() - lines.size();
    if (more == 1)
        lines.append(QStringLiteral("... and 1 more error."));
    else if (more > 1)
        lines.append(QStringLiteral("... and %1 more errors.").arg(more));
    return lines.join(QLatin1Char('\n'));
}

// The kind of a file of another program that its first bytes tell; empty when they tell none.
QString otherFileKind(QByteArrayView head)
{
    static const struct
    {
        const char *signature;
        const char *kind;
    } kinds[] = {
            {"\x89PNG\r\n\x1a\n", "a PNG picture"},
            {"\xff\xd8\xff", "a JPEG picture"},
            {"GIF8", "a GIF picture"},
            {"BM", "a BMP picture"},
            {"\xd7\xcd\xc6\x9a", "a metafile"},
            {"%PDF", "a PDF file"},
            {"PK\x03\x04", "a ZIP archive"},
            {"\x1f\x8b", "a gzip archive"},
            {"\x7f"
             "ELF",
             "a program"},
    };
    for (const auto &known : kinds) {
        if (head.startsWith(QByteArrayView(known.signature)))
            return QString::fromLatin1(known.kind);
    }
    return QString();
}

// Parses the file against the DTD; false with the reason when it holds no readable document.
bool parseDocumentFile(const QString &fileName, CTOpen &reader, QString *why)
{
    *why = notRegularFile(fileName);
    if (!why->isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    // Parsed, a picture gives an error for nearly every line of it.
    const QString kind = otherFileKind(file.peek(16));
    file.close();
    if (!kind.isEmpty()) {
        *why = QStringLiteral("It is %1, not a document.").arg(kind);
        return false;
    }
    const bool parsed = reader.open(fileName, Paths::dtdFile());
    if (parsed && holdsDocument(reader))
        return true;
    const QStringList errors = reader.parser()->errors();
    if (!parsed && !QFileInfo::exists(Paths::dtdFile()))
        *why = QStringLiteral("The document type definition %1 is missing.").arg(Paths::dtdFile());
    else if (errors.isEmpty())
        *why = QStringLiteral("It holds no document.");
    else
        *why = errorSummary(errors);
    return false;
}

// Whether the document element's end tag was read: a file cut short parses without error, with
// the elements that were still open holding what came before the cut.
bool documentComplete(const CTOpen &reader)
{
    const CTParserTreeItem *root = reader.current();
    const CTParserTreeItemList *top = root && root->parent() ? root->parent()->children() : nullptr;
    if (!top)
        return false;
    return std::any_of(top->begin(), top->end(), [](const auto &item) {
        return CTOpen::isElement(item.get())
                && CTOpen::name(item.get()) == QLatin1String("/Document");
    });
}

// A document file is ISO 8859-1. Bytes beyond ASCII that all make UTF-8 characters are a file
// another program wrote in UTF-8: each such character reads as two or more. A byte order mark
// is no character of the text: the reader drops it.
bool textLooksLikeUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded)
    return !decoder.hasError();
}

// What of a file that was read is not as the program writes it, one line each; none for a file
// it wrote, nor for one that reads as it was written.
QStringList readingNotes(const QString &fileName)
{
    QStringList notes;
    QFile file(fileName);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (FileText::isUtf16(bytes)) {
        qsizetype lost = 0;
        FileText::asWritten(bytes, &lost);
        if (lost == 1)
            notes << QStringLiteral("Its text is in UTF-16 and holds 1 character beyond ISO "
                                    "8859-1: it is shown as \"?\".");
        else if (lost > 1)
            notes << QStringLiteral("Its text is in UTF-16 and holds %1 characters beyond ISO "
                                    "8859-1: each is shown as \"?\".")
                             .arg(lost);
    } else if (textLooksLikeUtf8(bytes)) {
        notes << QStringLiteral("Its text is in UTF-8, not in ISO 8859-1: each character beyond "
                                "ASCII is shown as two or more others.");
    }
    // Tools that rewrite a file write named references for what this program writes as
    // "&#38;" and the like; they are read as they stand.
    static const char *const named[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    if (std::any_of(std::begin(named), std::end(named),
                    [&bytes](const char *name) { return bytes.contains(name); }))
        notes << QStringLiteral("It holds named references (\"&amp;\" and the like), which this "
                                "program does not write: they are shown as they stand.");
    return notes;
}

// The file is as written, but pictures in it could not be decoded: the user learns which, and
// why, rather than that the file is damaged.
QString unreadPicturesNote(const QString &fileName, const CTDocument &document)
{
    const CTImageResourceList *images = document.images();
    QStringList lines;
    if (!images)
        return QString();
    for (const auto &entry : images->entries()) {
        if (entry->pixmap && !entry->pixmap->isDecoded())
            lines << QStringLiteral("%1: %2.").arg(entry->alias,
                                                   UnreadPicture::reason(*entry->pixmap));
    }
    if (lines.isEmpty())
        return QString();
    const QString head = lines.size() == 1
            ? QStringLiteral("The file %1 holds a picture that could not be read; its frame "
                             "stays empty:")
                      .arg(fileName)
            : QStringLiteral("The file %1 holds %2 pictures that could not be read; their "
                             "frames stay empty:")
                      .arg(fileName)
                      .arg(lines.size());
    return head + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

// Elements standing where the document type does not allow them are left out by the readers,
// and a reader may stop there: the user learns of it before a save writes what was read.
QString misplacedNote(const QString &fileName, const MisplacedElements &misplaced)
{
    if (misplaced.isEmpty())
        return QString();
    return QStringLiteral("The file %1 holds elements where its document type does not allow "
                          "them; they, and what the program could not read past them, are left "
                          "out:\n\n%2\n\nSave the document under a new name to keep the file "
                          "as it is.")
            .arg(fileName, misplaced.places.join(QLatin1Char('\n')));
}

} // namespace

CTParvaneView *CTParvane::parvaneView() const
{
    return qobject_cast<CTParvaneView *>(centralWidget());
}

bool CTParvane::saveIfModified()
{
    if (!m_document || !m_document->isModified())
        return true;
    MessageBox::Request request;
    request.icon = MessageBox::Icon::Warning;
    request.parent = this;
    request.caption = QStringLiteral("Warning");
    request.text = QStringLiteral(" The document was modified, do you want to save it?");
    request.buttons = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    request.defaultButton = 0;
    request.escapeButton = 2;
    switch (MessageBox::ask(request)) {
    case 0:
        slotFileSave();
        // A save that failed or was cancelled must not lose the document.
        return !m_document->isModified();
    case 1:
        return true;
    default:
        return false;
    }
}

bool CTParvane::closeDocument()
{
    if (!m_document)
        return false;
    m_newBlock = nullptr;
    // A view kept for the next document must not hold on to this one.
    if (m_view)
        m_view->setDocument(nullptr);
    m_document.reset();
    m_fileName.clear();
    m_fileStamp = FileStamp();
    m_folders.tempFolder(false);
    m_saveButton->setEnabled(false);
    if (CTDocLayout *tree = CTDocLayout::getDocLayout()) {
        tree->slotDocumentChanged(0);
        tree->viewport()->update();
    }
    return true;
}

void CTParvane::createDocument()
{
    m_folders.tempFolder(true);
    m_document = std::make_unique<CTDocument>();
    m_documentMark
            = QByteArray::number(qint64(getpid())) + ':' + QByteArray::number(++m_documentCount);
    CTDocument *document = m_document.get();
    document->setUnit(m_unit);
    document->undoStack()->setUndoLevel(m_settings.undoLevel(), nullptr);
    if (CTDocLayout *tree = CTDocLayout::getDocLayout()) {
        connect(document, &CTDocument::signalDocumentChanged, tree,
                &CTDocLayout::slotDocumentChanged);
        connect(document, &QObject::objectNameChanged, tree, &CTDocLayout::slotDocumentRenamed);
    }
    connect(document, &CTDocument::signalDocumentChanged, this, &CTParvane::slotDocumentChanged);
    connect(document->undoStack(), &CTUndoStack::UndoRedoFinished, this,
            &CTParvane::slotUndoRedoFinished);
    connect(m_colorViewer, &CTDocColorViewer::signalDocColorChanged, document,
            &CTDocument::slotDocColorChanged);
    CTWordProcessor *processor = CTWordProcessor::install(document);
    connect(processor, &CTWordProcessor::activate, m_colorViewer,
            &CTDocColorViewer::slotWordProcessorActive);
    connect(m_colorViewer, &CTDocColorViewer::signalDocColorChanged, processor,
            &CTWordProcessor::slotDocColorChanged);
    connect(processor, &CTWordProcessor::hiddenTextEntered, this, [this](bool hidden) {
        static const QString message = QStringLiteral(
                "The text runs on past the last linked block: what is typed here is not shown");
        if (hidden)
            statusBar()->showMessage(message);
        else if (statusBar()->currentMessage() == message)
            statusBar()->clearMessage();
    });
    connect(document, &CTDocument::signalProgressStarted, this, &CTParvane::slotProgressStarted);
    connect(document, &CTDocument::signalProgress, this, &CTParvane::slotSetProgress);
}

int CTParvane::deleteView()
{
    // The splitter hands the view's room to the layout tree; the caller gives it back.
    const int treeWidth = parvaneView()->layoutTree()->width();
    delete m_view;
    m_view = nullptr;
    return treeWidth;
}

void CTParvane::showDocument(int treeWidth)
{
    if (!m_view) {
        CTSplitter *splitter = parvaneView()->splitter();
        if (m_document->docType() == newspaper)
            m_view = new CTNewsPaperView(splitter);
        else if (m_document->docType() == book)
            m_view = new CTBookView(splitter);
        else
            m_view = new CTTextDocView(splitter);
        parvaneView()->setView(m_view);
        if (treeWidth >= 0)
            splitter->setSizes({treeWidth, qMax(1, splitter->width() - treeWidth)});
    }
    setWindowTitle(m_document->docName());
    m_saveButton->setEnabled(false);
    m_colorViewer->updateColors();
    m_view->setDocument(m_document.get());
    m_view->setFocus();
    m_view->show();
}

void CTParvane::slotFileNew()
{
    if (!saveIfModified())
        return;
    statusBar()->showMessage(QStringLiteral("Creating a new file..."));
    CTNewFileDlg dialog;
    dialog.setUnit(m_unit);
    dialog.initDocType();
    if (MessageBox::exec(&dialog) != QDialog::Accepted) {
        statusBar()->showMessage(QStringLiteral("Creating a new file aborted"), statusTimeout);
        return;
    }
    {
        WaitCursor wait;
        resetDrawingTools();
        const int kind = dialog.documentType();
        int treeWidth = -1;
        if (m_document) {
            if (m_document->docType() != kind)
                treeWidth = deleteView();
            closeDocument();
        }
        createDocument();
        m_document->initNewDocument(kind, dialog.columns(), dialog.rows(), dialog.arrangeByColumn(),
                                    dialog.pageHeight(), dialog.pageWidth(), dialog.orientation(),
                                    dialog.pageFormat(), dialog.doubleSided(), dialog.topMargin(),
                                    dialog.bottomMargin(), dialog.leftMargin(),
                                    dialog.rightMargin(), dialog.pageCount());
        showDocument(treeWidth);
    }
    statusBar()->showMessage(QStringLiteral("Created new file"), statusTimeout);
}

void CTParvane::slotFileClose()
{
    if (!m_document || !saveIfModified())
        return;
    statusBar()->showMessage(QStringLiteral("Closing file..."));
    {
        WaitCursor wait;
        resetDrawingTools();
        deleteView();
        parvaneView()->setView(nullptr);
        closeDocument();
        deleteDockBars();
        setWindowTitle(QStringLiteral("Parvane"));
        m_colorViewer->updateColors();
    }
    statusBar()->showMessage(QStringLiteral("File closed"), statusTimeout);
}

void CTParvane::deleteDockBars()
{
    if (m_objectBar)
        getObjectBar(true, true);
    delete m_objectBar;
    m_objectBar = nullptr;
    delete m_mainBar;
    m_mainBar = nullptr;
    m_selectButton = nullptr;
    m_nodeSelectButton = nullptr;
    m_zoomButton = nullptr;
    m_textBlockButton.button = nullptr;
    m_objectBlockButton.button = nullptr;
}

void CTParvane::slotFileOpen()
{
    statusBar()->showMessage(QStringLiteral("Opening file..."));
    const QString fileName = MessageBox::openFileName(
            fileRequest(this, QStringLiteral("Open Document"), m_lastFolder));
    if (fileName.isEmpty() || !openDocument(fileName)) {
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
        return;
    }
    statusBar()->showMessage(QStringLiteral("File opened"), statusTimeout);
}

bool CTParvane::openDocument(const QString &fileName)
{
    // Parsed before anything is dropped, so that a bad file leaves the window as it was.
    CTOpen reader;
    QString why;
    // Stamped before reading: a save in between then counts as a change since.
    const FileStamp stamp = FileStamp::of(fileName);
    if (!parseDocumentFile(fileName, reader, &why)) {
        MessageBox::critical(this, QStringLiteral("Error"),
                             QStringLiteral("Can not open the file %1:\n\n%2").arg(fileName, why));
        return false;
    }
    if (!saveIfModified())
        return false;
    WaitCursor wait;
    resetDrawingTools();
    const int previousKind = m_document ? m_document->docType() : 0;
    const bool complete = documentComplete(reader);
    const MisplacedElements misplaced
            = MisplacedElements::of(*reader.parser()->dtd(), reader.current());
    closeDocument();
    createDocument();
    const QString untitled = m_document->docName();
    m_document->readXml(&reader);
    int treeWidth = -1;
    if (m_view && m_document->docType() != previousKind)
        treeWidth = deleteView();
    m_lastFolder = QFileInfo(fileName).absolutePath();
    if (complete && misplaced.isEmpty()) {
        // The name follows the file, wherever it was saved from.
        m_document->setDocName(QFileInfo(fileName).absoluteFilePath());
        m_document->setModified(false);
        m_fileName = m_document->docName();
        m_fileStamp = stamp;
    } else {
        // Without a name, Save asks for one and the damaged file, or the one holding what was
        // left out, stays as it is; what is shown is in no file yet, so closing asks to save it.
        m_document->setDocName(untitled);
        m_document->setModified(true);
    }
    const QStringList notes = readingNotes(fileName);
    const QString unreadPictures = unreadPicturesNote(fileName, *m_document);
    showDocument(treeWidth);
    if (!notes.isEmpty())
        MessageBox::warning(this, QStringLiteral("Warning"),
                            QStringLiteral("The file %1 is not as this program writes it.\n\n%2")
                                    .arg(fileName, notes.join(QLatin1Char('\n'))));
    if (!unreadPictures.isEmpty())
        MessageBox::warning(this, QStringLiteral("Warning"), unreadPictures);
    if (!misplaced.isEmpty()) {
        m_saveButton->setEnabled(true);
        MessageBox::warning(this, QStringLiteral("Warning"), misplacedNote(fileName, misplaced));
    }
    if (!complete) {
        m_saveButton->setEnabled(true);
        MessageBox::warning(this, QStringLiteral("Warning"),
                            QStringLiteral("The file ends before the document does: it is "
                                           "damaged, and what could be read is shown. Save it "
                                           "under a new name."));
    }
    return true;
}

void CTParvane::slotFileSave()
{
    if (!m_document)
        return;
    if (m_fileName.isEmpty()) {
        slotFileSaveAs();
        return;
    }
    statusBar()->showMessage(QStringLiteral("Saving file..."));
    if (saveDocument(m_fileName))
        statusBar()->showMessage(QStringLiteral("File saved"), statusTimeout);
    else
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
}

void CTParvane::slotFileSaveAs() { saveUnderNewName(); }

bool CTParvane::saveUnderNewName()
{
    if (!m_document)
        return false;
    statusBar()->showMessage(QStringLiteral("Saving file under new filename..."));
    MessageBox::FileRequest request
            = fileRequest(this, QStringLiteral("Save Document As"), m_lastFolder);
    request.defaultSuffix = documentExtension;
    QString fileName = MessageBox::saveFileName(request);
    // The Open dialog lists documents by their extension.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty()
        && !fileName.endsWith(QLatin1Char('.')))
        fileName += QLatin1Char('.') + documentExtension;
    if (!fileName.isEmpty() && QFileInfo(fileName).fileName().startsWith(QLatin1Char('.'))) {
        switch (askHiddenName(fileName)) {
        case 0:
            break;
        case 1:
            return saveUnderNewName();
        default:
            fileName.clear();
            break;
        }
    }
    if (fileName.isEmpty() || !saveDocument(fileName)) {
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("File saved"), statusTimeout);
    return true;
}

bool CTParvane::saveDocument(const QString &fileName)
{
    if (!m_document)
        return false;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (isOwnFile(path) && m_fileStamp.changedOnDisk(path) && !replaceChangedFile(path))
        return false;
    const QString previousName = m_document->docName();
    const bool wasModified = m_document->isModified();
    // The file stores the name, so it is set first and put back when the file is not written.
    m_document->setDocName(path);
    QString why;
    if (!m_document->save(path, &why)) {
        m_document->setDocName(previousName);
        m_document->setModified(wasModified);
        // Where only another name can help, the user is offered one.
        const QFileInfo file(path);
        const QFileInfo folder(file.absolutePath());
        if (file.exists() && !file.isWritable())
            return offerSaveAs(path, QStringLiteral("The file is read-only."));
        // The file is written beside itself and renamed into place, so a folder the user may
        // not write refuses it even when the file itself may be written.
        if (folder.isDir() && !folder.isWritable())
            return offerSaveAs(
                    path,
                    file.exists() ? QStringLiteral("The folder %1 cannot be written. The file "
                                                   "itself may be, but a save writes a new file "
                                                   "beside it and puts that in its place, so "
                                                   "that a failed save never leaves half a "
                                                   "document: the folder must allow that.")
                                            .arg(folder.filePath())
                                  : QStringLiteral("The folder %1 cannot be written.")
                                            .arg(folder.filePath()));
        MessageBox::critical(this, QStringLiteral("Error"),
                             QStringLiteral("Can not save the file %1:\n\n%2").arg(path, why));
        return false;
    }
    m_fileName = path;
    m_fileStamp = FileStamp::of(path);
    m_lastFolder = QFileInfo(path).absolutePath();
    setWindowTitle(m_document->docName());
    m_saveButton->setEnabled(false);
    return true;
}

bool CTParvane::offerSaveAs(const QString &path, const QString &reason)
{
    const QString text = QStringLiteral("Can not save the file %1:\n\n%2\n\nDo you want to save "
                                        "the document under another name?")
                                 .arg(path, reason);
    if (MessageBox::ask({.icon = MessageBox::Icon::Critical,
                         .parent = this,
                         .caption = QStringLiteral("Error"),
                         .text = text,
                         .buttons = {QStringLiteral("Save As..."), QStringLiteral("Cancel")},
                         .escapeButton = 1})
        != 0)
        return false;
    // Whether a file was written, not whether the document is modified: an unmodified
    // document stays so when the Save As is cancelled.
    return saveUnderNewName();
}

bool CTParvane::isOwnFile(const QString &path) const
{
    if (m_fileName.isEmpty())
        return false;
    if (path == m_fileName)
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(m_fileName).canonicalFilePath();
}

bool CTParvane::replaceChangedFile(const QString &path)
{
    MessageBox::Request request;
    request.icon = MessageBox::Icon::Warning;
    request.parent = this;
    request.caption = QStringLiteral("Warning");
    request.text = QStringLiteral("The file %1 was changed on disk since this document was read "
                                  "or last saved, perhaps by another program.\n\nDo you want to "
                                  "replace it with this document?")
                           .arg(path);
    request.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    request.defaultButton = 1;
    request.escapeButton = 1;
    return MessageBox::ask(request) == 0;
}

int CTParvane::askHiddenName(const QString &path)
{
    MessageBox::Request request;
    request.icon = MessageBox::Icon::Warning;
    request.parent = this;
    request.caption = QStringLiteral("Warning");
    request.text = QStringLiteral("The name %1 begins with a dot: the file is hidden, and the "
                                  "Open dialog does not list it.\n\nDo you want to save it "
                                  "under this name?")
                           .arg(QFileInfo(path).fileName());
    request.buttons
            = {QStringLiteral("Save"), QStringLiteral("Save As..."), QStringLiteral("Cancel")};
    request.defaultButton = 1;
    request.escapeButton = 2;
    return MessageBox::ask(request);
}

void CTParvane::slotFilePrint()
{
    if (!m_document)
        return;
    statusBar()->showMessage(QStringLiteral("Printing..."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document->baseName());
    // The dialog offers the first page's paper and orientation, as Page Setup set them.
    QPageLayout paper = printer.pageLayout();
    if (const CTPage *first = m_document->page(1)) {
        paper = pagePaper(*m_document, *first);
        printer.setPageLayout(paper);
    }
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_document->pageCount());
    if (MessageBox::exec(&dialog) != QDialog::Accepted) {
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
        return;
    }
    // Another paper or orientation chosen in the dialog takes every page; else each page goes
    // onto its own. They are chosen in its Properties dialog: without that taken, the paper the
    // toolkit's dialog hands back is its own reading of a size it does not list.
    const QList<QDialog *> inner = dialog.findChildren<QDialog *>();
    const bool chosenThere = std::any_of(inner.cbegin(), inner.cend(), [](const QDialog *d) {
        // Not the file dialog of its output file.
        return d->result() == QDialog::Accepted && !qobject_cast<const QFileDialog *>(d);
    });
    const QPageLayout chosen = printer.pageLayout();
    std::optional<QPageLayout> sheet;
    if (chosenThere
        && (!chosen.pageSize().isEquivalentTo(paper.pageSize())
            || chosen.orientation() != paper.orientation()))
        sheet = chosen;
    bool printed;
    QString why;
    {
        WaitCursor wait;
        // Into a file: the file the user chose is replaced only by a whole one.
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat
                && !printer.outputFileName().isEmpty();
        printed = toFile ? printDocumentToFile(*m_document, printer, sheet, &why)
                         : printDocument(*m_document, printer, sheet);
    }
    if (!printed) {
        QString text = QStringLiteral("Can not print the document %1.").arg(m_document->docName());
        if (!why.isEmpty())
            text += QStringLiteral("\n\n") + why;
        MessageBox::critical(this, QStringLiteral("Error"), text);
    } else if (const QList<int> cut
               = pagesWithCutOffText(*m_document, pagesToPrint(*m_document, printer));
               !cut.isEmpty()) {
        QStringList numbers;
        for (const int n : cut)
            numbers.append(QString::number(n));
        const QString text = cut.size() == 1
                ? QStringLiteral("1 printed page holds text that does not fit into its frames "
                                 "(page %1): that text is not printed.")
                : QStringLiteral("%1 printed pages hold text that does not fit into their frames "
                                 "(pages %2): that text is not printed.")
                          .arg(cut.size());
        MessageBox::warning(this, QStringLiteral("Warning"),
                            text.arg(numbers.join(QStringLiteral(", "))));
    }
    statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
}

void CTParvane::slotPageSetup()
{
    if (!m_document)
        return;
    statusBar()->showMessage(QStringLiteral("Page Setup..."));
    {
        CTPageSetup dialog(m_document.get(), this);
        MessageBox::exec(&dialog);
    }
    statusBar()->showMessage(QStringLiteral("Ready."));
}
