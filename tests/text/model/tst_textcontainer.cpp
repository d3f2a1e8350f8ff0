/*
 * Exercises a text container: paragraphs made of runs (Titbit), which hold characters and
 * attributes, and of words, which hold kinds, counts and measures over the same characters. Most
 * tests build a small text, put it through one operation and compare plain text, word layout, runs
 * or the written XML. The reading tests damage a text before writing it, change the file's bytes
 * or build elements by hand, and expect the reader to settle runs, words and paragraph ends so
 * that they agree again. Expected widths rest on the fixed metrics installed before the first
 * test. The last tests link blocks into a chain that shares one container.
 */
#include "text/model/textcontainer.h"

#include "../../document/fills/xmlfixture.h"
#include "document/blocks/textblock.h"
#include "document/xml/xmlparser.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/inlineblock.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textposition.h"
#include "textfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Kind and count of every word, paragraph by paragraph: "0:3 -3:1 | ..."
QString wordLayout(const CTTextContainer &container)
{
    QStringList paragraphs;
    for (const Paragraph *p : container.paragraphs()) {
        QStringList words;
        // Kind 0 is text, -1 a tab, -2 a line break and -3 a paragraph end. A word's count
        // includes the blanks that follow it.
        for (const Word *w : p->words())
            words << QStringLiteral("%1:%2").arg(w->kind).arg(w->count);
        paragraphs << words.join(u' ');
    }
    // A paragraph without words adds an empty string, so a text ending in a paragraph end shows as
    // a trailing " | ".
    return paragraphs.join(QStringLiteral(" | "));
}

// Comparing containers by their XML lines also covers styles, fonts and drop cap data, which plain
// text and word layout leave out.
QStringList written(const CTTextContainer &container)
{
    CTXmlWriter writer;
    container.writeXml(&writer, true);
    return writer.lines();
}

// Written, saved, opened against the shipped DTD and read into a new container.
bool readBack(const CTTextContainer &source, CTTextContainer &target)
{
    CTXmlWriter writer;
    source.writeXml(&writer, true);
    CTOpen reader;
    if (!openWritten(reader, writer)) {
        // The reader is local, so its parser's errors have to be logged before returning or they
        // are lost.
        qWarning() << reader.parser()->errors();
        return false;
    }
    target.readXml(&reader, true);
    // Reading descends into child elements; the reader must be back on the container's own element
    // afterwards, or a caller would go on from the wrong place.
    return CTOpen::name(reader.current()) == QLatin1String("TextContainer");
}

// Runs of several attributes, tabs, line breaks, blanks at the ends of words, markup and
// Latin-1 characters, an empty paragraph, a drop cap, a table number, a paragraph style of its
// own and an inline block's run.
std::unique_ptr<CTTextContainer> variedText()
{
    // Each string is a paragraph and "|" starts a new run without being part of the text. The
    // texts and the changes below are tied to variedtext.xml: altering either alone makes
    // writtenBytesStay fail.
    auto text = madeText({QStringLiteral("Plain |bold| and  \titalic\r"),
                          QStringLiteral("a<b>c \"q\" &amp; \nnext line\n\r"), QStringLiteral("\r"),
                          QString::fromLatin1("caf\xe9 \xff  drop|ped\t\r"),
                          QStringLiteral("X| after an inline block\r")});
    Paragraph *first = text->paragraphs().first();
    // Run 1 is "bold"; the last run of this paragraph starts at " and" and includes the tab and
    // the paragraph end.
    FontAttr *bold = first->titbits().at(1)->fontAttr();
    bold->weight = FontAttr::boldWeight;
    bold->pointSize = 18;
    bold->color = QColor(200, 10, 30);
    FontAttr *italic = first->titbits().last()->fontAttr();
    italic->italic = true;
    italic->Script = 2;
    italic->family = QStringLiteral("courier");
    Paragraph *dropped = text->paragraphs().at(3);
    dropped->setHasDropCap(true);
    dropped->setDropCapText("D,\"");
    dropped->dropCapRect().setSize(QSize(24, 31));
    dropped->setTableId(77);
    ParagraphStyle style = *dropped->style();
    style.Align = ParagraphStyle::AlignJustify;
    dropped->setStyle(style);
    Titbit *inlineRun = text->paragraphs().last()->titbits().first();
    // Assigning the new attributes destroys the run's FontAttr, so no pointer to the old one may
    // be used after this.
    inlineRun->attributes = std::make_unique<InlineBlock>(nullptr);
    return text;
}

// The container written to a file, the file's bytes changed by the tool, and read back into a
// container of a block, as a document reads it.
bool readThroughFile(const CTTextContainer &source, const std::function<void(QByteArray &)> &tool,
                     CTTextContainer &target)
{
    CTXmlWriter writer;
    source.writeXml(&writer, true);
    // The directory and its file vanish when this object goes out of scope, so reading has to
    // finish inside this function.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.xml"));
    if (!dir.isValid() || !writer.writeFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    tool(bytes);
    // After readAll the file position is at the old end. Without the seek the new bytes would
    // start there, and without the resize a shorter result would keep the tail of the old text.
    if (!file.resize(0) || !file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes the buffered bytes, so that the reader, which opens the file by path, sees
    // all of them.
    file.close();
    CTOpen reader;
    if (!reader.open(path, PARVANE_SHIPPED_DTD))
        return false;
    target.readXml(&reader, true);
    return true;
}

} // namespace

// Lets a TestElement be stored in a QVariant, which addColumn and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(TestElement)

class tst_TextContainer : public QObject
{
    Q_OBJECT
private slots:
    void defaultParagraph();
    void plainTextImport_data();
    void plainTextImport();
    void writesElements();
    void writtenBytesStay_data();
    void writtenBytesStay();
    void roundTrip_data();
    void roundTrip();
    void dropCapSurvives();
    void unplacedDropCapReadIntoText_data();
    void unplacedDropCapReadIntoText();
    void readerRepairs_data();
    void readerRepairs();
    void dropCapSizeHeld_data();
    void dropCapSizeHeld();
    void runCountAgainstText_data();
    void runCountAgainstText();
    void repairsWrittenParagraph_data();
    void repairsWrittenParagraph();
    void readThroughLineEndTools_data();
    void readThroughLineEndTools();
    void paragraphEndsRepaired_data();
    void paragraphEndsRepaired();
    void dropCapWithoutSizeMeasured_data();
    void dropCapWithoutSizeMeasured();
    void importMeasures();
    void measureParagraph();
    void takeRange_data();
    void takeRange();
    void insertContainer_data();
    void insertContainer();
    void mergeRuns();
    void copyIsDeep();
    void attributesAndStyleMask();
    void chainOfBlocks();
    void blockOfParagraph_data();
    void blockOfParagraph();
    void blockOfParagraphAfterABlocksStartIsGone();

    // Runs once before the first test; the widths and ascents expected below hold only with these
    // metrics.
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    // The source is a member of the test object, so it is taken out of use before that object is
    // destroyed.
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3.
    CTFixedMetricsSource m_fixed;
};

void tst_TextContainer::defaultParagraph()
{
    CTTextContainer withDefault(nullptr, true);
    // A default paragraph is not empty: it holds its own paragraph end, as one run character and
    // one word.
    QCOMPARE(withDefault.plainText(), QStringLiteral("\r"));
    QCOMPARE(wordLayout(withDefault), QStringLiteral("-3:1"));
    // Words for tabs, line breaks and paragraph ends repeat their kind in the space field, where a
    // text word keeps the width of its blanks.
    QCOMPARE(withDefault.paragraphs().first()->words().first()->space, qint16(-3));

    CTTextContainer empty(nullptr, false);
    QVERIFY(empty.paragraphs().isEmpty());
}

void tst_TextContainer::plainTextImport_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QString>("words");
    // Empty text adds no paragraph at all, while text without a paragraph end still makes one.
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("no paragraph end") << QStringLiteral("abc") << 1 << QStringLiteral("0:3");
    // Each paragraph end closes a paragraph and opens the next, so two ends give three paragraphs,
    // the last without words.
    QTest::newRow("two ends leave an empty paragraph")
            << QStringLiteral("ab\rcd\r") << 3 << QStringLiteral("0:2 -3:1 | 0:2 -3:1 | ");
    // Blanks normally belong to the word before them. At the start of a paragraph there is none,
    // so they form a word of their own.
    QTest::newRow("leading blanks are a word")
            << QStringLiteral("  x") << 1 << QStringLiteral("0:2 0:1");
    // "ab" and its two blanks make one word of 4 characters, then "cd" one of 2.
    QTest::newRow("blanks stay with their word")
            << QStringLiteral("ab  cd") << 1 << QStringLiteral("0:4 0:2");
    // A tab or a line break is a word by itself and also ends the word before it.
    QTest::newRow("tab and line break")
            << QStringLiteral("a\tb\nc") << 1 << QStringLiteral("0:1 -1:1 0:1 -2:1 0:1");
}

void tst_TextContainer::plainTextImport()
{
    QFETCH(QString, text);
    QFETCH(int, paragraphs);
    QFETCH(QString, words);
    CTTextContainer container(nullptr, false);
    container.appendPlainText(text);
    QCOMPARE(container.paragraphs().count(), paragraphs);
    // The import must lose nothing: the plain text is exactly what was put in, without an added
    // paragraph end.
    QCOMPARE(container.plainText(), text);
    QCOMPARE(wordLayout(container), words);
}

void tst_TextContainer::writesElements()
{
    CTTextContainer empty(nullptr, false);
    // A container without paragraphs still writes a start and an end tag on separate lines, not
    // one closed element.
    QCOMPARE(written(empty),
             QStringList({QStringLiteral("<TextContainer>"), QStringLiteral("</TextContainer>")}));

    CTTextContainer container(nullptr, true);
    // Fixes the order and default value of each attribute. The text line "&#13;" stands without
    // indentation, since tabs in front of it would be read as part of the text, and the paragraph
    // end is a character reference because XML parsers turn a raw carriage return into a line
    // feed.
    QCOMPARE(written(container),
             QStringList(
                     {QStringLiteral("<TextContainer>"),
                      QStringLiteral("\t<Paragraph TableID=\"0\" DropCapData=\"1,1,0,\">"),
                      QStringLiteral("\t\t<ParagraphStyle Inherited=\"-1\" Align=\"ce_AlignLeft\" "
                                     "LineSpaceType=\"ce_SingleLine\" LineSpace=\"1\" "
                                     "FirstLine=\"0\" Hyphenate=\"1\" KeepLine=\"0\" "
                                     "AllLines=\"1\" StartKeepLine=\"1\" EndKeepLine=\"2\">"),
                      QStringLiteral("\t\t\t<Margins Left=\"0\" Right=\"0\" Top=\"0\" "
                                     "Bottom=\"0\" />"),
                      QStringLiteral("\t\t\t<DropCapsStyle Inherited=\"-1\" CharacterCount=\"0\" "
                                     "Distance=\"0\" LineCount=\"2\" "
                                     "Position=\"ce_DropCapNone\" VerticalPos=\"0\" "
                                     "FontName=\"helvetica\" Color=\"0,0,0\" />"),
                      QStringLiteral("\t\t\t<TabStyle Inherited=\"0\" DefaultSize=\"50\" "
                                     "DefTabPosition=\"0\" DefTabAlignment=\"ce_AlignLeft\" "
                                     "DefTabFillCharacter=\"0\" DefTabFillType=\"1\" "
                                     "DefTabLineType=\"ce_NoLine\" "
                                     "DefTabLinePosition=\"ce_Horizontal\" "
                                     "DefTabLineWidth=\"0\" />"),
                      QStringLiteral("\t\t</ParagraphStyle>"),
                      QStringLiteral("\t\t<Titbit TitbitData=\"1\">"),
                      QStringLiteral("\t\t\t<FontAttr Inherited=\"65535\" Type=\"0\" AShift=\"0\" "
                                     "DShift=\"0\" Compress=\"0\" Script=\"0\" Cap=\"0\" "
                                     "FontFamily=\"helvetica\" Font=\"12,0,0,0,0\" "
                                     "Color=\"0,0,0\" BKColor=\"0,0,0,33554431\" />"),
                      QStringLiteral("&#13;"), QStringLiteral("\t\t</Titbit>"),
                      QStringLiteral("\t\t<Word WordData=\"-3,1,-3\" />"),
                      QStringLiteral("\t</Paragraph>"), QStringLiteral("</TextContainer>")}));
}

void tst_TextContainer::writtenBytesStay_data()
{
    QTest::addColumn<bool>("release");
    // Both rows are compared with the same file, so releasing elements while writing must not
    // change a single byte.
    QTest::newRow("elements kept") << false;
    QTest::newRow("elements released, as a save does") << true;
}

// The bytes a varied text is written as are those it always had.
void tst_TextContainer::writtenBytesStay()
{
    QFETCH(bool, release);
    auto text = variedText();
    CTXmlWriter writer;
    // Has to be set before the container is written, since it acts on elements as they close.
    writer.setReleaseClosedElements(release);
    text->writeXml(&writer, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.xml"));
    QVERIFY(writer.writeFile(path));
    QFile written(path);
    QFile expected(QStringLiteral(PARVANE_SOURCE_DIR "/tests/text/model/variedtext.xml"));
    // Both files are opened without the Text flag, so line ends are compared as they are stored.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected.readAll());
}

void tst_TextContainer::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one paragraph") << QStringLiteral("Hello world\r");
    QTest::newRow("paragraph ends") << QStringLiteral("one\rtwo\r\rfour\r");
    // The text holds "&#60;" literally. It must come back as those five characters, not as "<", so
    // the ampersand itself has to be escaped.
    QTest::newRow("markup characters") << QStringLiteral("a<b>c \"q\" &#60; &amp;\r");
    // Line breaks at the start and just before the paragraph end are the ones most easily taken
    // for layout of the file and trimmed.
    QTest::newRow("line breaks, also at the ends") << QStringLiteral("\nline\n\nbreak\n\r");
    QTest::newRow("latin-1, tabs, blanks") << QString::fromLatin1("caf\xe9\t \xff  x \r");
    QTest::newRow("text ending in a paragraph end") << QStringLiteral("last\r");
    // Text that reads like one of the format's own elements must stay text.
    QTest::newRow("looks like a tag") << QStringLiteral("<Word WordData=\"1\" />\r");
}

void tst_TextContainer::roundTrip()
{
    QFETCH(QString, text);
    CTTextContainer source(nullptr, false);
    source.appendPlainText(text);
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QCOMPARE(read.plainText(), text);
    QCOMPARE(wordLayout(read), wordLayout(source));
    // Writing the result again must give the same lines, which catches changes in fonts, styles or
    // word data that the text does not show.
    QCOMPARE(written(read), written(source));
}

void tst_TextContainer::dropCapSurvives()
{
    CTTextContainer source(nullptr, true);
    Paragraph *p = source.paragraphs().first();
    // The drop cap must have a place: with position None its letter would be read back into the
    // text.
    p->style()->dropCaps()->setPosition(DropCapsStyle::Inside, false);
    // Lies above 2147483647, the largest signed 32-bit number, so the id has to be written and
    // read as unsigned.
    p->setTableId(4000000000u);
    p->setHasDropCap(true);
    p->dropCapRect().setSize(QSize(30, 20));
    // The drop cap text is written inside an attribute, where a quote, "<" and "&" all need
    // escaping.
    p->setDropCapText("\"<&");
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    const Paragraph *r = read.paragraphs().first();
    QCOMPARE(r->tableId(), 4000000000u);
    QVERIFY(r->hasDropCap());
    QCOMPARE(r->dropCapRect(), QRect(0, 0, 30, 20));
    QCOMPARE(r->dropCapText(), QByteArray("\"<&"));

    // The drop cap text is all that follows the third comma, commas included.
    for (const QByteArray &text : {QByteArray("A,B"), QByteArray(","), QByteArray(",,\"")}) {
        // For "A,B" the attribute ends in ",A,B"; splitting at every comma would bring back only
        // "A".
        p->setDropCapText(text);
        CTTextContainer again(nullptr, false);
        QVERIFY(readBack(source, again));
        QCOMPARE(again.paragraphs().first()->dropCapText(), text);
    }
}

void tst_TextContainer::unplacedDropCapReadIntoText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("dropCap");
    // With position None the "T" moves from the drop cap in front of "he quick"; with a place it
    // stays where it is.
    QTest::newRow("none") << int(DropCapsStyle::None) << QStringLiteral("The quick\r")
                          << QByteArray();
    QTest::newRow("inside") << int(DropCapsStyle::Inside) << QStringLiteral("he quick\r")
                            << QByteArray("T");
    QTest::newRow("in the margin")
            << int(DropCapsStyle::Outside) << QStringLiteral("he quick\r") << QByteArray("T");
}

// A file written after its drop cap was switched off holds the letter in the drop cap: it is
// read back into the text, in the font of the text it heads; a placed drop cap takes that font.
void tst_TextContainer::unplacedDropCapReadIntoText()
{
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QByteArray, dropCap);
    CTTextContainer source(nullptr, false);
    // The paragraph end in this text opens a second, empty paragraph, which is why the checks
    // below look only at the first one.
    source.appendPlainText(QStringLiteral("he quick\r"));
    Paragraph *p = source.paragraphs().first();
    p->style()->dropCaps()->setPosition(position, false);
    p->style()->dropCaps()->setCharacterCount(1, false);
    // Sets up the state such a file holds: the letter is in the drop cap although the style, in
    // the first row, gives it no place.
    p->setHasDropCap(true);
    p->setDropCapText("T");
    p->dropCapRect().setSize(QSize(28, 45));
    // Differs from the default of 12, so the checks below can tell that the letter took the font
    // of the text.
    p->titbits().first()->fontAttr()->pointSize = 20;
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QCOMPARE(read.plainText().left(text.size()), text);
    const Paragraph *r = read.paragraphs().first();
    QCOMPARE(r->dropCapText(), dropCap);
    QCOMPARE(r->hasDropCap(), !dropCap.isEmpty());
    // section() keeps the part before the first separator. "The " counts 4 characters and "he "
    // only 3, so the count of the first word shows where the letter went.
    QCOMPARE(wordLayout(read).section(QStringLiteral(" | "), 0, 0),
             dropCap.isEmpty() ? QStringLiteral("0:4 0:5 -3:1") : QStringLiteral("0:3 0:5 -3:1"));
    QCOMPARE(r->titbits().first()->fontAttr()->pointSize, 20);
    if (!dropCap.isEmpty())
        QCOMPARE(r->dropCapFont().pointSize, 20);
    // The runs must have been measured after the letter was placed; only a run that is just the
    // paragraph end may have no width.
    for (const Titbit *run : r->titbits())
        QVERIFY(run->width > 0 || run->text == "\r");
}

void tst_TextContainer::readerRepairs_data()
{
    QTest::addColumn<TestElement>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    // Builds a paragraph with table id 0 and no drop cap, so that a row differs only in its name
    // and children.
    const auto paragraph = [](const QString &name, const QList<TestElement> &children) {
        return TestElement {name,
                            {{QStringLiteral("TableID"), QStringLiteral("0")},
                             {QStringLiteral("DropCapData"), QStringLiteral("1,1,0,")}},
                            children};
    };
    const auto word = [](const QString &data) {
        return TestElement {QStringLiteral("Word"), {{QStringLiteral("WordData"), data}}, {}};
    };
    // Claims 4 characters but carries no text, as when the text was lost from the file.
    const TestElement run {
            QStringLiteral("Titbit"), {{QStringLiteral("TitbitData"), QStringLiteral("4")}}, {}};
    // The container's child is read as a paragraph whatever it is called, and its word alone is
    // enough to restore the paragraph end.
    QTest::newRow("another name is still a paragraph")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Para"), {word(QStringLiteral("-3,1,-3"))})}}
            << QStringLiteral("\r") << QStringLiteral("-3:1");
    // The paragraph end the words and the count tell of is put back.
    QTest::newRow("runs without text: words that cover nothing are made anew")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Paragraph"),
                                       {run, word(QStringLiteral("0,3,0")),
                                        word(QStringLiteral("-3,1,-3"))})}}
            << QStringLiteral("\r") << QStringLiteral("-3:1");
    // The word counts as 0 characters of kind 0. It does not tell of a paragraph end, so none is
    // added, and the paragraph stays with neither text nor words.
    QTest::newRow("missing word data reads as 0")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Paragraph"), {word(QString())})}}
            << QString() << QStringLiteral("");
}

void tst_TextContainer::readerRepairs()
{
    QFETCH(TestElement, element);
    QFETCH(QString, text);
    QFETCH(QString, words);
    CTOpen reader;
    putElement(reader, element);
    CTTextContainer container(nullptr, false);
    container.readXml(&reader, true);
    // A damaged paragraph is repaired, not skipped.
    QCOMPARE(container.paragraphs().count(), 1);
    QCOMPARE(container.plainText(), text);
    QCOMPARE(wordLayout(container), words);
    // Whatever count the file claimed, a run must end up counting the characters it holds: in the
    // second row 4 becomes 1.
    for (const Titbit *run : container.paragraphs().first()->titbits())
        QCOMPARE(run->count, int(run->text.size()));
}

void tst_TextContainer::dropCapSizeHeld_data()
{
    QTest::addColumn<QString>("data");
    // DropCapData gives the height first and then the width, the other way round from QSize.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    // Sizes within the limits pass unchanged; the other rows are held to the range -32767 to
    // 32767.
    QTest::newRow("as written") << QStringLiteral("12,30,1,A") << 12 << 30;
    // The rectangle's corners would overflow.
    QTest::newRow("most negative height") << QStringLiteral("-2147483648,5,0,") << -32767 << 5;
    QTest::newRow("largest width") << QStringLiteral("3,2147483647,0,") << 3 << 32767;
}

void tst_TextContainer::dropCapSizeHeld()
{
    QFETCH(QString, data);
    QFETCH(int, height);
    QFETCH(int, width);
    CTOpen reader;
    putElement(reader,
               TestElement {QStringLiteral("TextContainer"),
                            {},
                            {TestElement {QStringLiteral("Paragraph"),
                                          {{QStringLiteral("TableID"), QStringLiteral("0")},
                                           {QStringLiteral("DropCapData"), data}},
                                          {}}}});
    CTTextContainer container(nullptr, false);
    container.readXml(&reader, true);
    const QRect rect = container.paragraphs().first()->dropCapRect();
    // QRect stores corners and works out height and width from them, so reading both back shows
    // that neither corner wrapped around.
    QCOMPARE(rect.height(), height);
    QCOMPARE(rect.width(), width);
}

void tst_TextContainer::runCountAgainstText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words"); // the text's end leaves an empty paragraph
    QTest::newRow("as written") << 3 << QStringLiteral("ab\r") << QStringLiteral("0:2 -3:1 | ");
    // The count cuts the text, and words that no longer fit are made anew; a paragraph before
    // another gets its end back.
    QTest::newRow("shorter count cuts")
            << 1 << QStringLiteral("a\r") << QStringLiteral("0:1 -3:1 | ");
    // Nothing beyond the text is taken: not the end tag's indentation, not a count past it.
    QTest::newRow("longer count keeps the text")
            << 9 << QStringLiteral("ab\r") << QStringLiteral("0:2 -3:1 | ");
}

void tst_TextContainer::runCountAgainstText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QString, words);
    CTTextContainer source(nullptr, false);
    source.appendPlainText(QStringLiteral("ab\r"));
    // Changes only the number that is written; the run's text and the words still describe "ab"
    // and a paragraph end.
    source.paragraphs().first()->titbits().first()->count = count;
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QCOMPARE(read.plainText(), text);
    // With a written count of 1 the text is cut to "a", then gets its paragraph end back, so the
    // run ends up counting 2. With 9 it counts 3.
    QCOMPARE(read.paragraphs().first()->titbits().first()->count, int(text.size()));
    QCOMPARE(wordLayout(read), words);
}

void tst_TextContainer::repairsWrittenParagraph_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("words");
    // Each kind of damage must lead back to the same layout, because the words can be made anew
    // from the run's text.
    QTest::newRow("as written") << 0 << QStringLiteral("0:1 -1:1 0:2 0:1 -3:1 | ");
    QTest::newRow("a special word of another kind")
            << 1 << QStringLiteral("0:1 -1:1 0:2 0:1 -3:1 | ");
    QTest::newRow("counts that disagree") << 2 << QStringLiteral("0:1 -1:1 0:2 0:1 -3:1 | ");
    QTest::newRow("a run that claims to be a block")
            << 3 << QStringLiteral("0:1 -1:1 0:2 0:1 -3:1 | ");
}

void tst_TextContainer::repairsWrittenParagraph()
{
    QFETCH(int, damage);
    CTTextContainer source(nullptr, false);
    source.appendPlainText(QStringLiteral("a\tb c\r"));
    Paragraph *p = source.paragraphs().first();
    // The words are "a", the tab, "b ", "c" and the paragraph end; the one after the first is the
    // tab.
    Word *tab = p->words().first()->next;
    // Kind and space change together, so the word is consistent in itself and only the text shows
    // that it should be a tab.
    if (damage == 1)
        tab->kind = tab->space = Word::LineBreak;
    // The words now add up to 9 characters while the run holds 6.
    if (damage == 2)
        p->words().first()->count = 4;
    // The run still holds ordinary font attributes and text, so the reader must set the type back
    // to 0.
    if (damage == 3)
        p->titbits().first()->fontAttr()->Type = 1;
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QTEST(wordLayout(read), "words");
    const Paragraph *r = read.paragraphs().first();
    QCOMPARE(r->words().first()->next->space, int(Word::Tab));
    QCOMPARE(r->titbits().first()->fontAttr()->Type, quint8(0));
    // Measured: "a", then "b " and "c".
    QCOMPARE(r->titbits().first()->width, 10 + 10 + 5 + 10);
    // A word keeps its glyphs and its trailing blanks apart, so "b " has width 10 and space 5, not
    // 15.
    QCOMPARE(r->words().first()->next->next->width, 10);
    QCOMPARE(r->words().first()->next->next->space, 5);
}

void tst_TextContainer::readThroughLineEndTools_data()
{
    QTest::addColumn<bool>("olderForm"); // paragraph ends written as raw carriage returns
    // Names separated by blanks, applied from left to right; no name leaves the file as written.
    QTest::addColumn<QString>("tools");
    QTest::newRow("as written") << false << "";
    QTest::newRow("line ends settled") << false << "settle";
    QTest::newRow("whole file CRLF") << false << "crlf";
    QTest::newRow("CRLF settled again") << false << "crlf settle";
    QTest::newRow("older form") << true << "";
    QTest::newRow("older form, line ends settled") << true << "settle";
    QTest::newRow("older form, whole file CRLF") << true << "crlf";
    QTest::newRow("older form, CRLF settled again") << true << "crlf settle";
}

// Tools that settle line ends leave a text as it was written, the paragraph ends of files written
// before they were references included, and line breaks inside runs too.
void tst_TextContainer::readThroughLineEndTools()
{
    QFETCH(bool, olderForm);
    QFETCH(QString, tools);
    auto text = variedText();
    // Declared before the containers that refer to it, so that it outlives them.
    CTTextBlock host(0);
    CTTextContainer expected(&host, false);
    // The expected text takes the same way through a file with no bytes changed, so a difference
    // below can only come from the tool.
    QVERIFY(readThroughFile(
            *text, [](QByteArray &) {}, expected));
    const auto tool = [&](QByteArray &bytes) {
        // Done before the tools run, so that they meet raw carriage returns and treat them as
        // parts of line ends.
        if (olderForm)
            bytes.replace("&#13;", "\r");
        // "crlf" puts a carriage return before each line feed, even where one stands already:
        // "\r\n" becomes "\r\r\n". Any other name settles "\r\n" to "\n", which swallows a raw
        // paragraph end standing before a line feed; the reader then has to put it back.
        for (const QString &name : tools.split(u' ', Qt::SkipEmptyParts))
            bytes.replace(name == QLatin1String("crlf") ? "\n" : "\r\n",
                          name == QLatin1String("crlf") ? "\r\n" : "\n");
    };
    CTTextContainer read(&host, false);
    QVERIFY(readThroughFile(*text, tool, read));
    QCOMPARE(read.plainText(), expected.plainText());
    QCOMPARE(wordLayout(read), wordLayout(expected));
    QCOMPARE(written(read), written(expected));
}

void tst_TextContainer::paragraphEndsRepaired_data()
{
    QTest::addColumn<QStringList>("runs"); // one text per run
    // The last run counts one character more than it holds, as when a tool took it away.
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    // The word "abc" spans both runs, so the layout shows a single word of 3 characters.
    QTest::newRow("complete") << QStringList {"ab", "c\r"} << false << "abc\r" << "0:3 -3:1";
    // The last run counts 2 but holds only "c". That difference is the sign that a paragraph end
    // was lost.
    QTest::newRow("end lost") << QStringList {"ab", "c"} << true << "abc\r" << "0:3 -3:1";
    QTest::newRow("end lost with all of a run's text")
            << QStringList {"ab", ""} << true << "ab\r" << "0:2 -3:1";
    // On the clipboard the last paragraph may end anywhere.
    QTest::newRow("written without an end") << QStringList {"ab", "c"} << false << "abc" << "0:3";
    // The two ends inside are dropped and the last one stays. The text parts "a", "b" and "c"
    // close up to one word.
    QTest::newRow("ends inside the text")
            << QStringList {"a\rb", "\rc\r"} << false << "abc\r" << "0:3 -3:1";
    // The run's count matches its text, so nothing was lost: the inner end goes and none is added
    // at the end.
    QTest::newRow("an end inside, none at the end")
            << QStringList {"a\rb"} << false << "ab" << "0:2";
}

// A paragraph end a file lost is put back, and one inside the text is dropped: a paragraph
// holds one, at its end.
void tst_TextContainer::paragraphEndsRepaired()
{
    QFETCH(QStringList, runs);
    QFETCH(bool, lost);
    // Written and read through a file, so that the runs carry their texts.
    CTTextContainer made(nullptr, false);
    // Starts without the default paragraph end, and no words are added either, so the reader has
    // to make them from the runs. The container owns the paragraph; the returned pointer is only
    // for filling it.
    auto *p = made.paragraphs().append(std::make_unique<Paragraph>(false));
    for (const QString &run : runs) {
        auto titbit = std::make_unique<Titbit>();
        titbit->attributes = std::make_unique<FontAttr>();
        titbit->text = run.toLatin1();
        // Taken from the text before anything is lost, so only the step after the loop makes count
        // and text disagree.
        titbit->count = int(run.size());
        p->titbits().append(std::move(titbit));
    }
    if (lost)
        p->titbits().last()->count += 1;
    CTTextBlock host(0);
    CTTextContainer read(&host, false);
    QVERIFY(readThroughFile(made, [](QByteArray &) {}, read));
    // An end inside the text must not split the paragraph in two.
    QCOMPARE(read.paragraphs().count(), 1);
    QTEST(read.plainText(), "text");
    QTEST(wordLayout(read), "words");
    for (const Titbit *run : read.paragraphs().first()->titbits())
        QCOMPARE(run->count, int(run->text.size()));
}

void tst_TextContainer::dropCapWithoutSizeMeasured_data()
{
    QTest::addColumn<QSize>("written");
    QTest::addColumn<bool>("measured");
    // QSize takes the width first, so this is a drop cap 20 wide and 30 high.
    QTest::newRow("as written") << QSize(20, 30) << false;
    QTest::newRow("no height") << QSize(20, 0) << true;
    QTest::newRow("negative height") << QSize(20, -5) << true;
    QTest::newRow("no width") << QSize(0, 30) << true;
}

// A drop cap read without a size, as a line count of 0 once saved it, is sized as a new one
// over no lines is, one line tall, so that its letter shows.
void tst_TextContainer::dropCapWithoutSizeMeasured()
{
    QFETCH(QSize, written);
    QFETCH(bool, measured);
    CTTextContainer source(nullptr, false);
    source.appendPlainText(QStringLiteral("he quick\r"));
    Paragraph *p = source.paragraphs().first();
    // Without a place for the drop cap its letter would go into the text and there would be
    // nothing to measure.
    p->style()->dropCaps()->setPosition(DropCapsStyle::Inside, false);
    p->style()->dropCaps()->setCharacterCount(1, false);
    p->style()->dropCaps()->setLineCount(0, false);
    p->setHasDropCap(true);
    p->setDropCapText("T");
    p->dropCapRect().setSize(written);
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    const Paragraph *r = read.paragraphs().first();
    QCOMPARE(r->dropCapText(), QByteArray("T"));
    // Measured on the paragraph that was read, so the expected size uses the same font and line
    // count as the reader did.
    const QSize oneLine = r->measuredDropCapSize();
    // Guards the comparison below, which would also pass if both sizes were equally too small to
    // show the letter.
    QVERIFY(oneLine.height() > 1 && oneLine.width() > 1);
    QCOMPARE(r->dropCapRect().size(), measured ? oneLine : written);
}

void tst_TextContainer::importMeasures()
{
    FontAttr attributes;
    attributes.AShift = 2;
    CTTextContainer container(nullptr, false);
    container.appendPlainText(QStringLiteral("  x ab\r"), attributes);
    const Paragraph *p = container.paragraphs().first();
    // The leading blanks are a word, then come "x ", "ab" and the paragraph end.
    QCOMPARE(wordLayout(container), QStringLiteral("0:2 0:2 0:2 -3:1 | "));
    const Word *blanks = p->words().first();
    // A word of blanks has no glyphs: its two blanks of 5 count as space, and its width is 0.
    QCOMPARE(blanks->width, 0);
    QCOMPARE(blanks->space, 10);
    QCOMPARE(blanks->next->width, 10);
    QCOMPARE(blanks->next->space, 5);
    QCOMPARE(blanks->next->next->width, 20);
    // The leading blanks 10, "x" 10, its blank 5 and "ab" 20 make 45. A run's width includes
    // blanks, unlike a word's.
    QCOMPARE(p->titbits().first()->width, 10 + 10 + 5 + 20);
    for (const Word *w : p->words()) {
        // The shift of 2 raises the ascent from 10 to 12 and leaves the descent at 3, for the
        // paragraph end as well as for the text.
        QCOMPARE(w->ascent, 12);
        QCOMPARE(w->descent, 3);
    }
    QCOMPARE(p->titbits().first()->fontAttr()->AShift, quint8(2));
    // The default paragraph's end carries the font's ascent and descent.
    const Paragraph fresh(true);
    QCOMPARE(fresh.words().first()->ascent, 10);
    QCOMPARE(fresh.words().first()->descent, 3);
}

void tst_TextContainer::measureParagraph()
{
    auto container = madeText({QStringLiteral("ab |cd|e\t|x")});
    Paragraph *p = container->paragraphs().first();
    QVERIFY(wordsCoverRuns(*container));
    // "cd" and "e" stand in different runs but form one word of 3 characters, since only blanks
    // and special characters end a word.
    QCOMPARE(wordLayout(*container), QStringLiteral("0:3 0:3 -1:1 0:1"));
    // The second run raised: the word it shares with the third rises with it.
    p->titbits().first()->next->fontAttr()->AShift = 4;
    // True here because the paragraph ends in "x", which has a width; the text further down, which
    // ends in its paragraph end, gives false.
    QVERIFY(CTTextContainer::measureParagraph(p));
    const Word *first = p->words().first();
    QCOMPARE(first->ascent, 10);
    // The word takes the highest ascent among its runs, 10 + 4 from "cd", though its "e" is not
    // raised.
    QCOMPARE(first->next->ascent, 14);
    QCOMPARE(first->next->width, 30);
    QCOMPARE(first->next->next->space, int(Word::Tab));
    // The tab lies in the third run, which was not raised, so it keeps 10 although that run also
    // shares the raised word.
    QCOMPARE(first->next->next->ascent, 10);
    // The run's own width covers "cd" only, 20, while the word it takes part in is 30 wide.
    QCOMPARE(p->titbits().first()->next->width, 20);

    // A paragraph that ends in its paragraph end: nothing wide at the end.
    auto ended = madeText({QStringLiteral("a\r")});
    QVERIFY(!ended->measureAll());
}

void tst_TextContainer::takeRange_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QList<int>>("range"); // paragraph and character of start and of end
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("left");
    // Characters are counted from 0 without the "|" marks, and the end is included: 4 to 7 takes
    // "two ". In the results "|" separates runs and " / " paragraphs.
    QTest::newRow("inside a paragraph")
            << QStringList {"one |two |three\r", "x\r"} << QList<int> {0, 4, 0, 7} << "two "
            << "one |three\r / x\r";
    // Taking a paragraph end joins what is left with the next paragraph. The taken text ends in
    // that paragraph end, so it gets an empty paragraph after it.
    QTest::newRow("up to a middle paragraph's end")
            << QStringList {"a |b\r", "c |d\r", "e\r"} << QList<int> {0, 2, 0, 3} << "b\r / "
            << "a |c |d\r / e\r";
    // The start of the first paragraph and the rest of the second become one paragraph, and the
    // taken part keeps its last piece open, without a paragraph end.
    QTest::newRow("across paragraphs")
            << QStringList {"a |b\r", "c |d\r", "e\r"} << QList<int> {0, 2, 1, 1} << "b\r / c "
            << "a |d\r / e\r";
    // Nothing remains of the first two paragraphs, so they leave no empty paragraph behind.
    QTest::newRow("whole paragraphs")
            << QStringList {"a\r", "b\r", "c\r"} << QList<int> {0, 0, 1, 1} << "a\r / b\r / "
            << "c\r";
}

void tst_TextContainer::takeRange()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QList<int>, range);
    auto container = madeText(paragraphs);
    // Both positions point into the runs as they stand now, so they are found before the range is
    // taken and not used afterwards.
    const CTTextPosition start = positionAt(*container, range[0], range[1]);
    const CTTextPosition end = positionAt(*container, range[2], range[3]);
    const std::unique_ptr<CTTextContainer> taken = container->takeRange(start, end);
    QTEST(runsOf(*taken), "taken");
    QTEST(runsOf(*container), "left");
    // Cutting splits words as well as runs, so both halves are checked for words that still cover
    // exactly the characters of their runs.
    QVERIFY(wordsCoverRuns(*taken));
    QVERIFY(wordsCoverRuns(*container));
}

void tst_TextContainer::insertContainer_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("paragraph");
    // The inserted text ends in a blank, which keeps "b" a word of its own. Without the blank the
    // two would run together into one word, and the word check in the test would fail.
    QTest::newRow("one paragraph") << "XY "
                                   << "a |XY |b\r / z\r" << 0;
    // The first inserted paragraph closes the text before the position, the last one opens the
    // text after it, and the middle one stays whole. The position therefore ends up in paragraph
    // 2.
    QTest::newRow("three paragraphs") << "X\rY\rZ "
                                      << "a |X\r / Y\r / Z |b\r / z\r" << 2;
}

void tst_TextContainer::insertContainer()
{
    QFETCH(QString, inserted);
    QFETCH(int, paragraph);
    auto container = madeText({QStringLiteral("a |b\r"), QStringLiteral("z\r")});
    CTTextContainer text(nullptr, false);
    text.appendPlainText(inserted);
    // Character 2 is the "b" at the start of the second run.
    CTTextPosition after = container->insertContainer(positionAt(*container, 0, 2), &text);
    QTEST(runsOf(*container), "result");
    QVERIFY(wordsCoverRuns(*container));
    // The runs are moved, not copied: the source container ends up with one paragraph and no text.
    QCOMPARE(runsOf(text), QString());
    QCOMPARE(text.paragraphs().count(), 1);
    // The indexes are brought up to date before they are read; the pointers to run and word are
    // checked as returned.
    after.updateIndexes();
    QCOMPARE(after.paragraphIndex, paragraph);
    // The position stands right behind the inserted text, on the first character of what followed
    // it.
    QCOMPARE(after.run->text, QByteArray("b\r"));
    QCOMPARE(after.word->count, 1);
    QCOMPARE(after.charInRun, 0);
}

void tst_TextContainer::mergeRuns()
{
    auto container = madeText({QStringLiteral("ab|cd|e|f|g\r")});
    Paragraph *p = container->paragraphs().first();
    // Kept as a pointer, since the runs after it are reached from here through their links.
    Titbit *e = p->titbits().first()->next->next;
    e->fontAttr()->italic = true;
    // The run of "f" becomes an inline block, which never joins.
    e->next->attributes = std::make_unique<InlineBlock>(nullptr);
    CTTextContainer::mergeRuns(p);
    // "ab" and "cd" have equal attributes and join. The italic "e" differs, and "g" does not reach
    // across the inline block to an earlier run.
    QCOMPARE(runsOf(*container), QStringLiteral("abcd|e|f|g\r"));
    // The joined run takes the sum of widths and counts, four glyphs of 10.
    QCOMPARE(p->titbits().first()->width, 40);
    QCOMPARE(p->titbits().first()->count, 4);
    container->mergeAllRuns();
    // A second pass, now over the whole container, must find nothing more to join.
    QCOMPARE(p->titbits().count(), 4);
}

void tst_TextContainer::copyIsDeep()
{
    auto container = madeText({QStringLiteral("ab|c\r"), QStringLiteral("d")});
    Paragraph *first = container->paragraphs().first();
    first->setHasDropCap(true);
    first->setDropCapText("A");
    first->style()->Align = 3;
    const std::unique_ptr<CTTextContainer> copy = container->copy();
    // The copy belongs to no block, even when the text it came from does.
    QVERIFY(!copy->firstBlock());
    QCOMPARE(runsOf(*copy), runsOf(*container));
    QCOMPARE(wordLayout(*copy), wordLayout(*container));
    const Paragraph *copied = copy->paragraphs().first();
    QVERIFY(copied->hasDropCap());
    QCOMPARE(copied->dropCapText(), QByteArray("A"));
    QCOMPARE(copied->style()->Align, 3);
    // Equal values are not enough here: different addresses show that style and attributes are
    // objects of the copy's own.
    QVERIFY(copied->style() != first->style());
    QVERIFY(copied->titbits().first()->fontAttr() != first->titbits().first()->fontAttr());
    first->titbits().first()->fontAttr()->pointSize = 30;
    QCOMPARE(copied->titbits().first()->fontAttr()->pointSize, 12);
    // The copy carries its measures with it, 20 for "ab".
    QCOMPARE(copied->titbits().first()->width, 20);
}

void tst_TextContainer::attributesAndStyleMask()
{
    auto container
            = madeText({QStringLiteral("a|b\r"), QStringLiteral("c\r"), QStringLiteral("d\r")});
    FontAttr big;
    big.pointSize = 20;
    big.italic = true;
    // The mask picks the attributes to apply; with 0 nothing is taken over, although size and
    // slant both differ.
    container->applyFontAttr(big, 0);
    QCOMPARE(container->paragraphs().first()->titbits().first()->fontAttr()->pointSize, 12);
    container->applyFontAttr(big, BaseAttr::SizeBit);
    for (const Paragraph *p : container->paragraphs()) {
        for (const Titbit *run : p->titbits()) {
            QCOMPARE(run->fontAttr()->pointSize, 20);
            // The source is italic, but only the size was asked for.
            QVERIFY(!run->fontAttr()->italic);
        }
    }

    // Paragraph 1 now differs from the first in its alignment and paragraph 2 in a drop cap value,
    // so each comparison below shows its own bits.
    container->paragraphs().at(1)->style()->Align = 1;
    container->paragraphs().at(2)->style()->dropCaps()->Distance = 3;
    const CTTextPosition a = positionAt(*container, 0, 1);
    const CTTextPosition b = positionAt(*container, 1, 0);
    const CTTextPosition c = positionAt(*container, 2, 0);
    QCOMPARE(container->paragraphStyleMask(a, a, false), std::make_pair(0, 0));
    // The start lies after the end here, and the result is still the difference between the two
    // paragraphs: 0x20 for the alignment.
    QCOMPARE(container->paragraphStyleMask(b, a, false), std::make_pair(0x20, 0));
    // Differences add up over the range. The drop cap distance shows in both numbers, as 0x4 in
    // each.
    QCOMPARE(container->paragraphStyleMask(a, c, false), std::make_pair(0x20 | 0x4, 0x4));
    // The last argument widens the comparison to the whole container: both positions are the same,
    // yet all differences are found.
    QCOMPARE(container->paragraphStyleMask(a, a, true), std::make_pair(0x20 | 0x4, 0x4));
}

void tst_TextContainer::chainOfBlocks()
{
    CTTextBlock one(0);
    CTTextBlock two(0);
    CTTextBlock three(0);
    // Both blocks are appended through the first one and each goes to the end of the chain, which
    // gives the order one, two, three.
    one.appendToChain(&two, false);
    one.appendToChain(&three, false);
    CTTextContainer *chain = one.textContainer();
    QCOMPARE(chain->blockIndex(&three), 2);
    QCOMPARE(chain->blockIndex(&one), 0);
    CTTextBlock stranger(0);
    // A block of another container has no index here.
    QCOMPARE(chain->blockIndex(&stranger), -1);

    // Marks the paragraph, so that the last check can tell whether the chain kept its own text
    // through the split and the join.
    chain->paragraphs().first()->setTableId(7);
    chain->splitAfter(&one);
    QCOMPARE(chain->lastBlock(), &one);
    QVERIFY(!one.nextLinked(false));
    CTTextContainer *rest = two.textContainer();
    // The blocks after the split share one new container, which starts with a single default
    // paragraph; the text stays with the first part.
    QVERIFY(rest != chain);
    QCOMPARE(three.textContainer(), rest);
    QCOMPARE(rest->firstBlock(), &two);
    QCOMPARE(rest->lastBlock(), &three);
    QCOMPARE(rest->paragraphs().count(), 1);
    QCOMPARE(rest->plainText(), QStringLiteral("\r"));
    QVERIFY(!two.prevLinked(false));

    // The blocks of the second container move back behind "one". From here on the test uses only
    // the first container.
    chain->join(rest);
    QCOMPARE(two.textContainer(), chain);
    QCOMPARE(three.textContainer(), chain);
    QCOMPARE(chain->lastBlock(), &three);
    // The link between the blocks that was cut by the split must be restored, not just the shared
    // container.
    QCOMPARE(one.nextLinked(false), &two);
    QCOMPARE(chain->blockIndex(&three), 2);
    QCOMPARE(chain->paragraphs().first()->tableId(), 7u);
}

void tst_TextContainer::blockOfParagraph_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("secondEmpty"); // no text reaches the second block
    QTest::addColumn<int>("near");
    QTest::addColumn<int>("block");
    // Blocks start at paragraph 0, at the start of paragraph 1 and inside paragraph 1.
    for (int near : {0, 1, 2}) {
        const QByteArray n = " from " + QByteArray::number(near);
        QTest::newRow("first" + n) << 0 << true << false << near << 0;
        // Paragraph 1 starts in the second block and goes on in the third. With atStart set the
        // block holding its start is wanted, otherwise the last one it reaches.
        QTest::newRow("starting block" + n) << 1 << true << false << near << 1;
        QTest::newRow("where it lies" + n) << 1 << false << false << near << 2;
        QTest::newRow("beyond the starts" + n) << 2 << true << false << near << 2;
        // A block without text is passed over although its recorded start matches. The third block
        // starts inside the paragraph, so the first one is the answer.
        QTest::newRow("starting block empty" + n) << 1 << true << true << near << 0;
    }
}

void tst_TextContainer::blockOfParagraph()
{
    QFETCH(int, paragraph);
    QFETCH(bool, atStart);
    QFETCH(bool, secondEmpty);
    QFETCH(int, near);
    CTTextBlock one(0);
    CTTextBlock two(0);
    CTTextBlock three(0);
    CTTextBlock *blocks[3] {&one, &two, &three};
    one.appendToChain(&two, false);
    one.appendToChain(&three, false);
    CTTextContainer *chain = one.textContainer();
    // Removes the paragraph the chain began with, so that the list indexes below match the new
    // text.
    chain->clear();
    chain->appendPlainText(QStringLiteral("a\rb c\rd\r"));
    CTLinkedList<Paragraph> &list = chain->paragraphs();
    // Sets by hand what a layout would record: where a block's text starts and that the block
    // holds text. In paragraph 1, word 0 is "b " and word 1 is "c".
    const auto startAt = [&](CTTextBlock &b, int p, int word) {
        b.flowState().paragraph = list.at(p);
        b.flowState().word = CTLinkedList<Word>::advance(list.at(p)->words().first(), word);
        b.setWrapState(-1, 1);
    };
    startAt(one, 0, 0);
    startAt(two, 1, 0);
    startAt(three, 1, 1);
    // The value -2 marks the block as one without text; its recorded start is left in place on
    // purpose.
    if (secondEmpty)
        two.setWrapState(-2, 1);
    CTTextBlock *found = chain->blockOfParagraph(list.at(paragraph), atStart, blocks[near]);
    // Turns the found block into its index. A null pointer or a block outside the array would give
    // 3, which no row expects.
    QTEST(int(std::find(blocks, blocks + 3, found) - blocks), "block");
}

// Between an edit and the next layout, a block's starting paragraph may be one the edit
// destroyed (an undo joining the paragraphs before a table): the search must not read it.
void tst_TextContainer::blockOfParagraphAfterABlocksStartIsGone()
{
    CTTextBlock one(0);
    CTTextBlock two(0);
    one.appendToChain(&two, false);
    CTTextContainer *chain = one.textContainer();
    chain->clear();
    // Makes four paragraphs, the last one empty, so three are left after the removal.
    chain->appendPlainText(QStringLiteral("a\rb\rc\r"));
    CTLinkedList<Paragraph> &list = chain->paragraphs();
    one.flowState().paragraph = list.at(0);
    one.flowState().word = list.at(0)->words().first();
    two.flowState().paragraph = list.at(1);
    two.flowState().word = list.at(1)->words().first();
    one.setWrapState(-1, 1);
    two.setWrapState(-1, 1);
    // Destroys the paragraph while the second block still points to it and to its word.
    list.remove(list.at(1));
    QCOMPARE(list.count(), 3);
    // The block whose start is gone is passed over.
    QCOMPARE(chain->blockOfParagraph(list.at(1), true, &two), &one);
}

// The test class with Q_OBJECT is defined in this source file, so its moc output is included
// below, after the class is complete.
QTEST_MAIN(tst_TextContainer)
#include "tst_textcontainer.moc"
