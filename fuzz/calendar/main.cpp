// Reads the input, one line of element text per line, as a copied "ObjectBlock" holding a
// calendar: through the parser and the shipped DTD check into a block on a page of a new
// document, which draws it. A block that was kept is painted, resized, written, has its
// properties accepted unchanged and undone. None of it may crash or hang.
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/editorhost.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/prlgramm.h"

#include "../common/blockpayload.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

// Accepts the properties as they are, as a wizard finished at once would.
class FuzzCalendarEditor : public EditorHost
{
public:
    bool runCalendarWizard(CTMaster_Calendar *calendar) override
    {
        calendar->settings.acquirePictures();
        return true;
    }
};

void setUp()
{
    startBlockReadingApplication("fuzz_calendar");
    static FuzzCalendarEditor editor;
    EditorHost::setCurrent(&editor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    CTDocument document;
    CTObjectBlock *block = pasteObjectBlock(document, text);
    if (!block)
        return 0;

    QImage sheet(200, 200, QImage::Format_RGB32);
    QPainter painter(&sheet);
    block->drawContents(&painter, QRect(0, 0, 200, 200));
    if (CTMaster_Calendar *calendar = block->calendar()) {
        calendar->editProperties();
        block->resize(CTPrlgramm(QRect(10, 10, 120, 90), 0, 0), 0.5, -2.0);
        block->drawContents(&painter, QRect(0, 0, 200, 200));
        document.undoStack()->undo(0);
    }
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return 0;
}
