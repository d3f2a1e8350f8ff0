// Writes two generated, document-shaped XML files with the writer, one ten times as large as the
// other, and reads them back with the parser and the DTD check in turns, at least 5 samples each;
// after each read of the large one it runs `xmllint --valid --noout` on its body. A sample of the
// small file reads it ten times, so that both samples last about as long and meet the same load
// of the machine. Every read, with the freeing of what it read, starts from caches that hold
// none of its file: read back to back, the small file and its tree would stay in a large cache
// and favour the small one.
// Bounds, each checked on the medians (the exit status is 1 when one is missed):
//   reading a megabyte of the large file takes at most 1.3 times as long as of the small one;
//   reading the large file takes at most 0.8 times xmllint's time on it.
// Usage: bench_xmlio [megabytes] [samples]   (default 50 MB against 5 MB, 5 samples)

#include "../common/benchdocument.h"
#include "../common/benchprocess.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double maxLargePerSmall = 1.3;
constexpr double maxReadPerXmllint = 0.8;

// Valid both in our DTD dialect and for xmllint: no comments, no defaults after #IMPLIED.
const char benchDtd[]
        = "<!ELEMENT Document (Section)*>\n"
          "<!ATTLIST Document ID CDATA #REQUIRED DocType CDATA #REQUIRED>\n"
          "<!ELEMENT Section (Page)*>\n"
          "<!ATTLIST Section ID CDATA #REQUIRED Width CDATA #REQUIRED "
          "Height CDATA #REQUIRED>\n"
          "<!ELEMENT Page (TextBlock)*>\n"
          "<!ATTLIST Page ID CDATA #REQUIRED TopMargin CDATA #REQUIRED "
          "BottomMargin CDATA #REQUIRED>\n"
          "<!ELEMENT TextBlock (Border|Paragraph)*>\n"
          "<!ATTLIST TextBlock ID CDATA #REQUIRED X CDATA #REQUIRED Y CDATA #REQUIRED "
          "Angle CDATA #REQUIRED Color CDATA #REQUIRED>\n"
          "<!ELEMENT Border EMPTY>\n"
          "<!ATTLIST Border Width CDATA #REQUIRED Style CDATA #REQUIRED "
          "Color CDATA #REQUIRED>\n"
          "<!ELEMENT Paragraph (#PCDATA)>\n"
          "<!ATTLIST Paragraph Font CDATA #REQUIRED Size CDATA #REQUIRED>\n";

class Writer
{
public:
    explicit Writer(CTXmlWriter &w) : m_w(w) { }

    void open(const char *name, std::initializer_list<std::pair<const char *, QString>> attributes)
    {
        auto element = std::make_unique<CTXmlElement>();
        element->setName(QLatin1String(name));
        for (const auto &[n, v] : attributes)
            element->addAttribute(CTXmlWriter::attribute(QLatin1String(n), v));
        m_w.addElement(std::move(element));
        m_w.writeStartTag(m_w.current());
    }
    void text(const QStringList &lines)
    {
        auto element = std::make_unique<CTXmlElement>();
        element->setText(std::make_unique<QStringList>(lines));
        m_w.addElement(std::move(element));
        m_w.writeStartTag(m_w.current());
        m_w.up();
    }
    void close() { m_w.writeEndTag(); }

private:
    CTXmlWriter &m_w;
};

void generate(CTXmlWriter &w, qint64 targetBytes)
{
    Writer out(w);
    int id = 1;
    qint64 bytes = 0;
    out.open("Document", {{"ID", QString::number(id++)}, {"DocType", QStringLiteral("Book")}});
    while (bytes < targetBytes) {
        out.open("Section",
                 {{"ID", QString::number(id++)},
                  {"Width", QStringLiteral("630")},
                  {"Height", QStringLiteral("891")}});
        for (int p = 0; p < 20 && bytes < targetBytes; ++p) {
            out.open("Page",
                     {{"ID", QString::number(id++)},
                      {"TopMargin", QStringLiteral("60")},
                      {"BottomMargin", QStringLiteral("60")}});
            for (int b = 0; b < 6; ++b) {
                out.open("TextBlock",
                         {{"ID", QString::number(id++)},
                          {"X", QString::number(40 + b * 10)},
                          {"Y", QString::number(60 + b * 120)},
                          {"Angle", QStringLiteral("0.523599")},
                          {"Color", QStringLiteral("#ffffff")}});
                out.open("Border",
                         {{"Width", QStringLiteral("1")},
                          {"Style", QStringLiteral("1")},
                          {"Color", QStringLiteral("#000000")}});
                out.close();
                for (int q = 0; q < 4; ++q) {
                    out.open("Paragraph",
                             {{"Font", QStringLiteral("helvetica")},
                              {"Size", QStringLiteral("12")}});
                    const QString line = CTXmlWriter::escape(QStringLiteral(
                            "Lorem ipsum dolor sit amet, \"consectetur\" adipiscing <elit>, sed do "
                            "eiusmod tempor incididunt ut labore et dolore magna aliqua."));
                    out.text({QString(), line, line, QStringLiteral("\t\t\t\t\t")});
                    out.close();
                    bytes += 2 * line.size() + 60;
                }
                out.close();
                bytes += 160;
            }
            out.close();
            bytes += 60;
        }
        out.close();
    }
    out.close();
}

// xmllint wants a standard prologue; the body stays byte for byte the same.
bool writeLintCopy(const QString &ours, const QString &lint, const QString &dtd)
{
    QFile in(ours);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray body = in.readAll();
    int start = 0;
    for (int n = 0; n < 4 && start >= 0; ++n)
        start = body.indexOf('\n', start) + 1;
    if (start <= 0)
        return false;
    QFile out(lint);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Document SYSTEM \"");
    out.write(QFile::encodeName(dtd));
    out.write("\">\n");
    out.write(body.constData() + start, body.size() - start);
    return true;
}

// One size: its file, and the times of its samples.
struct Size
{
    qint64 megabytes = 0;
    int repeats = 1; // reads a sample
    QString file;
    qint64 bytes = 0;
    std::vector<qint64> nsPerMB, ns;
};

bool write(Size &size)
{
    CTXmlWriter writer;
    generate(writer, size.megabytes * 1000 * 1000);
    if (!writer.writeFile(size.file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(size.file));
        return false;
    }
    size.bytes = QFileInfo(size.file).size();
    return true;
}

// Reads the size's file and frees what was read, each time from caches holding none of it, as
// a file opened once would be; false when it fails.
bool read(Size &size, const QString &dtd)
{
    qint64 ns = 0;
    for (int i = 0; i < size.repeats; ++i) {
        evictCaches();
        QElapsedTimer timer;
        timer.start();
        {
            CTOpen reader;
            if (!reader.open(size.file, dtd)) {
                std::fprintf(stderr, "read failed: %s\n",
                             qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
                return false;
            }
        }
        ns += timer.nsecsElapsed();
    }
    size.nsPerMB.push_back(qint64(ns / (size.repeats * size.bytes / 1e6)));
    size.ns.push_back(ns / size.repeats);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 largeMegabytes
            = std::max<qint64>(10, argc > 1 ? QByteArray(argv[1]).toLongLong() : 50);
    const int samples = std::max(5, argc > 2 ? QByteArray(argv[2]).toInt() : 5);
    QTemporaryDir dir;
    const QString dtd = dir.filePath(QStringLiteral("bench.dtd"));
    const QString lintFile = dir.filePath(QStringLiteral("bench-lint.xml"));
    {
        QFile f(dtd);
        if (!f.open(QIODevice::WriteOnly) || f.write(benchDtd) < 0)
            return 1;
    }
    Size small;
    small.megabytes = largeMegabytes / 10;
    small.repeats = 10;
    small.file = dir.filePath(QStringLiteral("small.xml"));
    Size large;
    large.megabytes = largeMegabytes;
    large.file = dir.filePath(QStringLiteral("large.xml"));

    if (!write(small) || !write(large) || !writeLintCopy(large.file, lintFile, dtd))
        return 1;
    std::vector<qint64> lintNs;
    for (int i = 0; i < samples; ++i) {
        if (!read(small, dtd) || !read(large, dtd))
            return 1;
        const qint64 ns = timeXmllint(lintFile);
        if (ns <= 0)
            return 1;
        lintNs.push_back(ns);
    }

    std::printf("files: %.1f MB and %.1f MB, medians of %d\n", small.bytes / 1e6, large.bytes / 1e6,
                samples);
    const double smallMs = medianMs(small.nsPerMB);
    const double largeMs = medianMs(large.nsPerMB);
    bool ok = checkBound("read, large / small", largeMs / smallMs, maxLargePerSmall,
                         QStringLiteral("%1 ms / %2 ms a megabyte")
                                 .arg(largeMs, 0, 'f', 2)
                                 .arg(smallMs, 0, 'f', 2));
    const double readMs = medianMs(large.ns);
    const double lintMs = medianMs(lintNs);
    ok &= checkBound("read / xmllint --valid", readMs / lintMs, maxReadPerXmllint,
                     QStringLiteral("%1 ms / %2 ms").arg(readMs, 0, 'f', 1).arg(lintMs, 0, 'f', 1));
    return ok ? 0 : 1;
}
