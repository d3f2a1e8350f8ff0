/*
 * Covers the text container's two ways in and out, plain text and XML. Imported text is checked
 * against a compact listing of word kinds and counts. For XML, a container is written, parsed and
 * read into an empty one, and then text, words and written form are compared. Inconsistent input
 * comes either as an element tree built by hand or as a run whose count disagrees with its text.
 */
#include "text/textcontainer.h"

#include "../document/fills/xmlfixture.h"
#include "document/xml/xmlparser.h"

#include <QTest>

namespace {

// Kind and count of every word, paragraph by paragraph: "0:3 -3:1 | ..."
QString wordLayout(const CTTextContainer &container)
{
    // The kinds met below are 0 for text with the blanks after it, -1 for a tab, -2 for a line
    // break and -3 for a paragraph end. A paragraph without words adds an empty entry, so a layout
    // can end in a bare separator.
    QStringList paragraphs;
    for (const Paragraph *p : container.paragraphs()) {
        QStringList words;
        for (const Word *w : p->words())
            words << QStringLiteral("%1:%2").arg(w->kind).arg(w->count);
        paragraphs << words.join(u' ');
    }
    return paragraphs.join(QStringLiteral(" | "));
}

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
        qWarning() << reader.parser()->errors();
        return false;
    }
    target.readXml(&reader, true);
    // Reading has to leave the reader on the container's own element, so that a caller can carry
    // on from there.
    return CTOpen::name(reader.current()) == QLatin1String("TextContainer");
}

} // namespace

// QTest keeps row values as QVariant, so the type has to be known to the meta-type system for a
// column of it.
Q_DECLARE_METATYPE(TestElement)

class tst_TextContainer : public QObject
{
    Q_OBJECT
private slots:
    void defaultParagraph();
    void plainTextImport_data();
    void plainTextImport();
    void writesElements();
    void roundTrip_data();
    void roundTrip();
    void dropCapSurvives();
    void readerRepairs_data();
    void readerRepairs();
    void runCountAgainstText_data();
    void runCountAgainstText();
};

void tst_TextContainer::defaultParagraph()
{
    CTTextContainer withDefault(nullptr, true);
    QCOMPARE(withDefault.plainText(), QStringLiteral("\r"));
    QCOMPARE(wordLayout(withDefault), QStringLiteral("-3:1"));
    QCOMPARE(withDefault.paragraphs().first()->words().first()->space, qint16(-3));

    CTTextContainer empty(nullptr, false);
    QVERIFY(empty.paragraphs().isEmpty());
}

void tst_TextContainer::plainTextImport_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QString>("words");
    // Empty text gives no paragraph at all, whereas a paragraph end opens another one: the two
    // ends in the row after next make three paragraphs, the last without words.
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("no paragraph end") << QStringLiteral("abc") << 1 << QStringLiteral("0:3");
    QTest::newRow("two ends leave an empty paragraph")
            << QStringLiteral("ab\rcd\r") << 3 << QStringLiteral("0:2 -3:1 | 0:2 -3:1 | ");
    QTest::newRow("leading blanks are a word")
            << QStringLiteral("  x") << 1 << QStringLiteral("0:2 0:1");
    // Blanks count towards the word before them, here 2 + 2 = 4. With no word before them they
    // make one of their own, as in the row above.
    QTest::newRow("blanks stay with their word")
            << QStringLiteral("ab  cd") << 1 << QStringLiteral("0:4 0:2");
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
    QCOMPARE(container.plainText(), text);
    QCOMPARE(wordLayout(container), words);
}

void tst_TextContainer::writesElements()
{
    CTTextContainer empty(nullptr, false);
    QCOMPARE(written(empty),
             QStringList({QStringLiteral("<TextContainer>"), QStringLiteral("</TextContainer>")}));

    CTTextContainer container(nullptr, true);
    // Tags are indented but the run's text is not; here it is the single paragraph end. In the
    // word data the middle number is the count, 1, between the kind and the space, both -3.
    QCOMPARE(written(container),
             QStringList({QStringLiteral("<TextContainer>"),
                          QStringLiteral("\t<Paragraph TableID=\"0\" DropCapData=\"1,1,0,\">"),
                          QStringLiteral("\t\t<Titbit TitbitData=\"1\">"), QStringLiteral("\r"),
                          QStringLiteral("\t\t</Titbit>"),
                          QStringLiteral("\t\t<Word WordData=\"-3,1,-3\" />"),
                          QStringLiteral("\t</Paragraph>"), QStringLiteral("</TextContainer>")}));
}

void tst_TextContainer::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one paragraph") << QStringLiteral("Hello world\r");
    QTest::newRow("paragraph ends") << QStringLiteral("one\rtwo\r\rfour\r");
    // The escapes in this text are plain characters and have to come back as they stand, not
    // turned into the characters they name.
    QTest::newRow("markup characters") << QStringLiteral("a<b>c \"q\" &#60; &amp;\r");
    QTest::newRow("line breaks, also at the ends") << QStringLiteral("\nline\n\nbreak\n\r");
    QTest::newRow("latin-1, tabs, blanks") << QString::fromLatin1("caf\xe9\t \xff  x \r");
    QTest::newRow("text ending in a paragraph end") << QStringLiteral("last\r");
    // This has to stay text and not become a word element.
    QTest::newRow("looks like a tag") << QStringLiteral("<Word WordData=\"1\" />\r");
}

void tst_TextContainer::roundTrip()
{
    QFETCH(QString, text);
    CTTextContainer source(nullptr, false);
    // Each row ends in a paragraph end, so an empty last paragraph makes the trip too.
    source.appendPlainText(text);
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QCOMPARE(read.plainText(), text);
    QCOMPARE(wordLayout(read), wordLayout(source));
    // Writing both again also catches what text and words do not show, such as paragraph
    // attributes.
    QCOMPARE(written(read), written(source));
}

void tst_TextContainer::dropCapSurvives()
{
    CTTextContainer source(nullptr, true);
    Paragraph *p = source.paragraphs().first();
    // Above 2147483647, the largest signed 32-bit value, so an id handled as signed would come
    // back changed.
    p->setTableId(4000000000u);
    p->setHasDropCap(true);
    p->dropCapRect().setSize(QSize(30, 20));
    // A quote, a less-than sign and an ampersand each need escaping inside a quoted attribute
    // value.
    p->setDropCapText("\"<&");
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    const Paragraph *r = read.paragraphs().first();
    QCOMPARE(r->tableId(), 4000000000u);
    QVERIFY(r->hasDropCap());
    QCOMPARE(r->dropCapRect(), QRect(0, 0, 30, 20));
    QCOMPARE(r->dropCapText(), QByteArray("\"<&"));

    // A comma ends the drop cap text.
    p->setDropCapText("A,B");
    CTTextContainer cut(nullptr, false);
    // The loss is silent: reading succeeds and B is gone.
    QVERIFY(readBack(source, cut));
    QCOMPARE(cut.paragraphs().first()->dropCapText(), QByteArray("A"));
}

void tst_TextContainer::readerRepairs_data()
{
    QTest::addColumn<TestElement>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    // Gives a paragraph the attributes that the writer gives a plain one, so that only its name
    // and children vary.
    const auto paragraph = [](const QString &name, const QList<TestElement> &children) {
        return TestElement {name,
                            {{QStringLiteral("TableID"), QStringLiteral("0")},
                             {QStringLiteral("DropCapData"), QStringLiteral("1,1,0,")}},
                            children};
    };
    const auto word = [](const QString &data) {
        return TestElement {QStringLiteral("Word"), {{QStringLiteral("WordData"), data}}, {}};
    };
    const TestElement run {
            QStringLiteral("Titbit"), {{QStringLiteral("TitbitData"), QStringLiteral("4")}}, {}};
    QTest::newRow("another name is still a paragraph")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Para"), {word(QStringLiteral("-3,1,-3"))})}}
            << QString() << QStringLiteral("");
    // The run claims 4 characters and the words add up to that, 3 + 1, but there is no text. The
    // count falls to 0 and both words go.
    QTest::newRow("runs without text: words that cover nothing are made anew")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Paragraph"),
                                       {run, word(QStringLiteral("0,3,0")),
                                        word(QStringLiteral("-3,1,-3"))})}}
            << QString() << QStringLiteral("");
    // A word of count 0 covers no more than the empty text has, so it stays, unlike the word of
    // count 1 in the first row.
    QTest::newRow("missing word data reads as 0")
            << TestElement {QStringLiteral("TextContainer"),
                            {},
                            {paragraph(QStringLiteral("Paragraph"), {word(QString())})}}
            << QString() << QStringLiteral("0:0");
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
    QCOMPARE(container.paragraphs().count(), 1);
    QCOMPARE(container.plainText(), text);
    QCOMPARE(wordLayout(container), words);
    for (const Titbit *run : container.paragraphs().first()->titbits())
        QCOMPARE(run->count, int(run->text.size()));
}

void tst_TextContainer::runCountAgainstText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words"); // the text's end leaves an empty paragraph
    QTest::newRow("as written") << 3 << QStringLiteral("ab\r") << QStringLiteral("0:2 -3:1 | ");
    // The count cuts the text, and words that no longer fit are made anew.
    QTest::newRow("shorter count cuts") << 1 << QStringLiteral("a") << QStringLiteral("0:1 | ");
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
    // Only the count changes; the text is still ab with its paragraph end, so the two disagree
    // unless the count is 3.
    source.paragraphs().first()->titbits().first()->count = count;
    CTTextContainer read(nullptr, false);
    QVERIFY(readBack(source, read));
    QCOMPARE(read.plainText(), text);
    // The count becomes what was really read: 1 for the cut text, 3 for the other rows. The cut
    // also drops the paragraph end, yet the two paragraphs stay apart.
    QCOMPARE(read.paragraphs().first()->titbits().first()->count, int(text.size()));
    QCOMPARE(wordLayout(read), words);
}

QTEST_MAIN(tst_TextContainer)
#include "tst_textcontainer.moc"
