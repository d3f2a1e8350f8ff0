// Writes the seed corpus of the picture resource target: the uuencoded text of a small
// metafile and of a small raster picture, as a document holds them, and damaged forms of it.
// cmake --build <build> --target write_pictureresource_seeds &&
// <build>/fuzz/write_pictureresource_seeds
#include "document/xml/xmlwriter.h"

#include "pictures/metafile/metafilewriter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

static QString encoded(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Timage3_BMP"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the picture");
    file.close();
    QStringList lines;
    if (!CTXmlWriter::uuencodeFile(path, lines))
        qFatal("cannot encode the picture");
    // The element's first text line is the rest of the start tag's line.
    return QString() + u'\n' + lines.join(u'\n');
}

static void put(const char *name, const QString &text)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) != text.size())
        qFatal("cannot write %s", name);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString metafile = encoded(MetafileWriter({0, 0, 720, 360, 1440}, 1)
                                             .brush(0, 0, 0, 255)
                                             .select(0)
                                             .rectangle(0, 0, 720, 360)
                                             .eof()
                                             .bytes());
    put("metafile.txt", metafile);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    put("bitmap.txt", encoded(bmp));
    put("cut.txt", metafile.left(metafile.size() / 2));
    QString badLength = metafile;
    badLength[badLength.indexOf(u'\n', 1) + 1] = u'~'; // a data line claiming too many bytes
    put("bad-length.txt", badLength);
    put("empty.txt", QString());
}
