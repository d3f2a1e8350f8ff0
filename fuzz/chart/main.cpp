// Reads the input, one line of element text per line, as a copied "ObjectBlock" holding a
// chart: through the parser and the shipped DTD check into a block on a page of a new document.
// A block that was kept is drawn, activated, turned from its tool bar, resized, written and its
// last change undone. None of it may crash or hang.
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/prlgramm.h"

#include "../common/guiapp.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

void setUp()
{
    startQuietGuiApplication("fuzz_chart");
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
    Paths::setVarTmp(QDir::tempPath());
    QDir().mkpath(Paths::runFolder(QCoreApplication::applicationPid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    CTDocument document;
    document.initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    CTPage *page = document.page(1);
    if (!page)
        return 0;
    std::unique_ptr<CTObjectBlock> read
            = CTObjectBlock::fromPayload(page, CTTextBlock::packLines(text.split(u'\n')));
    if (!read)
        return 0;
    CTObjectBlock *block = read.get();
    if (!page->insertBlock(block, true))
        return 0;
    read.release();

    QImage sheet(200, 200, QImage::Format_RGB32);
    QPainter painter(&sheet);
    block->drawContents(&painter, QRect(0, 0, 200, 200));
    if (CTChartObject *chart = block->chart()) {
        chart->slotActivate();
        chart->slotWidth(50);
        chart->slotDepth(30);
        chart->slotRotate(0);
        chart->draw();
        block->resize(CTPrlgramm(QRect(10, 10, 120, 90), 0, 0), 1.0, 1.0);
        chart->draw();
        document.undoStack()->undo(0);
        chart->draw();
    }
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return 0;
}
