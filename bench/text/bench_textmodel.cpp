// Imports a plain text of about 500 pages (1.5 MB) into a one-page document, measures it with the
// fonts of the window system, saves it and opens it again (parsed with the DTD check, the
// document read from the tree), and asks what each keystroke asks of a position at the story's end.
// Each step runs at half and at the full size in turns, several times; the medians are printed with
// their growth from the half to the full size (2.00 is linear), and `xmllint --valid --noout` on
// the written body for scale. At the full size the save must take no longer than the open. Usage:
// bench_textmodel [pages] [runs]   (default 500 and 5)

#include "../common/benchdocument.h"
#include "../common/benchlint.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int charactersPerPage = 3000;
constexpr int keystrokes = 100000;
constexpr double saveBound = 1.0;

enum Step { Import, Measure, Save, Open, Indexes, Steps };
const char *const stepNames[Steps] = {"import", "measure", "save", "open", "indexes"};

struct Run
{
    qint64 times[Steps] = {};
    double megabytes = 0;
};

bool run(int pages, const QTemporaryDir &dir, Run &out)
{
    const QString text = benchStoryText(pages, charactersPerPage);
    const QString file = dir.filePath(QStringLiteral("text.xml"));
    auto doc = std::make_unique<CTDocument>(QStringLiteral("bench"));
    doc->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    auto *block = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
    CTTextContainer *container = block->textContainer();

    QElapsedTimer timer;
    timer.start();
    container->appendPlainText(text);
    out.times[Import] = timer.nsecsElapsed();

    timer.restart();
    container->measureAll();
    out.times[Measure] = timer.nsecsElapsed();

    timer.restart();
    QString error;
    if (!doc->save(file, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(error));
        return false;
    }
    out.times[Save] = timer.nsecsElapsed();
    doc.reset();

    timer.restart();
    {
        CTOpen reader;
        if (!reader.open(file, Paths::dtdFile())) {
            std::fprintf(stderr, "read failed: %s\n",
                         qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
            return false;
        }
        doc = std::make_unique<CTDocument>();
        doc->readXml(&reader);
    }
    out.times[Open] = timer.nsecsElapsed();
    auto *read = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
    if (!read->textContainer()->plainText().endsWith(text)) {
        std::fprintf(stderr, "the text read back differs\n");
        return false;
    }

    // What each keystroke asks: the indexes of a position at the story's end and the block
    // holding its paragraph.
    CTTextContainer *story = read->textContainer();
    CTTextPosition position;
    position.paragraphList = &story->paragraphs();
    position.paragraph = story->paragraphs().last()->prev;
    position.toParagraphStart();
    position.block = read;
    timer.restart();
    int sum = 0;
    for (int i = 0; i < keystrokes; ++i) {
        sum += position.updateIndexes() + position.paragraphIndex;
        sum += story->blockOfParagraph(position.paragraph, true, position.block) ? 1 : 0;
    }
    out.times[Indexes] = timer.nsecsElapsed() + (sum == -1 ? 1 : 0);
    out.megabytes = QFileInfo(file).size() / 1e6;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 2) : 500;
    const int runs = argc > 2 ? std::max(QByteArray(argv[2]).toInt(), 5) : 5;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    const int sizes[2] = {pages / 2, pages};
    std::vector<qint64> times[2][Steps];
    Run last[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (!run(sizes[k], dir, last[k]))
                return 1;
            for (int step = 0; step < Steps; ++step)
                times[k][step].push_back(last[k].times[step]);
        }
    }

    std::printf("medians of %d runs (indexes: %d keystrokes' questions), peak %ld kB\n", runs,
                keystrokes, peakKilobytes());
    std::printf("%-8s %12d pages %6d pages   growth\n", "", sizes[0], sizes[1]);
    double medians[2][Steps];
    for (int step = 0; step < Steps; ++step) {
        for (int k = 0; k < 2; ++k)
            medians[k][step] = medianMs(times[k][step]);
        std::printf("%-8s %9.1f ms %9.1f ms   %.2f\n", stepNames[step], medians[0][step],
                    medians[1][step], medians[1][step] / medians[0][step]);
    }
    std::printf("file %.1f MB at %d pages\n", last[1].megabytes, sizes[1]);

    // The last run wrote the full size.
    const QString lintFile = dir.filePath(QStringLiteral("text-lint.xml"));
    if (writeLintCopy(dir.filePath(QStringLiteral("text.xml")), lintFile)) {
        const qint64 lint = validateWithXmllint(lintFile);
        if (lint > 0)
            std::printf("open time / xmllint time: %.2f\n", medians[1][Open] / (lint / 1e6));
    }

    const double ratio = medians[1][Save] / medians[1][Open];
    const bool ok = ratio <= saveBound;
    std::printf("save / open at %d pages: %.2f (at most %.1f)  %s\n", sizes[1], ratio, saveBound,
                ok ? "ok" : "TOO SLOW");
    return ok ? 0 : 1;
}
