// Imports a plain text of about 500 pages (1.5 MB) into a one-page document, measures it with the
// fonts of the window system, writes it and reads it back with the DTD check, and runs
// `xmllint --valid --noout` on the written body. Each step runs at half and at the full size, so
// that its growth with the text's length shows.
// Usage: bench_textmodel [pages]   (default 500)

#include "../common/benchdocument.h"
#include "../common/benchlint.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int charactersPerPage = 3000;
constexpr int keystrokes = 100000;

struct Times
{
    qint64 import = 0;
    qint64 measure = 0;
    qint64 write = 0;
    qint64 read = 0;
    qint64 lint = 0;
    qint64 keystrokes = 0;
    double megabytes = 0;
};

bool run(int pages, const QTemporaryDir &dir, Times &times)
{
    const QString text = benchStoryText(pages, charactersPerPage);
    const QString file = dir.filePath(QStringLiteral("text.xml"));
    const QString lintFile = dir.filePath(QStringLiteral("text-lint.xml"));
    auto doc = std::make_unique<CTDocument>(QStringLiteral("bench"));
    doc->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    auto *block = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
    CTTextContainer *container = block->textContainer();

    QElapsedTimer timer;
    timer.start();
    container->appendPlainText(text);
    times.import = timer.nsecsElapsed();
    report("import", times.import);

    timer.restart();
    container->measureAll();
    times.measure = timer.nsecsElapsed();
    report("measure", times.measure);

    timer.restart();
    QStringList body;
    {
        CTXmlWriter writer;
        doc->writeXml(&writer);
        body = writer.lines();
        if (!writer.writeFile(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    times.write = timer.nsecsElapsed();
    report("write", times.write);
    doc.reset();

    timer.restart();
    qint64 parseNs = 0;
    {
        CTOpen reader;
        if (!reader.open(file, Paths::dtdFile())) {
            std::fprintf(stderr, "read failed: %s\n",
                         qPrintable(reader.parser()->errors().join(QLatin1Char('\n'))));
            return false;
        }
        parseNs = timer.nsecsElapsed();
        doc = std::make_unique<CTDocument>();
        doc->readXml(&reader);
    }
    times.read = timer.nsecsElapsed();
    report("read", times.read);
    std::printf("  parse and DTD check %.1f ms, the model and the tree freed %.1f ms\n",
                parseNs / 1e6, (times.read - parseNs) / 1e6);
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
    times.keystrokes = timer.nsecsElapsed();
    std::printf("%-8s %9.1f ms   for %d keystrokes (%d)\n", "indexes", times.keystrokes / 1e6,
                keystrokes, sum % 10);
    times.megabytes = QFileInfo(file).size() / 1e6;
    std::printf("%d pages, text %.2f MB, file %.1f MB\n", pages, text.size() / 1e6,
                times.megabytes);
    if (!writeLintCopy(body, lintFile))
        return false;
    times.lint = validateWithXmllint(lintFile);
    if (times.lint > 0)
        std::printf("read time / xmllint time: %.2f\n", double(times.read) / double(times.lint));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    Times half;
    Times full;
    std::printf("-- %d pages\n", pages / 2);
    if (!run(pages / 2, dir, half))
        return 1;
    std::printf("-- %d pages\n", pages);
    if (!run(pages, dir, full))
        return 1;
    const auto growth = [](qint64 a, qint64 b) { return a > 0 ? double(b) / double(a) : 0.0; };
    std::printf("growth from %d to %d pages (2.00 is linear): import %.2f, measure %.2f, "
                "write %.2f, read %.2f, xmllint %.2f, indexes %.2f\n",
                pages / 2, pages, growth(half.import, full.import),
                growth(half.measure, full.measure), growth(half.write, full.write),
                growth(half.read, full.read), growth(half.lint, full.lint),
                growth(half.keystrokes, full.keystrokes));
    return 0;
}
