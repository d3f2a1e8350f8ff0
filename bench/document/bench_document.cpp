// Builds a document of pages with 20 blocks each through the model's own operations (the page's
// default block and 19 drawn text blocks, one of them in a chain running through every page),
// saves it, reads it back with the DTD check, and runs `xmllint --valid --noout` on the same
// body. Reports the time and the peak memory (ru_maxrss) after each step.
// Usage: bench_document [pages]   (default 1000)

#include "../common/benchdocument.h"
#include "document/document.h"
#include "document/paths.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *step, qint64 nanoseconds)
{
    std::printf("%-8s %9.1f ms   peak %8ld kB\n", step, nanoseconds / 1e6, peakKilobytes());
}

// xmllint wants the standard prologue; the body is our file's after its own three-line prologue.
bool writeLintCopy(const QString &file, const QString &lint)
{
    QFile in(file);
    QFile out(lint);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray saved = in.readAll();
    qsizetype bodyAt = 0;
    for (int i = 0; i < 4 && bodyAt >= 0; ++i)
        bodyAt = saved.indexOf('\n', bodyAt + (i > 0 ? 1 : 0));
    if (bodyAt < 0)
        return false;
    QByteArray bytes
            = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Document SYSTEM \"";
    bytes += QFile::encodeName(Paths::dtdFile()) + "\">";
    return out.write(bytes) == bytes.size()
            && out.write(saved.constData() + bodyAt, saved.size() - bodyAt)
            == saved.size() - bodyAt;
}

// The reference: the time xmllint takes to parse and validate the file; 0 when it did not run.
// Its peak memory comes from /usr/bin/time where there is one: our own rusage cannot tell it,
// since a forked child counts the parent's pages until it execs.
qint64 validateWithXmllint(const QString &file)
{
    const QString timeTool = QStringLiteral("/usr/bin/time");
    const bool measured = QFileInfo(timeTool).isExecutable();
    QStringList arguments {QStringLiteral("--valid"), QStringLiteral("--noout"), file};
    QString program = QStringLiteral("xmllint");
    if (measured) {
        arguments = QStringList {QStringLiteral("-f"), QStringLiteral("peak %M kB"), program}
                + arguments;
        program = timeTool;
    }
    QElapsedTimer timer;
    timer.start();
    QProcess xmllint;
    xmllint.start(program, arguments);
    const bool ran
            = xmllint.waitForFinished(600000) && xmllint.exitStatus() == QProcess::NormalExit;
    const qint64 ns = timer.nsecsElapsed();
    // /usr/bin/time answers 127 when it could not start xmllint.
    if (!ran || (measured && xmllint.exitCode() == 127)) {
        std::printf("xmllint was not run (it comes with libxml2-utils)\n");
        return 0;
    }
    QByteArray errors = xmllint.readAllStandardError().trimmed();
    QByteArray peak;
    if (measured) {
        const qsizetype lastLine = errors.lastIndexOf('\n');
        peak = errors.mid(lastLine + 1);
        errors = lastLine < 0 ? QByteArray() : errors.left(lastLine);
    }
    if (xmllint.exitCode() != 0 || !errors.isEmpty())
        std::printf("xmllint found: %s\n", errors.left(400).constData());
    std::printf("%-8s %9.1f ms   %s\n", "xmllint", ns / 1e6, peak.constData());
    return ns;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    const QString file = dir.filePath(QStringLiteral("bench.xml"));
    const QString lintFile = dir.filePath(QStringLiteral("bench-lint.xml"));

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<CTDocument> doc = buildBenchDocument(pages);
    report("build", timer.nsecsElapsed());
    const int blocks = int(doc->allBlocks().size());

    const long peakBeforeSave = peakKilobytes();
    timer.restart();
    if (!doc->save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const qint64 saveNs = timer.nsecsElapsed();
    report("save", saveNs);
    const long savePeakKilobytes = peakKilobytes() - peakBeforeSave;

    timer.restart();
    doc.reset();
    report("close", timer.nsecsElapsed());

    timer.restart();
    qint64 parseNs = 0;
    qint64 modelNs = 0;
    {
        CTOpen reader;
        if (!reader.open(file, Paths::dtdFile())) {
            std::fprintf(stderr, "read failed: %s\n",
                         qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
            return 1;
        }
        parseNs = timer.nsecsElapsed();
        doc = std::make_unique<CTDocument>();
        doc->readXml(&reader);
        modelNs = timer.nsecsElapsed() - parseNs;
    }
    const qint64 readNs = timer.nsecsElapsed();
    report("read", readNs);
    std::printf("  parse and DTD check %.1f ms, the model %.1f ms, the tree freed %.1f ms\n",
                parseNs / 1e6, modelNs / 1e6, (readNs - parseNs - modelNs) / 1e6);
    if (doc->allBlocks().size() != blocks) {
        std::fprintf(stderr, "read %d blocks of %d\n", int(doc->allBlocks().size()), blocks);
        return 1;
    }
    const qint64 fileBytes = QFileInfo(file).size();
    std::printf("%d pages, %d blocks, file %.1f MB\n", pages, blocks, fileBytes / 1e6);
    // Bounds: the save takes at most half the time of the open, and adds at most twice the
    // file's size to the peak memory.
    std::printf("save time / read time: %.2f (at most 0.50)\n", double(saveNs) / double(readNs));
    std::printf("save's added peak / file size: %.2f (%.1f MB of %.1f MB; at most 2.00)\n",
                savePeakKilobytes * 1024.0 / double(fileBytes), savePeakKilobytes * 1024 / 1e6,
                fileBytes / 1e6);

    if (!writeLintCopy(file, lintFile))
        return 1;
    const qint64 lintNs = validateWithXmllint(lintFile);
    if (lintNs > 0)
        std::printf("read time / xmllint time: %.2f\n", double(readNs) / double(lintNs));
    return 0;
}
