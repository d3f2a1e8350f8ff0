// Reads the input as a document file, checked against the shipped DTD, into a new document and
// saves that again; then pastes the input as the payload of a copied text block.
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

QString tempPath(const char *suffix)
{
    return QDir::tempPath()
            + QStringLiteral("/fuzz_document_%1.%2").arg(qint64(getpid())).arg(suffix);
}

void setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_document";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // blocks hold pixmaps
    // The shipped DTD, found from this file's place in the source tree.
    Paths::setDataRoot(QFileInfo(QStringLiteral(__FILE__)).absolutePath()
                       + QStringLiteral("/../../data"));
    Paths::setVarTmp(QDir::tempPath());
    QDir().mkpath(Paths::runFolder(QCoreApplication::applicationPid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QString documentPath = tempPath("xml");
    static const QString savedPath = tempPath("saved.xml");
    QFile file(documentPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        return 0;
    file.close();

    {
        CTOpen reader;
        if (reader.open(documentPath, Paths::dtdFile())) {
            CTDocument document;
            document.readXml(&reader);
            document.save(savedPath);
        }
    }
    {
        CTDocument document;
        document.appendSection()->appendPage(false);
        auto block = std::make_unique<CTTextBlock>(document.page(1), 0);
        block->pasteFromText(QString::fromLatin1(input));
        CTXmlWriter writer;
        block->writeXml(writer, true);
    }
    return 0;
}
