/*
 * Walks a small document with the reading calls of CTOpen and decodes uuencoded text into files.
 * The fixture DTD and document are written to a temporary folder and opened together. From there
 * children() goes down a level, child() picks an item on it, openElement() gives the attributes
 * and up() goes back, so each descent needs its own up(). Closing tags are items beside the
 * element they close, and the tests fix how they are counted and stepped over. The decoding tests
 * read from a string stream and compare the bytes of the written file.
 */
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"

#include "fixturefile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Width is optional here, and page 3 of the document leaves it out to show what the reader then
// delivers.
const QByteArray fixtureDtd = "<!ELEMENT Section (Page*)>\n"
                              "<!ATTLIST Section ID CDATA #REQUIRED>\n"
                              "<!ELEMENT Page (Picture?)>\n"
                              "<!ATTLIST Page ID CDATA #REQUIRED Width CDATA #IMPLIED>\n"
                              "<!ELEMENT Picture (#PCDATA)>\n";

// A strict XML parser would reject this text: it starts with a blank line and has upper-case XML
// declarations, one of them after the DOCTYPE. The reader has to accept it. One page closes itself
// and the other has a separate closing tag, so both shapes are covered.
const QByteArray fixtureDocument = "\n<?XML VERSION=\"1.0\"  RMD=\"ALL\"?>\n"
                                   "<!DOCTYPE library SYSTEM  \"parvane.dtd\">\n"
                                   "<?XML ENCODING=\"ISO-Latin -1\"?>\n"
                                   "<Section ID=\"1\">\n"
                                   "\t<Page ID=\"2\" Width=\"10\" />\n"
                                   "\t<Page ID=\"3\">\n"
                                   "\t\t<Picture>\n"
                                   "begin 644 c\n"
                                   "\t\t</Picture>\n"
                                   "\t</Page>\n"
                                   "</Section>";

} // namespace

class tst_Open : public QObject
{
    Q_OBJECT
private slots:
    void readingProtocol();
    void openElementSignals();
    void childlessElement();
    void unreadableDocumentIsEmpty();
    void uudecode_data();
    void uudecode();
    void uudecodeFailures();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    bool openFixture(CTOpen &open);
    // Shared by the test functions, so those that need doc.xml or doc.dtd write them again first.
    QTemporaryDir m_dir;
};

QString tst_Open::writeFile(const QString &name, const QByteArray &bytes)
{
    return writeFixture(m_dir, name, bytes);
}

bool tst_Open::openFixture(CTOpen &open)
{
    return open.open(writeFile(QStringLiteral("doc.xml"), fixtureDocument),
                     writeFile(QStringLiteral("doc.dtd"), fixtureDtd));
}

// Values in list order. A null list and an empty one both give an empty result.
static QStringList values(const CTXmlAttributeList *attributes)
{
    QStringList result;
    if (attributes) {
        for (const auto &a : *attributes)
            result << a->value();
    }
    return result;
}

void tst_Open::readingProtocol()
{
    CTOpen open;
    // Has to be connected before opening, because the count is signalled during open().
    QSignalSpy count(&open, &CTOpen::signalElementCount);
    QVERIFY(openFixture(open));
    QCOMPARE(count.size(), 1);
    // Section, two pages, "/Page", Picture, its text, "/Picture", "/Section"; one less
    QCOMPARE(count.at(0).at(0).toInt(), 7);

    QCOMPARE(CTOpen::name(open.current()), QStringLiteral("Section"));
    QCOMPARE(values(open.openElement()), QStringList {"1"});

    // Three items for two pages: the second page brings its own "/Page", while the self-closed
    // first one has no closing item.
    const CTParserTreeItemList *pages = open.children();
    QVERIFY(pages);
    QCOMPARE(pages->size(), size_t(3));
    QStringList read;
    for (int k = 0; k < int(pages->size()); ++k) {
        QVERIFY(open.child(k));
        const CTParserTreeItem *item = (*pages)[size_t(k)].get();
        // The closing tag is read by name alone, since openElement() would move the cursor off it.
        // No level was entered, so this branch needs no up().
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item)) {
            read << CTOpen::name(item);
            continue;
        }
        // Page 3 has no Width in the text but still gives "3,": the attribute is in its list with
        // an empty value.
        read << values(open.openElement()).join(QLatin1Char(','));
        if (const CTParserTreeItemList *children = open.children()) {
            QVERIFY(open.child(0));
            QCOMPARE(CTOpen::name(open.current()), QStringLiteral("Picture"));
            // childTypes() also goes down a level: the cursor was on Picture and is on its text
            // afterwards. The up() below undoes this step.
            const QList<CTElementandType> types = open.childTypes();
            QCOMPARE(types.size(), 1);
            QCOMPARE(types.at(0).kind, 0);
            QVERIFY(!CTOpen::isElement(open.current()));
            // Text is kept as one string per line with its newline. The first is the rest of the
            // line after the opening tag, the last is the indent before the closing tag.
            QCOMPARE(CTOpen::text(open.current()), QStringList({"\n", "begin 644 c\n", "\t\t"}));
            QVERIFY(open.up());
            QCOMPARE(children->size(), size_t(2)); // Picture and "/Picture"
        }
        // Pairs with children() above, which goes down even when it returns null, as it does for
        // the self-closed page.
        QVERIFY(open.up());
    }
    QCOMPARE(read, QStringList({"2,10", "3,", "/Page"}));
    QVERIFY(!open.child(3));
    QVERIFY(open.up());
    QCOMPARE(CTOpen::name(open.current()), QStringLiteral("Section"));
    QVERIFY(CTOpen::findAttribute(QStringLiteral("ID"), open.current()->attributes()));
    QVERIFY(!CTOpen::findAttribute(QStringLiteral("Width"), open.current()->attributes()));
}

void tst_Open::openElementSignals()
{
    CTOpen open;
    QVERIFY(openFixture(open));
    // Connected after opening, so the spy counts just the steps made below.
    QSignalSpy step(&open, &CTOpen::signalElementOpen);
    open.children();
    QVERIFY(open.child(2)); // "/Page": steps on to the next item, the last of its level
    QVERIFY(!open.openElement());
    QCOMPARE(step.size(), 1);

    // The step past "/Page" did not leave the level, so child(1) still reaches page 3.
    QVERIFY(open.child(1));
    open.children();
    QVERIFY(open.child(0));
    open.children();
    QVERIFY(open.child(0)); // the picture's text
    // A text item has no attributes to open and, unlike a closing tag, causes no step, so the
    // count stays at 1.
    QVERIFY(!open.openElement());
    QCOMPARE(step.size(), 1);
}

void tst_Open::childlessElement()
{
    CTOpen open;
    QVERIFY(openFixture(open));
    open.children();
    QVERIFY(open.child(0));
    // Null, yet the cursor has gone down to a level with no current item. One up() is needed to
    // get back to the page.
    QVERIFY(!open.children());
    QVERIFY(!open.current());
    QVERIFY(open.up());
    QCOMPARE(values(open.openElement()), QStringList({"2", "10"}));
}

void tst_Open::unreadableDocumentIsEmpty()
{
    CTOpen open;
    // A document that cannot be read still opens, as an empty one. The second half shows that a
    // DTD that cannot be parsed makes open() fail even though the document is fine.
    QVERIFY(open.open(m_dir.filePath(QStringLiteral("missing.xml")),
                      writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    QVERIFY(!open.current());
    QVERIFY(!open.openElement());
    QVERIFY(!open.children());

    QVERIFY(!open.open(writeFile(QStringLiteral("doc.xml"), fixtureDocument),
                       writeFile(QStringLiteral("doc.dtd"), "<!ELEMENT Page Empty>")));
}

void tst_Open::uudecode_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QByteArray>("bytes");
    // The first character gives the byte count, '#' being 35 - 32 = 3. Then 0V%T stands for 16,
    // 54, 5 and 52, whose 24 bits split into 67, 97 and 116, "Cat". The backquote line has count
    // 0.
    QTest::newRow("three bytes") << "begin 644 c\n#0V%T\n`\nend\n" << QByteArray("Cat");
    // '!' means one byte, so the padding that fills up the group of four is dropped.
    QTest::newRow("one byte with padding") << "begin 644 c\n!0P``\n`\nend\n" << QByteArray("C");
    QTest::newRow("blank lines skipped") << "begin 644 c\n\n#0V%T\n\n`\nend\n" << QByteArray("Cat");
    QTest::newRow("stops at end") << "begin 644 c\n#0V%T\nend\n#0V%T\n" << QByteArray("Cat");
    QTest::newRow("no end line") << "begin 644 c\n#0V%T" << QByteArray("Cat");
    // A line shorter than its count decodes its missing characters as zero bits.
    QTest::newRow("short line") << "begin 644 c\n#0V\n`\nend\n" << QByteArray("C`\0", 3);
    // 'M' announces 45 bytes (77 - 32), but the four characters hold three. Output ends with them
    // and is not filled up to 45.
    QTest::newRow("count beyond the line") << "begin 644 c\nM0V%T\n`\nend\n" << QByteArray("Cat");
    QTest::newRow("empty") << "begin 644 c\n`\nend\n" << QByteArray();
    QTest::newRow("only the begin line") << "begin 644 c" << QByteArray();
}

void tst_Open::uudecode()
{
    QFETCH(QString, encoded);
    QFETCH(QByteArray, bytes);
    // An older, longer file must not leave its tail behind.
    const QString target = writeFile(QStringLiteral("decoded.bin"), QByteArray(100, 'x'));
    QTextStream stream(&encoded, QIODevice::ReadOnly);
    QVERIFY(CTOpen::uudecodeToFile(&stream, target));
    // Opened straight after the call, so the decoder must have written everything out by the time
    // it returns.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void tst_Open::uudecodeFailures()
{
    QVERIFY(!CTOpen::uudecodeToFile(nullptr, m_dir.filePath(QStringLiteral("x"))));
    QString encoded = QStringLiteral("begin 644 c\n#0V%T\nend\n");
    QTextStream stream(&encoded, QIODevice::ReadOnly);
    QVERIFY(!CTOpen::uudecodeToFile(&stream, m_dir.filePath(QStringLiteral("no/such/folder/x"))));
    // A fresh stream starts at the beginning of the text again, whatever the failed call above has
    // read from the first one.
    QTextStream full(&encoded, QIODevice::ReadOnly);
    // On Linux this device can be opened but refuses every write, so the failure shows up when the
    // data is written out. Other systems may not have it.
    if (QFile::exists(QStringLiteral("/dev/full")))
        QVERIFY(!CTOpen::uudecodeToFile(&full, QStringLiteral("/dev/full")));
}

QTEST_MAIN(tst_Open)
#include "tst_open.moc"
