/*
 * Tests CTXmlParser by loading small documents against a small DTD and comparing the errors, the
 * result and the tree. Documents and DTDs are written to files in a temporary directory, or handed
 * over as lines the way clipboard text arrives. dumpTree() turns the finished tree into one
 * string, so an expected tree can be written directly in a data row. The rows share one prologue
 * and one DTD, and their expected line numbers and completed attributes depend on both.
 */
#include "document/xml/dtd.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlparser.h"

#include "fixturefile.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Page covers the three kinds of attribute: ID is required, TopMargin is implied with the default
// "20", and Kind is fixed to "plain". A Page with nothing but ID="1" therefore reads as
// ID=1,TopMargin=20,Kind=plain. Border's attributes have no default and are completed with empty
// values. Section has no attribute list and allows no text, which some error rows need.
const QByteArray fixtureDtd = "<!ELEMENT Document (Section+)>\n"
                              "<!ATTLIST Document Version CDATA #REQUIRED>\n"
                              "<!ELEMENT Section (Page | Border)*>\n"
                              "<!ELEMENT Page (Titbit?)>\n"
                              "<!ATTLIST Page ID CDATA #REQUIRED TopMargin CDATA #IMPLIED \"20\"\n"
                              "    Kind CDATA #FIXED \"plain\">\n"
                              "<!ELEMENT Titbit (#PCDATA)>\n"
                              "<!ELEMENT Border EMPTY>\n"
                              "<!ATTLIST Border Width CDATA #IMPLIED Bottom CDATA #IMPLIED>\n";

// Four lines, the first one empty. Adding or removing a line here shifts the line numbers expected
// in the error rows.
const QByteArray prologue = "\n<?XML VERSION=\"1.0\"  RMD=\"ALL\"?>\n"
                            "<!DOCTYPE library SYSTEM  "
                            "\"/usr/share/Brevoxa/Parvane/etc/parvane.dtd\">\n"
                            "<?XML ENCODING=\"ISO-Latin -1\"?>\n";

QString dumpText(const QStringList &lines)
{
    // Control characters are replaced after joining, so the "|" marks where one string of the list
    // ends and the next begins. The strings "\n" and "a" give '\n|a' with the line feed spelled
    // out.
    QString joined = lines.join(QLatin1Char('|'));
    joined.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    joined.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    joined.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('\'') + joined + QLatin1Char('\'');
}

// The items of a level in pre-order: "Name{a=1,b=2}[children]", text as 'line|line'.
QString dumpLevel(const CTParserTreeItemList *items)
{
    QStringList parts;
    // Closing tags are items of their own beside the element they close. A closed Section
    // therefore shows as "Section /Section", and a missing end tag is visible in the result.
    for (const auto &item : *items) {
        const CTXmlElement *e = item->element();
        // Text items have neither name nor attributes, so they are finished here; a missing text
        // list is shown as ''.
        if (e->kind() == CTXmlElement::Text) {
            parts << dumpText(e->text() ? *e->text() : QStringList());
            continue;
        }
        QString part = e->name();
        // A null list gives no braces at all, which keeps an element without attributes apart from
        // one whose attributes have empty values, such as Border{Width=,Bottom=}.
        if (const CTXmlAttributeList *attributes = e->attributes()) {
            QStringList pairs;
            for (const auto &a : *attributes)
                pairs << a->name() + QLatin1Char('=') + a->value();
            part += QLatin1Char('{') + pairs.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        if (item->children())
            part += QLatin1Char('[') + dumpLevel(item->children()) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QString dumpTree(CTParserTree &tree)
{
    CTParserTreeItem *top = tree.toTop();
    if (!top)
        return QString();
    // Starts from the parent of the top element, so that what stands beside it, such as
    // "/Document", is listed too.
    return dumpLevel(top->parent()->children());
}

} // namespace

class tst_XmlParser : public QObject
{
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void loadLeavesTopElementCurrent();
    void impliedDefaultAppendedLast();
    void declarationsCompleteTag_data();
    void declarationsCompleteTag();
    void attributeForms_data();
    void attributeForms();
    void unusableDtdStopsLoad();
    void progressSignals();
    void clipboardLines();
    void reportingOffGivesSameResult();
    void expandEntities();
    void nestingDepth_data();
    void nestingDepth();
    void fileAndLinesAgree_data();
    void fileAndLinesAgree();
    void equalTagsStayApart();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Shared by the test functions, which reuse the names doc.xml and doc.dtd. A test has to write
    // its files before loading and must not count on those of another.
    QTemporaryDir m_dir;
};

// Returns the path, so the call can stand directly as an argument of load().
QString tst_XmlParser::writeFile(const QString &name, const QByteArray &bytes)
{
    return writeFixture(m_dir, name, bytes);
}

void tst_XmlParser::load_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("loaded");
    // The tree is given for failing rows as well: it is what had been built when the parser
    // stopped.
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("errors");

    const QByteArray doc = prologue + "<Document Version=\"1\">\n";
    const QByteArray end = "</Document>";

    QTest::newRow("written file")
            << QByteArray(doc + "\t<Section>\n\t\t<Page ID=\"3\" TopMargin=\"5\" />\n\t</Section>\n"
                          + end)
            << true
            << "Document{Version=1}[Section[Page{ID=3,TopMargin=5,Kind=plain}] /Section] "
               "/Document"
            << QStringList();
    // The written file as another tool may leave it: the same text in other bytes.
    const QByteArray written
            = doc + "\t<Section>\n\t\t<Page ID=\"3\" TopMargin=\"5\" />\n\t</Section>\n" + end;
    const QString writtenTree = "Document{Version=1}[Section[Page{ID=3,TopMargin=5,Kind=plain}] "
                                "/Section] /Document";
    // The encoder writes no byte order mark by default, so the row that wants one puts the two
    // bytes in front itself.
    const auto utf16 = [](const QByteArray &latin1, QStringEncoder::Encoding encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder.encode(QString::fromLatin1(latin1)));
    };
    QTest::newRow("without the first line feed")
            << written.mid(1) << true << writtenTree << QStringList();
    QTest::newRow("blank lines on top")
            << QByteArray("\n\n \n" + written) << true << writtenTree << QStringList();
    QTest::newRow("CR line ends") << QByteArray(written).replace('\n', '\r') << true << writtenTree
                                  << QStringList();
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" + written) << true << writtenTree
                                << QStringList();
    QTest::newRow("UTF-16 with mark")
            << QByteArray("\xFF\xFE" + utf16(written, QStringEncoder::Utf16LE)) << true
            << writtenTree << QStringList();
    // Without a mark, the byte order has to be recognised from the content. Here the text begins
    // with a line feed, which is 00 0A in this order.
    QTest::newRow("UTF-16 big-endian without mark")
            << utf16(written, QStringEncoder::Utf16BE) << true << writtenTree << QStringList();
    // Now the text begins with "<", so recognising the encoding must not depend on a leading line
    // feed.
    QTest::newRow("UTF-16 without the first line feed")
            << utf16(written.mid(1), QStringEncoder::Utf16LE) << true << writtenTree
            << QStringList();
    QTest::newRow("UTF-16 with CR LF line ends")
            << utf16(QByteArray(written).replace("\n", "\r\n"), QStringEncoder::Utf16LE) << true
            << writtenTree << QStringList();
    // Errors name the line of the file, wherever it moved to.
    QTest::newRow("error after blank lines on top")
            << QByteArray("\n\n\n" + doc + "\t<Section>\n\t</Page>\n" + end) << false << QString()
            << QStringList {"XML Error:  'Invalid Tag Closed' Line:   10"};
    // A lone CR counts as a line end: four lines of prologue, Document on 5, Section on 6 and the
    // wrong tag on 7. In the row above, three more blank lines on top turn that 7 into 10.
    QTest::newRow("error with CR line ends")
            << QByteArray(doc + "\t<Section>\n\t</Page>\n" + end).replace('\n', '\r') << false
            << QString() << QStringList {"XML Error:  'Invalid Tag Closed' Line:   7"};

    // TopMargin is given with the same value as its default and must still appear once, in its
    // place in the tag.
    QTest::newRow("empty element without blank")
            << QByteArray(doc + "<Section><Page ID=\"3\" TopMargin=\"20\"/></Section>" + end)
            << true
            << "Document{Version=1}[Section[Page{ID=3,TopMargin=20,Kind=plain}] /Section] "
               "/Document"
            << QStringList();
    // Implied attributes without a default are still added, with an empty value and in the order
    // of their declaration.
    QTest::newRow("empty element without attributes")
            << QByteArray(doc + "<Section><Border/></Section>" + end) << true
            << "Document{Version=1}[Section[Border{Width=,Bottom=}] /Section] /Document"
            << QStringList();
    QTest::newRow("blanks around =")
            << QByteArray(doc + "<Section><Border Width = \"1\" /></Section>" + end) << true
            << "Document{Version=1}[Section[Border{Width=1,Bottom=}] /Section] /Document"
            << QStringList();
    // Given attributes come first and completed ones after them, so Bottom precedes Width here
    // although it is declared second.
    QTest::newRow("Buttom read as Bottom")
            << QByteArray(doc + "<Section><Border Buttom=\"4\" /></Section>" + end) << true
            << "Document{Version=1}[Section[Border{Bottom=4,Width=}] /Section] /Document"
            << QStringList();
    // "&#38;#60;" becomes "&#60;" and stops there; a second pass would turn it into "<". The named
    // reference "&amp;" is left as it stands.
    QTest::newRow("text decoded in one pass")
            << QByteArray(doc
                          + "<Section><Page ID=\"1\"><Titbit>a &#60;b&#62; &amp; &#38;#60; "
                            "&#34;q&#34;</Titbit></Page></Section>"
                          + end)
            << true
            << "Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}[Titbit['a <b> "
               "&amp; &#60; \"q\"'] /Titbit] /Page] /Section] /Document"
            << QStringList();
    // "&#62" and "&#6" have no semicolon, so they are not references and stay in the text as they
    // are.
    QTest::newRow("Latin-1 text with references, whole and cut")
            << QByteArray(doc
                          + "<Section><Page ID=\"1\"><Titbit>\xe9&#34;\xfc &#62 &#6</Titbit>"
                            "</Page></Section>"
                          + end)
            << true
            << QString::fromLatin1("Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}"
                                   "[Titbit['\xe9\"\xfc &#62 &#6'] /Titbit] /Page] /Section] "
                                   "/Document")
            << QStringList();
    // What tools that rewrite a file make of the writer's references: read as the writer's.
    QTest::newRow("hexadecimal references")
            << QByteArray(doc
                          + "<Section><Page ID=\"1\"><Titbit>a&#xD;b&#x9;&#x20;&#x3c;&#xe9;"
                            "&#xE9; &#x0; &#x100; &#x;&#xD</Titbit></Page></Section>"
                          + end)
            << true
            << QString::fromLatin1("Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}"
                                   "[Titbit['a\\rb\\t <\xe9\xe9 &#x0; &#x100; &#x;&#xD'] /Titbit] "
                                   "/Page] /Section] /Document")
            << QStringList();
    // Text is kept as one string per line, each with its line feed: "\n" after the start tag, then
    // the line itself, then the two tabs before the end tag.
    QTest::newRow("text over lines keeps line feeds")
            << QByteArray(doc
                          + "<Section><Page ID=\"1\"><Titbit>\nline \xe9\n\t\t</Titbit>"
                            "</Page></Section>"
                          + end)
            << true
            << QString::fromLatin1("Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}"
                                   "[Titbit['\\n|line \xe9\\n|\\t\\t'] /Titbit] /Page] /Section] "
                                   "/Document")
            << QStringList();
    // Elements still open at the end of the file are no error; the tree simply lacks their closing
    // items.
    QTest::newRow("missing end tags at the end")
            << QByteArray(doc + "<Section><Page ID=\"1\" />") << true
            << "Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}]]" << QStringList();
    // load() returns true although an error is listed: the unfinished tag is dropped and the rest
    // still parses. The result alone does not tell whether a file was complete.
    QTest::newRow("cut inside a tag")
            << QByteArray(doc + "<Section><Page ID=\"1") << true << "Document{Version=1}[Section]"
            << QStringList {"XML Error:  'Tag Doesn't Closed' Line:   6"};
    // An empty file loads without error and leaves a tree without a top element.
    QTest::newRow("empty file") << QByteArray() << true << QString() << QStringList();
    // The prologue is known by what it is: without it the document reads all the same.
    QTest::newRow("no prologue") << QByteArray("<Document Version=\"1\">") << true
                                 << "Document{Version=1}" << QStringList();
    // Bytes that make no text before the first tag end the prologue and are refused.
    QTest::newRow("binary") << QByteArray("\x00\x01<\xff>\n<<>>\x00</>\n", 15) << false << QString()
                            << QStringList {"XML Error:  'Tag Doesn't Closed' Line:   2",
                                            "XML Error:  'Invalid Child Element' Line:   1"};

    // Lines ended by CR LF, as another system may write them: a CR stays in text, and reads as
    // a blank inside a tag.
    const QByteArray crlfPrologue = QByteArray(prologue).replace("\n", "\r\n");
    QTest::newRow("CR LF lines")
            << QByteArray(crlfPrologue
                          + "<Document Version=\"1\">\r\n\t<Section>\r\n\t\t<Page ID=\"3\" "
                            "TopMargin=\"5\" />\r\n\t</Section>\r\n</Document>")
            << true
            << "Document{Version=1}[Section[Page{ID=3,TopMargin=5,Kind=plain}] /Section] "
               "/Document"
            << QStringList();
    QTest::newRow("CR LF text")
            << QByteArray(doc
                          + "<Section><Page ID=\"1\"><Titbit>\r\nline\r\n\t\t</Titbit></Page>"
                            "</Section>"
                          + end)
            << true
            << "Document{Version=1}[Section[Page{ID=1,TopMargin=20,Kind=plain}[Titbit["
               "'\\r\\n|line\\r\\n|\\t\\t'] /Titbit] /Page] /Section] /Document"
            << QStringList();
    QTest::newRow("tag over lines")
            << QByteArray(doc + "<Section>\n<Page ID=\"3\"\r\n\tTopMargin = \"5\"\n/></Section>"
                          + end)
            << true
            << "Document{Version=1}[Section[Page{ID=3,TopMargin=5,Kind=plain}] /Section] "
               "/Document"
            << QStringList();
    // Attribute values are not decoded, so "&#60;" stays as written; in text the same characters
    // would become "<".
    QTest::newRow("values keep entities and Latin-1")
            << QByteArray(doc + "<Section><Border Width=\"&#60;\xe9\" /></Section>" + end) << true
            << QString::fromLatin1(
                       "Document{Version=1}[Section[Border{Width=&#60;\xe9,Bottom=}] /Section] "
                       "/Document")
            << QStringList();
    // Equal tags, next to each other and with a different one between, must each get their own
    // full set of attributes. The last Border gives none and must not take over any from the tags
    // before it.
    QTest::newRow("repeated attributes")
            << QByteArray(doc
                          + "<Section><Border Width=\"1\" /><Border Width=\"1\" />"
                            "<Border Width=\"2\" Bottom=\"1\" /><Border Width=\"1\" /><Border/>"
                            "</Section>"
                          + end)
            << true
            << "Document{Version=1}[Section[Border{Width=1,Bottom=} Border{Width=1,Bottom=} "
               "Border{Width=2,Bottom=1} Border{Width=1,Bottom=} Border{Width=,Bottom=}] "
               "/Section] /Document"
            << QStringList();
    QTest::newRow("cut inside a tag over lines")
            << QByteArray(doc + "<Section><Page ID=\"1\"\nTopMargin=") << true
            << "Document{Version=1}[Section]"
            << QStringList {"XML Error:  'Tag Doesn't Closed' Line:   7"};

    // Errors give the line of the file, counted from 1: the prologue's empty first line is line 1
    // and the top element's start tag is on line 5.
    QTest::newRow("wrong closing tag")
            << QByteArray(doc + "<Section></Page></Section>" + end) << false << QString()
            << QStringList {"XML Error:  'Invalid Tag Closed' Line:   6"};
    // Nothing has been opened, so there is nothing to close and the tree stays empty.
    QTest::newRow("closing tag with nothing open")
            << QByteArray(prologue + "</Document>") << false << QString()
            << QStringList {"XML Error:  'Invalid Tag Closed' Line:   5"};
    // A failing attribute gives two errors, one for the cause and one for the tag as a whole.
    // Border is in the tree because an element is inserted before its attributes are read.
    QTest::newRow("unquoted value")
            << QByteArray(doc + "<Section><Border Width=1 /></Section>" + end) << false
            << "Document{Version=1}[Section[Border]]"
            << QStringList {"XML Error:  'Invalid Value Of Attribute (\" Symbol Is Expecting)' "
                            "Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    // ID is declared first, so completing the tag stops there. Neither the rest of the
    // declarations nor the fixed Kind is applied, and TopMargin=1 is all the element has.
    QTest::newRow("required missing")
            << QByteArray(doc + "<Section><Page TopMargin=\"1\" /></Section>" + end) << false
            << "Document{Version=1}[Section[Page{TopMargin=1}]]"
            << QStringList {"XML Error:  'Required Attribute Is Missing' Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    // The declarations are worked through in order: ID is present, TopMargin is added with 20, and
    // then Kind fails. That is why the default is already in the tree behind the two given
    // attributes.
    QTest::newRow("fixed given")
            << QByteArray(doc + "<Section><Page ID=\"1\" Kind=\"x\" /></Section>" + end) << false
            << "Document{Version=1}[Section[Page{ID=1,Kind=x,TopMargin=20}]]"
            << QStringList {"XML Error:  'Fixed Attribute Can Not Be Set' Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    // The same message twice: once for the attribute that no declaration matches, once for the
    // tag. The attribute itself does not reach the element.
    QTest::newRow("undeclared attribute")
            << QByteArray(doc + "<Section><Border Color=\"1\" /></Section>" + end) << false
            << "Document{Version=1}[Section[Border]]"
            << QStringList {"XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    QTest::newRow("attribute on an element without list")
            << QByteArray(doc + "<Section Id=\"1\"></Section>" + end) << false
            << "Document{Version=1}[Section]"
            << QStringList {"XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    // Section's declaration names elements and no #PCDATA, so the text is refused and leaves no
    // item behind.
    QTest::newRow("text where not allowed")
            << QByteArray(doc + "<Section>junk</Section>" + end) << false
            << "Document{Version=1}[Section]"
            << QStringList {"XML Error:  'Invalid Child Element' Line:   6"};
    // An odd quote hides the tag's ">": it opens an element without a name, which then is
    // closed by the wrong name.
    QTest::newRow("unbalanced quote")
            << QByteArray(doc + "<Section><Border Width=\"1 /></Section>" + end) << false
            << QString() << QStringList {"XML Error:  'Invalid Tag Closed' Line:   6"};
    // The closing item is already in the tree when its attribute is refused, as with a start tag.
    QTest::newRow("attribute on a closing tag")
            << QByteArray(doc + "<Section></Section x=\"1\">" + end) << false
            << "Document{Version=1}[Section /Section]"
            << QStringList {"XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    QTest::newRow("text after the top element")
            << QByteArray(doc + "<Section></Section>" + end + "\nrest") << false
            << "Document{Version=1}[Section /Section] /Document"
            << QStringList {"XML Error:  'Invalid Child Element' Line:   7"};
    // The whole file is cut before it is parsed: a cutting error after the failing tag comes
    // first.
    QTest::newRow("cutting error after a failing tag")
            << QByteArray(doc + "<Section><Border Width=1 /><Border <Border/></Section>" + end)
            << false << "Document{Version=1}[Section[Border]]"
            << QStringList {"XML Error:  'Tag Doesn't Closed' Line:   6",
                            "XML Error:  'Invalid Value Of Attribute (\" Symbol Is Expecting)' "
                            "Line:   6",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   6"};
    // The "<" ends the first item early; its rest then reads as text.
    QTest::newRow("< inside a tag")
            << QByteArray(doc + "<Section><Border Width=\"1\" <Border /></Section>" + end) << false
            << "Document{Version=1}[Section]"
            << QStringList {"XML Error:  'Tag Doesn't Closed' Line:   6",
                            "XML Error:  'Invalid Child Element' Line:   6"};
}

void tst_XmlParser::load()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, loaded);
    QFETCH(QString, tree);
    QFETCH(QStringList, errors);

    // With true the parser collects its errors, which the rows compare; with false the list stays
    // empty.
    CTXmlParser parser(true);
    const bool ok = parser.load(writeFile(QStringLiteral("doc.xml"), document),
                                writeFile(QStringLiteral("doc.dtd"), fixtureDtd));
    // The errors are compared first, because they explain a wrong result better than the result
    // does. The tree is checked even after a failed load.
    QCOMPARE(parser.errors(), errors);
    QCOMPARE(ok, loaded);
    QCOMPARE(dumpTree(*parser.tree()), tree);
}

void tst_XmlParser::loadLeavesTopElementCurrent()
{
    CTXmlParser parser(true);
    QVERIFY(parser.load(writeFile(QStringLiteral("doc.xml"),
                                  prologue + "<Document Version=\"2\">\n</Document>"),
                        writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    // The first item is already the top element's tag, so the prologue is not among the items.
    QCOMPARE(parser.items().value(0), QStringLiteral("<Document Version=\"2\">"));
    QVERIFY(parser.tree()->current());
    QCOMPARE(parser.tree()->current()->element()->name(), QStringLiteral("Document"));

    // A second load starts afresh.
    QVERIFY(!parser.load(writeFile(QStringLiteral("doc.xml"), prologue + "</Document>"),
                         writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    QCOMPARE(parser.errors().size(), 1);
    // The second document fails at its very first tag, so a top element found here could only be
    // left over from the first load.
    QVERIFY(!parser.tree()->toTop());
}

void tst_XmlParser::impliedDefaultAppendedLast()
{
    CTXmlParser parser(true);
    QVERIFY(parser.load(writeFile(QStringLiteral("doc.xml"), prologue + "<Page ID=\"3\"/>"),
                        writeFile(QStringLiteral("doc.dtd"),
                                  "<!ELEMENT Page EMPTY>\n<!ATTLIST Page ID CDATA #REQUIRED "
                                  "TopMargin CDATA #IMPLIED \"20\">")));
    // Page is the top element here: the document may start with an element other than the one that
    // usually encloses the rest. The default follows the attribute that was given.
    QCOMPARE(dumpTree(*parser.tree()), QStringLiteral("Page{ID=3,TopMargin=20}"));
}

// Each declaration is held against what the tag itself gave, not against what an earlier
// declaration of the same name has already added.
void tst_XmlParser::declarationsCompleteTag_data()
{
    QTest::addColumn<QByteArray>("attlist"); // declarations of the empty element Page
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("errors");

    // Both declarations add their value, so the element ends up with two attributes named Kind.
    // The second is not stopped by the one the first has just added.
    QTest::newRow("fixed declared twice")
            << QByteArray("ID CDATA #REQUIRED Kind CDATA #FIXED \"a\" Kind CDATA #FIXED \"b\"")
            << QByteArray("<Page ID=\"3\"/>") << "Page{ID=3,Kind=a,Kind=b}" << QStringList();
    QTest::newRow("implied declared twice")
            << QByteArray("Width CDATA #IMPLIED \"1\" Width CDATA #IMPLIED \"2\"")
            << QByteArray("<Page/>") << "Page{Width=1,Width=2}" << QStringList();
    // The tag gave Width itself, which satisfies both declarations, so neither default is added.
    QTest::newRow("declared twice and given")
            << QByteArray("Width CDATA #IMPLIED \"1\" Width CDATA #IMPLIED \"2\"")
            << QByteArray("<Page Width=\"5\"/>") << "Page{Width=5}" << QStringList();
    // The Kind=a added by the first declaration does not count for the second, which asks for Kind
    // in the tag. The load fails and the added attribute stays in the tree.
    QTest::newRow("required after a fixed of its name")
            << QByteArray("Kind CDATA #FIXED \"a\" Kind CDATA #REQUIRED") << QByteArray("<Page/>")
            << "Page{Kind=a}"
            << QStringList {"XML Error:  'Required Attribute Is Missing' Line:   5",
                            "XML Error:  'Attribute Definition Does Not Exist In Dtd' Line:   5"};
}

void tst_XmlParser::declarationsCompleteTag()
{
    QFETCH(QByteArray, attlist);
    QFETCH(QByteArray, tag);
    QFETCH(QString, tree);
    QFETCH(QStringList, errors);

    CTXmlParser parser(true);
    const bool ok
            = parser.load(writeFile(QStringLiteral("doc.xml"), prologue + tag),
                          writeFile(QStringLiteral("doc.dtd"),
                                    "<!ELEMENT Page EMPTY>\n<!ATTLIST Page " + attlist + ">\n"));
    QCOMPARE(parser.errors(), errors);
    // In these rows an error always means a failed load. This does not hold for the parser in
    // general, where a file cut inside a tag loads and still lists an error.
    QCOMPARE(ok, errors.isEmpty());
    QCOMPARE(dumpTree(*parser.tree()), tree);
}

void tst_XmlParser::attributeForms_data()
{
    QTest::addColumn<QString>("tag"); // the text inside the angle brackets
    // Whether parseAttributes() is expected to succeed; the attributes column is compared in
    // either case.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("attributes");
    // Tags as the writer makes them, and the same attributes in other spellings.
    QTest::newRow("as written") << "Page ID=\"3\" TopMargin=\"5\"" << true
                                << "ID=3,TopMargin=5,Kind=plain";
    QTest::newRow("runs of blanks")
            << "Page  ID=\"3\"  TopMargin=\"5\"" << true << "ID=3,TopMargin=5,Kind=plain";
    QTest::newRow("blank at the end") << "Page ID=\"3\" " << true << "ID=3,TopMargin=20,Kind=plain";
    QTest::newRow("blank and = in a value")
            << "Page ID=\"a b=c\"" << true << "ID=a b=c,TopMargin=20,Kind=plain";
    QTest::newRow("empty value") << "Page ID=\"\"" << true << "ID=,TopMargin=20,Kind=plain";
    // The value ends at the second quote, so ID is "a". What remains of the word is dropped
    // without an error.
    QTest::newRow("quote inside a value")
            << "Page ID=\"a\"b\"" << true << "ID=a,TopMargin=20,Kind=plain";
    QTest::newRow("Buttom") << "Border Buttom=\"4\" Width=\"1\"" << true << "Bottom=4,Width=1";
    QTest::newRow("entity and Latin-1 kept")
            << QString::fromLatin1("Page ID=\"&#34;\xe9\"") << true
            << QString::fromLatin1("ID=&#34;\xe9,TopMargin=20,Kind=plain");
    // Clipboard text is not bound to Latin-1.
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("Page ID=\"\u263a\"") << true
                                    << QString::fromUtf8("ID=\u263a,TopMargin=20,Kind=plain");
    // Completion comes after reading, so a tag that fails at its first attribute ends up with no
    // attributes, not even defaults.
    QTest::newRow("name without value") << "Page ID" << false << "";
    QTest::newRow("unquoted") << "Page ID=3" << false << "";
    // ID was read before the undeclared Color failed, so it stays, but TopMargin and Kind are not
    // added any more.
    QTest::newRow("undeclared") << "Page ID=\"3\" Color=\"1\"" << false << "ID=3";
}

void tst_XmlParser::attributeForms()
{
    QFETCH(QString, tag);
    QFETCH(bool, read);
    QFETCH(QString, attributes);
    CTXmlParser parser(false);
    QVERIFY(parser.dtd()->load(writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    // Does by hand what parsing does for a start tag: the word before the first blank names the
    // element, which is inserted first and then given its attributes.
    auto element = std::make_unique<CTXmlElement>();
    element->setName(tag.section(QLatin1Char(' '), 0, 0));
    CTParserTreeItem *item = parser.tree()->insert(std::move(element));
    // The declarations are looked up by the element's name, so the DTD has to be loaded before
    // this call.
    QCOMPARE(parser.parseAttributes(tag, parser.dtd()->findAtlist(item->element()->name()), item),
             read);
    QStringList pairs;
    for (int i = 0; i < qMax(0, item->attributeCount()); ++i)
        pairs << item->attribute(i)->name() + QLatin1Char('=') + item->attribute(i)->value();
    QCOMPARE(pairs.join(QLatin1Char(',')), attributes);
}

void tst_XmlParser::unusableDtdStopsLoad()
{
    CTXmlParser parser(true);
    QVERIFY(!parser.load(writeFile(QStringLiteral("doc.xml"), prologue + "<Document/>"),
                         writeFile(QStringLiteral("doc.dtd"), "<!-- comment -->")));
    // The parser's own list stays empty, as the cause is in the DTD, which keeps its errors
    // itself. Having no items shows that the document was not cut into tags at all.
    QVERIFY(parser.errors().isEmpty());
    QCOMPARE(parser.dtd()->errors(), QStringList {"DTD Error:  'Unknown Command In' Line:   0"});
    QVERIFY(parser.items().isEmpty());
}

void tst_XmlParser::progressSignals()
{
    CTXmlParser parser(true);
    // The spies have to be connected before load(), since the signals are sent while it runs.
    QSignalSpy range(&parser, &CTXmlParser::signalXmlOpenTickCount);
    QSignalSpy ticks(&parser, &CTXmlParser::signalXmlOpenTick);
    QVERIFY(parser.load(writeFile(QStringLiteral("doc.xml"),
                                  prologue + "<Document Version=\"1\">\n</Document>"),
                        writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    QCOMPARE(range.size(), 1);
    QCOMPARE(range.at(0).at(0).toInt(), 6); // "", three prologue lines, two element lines
    // Ticks are sent per item, whereas the announced range counts lines, so the two numbers need
    // not be equal.
    QCOMPARE(ticks.size(), parser.items().size());
}

void tst_XmlParser::clipboardLines()
{
    CTXmlParser parser(true);
    QVERIFY(parser.dtd()->load(writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    // Clipboard lines come without line feeds and without a prologue, and go through splitTags()
    // and parse() instead of load().
    QStringList lines {"<Page ID=\"1\">", "\t<Titbit>", "a &#60; b", "\t</Titbit>", "</Page>"};
    // Changes the list in place, from lines into tags and text, which is the form that parse()
    // expects.
    parser.splitTags(lines);
    QVERIFY(parser.parse(lines));
    QVERIFY(parser.tree()->first());
    // The text keeps one string per line: an empty one for the rest of the start tag's line, then
    // the text, then the tab before the end tag. A file would show a "\n" in the first two.
    QCOMPARE(dumpTree(*parser.tree()),
             QStringLiteral("Page{ID=1,TopMargin=20,Kind=plain}[Titbit['|a < b|\\t'] /Titbit] "
                            "/Page"));
}

void tst_XmlParser::reportingOffGivesSameResult()
{
    const QString doc = writeFile(QStringLiteral("doc.xml"),
                                  prologue + "<Document Version=\"1\"><Section>x</Section>");
    const QString dtd = writeFile(QStringLiteral("doc.dtd"), fixtureDtd);
    // The same parser loads the same files twice, with nothing but the reporting switched in
    // between, so any difference comes from that switch.
    CTXmlParser parser(false);
    QVERIFY(!parser.load(doc, dtd));
    QVERIFY(parser.errors().isEmpty());
    parser.setReportErrors(true);
    QVERIFY(!parser.load(doc, dtd));
    // Text inside Section is a single error. The first run must not have left anything behind to
    // be listed now.
    QCOMPARE(parser.errors().size(), 1);
}

void tst_XmlParser::expandEntities()
{
    CTXmlParser parser(true);
    // Reading the DTD turns "&#38;" in the value into "&", so the entity's own text contains
    // "&co;". The second declaration has the same name but is a parameter entity.
    QVERIFY(parser.dtd()->load(writeFile(QStringLiteral("doc.dtd"),
                                         "<!ENTITY co \"Brand &#38;co;\">\n"
                                         "<!ENTITY % co \"param\">")));
    // Of the four ampersands only the first begins a complete reference to a declared entity. The
    // lone "&", the unknown name and the "&co" without a semicolon must stay.
    QString text = QStringLiteral("&co; & &unknown; &co");
    parser.expandEntities(text);
    // Values are not expanded again, and parameter entities are not general ones.
    QCOMPARE(text, QStringLiteral("Brand &co; & &unknown; &co"));
}

void tst_XmlParser::nestingDepth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<QStringList>("errors");
    // The deepest nesting that is accepted.
    QTest::newRow("deep") << 10000 << QStringList();
    // One level more would be released recursively by the tree: refused at its start tag.
    QTest::newRow("hostile") << 10001
                             << QStringList {"XML Error:  'Invalid Child Element' Line:   5"};
}

void tst_XmlParser::nestingDepth()
{
    QFETCH(int, levels);
    QFETCH(QStringList, errors);
    CTXmlParser parser(true);
    const bool ok = parser.load(
            writeFile(QStringLiteral("doc.xml"), prologue + QByteArray("<Frame>").repeated(levels)),
            writeFile(QStringLiteral("doc.dtd"), fixtureDtd));
    QCOMPARE(ok, errors.isEmpty());
    QCOMPARE(parser.errors(), errors);
}

// A file and the same lines from the clipboard make the same tree and the same errors, as long
// as there is no text (a file's lines keep their line feeds) and no cutting error. Only where
// the errors are differs: a file's are given by its lines, the clipboard's by their items.
void tst_XmlParser::fileAndLinesAgree_data()
{
    // Holds no prologue, because the clipboard parser gets the body alone, while the file gets the
    // prologue in front.
    QTest::addColumn<QByteArray>("body"); // what follows the prologue

    const QByteArray end = "</Document>";
    QTest::newRow("written file")
            << QByteArray(
                       "<Document Version=\"1\">\n\t<Section>\n\t\t<Page ID=\"3\" TopMargin=\"5\" "
                       "/>\n\t\t<Border Width=\"1\" />\n\t</Section>\n")
                    + end;
    QTest::newRow("CR LF lines")
            << QByteArray("<Document Version=\"1\">\r\n\t<Section>\r\n\t\t<Page ID=\"3\" />\r\n"
                          "\t</Section>\r\n")
                    + end;
    // Line breaks fall between attributes, around "=" and right after a name. The Latin-1 letter
    // checks that a file's bytes and a string give the same value.
    QTest::newRow("tag over lines")
            << QByteArray("<Document Version=\"1\"><Section>\n<Page ID=\"3\"\r\n\tTopMargin = "
                          "\"5\"\n/><Border\nWidth=\"\xe9\"/></Section>")
                    + end;
    QTest::newRow("unbalanced quote")
            << QByteArray("<Document Version=\"1\"><Section><Border Width=\"1 /></Section>") + end;
    QTest::newRow("wrong closing tag")
            << QByteArray("<Document Version=\"1\">\n<Section></Page></Section>") + end;
    QTest::newRow("unquoted value")
            << QByteArray("<Document Version=\"1\">\n<Section><Border Width=1 /></Section>") + end;
    QTest::newRow("required missing")
            << QByteArray("<Document Version=\"1\"><Section>\n<Page TopMargin=\"1\"/></Section>")
                    + end;
    // The text is refused in both forms, so the line feeds that would otherwise make the trees
    // differ never reach them.
    QTest::newRow("text where not allowed")
            << QByteArray("<Document Version=\"1\"><Section>\njunk</Section>") + end;
}

void tst_XmlParser::fileAndLinesAgree()
{
    QFETCH(QByteArray, body);
    const QString dtd = writeFile(QStringLiteral("doc.dtd"), fixtureDtd);
    CTXmlParser fromFile(true);
    const bool loaded = fromFile.load(writeFile(QStringLiteral("doc.xml"), prologue + body), dtd);

    CTXmlParser fromLines(true);
    QVERIFY(fromLines.dtd()->load(dtd));
    // The line feeds go, but in the CR LF row each line keeps its "\r", as clipboard text from
    // such a file might.
    QStringList lines = QString::fromLatin1(body).split(QLatin1Char('\n'));
    fromLines.splitTags(lines);
    QCOMPARE(fromLines.parse(lines), loaded);
    // Cuts an error off before " Line:", so "XML Error:  'Invalid Tag Closed' Line:   7" is
    // compared without its number. An error without a line stays whole, because left() returns the
    // full string for -1. The list is taken by value, so the parser's own errors are untouched.
    const auto withoutPlaces = [](QStringList errors) {
        for (QString &error : errors)
            error = error.left(error.lastIndexOf(QLatin1String(" Line:")));
        return errors;
    };
    QCOMPARE(withoutPlaces(fromLines.errors()), withoutPlaces(fromFile.errors()));
    QCOMPARE(dumpTree(*fromLines.tree()), dumpTree(*fromFile.tree()));
}

// Tags with equal attributes are read alike; a change to one element leaves the others as read.
void tst_XmlParser::equalTagsStayApart()
{
    CTXmlParser parser(true);
    QVERIFY(parser.load(
            writeFile(QStringLiteral("doc.xml"),
                      prologue
                              + "<Document Version=\"1\"><Section><Border Width=\"1\" />"
                                "<Border Width=\"1\" /><Border Width=\"1\" /></Section>"
                                "</Document>"),
            writeFile(QStringLiteral("doc.dtd"), fixtureDtd)));
    // Starts a search that next() continues below, so no other search should come between the two
    // calls.
    CTParserTreeItem *first = parser.tree()->find(QStringLiteral("Border"), true);
    QVERIFY(first);
    // Extra may show up in the first Border only. If elements read from equal tags shared their
    // attributes, the other two would show it as well.
    QVERIFY(first->addAttribute(std::make_unique<CTXmlAttribute>("Extra", "x")));
    CTParserTreeItem *second = parser.tree()->next();
    QVERIFY(second);
    // Reserving room changes no value, but it does touch the element's attribute list, so the
    // second Border must still read exactly as before.
    second->element()->reserveAttributes(8);
    QCOMPARE(
            dumpTree(*parser.tree()),
            QStringLiteral("Document{Version=1}[Section[Border{Width=1,Bottom=,Extra=x} "
                           "Border{Width=1,Bottom=} Border{Width=1,Bottom=}] /Section] /Document"));
}

// Supplies main(); the moc output is included below since the test class is declared in this
// source file.
QTEST_MAIN(tst_XmlParser)
#include "tst_xmlparser.moc"
