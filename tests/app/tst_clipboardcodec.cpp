/*
 * Tests the text form in which copied blocks and texts travel over the clipboard, and the pasting
 * of blocks from it. While a CTClipboardWriter lives, addClipboardEntry collects kind and payload
 * pairs, and encodeClipboardEntries turns them into one string: the count and "#", then for each
 * entry its length, "#", the kind, a comma and the payload. CTClipboardReader takes such a string
 * apart again, and pasteBlockEntries builds blocks on a page from the result. The first tests feed
 * the codec plain strings, broken ones included; the later ones copy real blocks and paste them
 * into the same or another document.
 */
#include "app/clipboardreader.h"
#include "app/clipboardwriter.h"

#include "../document/documentfixture.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/clipboardentries.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "geometry/geometryxml.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"

#include <QImage>
#include <QTest>

#include <functional>

namespace {

// RGB32 has no alpha channel, and the picture test converts pasted pictures to this same format
// before it compares them with the result of this function. A new QImage holds undefined pixels
// until fill has run.
QImage filled(const QColor &colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

CTObjectBlock *pictureBlock(CTPage *page, const QImage &image, QPoint at)
{
    CTObjectBlock *block = CTObjectBlock::createForImage(page, image, at);
    page->insertBlock(block, true);
    return block;
}

// The clipboard text of a copy of the block as Edit > Copy writes it, with what more adds after it.
QString copiedText(CTTextBlock *block, const std::function<void()> &more = {})
{
    // The writer has to exist before copyToClipboard runs, as entries added without one are
    // dropped. It also has to live until the text is encoded, which holds here because the return
    // value is built before the local is destroyed.
    CTClipboardWriter writer;
    QString kind;
    block->copyToClipboard(kind);
    if (more)
        more();
    return encodeClipboardEntries();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. QFETCH looks columns up by name and
// type, so both have to match the addColumn calls.
class tst_ClipboardCodec : public QObject
{
    Q_OBJECT
private slots:
    void encodes_data();
    void encodes();
    void entriesLiveWithTheWriter();
    void decodes_data();
    void decodes();
    void indexPastTheEntriesIsEmpty();
    void roundTrip();
    void pastesBlockEntries();
    void pastedBlockStaysWhereAFileKeepsIt_data();
    void pastedBlockStaysWhereAFileKeepsIt();
    void pasteSkipsBlocksWithoutOutline_data();
    void pasteSkipsBlocksWithoutOutline();
    void pastedBlocksCarryTheirPictures_data();
    void pastedBlocksCarryTheirPictures();
};

void tst_ClipboardCodec::encodes_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QStringList() << QStringLiteral("0#");
    // "Text,ab" has 7 characters and "Text,c#d" has 8. Nothing separates the entries: the "8" of
    // the second length follows straight after the "b", and the "#" inside the payload is not
    // escaped.
    QTest::newRow("two texts") << QStringList {QStringLiteral("Text,ab"),
                                               QStringLiteral("Text,c#d")}
                               << QStringLiteral("2#7#Text,ab8#Text,c#d");
    // Lengths count characters, not bytes of some encoding.
    QTest::newRow("latin-1 letter")
            << QStringList {QStringLiteral("Text,\u00e9")} << QStringLiteral("1#6#Text,\u00e9");
}

void tst_ClipboardCodec::encodes()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, expected);
    CTClipboardWriter writer;
    // The split is at the first comma only: section 0 to 0 gives the kind, and the section from 1
    // on gives all the rest, further commas included.
    for (const QString &entry : std::as_const(entries))
        addClipboardEntry(entry.section(QLatin1Char(','), 0, 0),
                          entry.section(QLatin1Char(','), 1));
    QCOMPARE(encodeClipboardEntries(), expected);
}

void tst_ClipboardCodec::entriesLiveWithTheWriter()
{
    {
        CTClipboardWriter writer;
        addClipboardEntry(QStringLiteral("Text"), QStringLiteral("x"));
        // The entry is held as kind, comma and payload in one string; the lengths and the count
        // come in only when encoding.
        QCOMPARE(writer.entries(), QStringList {QStringLiteral("Text,x")});
    }
    // Without a writer an entry goes nowhere and nothing is left for the next one.
    addClipboardEntry(QStringLiteral("Text"), QStringLiteral("y"));
    QCOMPARE(encodeClipboardEntries(), QStringLiteral("0#"));
    CTClipboardWriter next;
    // The new writer starts empty: neither "x" from the destroyed writer nor "y", added while
    // there was none, turns up in it.
    QVERIFY(next.entries().isEmpty());
}

void tst_ClipboardCodec::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("payloads");
    const QStringList none;
    QTest::newRow("empty list") << QStringLiteral("0#") << 0 << none << none;
    QTest::newRow("empty text") << QString() << 0 << none << none;
    // Without a "#" the whole text is read as the count, so 12 is reported although not a single
    // entry follows.
    QTest::newRow("no hash") << QStringLiteral("12") << 12 << none << none;
    // An unreadable count gives 0, but the entry after it is still decoded. The count is only
    // reported and does not limit the reading, as the rows with a count above and below the
    // entries show too.
    QTest::newRow("count not a number")
            << QStringLiteral("x#3#a,b") << 0 << QStringList {QStringLiteral("a")}
            << QStringList {QStringLiteral("b")};
    // Entries are read by length, so "#", "," and digits in a payload stay as they are.
    QTest::newRow("two texts") << QStringLiteral("2#7#Text,ab8#Text,c#d") << 2
                               << QStringList {QStringLiteral("Text"), QStringLiteral("Text")}
                               << QStringList {QStringLiteral("ab"), QStringLiteral("c#d")};
    // The length 11 covers "Text," with 5 characters and "1#2,3#" with 6. A search for the next
    // "#" would cut this payload short.
    QTest::newRow("payload with digits")
            << QStringLiteral("1#11#Text,1#2,3#") << 1 << QStringList {QStringLiteral("Text")}
            << QStringList {QStringLiteral("1#2,3#")};
    // With no comma to split at, the whole entry serves as kind and as payload.
    QTest::newRow("no comma") << QStringLiteral("1#5#Plain") << 1
                              << QStringList {QStringLiteral("Plain")}
                              << QStringList {QStringLiteral("Plain")};
    QTest::newRow("count above entries")
            << QStringLiteral("5#3#a,b") << 5 << QStringList {QStringLiteral("a")}
            << QStringList {QStringLiteral("b")};
    QTest::newRow("count below entries") << QStringLiteral("1#3#a,b3#c,d") << 1
                                         << QStringList {QStringLiteral("a"), QStringLiteral("c")}
                                         << QStringList {QStringLiteral("b"), QStringLiteral("d")};
    // A length beyond the end takes what is left: 99 is asked for, but only the 4 characters
    // "a,bc" remain.
    QTest::newRow("length past the end")
            << QStringLiteral("1#99#a,bc") << 1 << QStringList {QStringLiteral("a")}
            << QStringList {QStringLiteral("bc")};
    // The unreadable length "x" counts as 0 and gives an entry with empty kind and payload.
    // Reading goes on right after its "#", so "3#a,b" is still found as the second entry.
    QTest::newRow("length not a number")
            << QStringLiteral("2#x#3#a,b") << 2 << QStringList {QString(), QStringLiteral("a")}
            << QStringList {QString(), QStringLiteral("b")};
    // A negative length counts as 0; decoding still moves on and ends.
    QTest::newRow("negative length")
            << QStringLiteral("2#-5#3#a,b") << 2 << QStringList {QString(), QStringLiteral("a")}
            << QStringList {QString(), QStringLiteral("b")};
    // 2147483647 is the largest 32-bit int, so adding it to a read position in int would overflow.
    // The result has to be the same as for any other length past the end.
    QTest::newRow("huge length") << QStringLiteral("1#2147483647#a,b") << 1
                                 << QStringList {QStringLiteral("a")}
                                 << QStringList {QStringLiteral("b")};
}

void tst_ClipboardCodec::decodes()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, payloads);
    const CTClipboardReader reader(text);
    QCOMPARE(reader.entryCount(), count);
    for (int i = 0; i < kinds.size(); ++i) {
        QCOMPARE(reader.entryKind(i), kinds[i]);
        QCOMPARE(reader.entryPayload(i), payloads[i]);
    }
    // The index just past the expected entries has to give an empty kind, which shows that no
    // further entry with a kind was decoded. For "no hash" this is index 0, although the count
    // says 12.
    QVERIFY(reader.entryKind(int(kinds.size())).isEmpty());
}

void tst_ClipboardCodec::indexPastTheEntriesIsEmpty()
{
    const CTClipboardReader reader(QStringLiteral("3#3#a,b"));
    // The text claims 3 entries but holds one. Indexes 1 and 2 are therefore below the count and
    // still have no entry behind them; -1, 3 and 1000 lie outside the count as well.
    for (int i : {-1, 1, 2, 3, 1000}) {
        QVERIFY(reader.entryKind(i).isEmpty());
        QVERIFY(reader.entryPayload(i).isEmpty());
    }
}

void tst_ClipboardCodec::roundTrip()
{
    const QString payload = QStringLiteral("12$<TextBlock>,#9#\n3$</x>");
    QString text;
    {
        CTClipboardWriter writer;
        addClipboardEntry(QStringLiteral("TextBlock"), payload);
        // An empty payload still needs its comma in the encoded text. Without it the reader would
        // return "ObjectBlock" as the payload too, as in the "no comma" row.
        addClipboardEntry(QStringLiteral("ObjectBlock"), QString());
        text = encodeClipboardEntries();
    }
    const CTClipboardReader reader(text);
    QCOMPARE(reader.entryCount(), 2);
    QCOMPARE(reader.entryKind(0), QStringLiteral("TextBlock"));
    QCOMPARE(reader.entryPayload(0), payload);
    QCOMPARE(reader.entryKind(1), QStringLiteral("ObjectBlock"));
    QCOMPARE(reader.entryPayload(1), QString());
}

void tst_ClipboardCodec::pastesBlockEntries()
{
    DocumentEnvironment environment;
    auto doc = newTextDocument(2);
    CTTextBlock *source = drawTextBlock(doc->page(1), QRect(30, 40, 50, 60));
    // The extra entry is added while the writer inside copiedText is alive, so it lands in the
    // same text behind the block.
    const QString text = copiedText(source, [] {
        addClipboardEntry(QStringLiteral("Text"), QStringLiteral("12$<Whatever/>"));
    });
    CTPage *target = doc->page(2);
    // Counted after the source block is drawn, so that the difference below comes from the paste
    // alone.
    const int frames = doc->undoStack()->frameCount();
    const QList<CTBlock *> pasted = pasteBlockEntries(CTClipboardReader(text), target);
    QCOMPARE(pasted.size(), 1); // the "Text" entry is no block
    QVERIFY(pasted.first()->isTextBlock());
    QCOMPARE(pasted.first()->page(), target);
    QCOMPARE(pasted.first()->boundingRect(), source->boundingRect().translated(10, 10));
    QCOMPARE(doc->undoStack()->frameCount(), frames + 1);
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Insert Block"));
}

void tst_ClipboardCodec::pastedBlockStaysWhereAFileKeepsIt_data()
{
    // How far the copied block's right and bottom edges stand inside what a file keeps.
    QTest::addColumn<QPoint>("room");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("room enough") << QPoint(500, 500) << QPoint(10, 10);
    QTest::newRow("at the right edge") << QPoint(0, 500) << QPoint(0, 10);
    QTest::newRow("at the bottom edge") << QPoint(500, 0) << QPoint(10, 0);
    QTest::newRow("four short of the far corner") << QPoint(4, 4) << QPoint(4, 4);
}

// A paste moves the copy a step from the original, but never past where a file keeps outlines:
// the block would read back narrower.
void tst_ClipboardCodec::pastedBlockStaysWhereAFileKeepsIt()
{
    QFETCH(QPoint, room);
    QFETCH(QPoint, step);
    DocumentEnvironment environment;
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    // The readable area is shifted to the page's top left corner to bring it into the coordinates
    // in which blocks are drawn. The corner is the last point inside the area, since QRect's
    // bottomRight is inclusive.
    const QPoint farCorner = readableOutlineArea().translated(page->rect().topLeft()).bottomRight();
    const QPoint bottomRight = farCorner - room;
    // Built from two corners, so the lower right one falls exactly on bottomRight. The rectangle
    // is 81 by 35, as both corner points belong to it.
    CTTextBlock *source = drawTextBlock(page, QRect(bottomRight - QPoint(80, 34), bottomRight));
    const QList<CTBlock *> pasted = pasteBlockEntries(CTClipboardReader(copiedText(source)), page);
    QCOMPARE(pasted.size(), 1);
    // A copy of the rectangle, not a reference into the block: it is needed again after the
    // document has been handed to reopen.
    const QRect expected = source->boundingRect().translated(step);
    QCOMPARE(pasted.first()->boundingRect(), expected);
    doc = reopen(std::move(doc), environment.path(QStringLiteral("pasted.xml")));
    QVERIFY(doc);
    // The outline has to survive saving and reading unchanged. The pasted block is the last in the
    // page's list, behind its source.
    QCOMPARE(doc->page(1)->blocks().last()->boundingRect(), expected);
}

void tst_ClipboardCodec::pasteSkipsBlocksWithoutOutline_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    // The element is well formed and of a known kind but has no outline inside, so there is no
    // place to put a block. The last row fails earlier, as its payload is no XML at all.
    QTest::newRow("text block without outline")
            << QStringLiteral("TextBlock")
            << QStringList {QStringLiteral("<TextBlock ID=\"7\" PrevID=\"0\" NextID=\"0\" "
                                           "Flags=\"10\" BkgColor=\"#ffffff\">"),
                            QStringLiteral("</TextBlock>")};
    QTest::newRow("object block without outline")
            << QStringLiteral("ObjectBlock")
            << QStringList {QStringLiteral("<ObjectBlock ID=\"9\" Flags=\"2\" Attach=\"Clip\" "
                                           "BkgColor=\"#ffffff\">"),
                            QStringLiteral("</ObjectBlock>")};
    QTest::newRow("not XML") << QStringLiteral("TextBlock")
                             << QStringList {QStringLiteral("hello")};
}

void tst_ClipboardCodec::pasteSkipsBlocksWithoutOutline()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    DocumentEnvironment environment;
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    const int blocks = page->blockCount();
    QString text;
    {
        CTClipboardWriter writer;
        addClipboardEntry(kind, CTTextBlock::packLines(lines));
        text = encodeClipboardEntries();
    }
    QVERIFY(pasteBlockEntries(CTClipboardReader(text), page).isEmpty());
    // The empty result alone would not show a block that was put on the page and left there, so
    // the page's own count is compared too.
    QCOMPARE(page->blockCount(), blocks);
}

void tst_ClipboardCodec::pastedBlocksCarryTheirPictures_data()
{
    QTest::addColumn<bool>("sameDocument");
    QTest::addColumn<bool>("aliasTakenThere");
    QTest::newRow("another instance") << false << false;
    QTest::newRow("another instance with a picture of the same alias") << false << true;
    QTest::newRow("the same document") << true << false;
}

// Blocks copied together with a picture block reach another instance with the picture: each
// instance has its own document, picture list and temporary folder.
void tst_ClipboardCodec::pastedBlocksCarryTheirPictures()
{
    QFETCH(bool, sameDocument);
    QFETCH(bool, aliasTakenThere);
    const QImage red = filled(Qt::red);
    const QImage blue = filled(Qt::blue);

    auto source = std::make_unique<DocumentEnvironment>();
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    CTObjectBlock *first = pictureBlock(page, red, QPoint(100, 100));
    CTObjectBlock *second = pictureBlock(page, blue, QPoint(200, 100));
    CTTextBlock *text = drawTextBlock(page, QRect(30, 40, 50, 60));
    // Copied out now, because the picture and its block may be gone by the time the alias is
    // compared.
    const QString redAlias = first->picture()->aliasName();
    QString encoded;
    {
        CTClipboardWriter writer;
        for (CTBlock *block : QList<CTBlock *> {text, first, second}) {
            QString kind;
            block->copyToClipboard(kind);
        }
        encoded = encodeClipboardEntries();
    }

    std::unique_ptr<DocumentEnvironment> other;
    if (!sameDocument) {
        // The order matters: the document goes before the environment it was made in, and the old
        // environment goes before the new one is set up. From here on first, second and text must
        // not be used, and page is set anew; only the encoded string and redAlias carry over.
        doc.reset();
        source.reset();
        other = std::make_unique<DocumentEnvironment>();
        doc = newTextDocument(1);
        page = doc->page(1);
        if (aliasTakenThere) {
            CTPixmap *green = CTPixmap::createFromImage(filled(Qt::green));
            QVERIFY(green);
            // Makes sure the clash is real: the green picture holds the very alias that red had in
            // the source. The pixel comparison below would then show if a pasted block had picked
            // up green instead of red.
            QCOMPARE(green->aliasName(), redAlias);
        }
    }
    // Taken after green is created, so that picture is not counted among those the paste adds.
    const int listed = int(CTImageResourceList::current()->entries().size());

    const QList<CTBlock *> pasted = pasteBlockEntries(CTClipboardReader(encoded), page);
    QCOMPARE(pasted.size(), 3);
    QVERIFY(pasted.at(0)->isTextBlock());
    const QList<QImage> expected {red, blue};
    for (int i = 0; i < 2; ++i) {
        // The blocks come back in the order they were copied, text first, so the pictures are at 1
        // and 2.
        auto *object = static_cast<CTObjectBlock *>(pasted.at(i + 1));
        QCOMPARE(object->heldKind(), int(CTObjectBlock::Picture));
        QVERIFY(object->picture());
        QVERIFY(!object->picture()->aliasName().isEmpty());
        // In the same document the original and the pasted block share one picture, which gives 2
        // uses. In another instance the pasted block is its only user.
        QCOMPARE(object->picture()->useCount(), sameDocument ? 2u : 1u);
        QCOMPARE(object->picture()->displayPixmap()->convertToFormat(QImage::Format_RGB32),
                 expected.at(i));
    }
    // Within one document the pictures are the ones it lists already.
    QCOMPARE(int(CTImageResourceList::current()->entries().size()),
             listed + (sameDocument ? 0 : 2));
}

// QTEST_MAIN sets up the application object before the tests run. The include after it brings in
// the meta-object code, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_MAIN(tst_ClipboardCodec)
#include "tst_clipboardcodec.moc"
