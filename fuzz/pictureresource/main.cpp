// Reads the input as the text of a "Resource" element: through the parser, the uudecoder
// into the temporary folder and the metafile test, into a listed picture, which is then
// rendered at a small size; one that does not decode is told why. None of it may crash, hang
// or write outside the temporary folder. The input is also read as a picture file itself,
// through the program's PNG and BMP readers.
#include "document/document.h"
#include "document/fills/fillxml.h"
#include "document/paths.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "pictures/pixmap.h"
#include "pictures/readers/bmpreader.h"
#include "pictures/readers/picturereaders.h"
#include "pictures/readers/pngreader.h"
#include "pictures/unreadpicture.h"

#include "../common/guiapp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

void setUp()
{
    startQuietGuiApplication("fuzz_pictureresource");
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
    Paths::setVarTmp(QDir::tempPath());
    makeRunFolder();
    PictureReaders::install();
}

void readAsPictureFile(const QByteArray &bytes)
{
    for (const QImage &image : {PngReader::read(bytes), BmpReader::read(bytes)}) {
        if (!image.isNull()) {
            const QImage shown = image.scaled(40, 30).convertToFormat(QImage::Format_RGB32);
            Q_UNUSED(shown);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    readAsPictureFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    static const QString path = QDir::tempPath()
            + QStringLiteral("/fuzz_pictureresource_%1.xml").arg(qint64(getpid()));
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    CTXmlWriter writer;
    writer.writeStartTag(writer.addElement(FillXml::element(
            "Resource",
            {{"ID", QStringLiteral("3")}, {"ImageAliasName", QStringLiteral("Timage3_BMP")}})));
    auto content = std::make_unique<CTXmlElement>();
    for (const QString &line : text.split(QLatin1Char('\n')))
        content->addText(CTXmlWriter::escape(line));
    writer.writeStartTag(writer.addElement(std::move(content)));
    writer.up();
    writer.writeEndTag();
    if (!writer.writeFile(path))
        return 0;

    CTDocument document;
    CTOpen reader;
    if (!reader.open(path, Paths::dtdFile()))
        return 0;
    auto picture = std::make_unique<CTPixmap>();
    if (!picture->readXml(&reader, true))
        return 0;
    CTPixmap *listed = picture.release(); // the document's picture list owns it now
    listed->scaledPixmap(40, 30, true);
    listed->scaledPixmap(40, 30, false);
    // What opening a document says of a picture that does not decode.
    if (!listed->isDecoded())
        UnreadPicture::reason(*listed);
    listed->release();
    return 0;
}
