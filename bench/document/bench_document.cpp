// Builds a document of pages with 20 blocks each through the model's own operations (the page's
// default block and 19 drawn text blocks, one of them in a chain running through every page),
// saves it, reads it back with the DTD check, and runs `xmllint --valid --noout` on the same
// body. Reports the time and the peak memory (ru_maxrss) after each step.
// Usage: bench_document [pages]   (default 1000)

#include "../common/benchdocument.h"
#include "../common/benchlint.h"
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
