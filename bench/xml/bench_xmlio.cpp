// Writes a generated, document-shaped XML file of about 10 MB with the writer, reads it back with
// the parser and the DTD check, and runs `xmllint --valid --noout` on the same body for comparison.
// Usage: bench_xmlio [megabytes]   (default 10)

#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>

namespace {

// Valid both in our DTD dialect and for xmllint: no comments, no defaults after #IMPLIED.
const char benchDtd[] = "<!ELEMENT Document (Section)*>\n"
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
        out.open("Section", {{"ID", QString::number(id++)}, {"Width", QStringLiteral("630")},
                             {"Height", QStringLiteral("891")}});
        for (int p = 0; p < 20 && bytes < targetBytes; ++p) {
            out.open("Page", {{"ID", QString::number(id++)}, {"TopMargin", QStringLiteral("60")},
                              {"BottomMargin", QStringLiteral("60")}});
            for (int b = 0; b < 6; ++b) {
                out.open("TextBlock", {{"ID", QString::number(id++)},
                                       {"X", QString::number(40 + b * 10)},
                                       {"Y", QString::number(60 + b * 120)},
                                       {"Angle", QStringLiteral("0.523599")},
                                       {"Color", QStringLiteral("#ffffff")}});
                out.open("Border", {{"Width", QStringLiteral("1")}, {"Style", QStringLiteral("1")},
                                    {"Color", QStringLiteral("#000000")}});
                out.close();
                for (int q = 0; q < 4; ++q) {
                    out.open("Paragraph", {{"Font", QStringLiteral("helvetica")},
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

double megabytesPerSecond(qint64 bytes, qint64 nanoseconds)
{
    return nanoseconds > 0 ? (bytes / 1e6) / (nanoseconds / 1e9) : 0.0;
}

// On a busy machine the wall clock mostly measures the wait for a processor; processor time
// (user and system) is the fairer comparison, and is printed beside it.
qint64 processCpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 childrenCpuNs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ns
            = [](const timeval &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_usec * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    QTemporaryDir dir;
    const QString dtd = dir.filePath(QStringLiteral("bench.dtd"));
    const QString file = dir.filePath(QStringLiteral("bench.xml"));
    const QString lintFile = dir.filePath(QStringLiteral("bench-lint.xml"));
    {
        QFile f(dtd);
        if (!f.open(QIODevice::WriteOnly) || f.write(benchDtd) < 0)
            return 1;
    }

    QElapsedTimer timer;
    timer.start();
    qint64 cpu = processCpuNs();
    {
        CTXmlWriter writer;
        generate(writer, megabytes * 1000 * 1000);
        if (!writer.writeFile(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const qint64 writeNs = timer.nsecsElapsed();
    const qint64 writeCpuNs = processCpuNs() - cpu;
    const qint64 size = QFileInfo(file).size();

    timer.restart();
    cpu = processCpuNs();
    CTOpen reader;
    const bool ok = reader.open(file, dtd);
    const qint64 readNs = timer.nsecsElapsed();
    const qint64 readCpuNs = processCpuNs() - cpu;
    if (!ok) {
        std::fprintf(stderr, "read failed: %s\n",
                     qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
        return 1;
    }

    std::printf("file:    %.1f MB\n", size / 1e6);
    std::printf("write:   %.1f MB/s (processor time: %.1f MB/s)\n",
                megabytesPerSecond(size, writeNs), megabytesPerSecond(size, writeCpuNs));
    std::printf("read:    %.1f MB/s (processor time: %.1f MB/s), parse and DTD check\n",
                megabytesPerSecond(size, readNs), megabytesPerSecond(size, readCpuNs));

    if (!writeLintCopy(file, lintFile, dtd))
        return 1;
    QProcess lint;
    timer.restart();
    const qint64 childrenCpu = childrenCpuNs();
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), lintFile});
    if (!lint.waitForFinished(600000) || lint.exitStatus() != QProcess::NormalExit) {
        std::printf("xmllint: not run (install libxml2-utils)\n");
        return 0;
    }
    const qint64 lintNs = timer.nsecsElapsed();
    const qint64 lintCpuNs = childrenCpuNs() - childrenCpu;
    if (lint.exitCode() != 0)
        std::printf("xmllint reported: %s\n", lint.readAllStandardError().left(400).constData());
    std::printf("xmllint: %.1f MB/s (processor time: %.1f MB/s)\n",
                megabytesPerSecond(size, lintNs), megabytesPerSecond(size, lintCpuNs));
    std::printf("read time / xmllint time: %.2f (processor time: %.2f)\n",
                double(readNs) / double(lintNs),
                double(readCpuNs) / double(qMax<qint64>(lintCpuNs, 1)));
    return 0;
}
