/*
 * Gives document tests their common ground: a set of paths, new documents, drawn text blocks,
 * chain walks, and files written, saved and read back. The paths are global state that
 * DocumentEnvironment sets and resets. Reading without an explicit DTD takes it from there, so an
 * environment has to be alive by then.
 */
#include "documentfixture.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "geometry/rectshape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

DocumentEnvironment::DocumentEnvironment()
{
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
    Paths::setVarTmp(m_dir.path());
    // Runs after setVarTmp, so that this process's run folder is created inside the temporary
    // folder.
    QDir().mkpath(Paths::runFolder(QCoreApplication::applicationPid()));
}

DocumentEnvironment::~DocumentEnvironment() { Paths::reset(); }

std::unique_ptr<CTDocument> newTextDocument(int pages)
{
    auto document = std::make_unique<CTDocument>();
    document->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
    return document;
}

CTTextBlock *drawTextBlock(CTPage *page, const QRect &rect)
{
    auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(rect), page, 0);
    // The block is owned here until the page has inserted it; release() then gives it up without
    // deleting it.
    page->insertBlock(block.get(), false);
    return block.release();
}

QList<CTTextBlock *> chainOf(CTTextBlock *block)
{
    QList<CTTextBlock *> chain;
    if (!block)
        return chain;
    // Goes back to the head first, so any member yields the whole chain. Both walks end at a null
    // link, so a chain closed into a ring would never finish.
    while (block->prevLinked(false))
        block = block->prevLinked(false);
    for (; block; block = block->nextLinked(false))
        chain.append(block);
    return chain;
}

QList<CTTextBlock *> defaultBlocks(const CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    // Pages are numbered from 1. The cast is unchecked and relies on every default block being a
    // text block.
    for (int n = 1; n <= document.pageCount(); ++n)
        blocks.append(static_cast<CTTextBlock *>(document.page(uint(n))->defaultBlock()));
    return blocks;
}

QStringList frameNames(const CTUndoStack *stack)
{
    QStringList names;
    for (int i = 0; i < stack->frameCount(); ++i)
        names.append(QString::fromLatin1(stack->frame(i)->name()));
    return names;
}

std::unique_ptr<CTDocument> reopen(std::unique_ptr<CTDocument> document, const QString &fileName)
{
    const bool saved = document->save(fileName);
    document.reset();
    return saved ? readDocument(fileName) : nullptr;
}

std::unique_ptr<CTDocument> readDocument(const QString &fileName, const QString &dtd)
{
    CTOpen reader;
    if (!reader.open(fileName, dtd.isEmpty() ? Paths::dtdFile() : dtd)) {
        qWarning() << reader.parser()->errors();
        return nullptr;
    }
    auto copy = std::make_unique<CTDocument>(QString());
    copy->readXml(&reader);
    return copy;
}

bool writeDocumentFile(const QString &fileName, const QStringList &lines)
{
    // The empty first entry makes the file begin with a line feed; join() adds none after the last
    // line.
    QStringList all {QString(), QStringLiteral("<?XML VERSION=\"1.0\"  RMD=\"ALL\"?>"),
                     QStringLiteral("<!DOCTYPE library SYSTEM  "
                                    "\"/usr/share/Brevoxa/Parvane/etc/parvane.dtd\">"),
                     QStringLiteral("<?XML ENCODING=\"ISO-Latin -1\"?>")};
    all += lines;
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly)
            && file.write(all.join(QLatin1Char('\n')).toLatin1()) > 0;
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    // An empty result stands for an unreadable file as well as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
