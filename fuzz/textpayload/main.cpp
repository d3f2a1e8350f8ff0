// Reads the input as the payload of a "Text" clipboard entry, as Paste does: the lines by their
// length fields, parsed against the shipped DTD, into a container. A container that was read is
// then put into a text block's text at the caret, as the editing engine pastes it, and the text
// is written again.
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/xml/xmlwriter.h"
#include "geometry/rectshape.h"
#include "text/editing/textclipboard.h"
#include "text/editing/texteditor.h"
#include "text/model/textcontainer.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

void setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_textpayload";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // runs are measured in fonts
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    const QString payload
            = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::unique_ptr<CTTextContainer> pasted = TextClipboard::container(payload);
    if (!pasted)
        return 0;

    CTDocument document;
    document.appendSection()->appendPage(false);
    auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(QRect(0, 0, 400, 300)),
                                               document.page(1), 0);
    CTTextContainer *text = block->textContainer();
    text->clear();
    text->appendPlainText(QStringLiteral("xy\r"));
    if (text->paragraphs().last()->length() == 0)
        text->paragraphs().remove(text->paragraphs().last());
    text->measureAll();
    CTTextPosition caret;
    caret.block = block.get();
    caret.paragraphList = &text->paragraphs();
    caret.setTextOffset(1);
    caret.updateIndexes();
    CTTextPosition anchor = caret;
    CTTextEditor engine(&caret, &anchor);
    engine.putContainer(pasted.get());
    CTXmlWriter writer;
    text->writeXml(&writer, true);
    const QString all = text->plainText();
    Q_UNUSED(all);
    return 0;
}
