// Reads the input as a document file, checked against the shipped DTD, into a new document,
// checks that no paragraph of its texts holds a paragraph end but at its end, lays out every chain
// it holds from its first block, paints the first page and saves the document again; does the
// same with the input's line ends settled (carriage returns before line feeds taken out, as tools
// do); reads every table element it holds into a part of its own, edits it, undoes and redoes
// the edits and writes it; then pastes the input as the payload of a copied text block.
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "tables/table.h"
#include "text/layout/wrapper.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include "../common/guiapp.h"
#include "../common/textblocks.h"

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
    // The shipped DTD of the source tree.
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
    Paths::setVarTmp(QDir::tempPath());
    makeRunFolder();
    CTWrapper::instance();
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

// The editor relies on it: no paragraph of a document's text holds the character 13 but as its
// last, and each run holds as many characters as it counts.
void checkParagraphEnds(CTDocument &document)
{
    QList<CTTextBlock *> blocks;
    for (int n = 1; n <= document.pageCount(); ++n) {
        if (CTPage *page = document.page(uint(n)))
            collectTextBlocks(page->blocks(), &blocks);
    }
    for (const CTTextBlock *b : std::as_const(blocks)) {
        const CTTextContainer *text = b->textContainer();
        if (!text)
            continue;
        for (const Paragraph *p : text->paragraphs()) {
            const QByteArray characters = p->text();
            const qsizetype end = characters.indexOf(char(13));
            if (end >= 0 && end != characters.size() - 1)
                qFatal("fuzz_document: a paragraph read as \"%s\"",
                       characters.toPercentEncoding().constData());
            for (const Titbit *run : p->titbits()) {
                if (run->count != run->text.size())
                    qFatal("fuzz_document: a run counts %d of its %lld characters", run->count,
                           qint64(run->text.size()));
            }
        }
    }
}

// Reads the file as a document, checks and lays it out and saves it.
void readDocument(const QString &path, const QString &savedPath)
{
    CTOpen reader;
    if (!reader.open(path, Paths::dtdFile()))
        return;
    CTDocument document;
    document.readXml(&reader);
    checkParagraphEnds(document);
    layOutAll(document);
    document.save(savedPath);
}

void collectTables(const CTParserTreeItem *parent, QList<const CTXmlElement *> *tables)
{
    const CTParserTreeItemList *children = parent->children();
    if (!children)
        return;
    for (const auto &item : *children) {
        if (item->element() && item->element()->name() == QLatin1String("Table"))
            tables->append(item->element());
        collectTables(item.get(), tables);
    }
}

// Each table as the table commands would treat it.
void editTables(const QString &path)
{
    // A reader of its own: the document reader lets go of the elements it has read.
    CTOpen reader;
    if (!reader.open(path, Paths::dtdFile()))
        return;
    QList<const CTXmlElement *> tables;
    const CTParserTreeItem *top = reader.tree()->toTop();
    if (top && top->parent())
        collectTables(top->parent(), &tables);
    CTUndoStack stack(4);
    CTTextBlock host(0);
    for (const CTXmlElement *element : std::as_const(tables)) {
        if (!reader.tree()->findElement(element, true))
            continue;
        auto *t = new CTTable(&host, 0x1FF);
        t->readXml(&reader, false);
        t->fitRowsToHeight(t->fullHeight() + 7, -1, -1);
        t->fitColumnsToWidth(300, -1, -1);
        t->addRows(1);
        t->insertColumns(0, 1);
        t->mergeCells(CTCellRange(0, 0, std::min(t->rows(), 2), std::min(t->columns(), 2)));
        t->splitCells(CTCellRange(0, 0, 1, 1), 2, 2);
        t->joinRows(0, 1);
        t->moveRowBorder(-15, 0, true);
        t->deleteColumns(0, 1);
        if (CTCell *cell = t->cell(0, 0))
            emit cell->increaseHeightTo(cell, cell->height() + 30);
        for (int i = 0; i < 3; ++i)
            stack.slotUndo();
        stack.slotRedo();
        CTXmlWriter writer;
        t->writeXml(writer, true);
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

    readDocument(documentPath, savedPath);
    if (input.contains("\r\n")) {
        QByteArray settled = input;
        settled.replace("\r\n", "\n");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(settled) != settled.size())
            return 0;
        file.close();
        readDocument(documentPath, savedPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(input) != input.size())
            return 0;
        file.close();
    }
    editTables(documentPath);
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
