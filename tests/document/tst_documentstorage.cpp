/*
 * Checks that a document comes back from its file as it went out, and covers older files, stray
 * elements and failing saves. Input comes from two sides: documents built with newTextDocument()
 * and then saved and read again through reopen(), and lines put together by the helpers below and
 * read with readDocument(). The widest test saves, reads and saves again, then compares the two
 * files byte by byte and checks the attribute order against the DTD. The library picture is chosen
 * through a global setting, which cleanup() takes back after a test.
 */
#include "document/blocks/border.h"
#include "../pictures/testlibrary.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/guides.h"
#include "document/itemlist.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include "blocks/testeditors.h"
#include "documentfixture.h"

#include "document/paths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// %1 takes the whole Version attribute with its trailing blank, or nothing for an older file; %2
// takes the pixel value that tells whether the background has a colour. The other values differ
// from those of a new document, so that one that was not read shows up.
const QString documentHead = QStringLiteral(
        "<Document %1DocType=\"Book\" DocName=\"old\" Column=\"2\" Row=\"3\" Arrange=\"1\" "
        "BorderColor=\"#102030\" BackgroundColor=\"#405060\" BackgroundColorType=\"%2\" "
        "BlockCount=\"0\">");

// Takes two identifiers: id for the section and id + 1 for its page. The four margins differ, so a
// reader that swaps two of them is caught. The page element is closed at once and holds no blocks.
QStringList sectionLines(int id)
{
    return {QStringLiteral("<Section ID=\"%1\" PageSize=\"A4\" Orientation=\"Portrait\" "
                           "Width=\"210\" Height=\"297\" DoubleSided=\"0\">")
                    .arg(id),
            QStringLiteral("<Page ID=\"%1\" TopMargin=\"10\" BottomMargin=\"11\" LeftMargin=\"12\" "
                           "RightMargin=\"13\" />")
                    .arg(id + 1),
            QStringLiteral("</Section>")};
}

QString textOf(CTTextBlock *block) { return block->textContainer()->plainText(); }

// A text block holding a table of two parts, each with text of its own: laying the first part
// out takes every row, which ends the second part.
QStringList tableBlockLines(int nextId)
{
    // Both parts open with this line and its four rows, but cells follow only in the first.
    const QString table = QStringLiteral(
            "<Table Rows=\"4\" Columns=\"3\" Top=\"0\" Left=\"0\" Space=\"0\" Status=\"0\" "
            "AutoFit=\"0\" AutoUpdateFlags=\"511\" YScale=\"0.25,0.25,0.25,0.25\" "
            "XScale=\"0.333333,0.333333,0.333333\">");
    const auto textBlock = [](int id, int flags, bool paragraph) {
        QStringList lines {QStringLiteral("<TextBlock ID=\"%1\" PrevID=\"0\" NextID=\"0\" "
                                          "Flags=\"%2\" BkgColor=\"#ffffff\">")
                                   .arg(id)
                                   .arg(flags),
                           QStringLiteral("<TextContainer>")};
        // Without a paragraph the text container is written empty, as for cell 102 and for the
        // second part, 201.
        if (paragraph)
            lines << QStringLiteral("<Paragraph TableID=\"0\" DropCapData=\"1,1,0,\">")
                  << QStringLiteral("</Paragraph>");
        return lines << QStringLiteral("</TextContainer>") << QStringLiteral("</TextBlock>");
    };
    const auto cell = [&](int id, int height, const char *sides, bool paragraph) {
        return QStringList {QStringLiteral("<Cell RealWidth=\"50\" RealHeight=\"%1\" "
                                           "HeightBehavior=\"40\" Sides=\"%2\">")
                                    .arg(height)
                                    .arg(QLatin1String(sides))}
                + textBlock(id, 66, paragraph) + QStringList {QStringLiteral("</Cell>")};
    };
    // nextId goes into the NextID of the outer block, ID 3. With 201 that block names the second
    // part as its follower; with 0 nothing names the part, and it is queued as the head of a chain
    // itself.
    QStringList lines {
            QStringLiteral("<TextBlock ID=\"3\" PrevID=\"0\" NextID=\"%1\" Flags=\"14\" "
                           "BkgColor=\"#ffffff\">")
                    .arg(nextId),
            QStringLiteral("<RectShape cX=\"200\" cY=\"100\" topLeftX=\"0\" topLeftY=\"0\" "
                           "botRightX=\"399\" botRightY=\"199\" angle=\"0\" />"),
            QStringLiteral("<TextContainer>"),
            QStringLiteral("<Paragraph TableID=\"0\" DropCapData=\"1,1,0,\">"),
            QStringLiteral("<TableManager>"), table};
    lines += textBlock(101, 2, true);
    lines += cell(102, 40, "1,1,0,0", false);
    lines += cell(104, 80, "1,1,1,1", true);
    lines += cell(113, 40, "1,0,1,1", true);
    lines << QStringLiteral("</Table>") << table;
    lines += textBlock(201, 2, false);
    lines << QStringLiteral("</Table>") << QStringLiteral("</TableManager>")
          << QStringLiteral("</Paragraph>") << QStringLiteral("</TextContainer>")
          << QStringLiteral("</TextBlock>");
    return lines;
}

// Looks the type up by kind, so no catalogue number is fixed here. The first ellipse wins; 0 means
// that the catalogue has none.
int ellipseType()
{
    for (int id : autoShapeCatalogue()) {
        if (autoShapeKind(id) == AutoShapeKind::Ellipse)
            return id;
    }
    return 0;
}

// Readers take attributes by position, so every element of a written file must carry the
// attributes the DTD declares for it, in the declared order (an #IMPLIED one may be missing).
// Returns the first line that does not, or an empty string.
QString lineAgainstDtdOrder(const QByteArray &file)
{
    // A DTD that cannot be read must not pass as success, so the text returned is not empty.
    QFile dtdFile(Paths::dtdFile());
    if (!dtdFile.open(QIODevice::ReadOnly))
        return QStringLiteral("no DTD");
    const QString dtd = QString::fromLatin1(dtdFile.readAll());
    QHash<QString, QList<std::pair<QString, bool>>> declared; // name, required
    // Captures an element name and its declarations up to the closing bracket. Attributes count
    // only if they are CDATA and either required or implied; others would be missing from the list
    // and make the lines that carry them fail.
    static const QRegularExpression attlist(QStringLiteral("<!ATTLIST\\s+(\\w+)\\s+([^>]*)>"));
    static const QRegularExpression attribute(
            QStringLiteral("(\\w+)\\s+CDATA\\s+#(REQUIRED|IMPLIED)"));
    for (const auto &m : attlist.globalMatch(dtd)) {
        auto &list = declared[m.captured(1)];
        for (const auto &a : attribute.globalMatch(m.captured(2)))
            list.append({a.captured(1), a.captured(2) == QLatin1String("REQUIRED")});
    }
    // An end tag has a slash after the bracket and is passed over. A start tag has to be on one
    // line with its attributes to be checked in full.
    static const QRegularExpression tag(QStringLiteral("^\\s*<(\\w+)"));
    static const QRegularExpression written(QStringLiteral("\\s(\\w+)=\"[^\"]*\""));
    for (const QString &line : QString::fromLatin1(file).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = tag.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        // The blank after the name keeps Table from being found in the declaration of
        // TableManager.
        if (!dtd.contains(QStringLiteral("<!ELEMENT %1 ").arg(name)))
            return line;
        const QList<std::pair<QString, bool>> expected = declared.value(name);
        // i walks the declared list once and never goes back. With A required, B implied and C
        // required, the line A C passes, as B is skipped; C A fails at once because the required A
        // is not what was found; A alone fails in the loop at the end, where C is left over.
        qsizetype i = 0;
        for (const auto &a : written.globalMatch(line)) {
            while (i < expected.size() && expected[i].first != a.captured(1) && !expected[i].second)
                ++i;
            if (i == expected.size() || expected[i].first != a.captured(1))
                return line;
            ++i;
        }
        for (; i < expected.size(); ++i) {
            if (expected[i].second)
                return line;
        }
    }
    return QString();
}

} // namespace

class tst_DocumentStorage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void writtenAttributesAndChildren();
    void readVersions_data();
    void readVersions();
    void resourcesAreReadFromTheEnd();
    void identifiersContinueAboveTheLargestRead();
    void namesSurvive_data();
    void namesSurvive();
    void failedSaveKeepsDocumentAndFile_data();
    void failedSaveKeepsDocumentAndFile();
    void everyKindOfObjectRoundTrips();
    void blockEndedWhileLinkingIsNotCalled_data();
    void blockEndedWhileLinkingIsNotCalled();

private:
    DocumentEnvironment m_environment;
};

// QTest calls this after each test function and each data row, also when a check ended it early,
// so a picture choice cannot leak into the next.
void tst_DocumentStorage::cleanup() { setTestLibraryChoice({}); }

void tst_DocumentStorage::writtenAttributesAndChildren()
{
    auto doc = newTextDocument(2);
    doc->guides()->addGuide(1, 40, Qt::blue);
    QSignalSpy started(doc.get(), &CTDocument::signalProgressStarted);
    QSignalSpy progress(doc.get(), &CTDocument::signalProgress);
    CTXmlWriter writer;
    const QStringList *lines = doc->writeXml(&writer);
    QVERIFY(lines);
    // BackgroundColorType is a pixel value: 16777215 is 0xffffff, the white of BackgroundColor. A
    // background without colour has noColorPixel there instead.
    QCOMPARE(lines->first(),
             QStringLiteral("<Document Version=\"1.05-00003\" DocType=\"TextDocument\" "
                            "DocName=\"Document 1\" Column=\"1\" Row=\"1\" Arrange=\"0\" "
                            "BorderColor=\"#000000\" BackgroundColor=\"#ffffff\" "
                            "BackgroundColorType=\"16777215\" BlockCount=\"2\">"));
    QStringList children;
    // Direct children are the lines with exactly one tab. The cut at the first blank removes the
    // attributes and mid(1) the tab, so a section's first line is reduced to the bracket and the
    // element name.
    for (const QString &line : *lines) {
        if (line.startsWith(QLatin1Char('\t')) && !line.startsWith(QLatin1String("\t\t")))
            children << line.section(QLatin1Char(' '), 0, 0).mid(1);
    }
    QCOMPARE(children, (QStringList {"<Section", "</Section>", "<Guides>", "</Guides>"}));
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toInt(), 2);
    QCOMPARE(progress.count(), 2);
    QCOMPARE(doc->writeXml(nullptr), nullptr);
    QVERIFY(doc->undoEnabled());
}

void tst_DocumentStorage::readVersions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("scale");
    QTest::newRow("current") << QStringLiteral("Version=\"1.05-00003\" ") << 1;
    QTest::newRow("another version text is current too") << QStringLiteral("Version=\"0.9\" ") << 1;
    // Older files store millimetres.
    QTest::newRow("without Version") << QString() << 3;
}

// What counts is whether Version is there, not its text. Without it lengths are multiplied by 3:
// the width 210 becomes 630, the left margin 12 becomes 36, and the content is (210 - 12 - 13) * 3
// = 555 wide and (297 - 10 - 11) * 3 = 828 high.
void tst_DocumentStorage::readVersions()
{
    QFETCH(QString, version);
    QFETCH(int, scale);
    const QString file = m_environment.path(QStringLiteral("version.xml"));
    QStringList lines {documentHead.arg(version).arg(noColorPixel)};
    lines += sectionLines(1);
    lines << QStringLiteral("</Document>");
    QVERIFY(writeDocumentFile(file, lines));
    auto doc = readDocument(file);
    QVERIFY(doc);
    QCOMPARE(doc->docType(), 2);
    QCOMPARE(doc->columns(), 2);
    QCOMPARE(doc->rows(), 3);
    QVERIFY(doc->arrange());
    QCOMPARE(doc->color(1), QColor(0x10, 0x20, 0x30));
    // The type noColorPixel makes the background colourless, yet the colour named in the file is
    // kept underneath; the mask drops the alpha byte before comparing.
    QVERIFY(isNoColor(doc->color(2)));
    QCOMPARE(doc->color(2).rgb() & 0xffffff, 0x405060u);
    CTSection *section = doc->section(1);
    QCOMPARE(section->width(), 210 * scale);
    QCOMPARE(section->height(), 297 * scale);
    const CTPage *page = section->page(1);
    QCOMPARE(page->contentRect(),
             QRect(12 * scale, 10 * scale, (210 - 25) * scale, (297 - 21) * scale));
    QVERIFY(!doc->isModified());
    QCOMPARE(doc->undoStack()->frameCount(), 0);
    QVERIFY(doc->undoEnabled());
}

// Resources are looked for from the end of the document backwards until another element comes.
// Resource 60 is found, then the Guides element stops the search, so resource 50 is not read
// although it is built the same way.
void tst_DocumentStorage::resourcesAreReadFromTheEnd()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = m_environment.path(QStringLiteral("red.png"));
    QVERIFY(image.save(png));
    QStringList encoded;
    QVERIFY(CTXmlWriter::uuencodeFile(png, encoded));
    const auto resource = [&encoded](int id) {
        QStringList lines {
                QStringLiteral("<Resource ID=\"%1\" ImageAliasName=\"Timage%1_PNG\">").arg(id)};
        // Uuencoded text can hold quotes, ampersands and angle brackets, which would break the XML
        // if written as they are.
        for (const QString &line : std::as_const(encoded))
            lines << CTXmlWriter::escape(line);
        return lines << QStringLiteral("</Resource>");
    };

    const QString file = m_environment.path(QStringLiteral("resources.xml"));
    // A resource before the first section ends the walk over the sections at once.
    QStringList lines {documentHead.arg(QStringLiteral("Version=\"1\" ")).arg(0)};
    lines += resource(50);
    lines += sectionLines(1);
    lines << QStringLiteral("<Guides>") << QStringLiteral("</Guides>");
    lines += resource(60);
    lines << QStringLiteral("</Document>");
    QVERIFY(writeDocumentFile(file, lines));
    auto doc = readDocument(file);
    QVERIFY(doc);
    QCOMPARE(doc->sectionCount(), 0);
    QCOMPARE(doc->images()->entries().size(), size_t(1));
    QCOMPARE(doc->images()->entries().front()->alias, QStringLiteral("Timage60_PNG"));
}

// The identifiers read are 39 and 40, then 7 and 8. The next one must follow the largest, 40, and
// not the last, 8, or new blocks would in time meet identifiers already in use.
void tst_DocumentStorage::identifiersContinueAboveTheLargestRead()
{
    const QString file = m_environment.path(QStringLiteral("ids.xml"));
    QStringList lines {documentHead.arg(QStringLiteral("Version=\"1\" ")).arg(0)};
    lines += sectionLines(39);
    lines += sectionLines(7);
    lines << QStringLiteral("</Document>");
    QVERIFY(writeDocumentFile(file, lines));
    auto doc = readDocument(file);
    QVERIFY(doc);
    QCOMPARE(doc->itemList()->find(40), doc->page(1));
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(1, 1, 5, 5));
    QCOMPARE(block->id(), 41u);
}

void tst_DocumentStorage::namesSurvive_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Plan A");
    QTest::newRow("angle brackets and quotes") << QStringLiteral("a <b> \"c\" & d");
    QTest::newRow("equals signs and blanks") << QStringLiteral("x = y  =z");
    // The ampersand itself has to be escaped, or the typed code would come back as an angle
    // bracket.
    QTest::newRow("a code typed literally") << QStringLiteral("&#60; stays &#60;");
    // The tab also ends the hex escape, which would otherwise take the letters b and a as further
    // digits.
    QTest::newRow("tab and latin-1") << QString::fromLatin1("caf\xe9\tbar");
    QTest::newRow("a path") << QStringLiteral("/home/u/letter.old.xml");
}

void tst_DocumentStorage::namesSurvive()
{
    QFETCH(QString, name);
    auto doc = newTextDocument(1);
    doc->setDocName(name);
    auto copy = reopen(std::move(doc), m_environment.path(QStringLiteral("name.xml")));
    QVERIFY(copy);
    // The name has to come from the file's content: the file is called name.xml, whatever the
    // document's name is.
    QCOMPARE(copy->docName(), name);
}

void tst_DocumentStorage::failedSaveKeepsDocumentAndFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/doc.xml");
    // No room for the temporary file's suffix beside a name of the longest length.
    QTest::newRow("name too long for a temporary copy") << QString(255, QLatin1Char('n'));
}

void tst_DocumentStorage::failedSaveKeepsDocumentAndFile()
{
    QFETCH(QString, target);
    const QString file = m_environment.path(target);
    QFile previous(file);
    // Opening works only where the folder exists, so existing is false for the first row, and the
    // check of the old content is left out there.
    const bool existing = previous.open(QIODevice::WriteOnly);
    if (existing) {
        previous.write("previous");
        previous.close();
    }
    auto doc = newTextDocument(1);
    QVERIFY(doc->setRows(2));
    QVERIFY(doc->isModified());
    QVERIFY(!doc->save(file));
    QVERIFY(doc->isModified());
    if (existing)
        QCOMPARE(fileBytes(file), QByteArray("previous"));
    QVERIFY(doc->save(m_environment.path(QStringLiteral("good.xml"))));
    QVERIFY(!doc->isModified());
}

void tst_DocumentStorage::everyKindOfObjectRoundTrips()
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString png = m_environment.path(QStringLiteral("fill.png"));
    QVERIFY(picture.save(png));
    // The lambda holds a copy of png, since it stays set until cleanup() runs, after the local is
    // gone.
    setTestLibraryChoice([png] { return png; });
    TestEditors editors;

    auto doc = newTextDocument(3);
    doc->setDocName(QStringLiteral("All \"kinds\" <of> & objects"));
    QVERIFY(doc->setColumns(2));
    QVERIFY(doc->setArrange(true));
    doc->slotDocColorChanged(1, QColor(0x12, 0x34, 0x56));
    doc->slotDocColorChanged(2, noColor());
    QVERIFY(doc->insertSections(1, 1));
    CTSection *second = doc->section(2);
    QVERIFY(second->setOrientation(1));
    QVERIFY(second->setPageFormat(0));
    QVERIFY(second->setWidth(877));
    QVERIFY(second->setDoubleSided(true));
    second->appendPage(true)->setMargins(20, 30, 40, 50);
    doc->guides()->addGuide(0, 120, Qt::red);
    doc->guides()->addGuide(1, -15, QColor(1, 2, 3));

    CTPage *page = doc->page(1);
    page->createHeader();
    page->createFooter();
    doc->page(2)->createHeader();
    auto *mainText = static_cast<CTTextBlock *>(page->defaultBlock());
    mainText->textContainer()->appendPlainText(
            QStringLiteral("First paragraph\rSecond <one> \"q\"\r"));

    // A chain of three user blocks with a turned rectangle, an ellipse and an auto-shape.
    auto *rect = new CTTextBlock(std::make_unique<CTRectShape>(QRect(50, 60, 120, 80)), page, 0);
    rect->rotate(QPoint(50, 60), 0.25);
    auto *curve = new CTTextBlock(
            std::make_unique<CTShape>(QPoint(200, 200), QPoint(300, 260), false), page, 0);
    auto *parametric = new CTTextBlock(
            createAutoShape(ellipseType(), QRect(300, 400, 80, 60), true, nullptr), doc->page(3),
            0);
    page->insertBlock(rect, false);
    page->insertBlock(curve, false);
    doc->page(3)->insertBlock(parametric, false);
    // A link takes two calls: slotLinkAfter() on the block to be linked, then linkTo() with its
    // partner. The chain joins rect to curve and curve to parametric, which lies on page 3, so it
    // crosses pages.
    curve->slotLinkAfter();
    curve->linkTo(rect);
    parametric->slotLinkAfter();
    parametric->linkTo(curve);
    rect->textContainer()->appendPlainText(QStringLiteral("chained\r"));
    // Formatted text in the chain: a bold raised red run holding a tab and a line break, in a
    // justified paragraph with a tab stop and a drop cap whose text is a comma.
    FontAttr bold;
    bold.weight = FontAttr::boldWeight;
    bold.color = Qt::red;
    bold.Script = 2;
    bold.Inherited = 0;
    rect->textContainer()->appendPlainText(QStringLiteral("bold\ttext\nnext line\r"), bold);
    // The text ends in a carriage return, which leaves an empty paragraph at the end; the one just
    // written is the last but one.
    Paragraph *formatted = rect->textContainer()->paragraphs().last()->prev;
    formatted->style()->setAlign(ParagraphStyle::AlignJustify, false);
    formatted->style()->tabs()->addTab(80, 1, QLatin1Char('.'), 0, 0, 1, 0);
    formatted->style()->dropCaps()->setPosition(DropCapsStyle::Inside, false);
    formatted->setHasDropCap(true);
    // The comma is also the separator in DropCapData, so it shows whether the text is taken as the
    // whole rest: height 30, width 20 and a 1 are followed by a comma and then the text, giving
    // 30,20,1,, in the file.
    formatted->setDropCapText(",");
    formatted->dropCapRect().setSize(QSize(20, 30));

    // Borders, fills and flags.
    rect->setBorderWidth(4);
    rect->setBorderStyle(Qt::DashLine);
    curve->slotGradient();
    curve->gradientFill()->setName(QStringLiteral("Sunset \"warm\" <red> = & gold"));
    parametric->slotPicture();
    rect->slotPattern();
    rect->patternFill()->setPatternStyle(12);
    curve->transparent();
    parametric->setDownResizable();

    // An object block holding the library picture, stretched, and a child one holding it too.
    auto *object = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(400, 100), QPoint(479, 159), true), page, 0);
    page->insertBlock(object, false);
    object->slotInsertImage();
    object->slotStretch();
    // With a block as parent there is no insertBlock() call, unlike for the blocks placed on a
    // page.
    auto *childObject = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(40, 10), QPoint(59, 29), true), rect, 0);
    childObject->slotInsertImage();

    // Children: a text block and one of its own, inside the rectangle.
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 30, 20)), rect, 0);
    child->textContainer()->appendPlainText(QStringLiteral("child text"));
    new CTTextBlock(std::make_unique<CTRectShape>(QRect(2, 2, 5, 5)), child, 0);

    const QString first = m_environment.path(QStringLiteral("first.xml"));
    const QString second2 = m_environment.path(QStringLiteral("second.xml"));
    // The document is given away here, so rect, curve, child and the other pointers into it must
    // not be used below.
    auto copy = reopen(std::move(doc), first);
    QVERIFY(copy);
    QVERIFY(!copy->isModified());
    QCOMPARE(copy->undoStack()->frameCount(), 0);
    QCOMPARE(copy->sectionCount(), 2);
    // Three pages in section 1 and two in section 2: one from insertSections() and one from
    // appendPage().
    QCOMPARE(copy->pageCount(), 5);
    QCOMPARE(copy->docName(), QStringLiteral("All \"kinds\" <of> & objects"));
    QCOMPARE(chainOf(defaultBlocks(*copy).first()), defaultBlocks(*copy));
    QVERIFY(textOf(defaultBlocks(*copy).last()).contains(QStringLiteral("Second <one> \"q\"\r")));
    QCOMPARE(copy->images()->entries().size(), size_t(1));
    // The fill and the two object blocks hold the one picture.
    QCOMPARE(copy->images()->entries()[0]->useCount, 3u);
    // A typed gradient name survives as well as the document's.
    auto *readCurve = static_cast<CTTextBlock *>(copy->page(1)->blocks().at(4));
    // The index 4 counts the blocks of page 1 before curve: the default block, the header, the
    // footer and rect.
    QVERIFY(readCurve->gradientFill());
    QCOMPARE(readCurve->gradientFill()->name(), QStringLiteral("Sunset \"warm\" <red> = & gold"));

    QVERIFY(copy->save(second2));
    const QByteArray bytes = fileBytes(first);
    // Guards the comparison below: two empty files would be equal too.
    QVERIFY(bytes.size() > 2000);
    // Equal files show that reading lost nothing that the second save would write. What the first
    // save itself left out is not noticed here, hence the searches for single pieces of text
    // below.
    QCOMPARE(fileBytes(second2), bytes);
    QCOMPARE(lineAgainstDtdOrder(bytes), QString());
    // The chain of user blocks, the picture fill and the transparent block all came back.
    for (const char *expected : {"<AutoShape", "<Shape", "<Picture ImageAliasName=\"Timage",
                                 "<GradientField", "<Resource", "Style=\"12\"", "<GuideLine",
                                 "Attach=\"Stretch\"", "<ImageResource ImageAliasName=\"Timage"})
        QVERIFY2(bytes.contains(expected), expected);
    for (const char *expected :
         {"Align=\"ce_AlignJustify\"", "<TabItem TabPosition=\"80\" TabAlignment=\"ce_AlignRight\"",
          "DropCapData=\"30,20,1,,\"",
          "Script=\"2\" Cap=\"0\" FontFamily=\"helvetica\" "
          "Font=\"12,0,1,0,0\" Color=\"255,0,0\""})
        QVERIFY2(bytes.contains(expected), expected);
    // Without this flag the loop would pass if the formatted paragraph had vanished.
    bool found = false;
    const QList<CTBlock *> blocks = copy->allBlocks();
    for (CTBlock *block : blocks) {
        auto *text = block->isTextBlock() ? static_cast<CTTextBlock *>(block) : nullptr;
        const Paragraph *p = text && text->textContainer()
                ? text->textContainer()->paragraphs().first()
                : nullptr;
        for (; p; p = p->next) {
            if (p->text() != "bold\ttext\nnext line\r")
                continue;
            found = true;
            QCOMPARE(p->dropCapText(), QByteArray(","));
            QCOMPARE(p->style()->Align, int(ParagraphStyle::AlignJustify));
            QCOMPARE(p->titbits().first()->fontAttr()->Script, 2);
            QVERIFY(p->titbits().first()->width > 0);
        }
    }
    QVERIFY(found);
}

QTEST_MAIN(tst_DocumentStorage)
#include "tst_documentstorage.moc"

void tst_DocumentStorage::blockEndedWhileLinkingIsNotCalled_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("nextId");
    QTest::newRow("read, the part queued as a chain's head") << false << 0;
    QTest::newRow("read, the part named as the next block") << false << 201;
    QTest::newRow("pasted, the part queued as a chain's head") << true << 0;
    QTest::newRow("pasted, the part named as the next block") << true << 201;
}

// A table part that the layout ends while the chains are linked is neither linked nor laid out
// after its end; the rest reads and saves.
void tst_DocumentStorage::blockEndedWhileLinkingIsNotCalled()
{
    QFETCH(bool, pasted);
    QFETCH(int, nextId);
    // The text layout is there, as in the program: it is what ends the part.
    CTWrapper::instance();
    const QStringList block = tableBlockLines(nextId);
    std::unique_ptr<CTDocument> doc;
    CTTextBlock *read = nullptr;
    if (pasted) {
        doc = newTextDocument(1);
        auto *b = new CTTextBlock(doc->page(1), 0);
        doc->page(1)->insertBlock(b, true);
        b->pasteFromText(CTTextBlock::packLines(block));
        read = b;
    } else {
        const QString file = m_environment.path(QStringLiteral("parts.xml"));
        QStringList lines {documentHead.arg(QStringLiteral("Version=\"1\" ")).arg(0)};
        // sectionLines() does not fit here, because its page is empty; this page stays open for
        // the block.
        lines << QStringLiteral("<Section ID=\"1\" PageSize=\"Letter\" Orientation=\"Portrait\" "
                                "Width=\"638\" Height=\"825\" DoubleSided=\"0\">")
              << QStringLiteral("<Page ID=\"2\" TopMargin=\"38\" BottomMargin=\"38\" "
                                "LeftMargin=\"38\" RightMargin=\"38\">");
        lines += block;
        lines << QStringLiteral("</Page>") << QStringLiteral("</Section>")
              << QStringLiteral("</Document>");
        QVERIFY(writeDocumentFile(file, lines));
        doc = readDocument(file);
        QVERIFY(doc);
        // ID 3 is the outer block from tableBlockLines(). The cast gives null for an item of
        // another type, which the check below catches.
        read = qobject_cast<CTTextBlock *>(doc->itemList()->find(3));
    }
    QVERIFY(read);
    QVERIFY(read->textContainer());
    // Linking has to use up the queue of chain heads; an ended part left in it could be called
    // later.
    QVERIFY(doc->chainHeads().isEmpty());
    // Saving goes through the blocks that remain, so an ended part still linked to one of them
    // could show here.
    QVERIFY(doc->save(m_environment.path(QStringLiteral("saved.xml"))));
}
