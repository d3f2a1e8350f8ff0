// Reads the input, one line of element text per line, as a copied "ObjectBlock" holding a
// chart: through the parser and the shipped DTD check into a block on a page of a new document.
// A block that was kept is drawn, activated, turned from its tool bar, resized, written and its
// last change undone. None of it may crash or hang.
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/prlgramm.h"

#include "../common/blockpayload.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (startBlockReadingApplication("fuzz_chart"), true);
    Q_UNUSED(ready);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    CTDocument document;
    CTObjectBlock *block = pasteObjectBlock(document, text);
    if (!block)
        return 0;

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
