/*
 * Sets up the application and paths that reading blocks needs, once per process, and then turns
 * each input text into a block on a fresh one-page document.
 */
#include "blockpayload.h"

#include "guiapp.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"

#include <QDir>

void startBlockReadingApplication(const char *name)
{
    startQuietGuiApplication(name);
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
    Paths::setVarTmp(QDir::tempPath());
    makeRunFolder();
}

CTObjectBlock *pasteObjectBlock(CTDocument &document, const QString &text)
{
    document.initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    CTPage *page = document.page(1);
    if (!page)
        return nullptr;
    std::unique_ptr<CTObjectBlock> read
            = CTObjectBlock::fromPayload(page, CTTextBlock::packLines(text.split(u'\n')));
    // A block that the page refuses is still owned by read and freed on return; an inserted one
    // must be released below so that it outlives this function.
    if (!read || !page->insertBlock(read.get(), true))
        return nullptr;
    return read.release();
}
