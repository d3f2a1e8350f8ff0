// Builds a document of pages with 20 blocks each through the model's own operations (the page's
// default block and 19 drawn text blocks, one of them in a chain running through every page) and
// saves it. Then, in turns, opens it in a fresh process of this program and runs
// `xmllint --valid --noout` on the same body, and compares the medians.
// Bounds, each checked (the exit status is 1 when one is missed):
//   the open takes at most 0.8 times xmllint's time;
//   the opening process's peak memory is at most 4 times the file's size (the process's own
//   start-up memory is counted too: on much smaller documents it alone comes near that);
//   the save adds at most twice the file's size to the peak memory.
// Usage: bench_document [pages] [samples]   (default 1000 pages, 5 samples)
//        bench_document --open <file> <folder>   (one open, as a sample; prints its figures)

#include "../common/benchdocument.h"
#include "../common/benchlint.h"
#include "../common/benchprocess.h"
#include "document/document.h"
#include "document/paths.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double maxOpenPerXmllint = 0.8;
constexpr double maxOpenPeakPerFile = 4.0;
constexpr double maxSavePeakPerFile = 2.0;

// The sample's side: opens the file as the program does (parse with the DTD check, the model read
// from the tree, the tree let go) and prints the time and the process's peak memory.
int openOnce(const QString &file, const QString &folder)
{
    useBenchFolders(folder);
    QElapsedTimer timer;
    timer.start();
    auto doc = std::make_unique<CTDocument>();
    {
        CTOpen reader;
        if (!reader.open(file, Paths::dtdFile())) {
            std::fprintf(stderr, "read failed: %s\n",
                         qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
            return 1;
        }
        doc->readXml(&reader);
    }
    const qint64 ns = timer.nsecsElapsed();
    std::printf("%lld %ld %lld\n", ns, peakKilobytes(), qint64(doc->allBlocks().size()));
    return 0;
}

struct OpenSample
{
    qint64 ns = 0;
    long peakKilobytes = 0;
    qint64 blocks = 0;
};

bool openInChild(const QString &file, const QString &folder, OpenSample &sample)
{
    QByteArray output;
    if (!runTool(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), file, folder},
                 &output)) {
        std::fprintf(stderr, "the opening process failed\n");
        return false;
    }
    const QList<QByteArray> fields = output.simplified().split(' ');
    if (fields.size() != 3)
        return false;
    sample = {fields[0].toLongLong(), fields[1].toLong(), fields[2].toLongLong()};
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--open")
        return openOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int samples = std::max(5, argc > 2 ? QByteArray(argv[2]).toInt() : 5);
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    const QString file = dir.filePath(QStringLiteral("bench.xml"));
    const QString lintFile = dir.filePath(QStringLiteral("bench-lint.xml"));

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<CTDocument> doc = buildBenchDocument(pages);
    report("build", timer.nsecsElapsed());
    const qint64 blocks = doc->allBlocks().size();

    const long peakBeforeSave = peakKilobytes();
    timer.restart();
    if (!doc->save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    report("save", timer.nsecsElapsed());
    const long savePeakKilobytes = peakKilobytes() - peakBeforeSave;
    doc.reset();
    if (!writeLintCopy(file, lintFile))
        return 1;
    const qint64 fileBytes = QFileInfo(file).size();
    std::printf("%d pages, %lld blocks, file %.1f MB\n", pages, blocks, fileBytes / 1e6);

    // Turns between the two, so that the load of the machine weighs on both alike.
    std::vector<qint64> openTimes, lintTimes;
    long openPeak = 0;
    for (int i = 0; i < samples; ++i) {
        OpenSample sample;
        if (!openInChild(file, dir.path(), sample))
            return 1;
        if (sample.blocks != blocks) {
            std::fprintf(stderr, "read %lld blocks of %lld\n", sample.blocks, blocks);
            return 1;
        }
        openTimes.push_back(sample.ns);
        openPeak = std::max(openPeak, sample.peakKilobytes);
        const qint64 lintNs = timeXmllint(lintFile);
        if (lintNs <= 0)
            return 1;
        lintTimes.push_back(lintNs);
    }

    const double openMs = medianMs(openTimes);
    const double lintMs = medianMs(lintTimes);
    bool ok = checkBound("open / xmllint --valid", openMs / lintMs, maxOpenPerXmllint,
                         QStringLiteral("%1 ms / %2 ms, medians of %3")
                                 .arg(openMs, 0, 'f', 1)
                                 .arg(lintMs, 0, 'f', 1)
                                 .arg(samples));
    ok &= checkBound("open's peak / file", openPeak * 1024.0 / double(fileBytes),
                     maxOpenPeakPerFile,
                     QStringLiteral("%1 MB of %2 MB, the whole process, highest sample")
                             .arg(openPeak * 1024 / 1e6, 0, 'f', 1)
                             .arg(fileBytes / 1e6, 0, 'f', 1));
    ok &= checkBound("save's peak / file", savePeakKilobytes * 1024.0 / double(fileBytes),
                     maxSavePeakPerFile,
                     QStringLiteral("%1 MB added of %2 MB")
                             .arg(savePeakKilobytes * 1024 / 1e6, 0, 'f', 1)
                             .arg(fileBytes / 1e6, 0, 'f', 1));
    return ok ? 0 : 1;
}
