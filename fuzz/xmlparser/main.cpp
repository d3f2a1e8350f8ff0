// Feeds the part of the input before the line "%%DOC%%" to the parser as a DTD file and the
// rest as a document file; without the line the DTD is empty. The document is then read as the
// element readers do, checked against the DTD, parsed again as clipboard lines, and decoded as
// an embedded file.
#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

QString tempPath(const char *suffix)
{
    return QDir::tempPath()
            + QStringLiteral("/fuzz_xmlparser_%1.%2").arg(qint64(getpid())).arg(suffix);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
}

// The reading protocol, over every element, without recursion.
void readAll(CTOpen &open)
{
    std::vector<int> next; // per level entered, the next child to read
    const auto enter = [&] {
        open.openElement();
        if (open.children())
            next.push_back(0);
        else
            open.up();
    };
    if (open.current())
        enter();
    while (!next.empty()) {
        if (!open.child(next.back()++)) {
            next.pop_back();
            open.up();
            continue;
        }
        CTParserTreeItem *item = open.current();
        if (CTOpen::isElement(item) && CTOpen::isNotClosingTag(item))
            enter();
        else
            CTOpen::text(item);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray marker("%%DOC%%\n");
    const qsizetype split = input.indexOf(marker);
    const QByteArray dtdBytes = split < 0 ? QByteArray() : input.left(split);
    const QByteArray document = split < 0 ? input : input.mid(split + marker.size());

    static const QString dtdPath = tempPath("dtd");
    static const QString documentPath = tempPath("xml");
    static const QString decodedPath = tempPath("bin");
    if (!writeBytes(dtdPath, dtdBytes) || !writeBytes(documentPath, document))
        return 0;

    CTOpen open;
    if (open.open(documentPath, dtdPath)) {
        readAll(open);
        open.parser()->dtd()->checkTree(*open.tree());
    }

    CTXmlParser paste(true);
    if (paste.dtd()->load(dtdPath)) {
        QStringList lines = QString::fromLatin1(document).split(QLatin1Char('\n'));
        paste.splitTags(lines);
        paste.parse(lines);
        QString text = QString::fromLatin1(document);
        paste.expandEntities(text);
    }

    QString text = QString::fromLatin1(document);
    QTextStream stream(&text, QIODevice::ReadOnly);
    CTOpen::uudecodeToFile(&stream, decodedPath);
    return 0;
}
