// The main window's Edit commands: the selection queries, Cut, Copy, Paste, Delete, Select All,
// Find, Replace and Edit > Object, and the watcher of the system clipboard.
#include "app/parvane.h"

#include "app/clipboardclient.h"
#include "app/clipboardreader.h"
#include "app/clipboardwriter.h"
#include "app/messagebox.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "pictures/picturesize.h"
#include "pictures/pixmap.h"
#include "pictures/unreadpicture.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/editing/textclipboard.h"
#include "text/editing/wordprocessor.h"
#include "tools/select.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStatusBar>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <unistd.h>

namespace {

constexpr int selectToolMode = 4;
constexpr int statusTimeout = 2000;

// Marks what this program puts on the system clipboard with its process id, so that an
// instance can tell another instance's change from one of a foreign program.
const QString ownerFormat = QStringLiteral("application/x-parvane-owner");
// The process and document a copied picture block came from: its picture reference means
// something only there.
const QString documentFormat = QStringLiteral("application/x-parvane-document");

QByteArray ownMark() { return QByteArray::number(qint64(getpid())); }

// Content of another program: neither empty nor marked by an instance.
bool isForeign(const QMimeData *data)
{
    return data && !data->formats().isEmpty() && !data->hasFormat(ownerFormat);
}

// Another program's text: its plain text, else the text of the web page piece it offers alone.
QString foreignText(const QMimeData *data)
{
    if (!data)
        return QString();
    if (data->hasText() || !data->hasHtml())
        return data->text();
    return QTextDocumentFragment::fromHtml(data->html()).toPlainText();
}

// What identifies another program's content across processes and runs: its formats, its text
// and its picture's bytes. Never 0, which stands for no foreign content.
int32_t stampOf(const QMimeData *data)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QStringList formats = data->formats();
    hash.addData(formats.join(QLatin1Char('\n')).toUtf8());
    hash.addData(foreignText(data).toUtf8());
    const auto image = std::find_if(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format.startsWith(QLatin1String("image/"));
    });
    if (image != formats.cend())
        hash.addData(data->data(*image));
    int32_t stamp = 0;
    std::memcpy(&stamp, hash.result().constData(), sizeof stamp);
    return stamp != 0 ? stamp : 1;
}

// The page pasted blocks go to: the first object selected in the layout tree, a section giving
// its first page and a block the page it lies on.
CTPage *pasteTarget()
{
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    const QList<CTDocObject *> selected
            = tree ? tree->getSelectedObjects() : QList<CTDocObject *>();
    CTDocObject *first = selected.isEmpty() ? nullptr : selected.first();
    if (!first)
        return nullptr;
    switch (first->kind()) {
    case CTDocObject::KindPage:
        return static_cast<CTPage *>(first);
    case CTDocObject::KindSection:
        return static_cast<CTSection *>(first)->firstPage();
    case CTDocObject::KindTextBlock:
    case CTDocObject::KindObjectBlock:
        return static_cast<CTBlock *>(first)->page();
    default:
        return nullptr;
    }
}

// The blocks back to front, as their pages paint them, whatever order they were selected in
// (a rubber band takes the front ones first): pasted in this order they stack as they did.
QList<CTBlock *> backToFront(QList<CTBlock *> blocks)
{
    const auto place = [](const CTBlock *block) {
        const CTBlock *top = block;
        while (top->parentBlock())
            top = top->parentBlock();
        const CTPage *page = top->page();
        const int number = page ? page->documentIndex() : 0;
        // Blocks on no page (the desktop's) keep their order after the pages' blocks.
        return number > 0 ? std::pair(number, page->blockIndex(top))
                          : std::pair(std::numeric_limits<int>::max(), 0);
    };
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&](const CTBlock *a, const CTBlock *b) { return place(a) < place(b); });
    return blocks;
}

// The payload of the server's text entry.
QString textPayload(const CTClipboardReader &reader)
{
    for (int i = 0; i < reader.entryCount(); ++i) {
        if (reader.entryKind(i) == QLatin1String("Text"))
            return reader.entryPayload(i);
    }
    return QString();
}

} // namespace

// ---- selection queries

CTBlock *CTParvane::activeBlock() const { return m_view ? m_view->getActiveBlock() : nullptr; }

CTTextBlock *CTParvane::activeTextBlock() const
{
    CTBlock *block = activeBlock();
    return block && block->isTextBlock() ? static_cast<CTTextBlock *>(block) : nullptr;
}

CTSelect *CTParvane::activeSelectTool() const
{
    if (m_toolMode != selectToolMode || !m_view)
        return nullptr;
    return dynamic_cast<CTSelect *>(m_view->getAgent());
}

CTBlock *CTParvane::singleSelectedBlock() const
{
    CTSelect *select = activeSelectTool();
    return select ? select->selectedBlock() : nullptr;
}

bool CTParvane::hasSelectedBlocks() const
{
    CTSelect *select = activeSelectTool();
    return select && !select->selectedBlocks().isEmpty();
}

CTObjectBlock *CTParvane::singleSelectedObjectBlock() const
{
    CTBlock *block = singleSelectedBlock();
    return block && !block->isTextBlock() ? static_cast<CTObjectBlock *>(block) : nullptr;
}

// ---- Cut, Copy, Paste

bool CTParvane::clipboardServerRuns(const char *action)
{
    if (m_clipboard->isServerRunning())
        return true;
    MessageBox::information(nullptr, QStringLiteral("Error ..."),
                            QStringLiteral("Can not %1 becouse \n\n the daemon pastehub is not "
                                           "running")
                                    .arg(QLatin1String(action)));
    m_clipboard->ready = false;
    return false;
}

void CTParvane::copyOrCut(bool cut)
{
    if (!m_document || !m_clipboard || !clipboardServerRuns(cut ? "cut" : "copy"))
        return;
    statusBar()->showMessage(cut ? QStringLiteral("Cutting...") : QStringLiteral("Copying..."));
    CTClipboardWriter writer;
    QImage picture;
    QString text;
    bool blocksTaken = false;
    if (CTSelect *select = activeSelectTool()) {
        const QList<CTBlock *> blocks = select->selectedBlocks();
        if (blocks.size() == 1 && !blocks.first()->isTextBlock()) {
            auto *object = static_cast<CTObjectBlock *>(blocks.first());
            if (object->heldKind() == CTObjectBlock::Picture && object->picture()
                && object->picture()->displayPixmap())
                picture = *object->picture()->displayPixmap();
        }
        for (CTBlock *block : backToFront(blocks)) {
            QString kind;
            block->copyToClipboard(kind);
        }
        blocksTaken = !blocks.isEmpty();
        if (cut && blocksTaken)
            m_view->removeBlocks(new QList<CTBlock *>(blocks)); // the view takes the list
    } else if (activeTextBlock() && CTWordProcessor::of(m_document.get())
               && CTWordProcessor::of(m_document.get())->hasSelection()) {
        CTWordProcessor *processor = CTWordProcessor::of(m_document.get());
        QString kind;
        text = cut ? processor->cut(kind) : processor->copy(kind);
    }
    if (!blocksTaken && text.isEmpty()) {
        // Nothing to take: the clipboards keep what they hold.
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
        return;
    }

    int32_t stamp = 0;
    if (!picture.isNull() || !text.isEmpty()) {
        auto *data = new QMimeData; // the clipboard takes it
        if (!picture.isNull())
            data->setImageData(picture);
        else
            data->setText(TextClipboard::toSystemText(text));
        data->setData(ownerFormat, ownMark());
        data->setData(documentFormat, m_documentMark);
        QGuiApplication::clipboard()->setMimeData(data);
    } else {
        m_clipboard->notifyClipboardChanged();
        // Another program's content stays on the system clipboard under the entries: a later
        // instance must not take it for a newer copy.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (isForeign(data))
            stamp = stampOf(data);
    }

    const QByteArray bytes = encodeClipboardEntries().toLatin1();
    // One byte longer, with the terminating zero the server's side expects.
    std::vector<char> buffer(size_t(bytes.size()) + 1, '\0');
    std::copy(bytes.cbegin(), bytes.cend(), buffer.begin());
    m_clipboard->putEntries(buffer.data(), int(bytes.size()), stamp);
    emit signalClipDataChanged();
    statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
}

void CTParvane::slotEditCut() { copyOrCut(true); }

void CTParvane::slotEditCopy() { copyOrCut(false); }

void CTParvane::slotEditPaste()
{
    if (!m_document || !m_clipboard || !clipboardServerRuns("paste"))
        return;
    statusBar()->showMessage(QStringLiteral("Pasting..."));
    CTTextBlock *textBlock = activeTextBlock();
    CTPage *target = pasteTarget();
    CTWordProcessor *processor = CTWordProcessor::of(m_document.get());

    const int length = std::max(m_clipboard->contentLength(), 0);
    std::vector<char> buffer(size_t(length) + 1, '\0');
    // The buffer's size bounds the copy: the list may have grown since its length was asked.
    const int got = length > 0 ? m_clipboard->getEntries(buffer.data(), length) : 0;
    const CTClipboardReader reader(QString::fromLatin1(buffer.data(), std::max(got, 0)));

    switch (m_clipboard->clipboardContentKind()) {
    case 2:
        if (textBlock && processor)
            processor->paste(textPayload(reader));
        break;
    case 1:
        if (target)
            pasteBlocks(reader, target);
        break;
    case 3:
        if (textBlock && processor)
            processor->pastePlainText(foreignText(QGuiApplication::clipboard()->mimeData()));
        break;
    case 4:
        if (target)
            pastePicture(QGuiApplication::clipboard()->image(), target);
        break;
    default:
        break;
    }
    showReadyAfter(QStringLiteral("Pasting..."));
}

void CTParvane::pasteBlocks(const CTClipboardReader &reader, CTPage *target)
{
    const QList<CTBlock *> pasted = pasteBlockEntries(reader, target);
    // A picture block copied by a program that sends no pictures with the blocks names a
    // picture of its document, which is missing here or another picture: its image went to
    // the clipboard with it.
    const QMimeData *data
            = carriesPictures(reader) ? nullptr : QGuiApplication::clipboard()->mimeData();
    auto *object = pasted.size() == 1 && !pasted.first()->isTextBlock()
            ? static_cast<CTObjectBlock *>(pasted.first())
            : nullptr;
    if (object && object->heldKind() == CTObjectBlock::Picture && data
        && data->hasFormat(documentFormat) && data->data(documentFormat) != m_documentMark
        && data->hasImage()) {
        if (CTPixmap *picture = CTPixmap::createFromImage(qvariant_cast<QImage>(data->imageData())))
            object->replacePicture(picture);
    }
    QRect area;
    for (CTBlock *block : pasted)
        area = area.united(block->documentRect());
    if (m_toolMode != selectToolMode)
        slotControlSel();
    if (CTSelect *select = activeSelectTool())
        select->setSelection(pasted, true);
    if (m_view)
        m_view->slotRepaintContents(area);
}

void CTParvane::pastePicture(const QImage &image, CTPage *target)
{
    if (image.isNull()) {
        // The toolkit refuses a picture it cannot decode without a word: the user gets one.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (const auto size = PictureSize::refusedSize(data))
            MessageBox::information(this, QStringLiteral("Paste"),
                                    PictureSize::tooLargeMessage(*size));
        else
            MessageBox::information(this, QStringLiteral("Paste"),
                                    QStringLiteral("The picture on the clipboard could not be "
                                                   "read: %1. Nothing was pasted.")
                                            .arg(UnreadPicture::reason(data)));
        return;
    }
    CTObjectBlock *block = CTObjectBlock::createForImage(target, image, QPoint(0, 0));
    if (!block) {
        MessageBox::information(this, QStringLiteral("Paste"),
                                QStringLiteral("The picture could not be stored in the folder "
                                               "%1. Nothing was pasted.")
                                        .arg(CTPixmap::temporaryFolder()));
        return;
    }
    target->insertBlock(block, false);
    if (m_view)
        m_view->repaintBlock(block);
}

// ---- Delete, Select All, Find, Replace, Object

void CTParvane::slotEditDelete()
{
    if (hasSelectedBlocks()) {
        m_view->removeBlocks(new QList<CTBlock *>(activeSelectTool()->selectedBlocks()));
        return;
    }
    if (activeTextBlock() && m_document && CTWordProcessor::of(m_document.get())
        && CTWordProcessor::of(m_document.get())->hasSelection())
        CTWordProcessor::of(m_document.get())->cutSelection();
}

void CTParvane::slotEditSelectAll()
{
    if (!m_document)
        return;
    if (CTSelect *select = activeSelectTool()) {
        QList<CTBlock *> blocks = m_document->userBlocks();
        // What the view does not show cannot be seen selected, nor may its place enter the
        // frame round what is.
        if (m_view)
            blocks.removeIf(
                    [this](const CTBlock *block) { return !m_view->showsPage(block->page()); });
        if (!blocks.isEmpty())
            select->setSelection(blocks, true);
        return;
    }
    if (activeTextBlock() && CTWordProcessor::of(m_document.get()))
        CTWordProcessor::of(m_document.get())->selectAll();
}

void CTParvane::findOrReplace(bool replace)
{
    if (!activeTextBlock() || !m_document)
        return;
    const QString progress
            = replace ? QStringLiteral("Replacing text...") : QStringLiteral("Searching text...");
    statusBar()->showMessage(progress);
    CTFindReplaceDlg dialog(this, "Find and Replace",
                            replace ? QStringLiteral("Replace") : QStringLiteral("Find"),
                            m_document->findHistory());
    dialog.setWindowTitle(QStringLiteral("Find and Replace"));
    MessageBox::exec(&dialog);
    showReadyAfter(progress);
}

void CTParvane::showReadyAfter(const QString &progress)
{
    // What the command had to tell meanwhile (characters left out of entered text) stays until
    // the next message, so that the user learns it before saving.
    if (statusBar()->currentMessage() == progress)
        statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
}

void CTParvane::slotEditFind() { findOrReplace(false); }

void CTParvane::slotEditReplace() { findOrReplace(true); }

void CTParvane::slotEditObject()
{
    CTBlock *block = singleSelectedBlock();
    if (!block || !m_view)
        return;
    slotControlSel();
    m_view->setActiveBlock(block);
}

// ---- the system clipboard

void CTParvane::slotClrClp()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Only another program's content is newer than the entries the server holds. What an
    // instance put there (this one included) came with its entries; an empty clipboard is one
    // whose owner ended, and the entries it handed the server stay pasteable.
    if (m_clipboard && isForeign(data))
        m_clipboard->notifyClipboardChanged();
    emit signalClipDataChanged();
}

void CTParvane::catchUpWithSystemClipboard()
{
    // The server hears of the system clipboard only while an instance runs. Another program's
    // content found now is newer than the held entries unless they were put over that very
    // content (a block copy leaves the system clipboard as it was).
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!m_clipboard || !isForeign(data))
        return;
    const int32_t held = m_clipboard->heldListStamp();
    if (held == 0 || held != stampOf(data))
        m_clipboard->notifyClipboardChanged();
}
