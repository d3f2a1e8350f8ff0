// Reads the input as a document file, checked against the shipped DTD, into a new document, lays
// out every chain it holds from its first block, paints the first page and saves the document
// again; then pastes the input as the payload of a copied text block.
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "text/layout/wrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    CTWrapper::instance();
}

void collectTextBlocks(const QList<CTBlock *> &blocks, QList<CTTextBlock *> *found)
{
    for (CTBlock *b : blocks) {
        if (!b->isTextBlock())
            continue;
        auto *text = static_cast<CTTextBlock *>(b);
        found->append(text);
        collectTextBlocks(text->children(), found);
    }
}

// Every chain from its first block, as after replacing all matches.
void layOutAll(CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    for (int n = 1; n <= document.pageCount(); ++n) {
        if (CTPage *page = document.page(uint(n)))
            collectTextBlocks(page->blocks(), &blocks);
    }
    for (CTTextBlock *b : std::as_const(blocks)) {
        if (b->textContainer() && !b->prevLinked(false)) {
            b->setWrapState(0, 1);
            CTWrapper::instance()->wrap(b, 0, 2);
        }
    }
    if (CTPage *first = document.page(1)) {
        QImage image(700, 900, QImage::Format_RGB32);
        QPainter painter(&image);
        first->paint(QRect(-1000, -1000, 4000, 4000), &painter);
    }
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
            layOutAll(document);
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
