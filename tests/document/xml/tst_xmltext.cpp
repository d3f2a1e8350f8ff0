/*
 * Table-driven checks for the text helpers that split a string into fields, cut out delimited
 * spans, tidy the white space of a tag and find or count characters. Qt Test runs a slot once for
 * each row that its matching _data slot adds, so a new case is normally just a new row. Fields and
 * spans are tested through two routes, a lookup by index and a full list, and both must give the
 * same answer. The remaining small helpers are checked directly in one slot without a table.
 */
#include "document/xml/xmltext.h"

#include <QTest>

class tst_XmlText : public QObject
{
    Q_OBJECT
private slots:
    void fieldAt_data();
    void fieldAt();
    void enclosedAt_data();
    void enclosedAt();
    void normaliseTag_data();
    void normaliseTag();
    void findNth_data();
    void findNth();
    void smallHelpers();
};

void tst_XmlText::fieldAt_data()
{
    // Values streamed into a row must follow the order and types of these columns, and QFETCH must
    // name the same types. That is why separators are held as QChar rather than plain char.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("quoteMode");
    QTest::addColumn<QChar>("openQuote");
    QTest::addColumn<QChar>("closeQuote");
    QTest::addColumn<QString>("expected");

    const QChar dq = QLatin1Char('"');
    const QChar comma = QLatin1Char(',');
    const QChar sp = QLatin1Char(' ');
    QTest::newRow("colour middle") << "255,128,0" << 1 << comma << 0 << dq << dq << "128";
    // The fields have indexes 0 to 2, so index 3 yields an empty string instead of failing.
    QTest::newRow("past the end") << "255,128,0" << 3 << comma << 0 << dq << dq << "";
    QTest::newRow("last field") << "255,128,0" << 2 << comma << 0 << dq << dq << "0";
    QTest::newRow("empty between separators") << "a,,b" << 1 << comma << 0 << dq << dq << "";
    QTest::newRow("negative index") << "a,b" << -1 << comma << 0 << dq << dq << "";
    QTest::newRow("quoted part kept whole")
            << "a \"b c\" d" << 1 << sp << 1 << dq << dq << "\"b c\"";
    // With quoting off the fields are a, "b, c" and d, so index 1 holds only the opening half of
    // the quoted part.
    QTest::newRow("quote mode 0 splits inside quotes")
            << "a \"b c\" d" << 1 << sp << 0 << dq << dq << "\"b";
    // Parentheses as quotes keep an enumeration with blanks as one field.
    QTest::newRow("parentheses") << "x (a | b) #IMPLIED" << 1 << sp << 1 << QChar('(') << QChar(')')
                                 << "(a | b)";
    // If only parentheses counted as quotes, the blank in "a b" would split it and index 2 would
    // be b" instead of c.
    QTest::newRow("double quote still toggles with parentheses")
            << "x \"a b\" c" << 2 << sp << 1 << QChar('(') << QChar(')') << "c";
}

void tst_XmlText::fieldAt()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QChar, separator);
    QFETCH(int, quoteMode);
    QFETCH(QChar, openQuote);
    QFETCH(QChar, closeQuote);
    QFETCH(QString, expected);
    // The :: is required: inside this class the plain name finds the test slot, which takes no
    // arguments.
    QCOMPARE(::fieldAt(text, index, separator, quoteMode, openQuote, closeQuote), expected);
    // QStringList::value() returns an empty string for a negative or too large index, which
    // matches the rows that expect "".
    QCOMPARE(splitFields(text, separator, quoteMode, openQuote, closeQuote).value(index), expected);
}

void tst_XmlText::enclosedAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QChar>("opening");
    QTest::addColumn<QChar>("closing");
    QTest::addColumn<int>("quoteMode");
    QTest::addColumn<QString>("expected");

    const QChar lt = QLatin1Char('<');
    const QChar gt = QLatin1Char('>');
    const QChar sp = QLatin1Char(' ');
    const QChar eq = QLatin1Char('=');
    QTest::newRow("tag") << "<Page ID=\"3\">" << 0 << lt << gt << 1 << "Page ID=\"3\"";
    QTest::newRow("quoted closing char") << "<A x=\"a>b\">" << 0 << lt << gt << 1 << "A x=\"a>b\"";
    // A blank opens the span and = closes it, which picks out attribute names and skips the
    // element name.
    QTest::newRow("names first") << "Border Width=\"1\" Style=\"1\"" << 0 << sp << eq << 1
                                 << "Width";
    QTest::newRow("names second") << "Border Width=\"1\" Style=\"1\"" << 1 << sp << eq << 1
                                  << "Style";
    // A later blank restarts the span, so the name is the word just before "=".
    QTest::newRow("restart") << "A junk x=\"1\"" << 0 << sp << eq << 1 << "x";
    QTest::newRow("values") << "A x=\"1 2\" y=\"3\"" << 0 << eq << sp << 1 << "\"1 2\"";
    // The second = opens a span, but no blank follows to close it, so index 1 is empty.
    QTest::newRow("unfinished span") << "A x=\"1\" y=\"3\"" << 1 << eq << sp << 1 << "";
    // The comma that closes b also opens the next span, giving b, c, d as candidates with c at
    // index 1.
    QTest::newRow("equal delimiters chain")
            << "a,b,c,d" << 1 << QChar(',') << QChar(',') << 0 << "c";
}

void tst_XmlText::enclosedAt()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QChar, opening);
    QFETCH(QChar, closing);
    QFETCH(int, quoteMode);
    QFETCH(QString, expected);
    QCOMPARE(::enclosedAt(text, index, opening, closing, quoteMode), expected);
    QCOMPARE(enclosedSpans(text, opening, closing, quoteMode).value(index), expected);
}

void tst_XmlText::normaliseTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks and tab") << "<A   x = \"1  2\"\ty=\"3\">"
                                    << "<A x=\"1  2\" y=\"3\">";
    QTest::newRow("leading blanks") << "  \t<A>"
                                    << "<A>";
    // Quotes protect runs of blanks, as in the first row, but not blanks next to an equals sign.
    QTest::newRow("blanks around = inside quotes") << "<A x=\"a = b\">"
                                                   << "<A x=\"a=b\">";
    QTest::newRow("empty element") << "<Page ID=\"3\"   />"
                                   << "<Page ID=\"3\" />";
    QTest::newRow("CR before LF stays") << "<A>\r\n"
                                        << "<A>\r\n";
    QTest::newRow("CR at the end stays") << "<A>\r"
                                         << "<A>\r";
    // A carriage return is kept before a line feed or at the end of the text; anywhere else it
    // counts as white space.
    QTest::newRow("lone CR becomes blank") << "<A\rx=\"1\">"
                                           << "<A x=\"1\">";
    // Everything after an unclosed quote is treated as quoted, so its three blanks survive.
    QTest::newRow("unterminated quote keeps blanks") << "<A x=\"1   2>"
                                                     << "<A x=\"1   2>";
}

void tst_XmlText::normaliseTag()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ::normaliseTag(text);
    // The helper edits its argument in place, so the fetched copy itself is compared.
    QCOMPARE(text, expected);
}

void tst_XmlText::findNth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << "a%b%c" << 0 << 1;
    QTest::newRow("second") << "a%b%c" << 1 << 3;
    // n counts from zero, so 2 asks for a third % where only two exist, at positions 1 and 3.
    QTest::newRow("fewer") << "a%b%c" << 2 << -1;
    QTest::newRow("none") << "abc" << 0 << -1;
}

void tst_XmlText::findNth()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(::findNth(text, QLatin1Char('%'), n), expected);
}

void tst_XmlText::smallHelpers()
{
    QCOMPARE(countChar(QStringLiteral("a,b,"), QLatin1Char(',')), 2);

    QString blanks = QStringLiteral(" a\tb  c ");
    removeBlanks(blanks);
    // Only space characters go; the tab stays.
    QCOMPARE(blanks, QStringLiteral("a\tbc"));

    // A negative number leaves its part out, so -1 here drops the position.
    QCOMPARE(appendPosition(QStringLiteral("m"), 12, -1), QStringLiteral("m Line:   12"));
    QCOMPARE(appendPosition(QStringLiteral("m"), 3, 7),
             QStringLiteral("m Line:   3   Position:   7"));
    QCOMPARE(appendPosition(QStringLiteral("m"), -1, -1), QStringLiteral("m"));

    QStringList lines {QStringLiteral("a"), QStringLiteral("b")};
    numberLines(lines);
    QCOMPARE(lines, QStringList({QStringLiteral("(0)a"), QStringLiteral("(1)b")}));
}

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included after the class
// definition.
QTEST_MAIN(tst_XmlText)
#include "tst_xmltext.moc"
