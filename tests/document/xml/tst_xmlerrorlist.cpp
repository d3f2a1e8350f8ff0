/*
 * Tests the messages that CTXmlErrorList makes from a kind, a code and a line number. One test
 * adds a single error per data row and compares the resulting list; the other checks the order of
 * two errors and that clear() empties the list.
 */
#include "document/xml/xmlerrorlist.h"

#include <QTest>

class tst_XmlErrorList : public QObject
{
    Q_OBJECT
private slots:
    void message_data();
    void message();
    void keepsOrderAndClears();
};

void tst_XmlErrorList::message_data()
{
    // Kind 1 gives "XML Error" and kind 0 "DTD Error"; the code then picks the text for that kind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("xml with line")
            << 1 << 1 << 12 << QStringList {"XML Error:  'Invalid Tag Closed' Line:   12"};
    QTest::newRow("xml without line")
            << 1 << 1 << -1 << QStringList {"XML Error:  'Invalid Tag Closed'"};
    QTest::newRow("xml quote") << 1 << 4 << 0
                               << QStringList {"XML Error:  'Invalid Value Of Attribute (\" Symbol "
                                               "Is Expecting)' Line:   0"};
    QTest::newRow("xml required") << 1 << 6 << 2
                                  << QStringList {"XML Error:  'Required Attribute Is Missing' "
                                                  "Line:   2"};
    QTest::newRow("xml fixed") << 1 << 7 << 2
                               << QStringList {"XML Error:  'Fixed Attribute Can Not Be Set' "
                                               "Line:   2"};
    QTest::newRow("dtd first") << 0 << 0 << 3
                               << QStringList {"DTD Error:  'Tag Does not Closed' Line:   3"};
    QTest::newRow("dtd last") << 0 << 11 << 0
                              << QStringList {"DTD Error:  'Unknown Entity Type' Line:   0"};
    // From here on nothing may be added: the last valid codes are 7 for XML and 11 for DTD, so 8
    // and 12 are just past the end.
    QTest::newRow("unknown kind") << 2 << 0 << 1 << QStringList {};
    QTest::newRow("xml code past the table") << 1 << 8 << 1 << QStringList {};
    QTest::newRow("dtd code past the table") << 0 << 12 << 1 << QStringList {};
    QTest::newRow("negative code") << 0 << -1 << 1 << QStringList {};
}

void tst_XmlErrorList::message()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(int, line);
    QFETCH(QStringList, expected);
    CTXmlErrorList errors;
    errors.add(kind, code, line);
    QCOMPARE(errors.list(), expected);
    QCOMPARE(errors.isEmpty(), expected.isEmpty());
}

void tst_XmlErrorList::keepsOrderAndClears()
{
    CTXmlErrorList errors;
    errors.add(CTXmlErrorList::Xml, 4, 5);
    errors.add(CTXmlErrorList::Xml, 2, 5);
    QCOMPARE(errors.list().size(), 2);
    QVERIFY(errors.list().at(0).contains(QStringLiteral("Invalid Value")));
    QVERIFY(errors.list().at(1).contains(QStringLiteral("Attribute Definition")));
    errors.clear();
    QVERIFY(errors.isEmpty());
}

QTEST_MAIN(tst_XmlErrorList)
#include "tst_xmlerrorlist.moc"
