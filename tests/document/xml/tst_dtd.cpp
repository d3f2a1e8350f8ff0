/*
 * Feeds small DTD texts to CTDtd and compares what it accepts, what it reports and the model it
 * builds of elements, attribute lists, entities and notations. Most tests write their text to a
 * temporary folder through loadText and then query the loaded object. The constructor's flag turns
 * reporting on, and some texts load only when it is off. The last test goes through CTXmlParser,
 * which loads a document together with its DTD, and then checks the document tree against the
 * content models.
 */
#include "document/xml/dtd.h"
#include "document/xml/parsertree.h"
#include "document/xml/xmlparser.h"

#include "fixturefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Dtd : public QObject
{
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void unreadableFileIsAnEmptyModel();
    void otherDeclarationsSkippedWithoutReporting();
    void attributeLists();
    void contentModel_data();
    void contentModel();
    void entities();
    void entityExpansionStaysBounded();
    void notations();
    void checkTree_data();
    void checkTree();

private:
    // Writes the text (ISO 8859-1) to a file of this test and loads it.
    bool loadText(CTDtd &dtd, const QByteArray &text);
    QString writeFile(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

// A name can be reused for one text after another: the fixture is opened with Truncate, so nothing
// of a longer earlier text is left. The folder is removed with the test object.
QString tst_Dtd::writeFile(const QString &name, const QByteArray &bytes)
{
    return writeFixture(m_dir, name, bytes);
}

bool tst_Dtd::loadText(CTDtd &dtd, const QByteArray &text)
{
    return dtd.load(writeFile(QStringLiteral("test.dtd"), text));
}

// Each row gives both the result of load and the exact error list, since the two are not tied: a
// text can load and still have reported something. The numbers in the messages count from 0.
void tst_Dtd::load_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("empty file") << QByteArray() << true << QStringList();
    // The declaration keyword may be in lower case. The content keyword is matched as written, so
    // "Empty" in a later row fails.
    QTest::newRow("keywords upper-cased")
            << QByteArray("<!element Page EMPTY>\n<!ELEMENT Doc ANY>") << true << QStringList();
    QTest::newRow("declaration over two lines")
            << QByteArray("<!ELEMENT Page\n  (#PCDATA)>\n<!ATTLIST Page\nID CDATA #REQUIRED>")
            << true << QStringList();
    QTest::newRow("Empty not recognised")
            << QByteArray("<!ELEMENT Page Empty>") << false
            << QStringList {"DTD Error:  'Unknown Childs Type' Line:   0"};
    QTest::newRow("default without keyword")
            << QByteArray("<!ELEMENT Page EMPTY>\n<!ATTLIST Page ID CDATA \"5\">") << false
            << QStringList {"DTD Error:  'Untype Attribute (Must Be #REQUIRED, #FIXED or "
                            "#IMPLIED)' Line:   1"};
    QTest::newRow("unknown attribute type")
            << QByteArray("<!ATTLIST Page ID NUMBER #IMPLIED>") << false
            << QStringList {"DTD Error:  'Untype Attribute Value (Must Be CDATA, ID, ENTITY or "
                            "Multiple)' Line:   0"};
    QTest::newRow("comment") << QByteArray("<!-- a comment -->") << false
                             << QStringList {"DTD Error:  'Unknown Command In' Line:   0"};
    QTest::newRow("keyword without !")
            << QByteArray("<ELEMENT Page EMPTY>") << false
            << QStringList {"DTD Error:  'Command Not Found In' Line:   0"};
    // All of this text is on one line of the file, yet the report says 1: the number is the index
    // of the item ending in ">", and the junk belongs to the second item.
    QTest::newRow("text between declarations")
            << QByteArray("<!ELEMENT A EMPTY> junk <!ELEMENT B EMPTY>") << false
            << QStringList {"DTD Error:  'Invalid Symbol In' Line:   1"};
    // One mistake in the text gives two messages: the first names the bad character, and the
    // second follows because the element is left without a usable content type.
    QTest::newRow("bad character in content model")
            << QByteArray("<!ELEMENT A (B/C)>") << false
            << QStringList {"DTD Error:  'Invalid Symbol In' Line:   0",
                            "DTD Error:  'Unknown Childs Type' Line:   0"};
    QTest::newRow("mixed connectors")
            << QByteArray("<!ELEMENT A (A, B | C)>") << false
            << QStringList {"DTD Error:  'The Childs Identification line Have Invalid Symbol' "
                            "Line:   0",
                            "DTD Error:  'Unknown Childs Type' Line:   0"};
    QTest::newRow("unclosed group")
            << QByteArray("<!ELEMENT A ((B)>") << false
            << QStringList {"DTD Error:  'The Childs Identification line Have Invalid Symbol' "
                            "Line:   0",
                            "DTD Error:  'Unknown Childs Type' Line:   0"};
    QTest::newRow("indicator without name")
            << QByteArray("<!ELEMENT A (B, *)>") << false
            << QStringList {"DTD Error:  'The Childs Identification line Have Invalid Symbol' "
                            "Line:   0",
                            "DTD Error:  'Unknown Childs Type' Line:   0"};
    // Reported with the last line's index; the declarations are then not parsed.
    QTest::newRow("< inside a declaration")
            << QByteArray("<!ELEMENT A <EMPTY>\n<!ELEMENT B EMPTY>") << false
            << QStringList {"DTD Error:  'Tag Does not Closed' Line:   1"};
    QTest::newRow("entity without value")
            << QByteArray("<!ENTITY x>") << false
            << QStringList {"DTD Error:  'Unknown Entity Name' Line:   0"};
    // The message does not stop the load here, so the declaration that follows is still read and
    // load returns true.
    QTest::newRow("unquoted entity value is reported and kept")
            << QByteArray("<!ENTITY x abc>\n<!ELEMENT A EMPTY>") << true
            << QStringList {"DTD Error:  'Unknown Entity Name' Line:   0"};
    // The tail has no closing ">", so it never becomes an item and its "<" raises no error. Junk
    // in front of a further declaration does raise one.
    QTest::newRow("text after the last declaration is dropped")
            << QByteArray("<!ELEMENT A EMPTY> trailing <junk") << true << QStringList();
}

void tst_Dtd::load()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, loaded);
    QFETCH(QStringList, errors);
    CTDtd dtd(true);
    QCOMPARE(loadText(dtd, text), loaded);
    QCOMPARE(dtd.errors(), errors);
}

// A file that cannot be opened counts as a DTD without declarations: load returns true and reports
// nothing. Loading a valid file first shows that the old model is cleared and not left in place.
void tst_Dtd::unreadableFileIsAnEmptyModel()
{
    CTDtd dtd(true);
    QVERIFY(loadText(dtd, "<!ELEMENT A EMPTY>"));
    QVERIFY(dtd.findElement(QStringLiteral("A")));
    QVERIFY(dtd.load(m_dir.filePath(QStringLiteral("missing.dtd"))));
    QVERIFY(!dtd.findElement(QStringLiteral("A")));
    QVERIFY(dtd.errors().isEmpty());
}

// With reporting off, a comment, which fails the load in reporting mode, is passed over and the
// element after it is read.
void tst_Dtd::otherDeclarationsSkippedWithoutReporting()
{
    CTDtd dtd(false);
    QVERIFY(loadText(dtd, "<!-- note -->\n<!ELEMENT A EMPTY>"));
    QVERIFY(dtd.findElement(QStringLiteral("A")));
    QVERIFY(dtd.errors().isEmpty());

    // A "<" inside a declaration fails the load through its message, and so only while reporting.
    const QByteArray doubled = "<<!ELEMENT A EMPTY>\n<!ELEMENT B EMPTY>";
    QVERIFY(loadText(dtd, doubled));
    QVERIFY(dtd.findElement(QStringLiteral("B")));
    CTDtd reporting(true);
    QVERIFY(!loadText(reporting, doubled));
    QCOMPARE(reporting.errors(), QStringList {"DTD Error:  'Tag Does not Closed' Line:   1"});
}

// Several attributes can stand in one list, and a default value may follow #IMPLIED. A second list
// for an element already listed adds nothing, so Other is not found. Types and default keywords
// are accepted in lower case, as "id" and "#implied" show.
void tst_Dtd::attributeLists()
{
    CTDtd dtd(true);
    QVERIFY(loadText(dtd,
                     "<!ATTLIST Page ID CDATA #REQUIRED TopMargin CDATA #IMPLIED \"20\">\n"
                     "<!ATTLIST Border Kind (solid|dash) #FIXED \"solid\" Note ENTITY #implied "
                     "Key id #IMPLIED>\n"
                     "<!ATTLIST Page Other CDATA #IMPLIED>"));
    const CTDtdAtlist *page = dtd.findAtlist(QStringLiteral("Page"));
    QVERIFY(page);
    QCOMPARE(page->attributes.size(), size_t(2)); // the first list for Page wins
    const CTDtdAttr *id = CTDtd::findAttr(page, QStringLiteral("ID"));
    QVERIFY(id);
    QCOMPARE(id->defaultKind, int(CTDtdAttr::Required));
    const CTDtdAttr *margin = CTDtd::findAttr(page, QStringLiteral("TopMargin"));
    QVERIFY(margin);
    QCOMPARE(margin->defaultKind, int(CTDtdAttr::Implied));
    QCOMPARE(margin->defaultValue, QStringLiteral("20"));
    QVERIFY(!CTDtd::findAttr(page, QStringLiteral("Other")));
    // A null list gives null, so the result of findAtlist can be passed on without a check.
    QVERIFY(!CTDtd::findAttr(nullptr, QStringLiteral("ID")));

    const CTDtdAtlist *border = dtd.findAtlist(QStringLiteral("Border"));
    QVERIFY(border);
    QCOMPARE(border->attributes.size(), size_t(3));
    QCOMPARE(border->attributes[0].type, int(CTDtdAttr::Enumeration));
    // An enumeration keeps its source text, brackets included, whereas the quotes around the
    // default value are removed.
    QCOMPARE(border->attributes[0].enumeration, QStringLiteral("(solid|dash)"));
    QCOMPARE(border->attributes[0].defaultKind, int(CTDtdAttr::Fixed));
    QCOMPARE(border->attributes[0].defaultValue, QStringLiteral("solid"));
    QCOMPARE(border->attributes[1].type, int(CTDtdAttr::Entity));
    QCOMPARE(border->attributes[1].defaultValue, QString());
    QCOMPARE(border->attributes[2].type, int(CTDtdAttr::Id));
}

// Tokens as "text/kind/occurrence", in list order.
static QStringList describe(const std::vector<CTChildItemToken> &tokens)
{
    QStringList result;
    for (const CTChildItemToken &t : tokens)
        result << QStringLiteral("%1/%2/%3").arg(t.text).arg(t.kind).arg(t.occurrence);
    return result;
}

// A group's connector and its indicator both sit on the "(" token: (C | D)* becomes "(/0/2", while
// its ")" stays neutral as ")/2/3". A name has no connector of its own, so its kind is 2, and a
// group of one item such as (#PCDATA) has kind 2 as well.
void tst_Dtd::contentModel_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QStringList>("tokens");
    // kind: 0 choice, 1 sequence, 2 none; occurrence: 0 ?, 1 +, 2 *, 3 once
    QTest::newRow("sequence with indicators")
            << QByteArray("<!ELEMENT Doc (Section+, Guides?)>")
            << QStringList {"(/1/3", "Section/2/1", "Guides/2/0", ")/2/3"};
    QTest::newRow("pcdata") << QByteArray("<!ELEMENT Titbit (#PCDATA)>")
                            << QStringList {"(/2/3", "#PCDATA/2/3", ")/2/3"};
    QTest::newRow("nested with group indicator")
            << QByteArray("<!ELEMENT A (B, (C | D)*, E)>")
            << QStringList {"(/1/3", "B/2/3", "(/0/2", "C/2/3", "D/2/3", ")/2/3", "E/2/3", ")/2/3"};
    QTest::newRow("blanks removed") << QByteArray("<!ELEMENT A ( B , C ) >")
                                    << QStringList {"(/1/3", "B/2/3", "C/2/3", ")/2/3"};
}

void tst_Dtd::contentModel()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QStringList, tokens);
    CTDtd dtd(true);
    QVERIFY2(loadText(dtd, declaration), qPrintable(dtd.errors().join(u'\n')));
    QCOMPARE(dtd.elements().size(), size_t(1));
    const CTDtdElement *element = dtd.elements().front().get();
    QCOMPARE(element->contentKind, int(CTDtdElement::ContentModel));
    QCOMPARE(describe(element->tokens), tokens);
    // findChild must return a token for #PCDATA exactly where the expected list contains one, and
    // null in the other rows.
    QCOMPARE(CTDtd::findChild(element, QStringLiteral("#PCDATA")) != nullptr,
             tokens.contains(QStringLiteral("#PCDATA/2/3")));
}

void tst_Dtd::entities()
{
    CTDtd dtd(true);
    QVERIFY2(loadText(dtd,
                      "<!ENTITY % coords \"X CDATA #REQUIRED Y CDATA #REQUIRED\">\n"
                      "<!ENTITY copy \"&#38;#60;c&#62;\">\n"
                      "<!ENTITY logo SYSTEM \"logo.png\">\n"
                      "<!ENTITY % self \"%self;\">\n"
                      "<!ATTLIST Node %coords; Kind CDATA #IMPLIED \"%missing;\">"),
             qPrintable(dtd.errors().join(u'\n')));

    const CTDtdEntity *coords = dtd.findEntity(QStringLiteral("coords"), CTDtdEntity::Parameter);
    QVERIFY(coords);
    // Parameter and general entities are kept apart, so a name declared as one kind must not be
    // found as the other.
    QVERIFY(!dtd.findEntity(QStringLiteral("coords"), CTDtdEntity::General));
    // One pass: the "&" made from "&#38;" does not start another reference.
    const CTDtdEntity *copy = dtd.findEntity(QStringLiteral("copy"), CTDtdEntity::General);
    QVERIFY(copy);
    QCOMPARE(copy->value, QStringLiteral("&#60;c>"));
    const CTDtdEntity *logo = dtd.findEntity(QStringLiteral("logo"), CTDtdEntity::General);
    QVERIFY(logo);
    QCOMPARE(logo->external, int(CTDtdEntity::System));
    // For an external entity the value is the identifier itself, without its quotes.
    QCOMPARE(logo->value, QStringLiteral("logo.png"));
    // A reference in a value is expanded once, never recursively.
    QCOMPARE(dtd.findEntity(QStringLiteral("self"), CTDtdEntity::Parameter)->value,
             QStringLiteral("%self;"));

    const CTDtdAtlist *node = dtd.findAtlist(QStringLiteral("Node"));
    QVERIFY(node);
    // References are replaced before the attributes are read: %coords; supplies X and Y, and Kind
    // makes three.
    QCOMPARE(node->attributes.size(), size_t(3));
    QCOMPARE(node->attributes[1].name, QStringLiteral("Y"));
    // A reference to an unknown entity stays in the text as written and is not an error.
    QCOMPARE(node->attributes[2].defaultValue, QStringLiteral("%missing;"));
}

// Expansion has a ceiling: after loading, no item may be longer than 2^21 = 2,097,152 characters.
// Reaching it is not an error, so load still returns true.
void tst_Dtd::entityExpansionStaysBounded()
{
    // Each entity doubles the one before: unbounded, the last would hold 2^40 characters.
    QByteArray text = "<!ENTITY % e0 \"xxxxxxxx\">\n";
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral("<!ENTITY %% e%1 \"%%e%2;%%e%2;\">\n").arg(i).arg(i - 1).toLatin1();
    text += "<!ELEMENT A EMPTY>";
    CTDtd dtd(true);
    QVERIFY(loadText(dtd, text));
    for (const QString &item : dtd.lines())
        QVERIFY(item.size() <= (1 << 21));
    // This element is declared after all the entities, so finding it shows that the limit does not
    // end the reading early.
    QVERIFY(dtd.findElement(QStringLiteral("A")));
}

void tst_Dtd::notations()
{
    CTDtd dtd(true);
    QVERIFY(loadText(dtd,
                     "<!NOTATION gif SYSTEM \"image/gif\" \"viewer\">\n"
                     "<!NOTATION png PUBLIC \"-//png\" \"png.exe\">\n"
                     "<!NOTATION bmp \"bmp.exe\" \"viewer\">"));
    // The third declaration has neither SYSTEM nor PUBLIC, which is reported with index 2. The
    // load still succeeds, and the notation is kept with its first string as the identifier.
    QCOMPARE(dtd.errors(), QStringList {"DTD Error:  'Unknown Entity Name' Line:   2"});
    QCOMPARE(dtd.findNotation(QStringLiteral("gif"))->kind, int(CTDtdNotation::System));
    // Unlike the value of an entity, the identifier of a notation keeps its quotes.
    QCOMPARE(dtd.findNotation(QStringLiteral("gif"))->identifier, QStringLiteral("\"image/gif\""));
    QCOMPARE(dtd.findNotation(QStringLiteral("png"))->kind, int(CTDtdNotation::Public));
    QCOMPARE(dtd.findNotation(QStringLiteral("png"))->identifier, QStringLiteral("\"-//png\""));
    QCOMPARE(dtd.findNotation(QStringLiteral("bmp"))->identifier, QStringLiteral("\"bmp.exe\""));
    QVERIFY(!dtd.findNotation(QStringLiteral("jpg")));

    // The identifier must be followed by one further field.
    for (const QByteArray &text :
         {QByteArray("<!NOTATION gif>"), QByteArray("<!NOTATION gif SYSTEM \"image/gif\">")}) {
        CTDtd broken(true);
        QVERIFY(!loadText(broken, text));
        QCOMPARE(broken.errors(), QStringList {"DTD Error:  'Unknown Entity Name' Line:   0"});
    }
}

// Each body is the content of Document, checked against (Section+, Guides?), where a Section may
// hold Page, Border and Note in any number and order.
void tst_Dtd::checkTree_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::newRow("sequence") << QByteArray("<Section></Section><Section></Section><Guides/>")
                              << true;
    QTest::newRow("optional left out") << QByteArray("<Section></Section>") << true;
    QTest::newRow("required child missing") << QByteArray("<Guides/>") << false;
    QTest::newRow("wrong order") << QByteArray("<Guides/><Section></Section>") << false;
    QTest::newRow("optional twice") << QByteArray("<Section></Section><Guides/><Guides/>") << false;
    // The star applies to the whole choice, so each repetition may pick another branch.
    QTest::newRow("choice repeated")
            << QByteArray("<Section><Page/><Border/><Page/></Section>") << true;
    // Page is allowed in Section, but the Border inside it breaks Page's own EMPTY, so the check
    // has to go down the tree.
    QTest::newRow("element where EMPTY")
            << QByteArray("<Section><Page><Border/></Page></Section>") << false;
    QTest::newRow("text") << QByteArray("<Section><Note>hello\nworld</Note></Section>") << true;
    QTest::newRow("undeclared child") << QByteArray("<Section><Frame/></Section>") << false;
}

void tst_Dtd::checkTree()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    const QString dtdPath = writeFile(QStringLiteral("tree.dtd"),
                                      "<!ELEMENT Document (Section+, Guides?)>\n"
                                      "<!ELEMENT Section (Page | Border | Note)*>\n"
                                      "<!ELEMENT Page EMPTY>\n<!ELEMENT Border EMPTY>\n"
                                      "<!ELEMENT Guides EMPTY>\n<!ELEMENT Note (#PCDATA)>\n");
    const QString docPath
            = writeFile(QStringLiteral("tree.xml"),
                        "\n<?XML?>\n<!DOCTYPE x>\n<?XML?>\n<Document>" + body + "</Document>");
    CTXmlParser parser(true);
    // Loading must succeed in each row, the invalid ones too: the content models are applied by
    // checkTree and not by the parser's load.
    QVERIFY2(parser.load(docPath, dtdPath), qPrintable(parser.errors().join(u'\n')));
    CTDtd *dtd = parser.dtd();
    QCOMPARE(dtd->checkTree(*parser.tree()), valid);
    // checkTree reports what it rejects in the DTD's own error list. Nothing may be left there
    // from loading, so an empty list and a valid tree must coincide.
    QCOMPARE(dtd->errors().isEmpty(), valid);
}

QTEST_MAIN(tst_Dtd)
#include "tst_dtd.moc"
