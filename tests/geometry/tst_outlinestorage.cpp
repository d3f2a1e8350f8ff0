/*
 * Checks that nodes, free shapes and rectangle shapes survive being written as XML and read back,
 * and what reading makes of odd or damaged attributes. A round trip goes from CTXmlWriter's lines
 * through readerFor(), which parses them against the DTD, into a fresh object that is compared
 * with the one written. The reading tests skip the writer and parse handmade lines instead.
 * Expected lines are spelled out in full, so a change to attribute order, number format or
 * indentation shows up here.
 */
#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"

#include <QTest>

namespace {

// Parses written lines through the shipped DTD, as a paste does, with the cursor on the top
// element; null when the DTD or the lines do not pass.
std::unique_ptr<CTOpen> readerFor(const QStringList &lines)
{
    // The caller owns the reader, and must keep it alive while reading, as the parsed tree is
    // reached through it.
    auto reader = std::make_unique<CTOpen>();
    if (!reader->parser()->dtd()->load(QStringLiteral(PARVANE_SHIPPED_DTD)))
        return nullptr;
    // splitTags() changes the list it is given, so it works on a copy of the caller's lines.
    QStringList items = lines;
    reader->parser()->splitTags(items);
    if (!reader->parser()->parse(items))
        return nullptr;
    // The readXml() calls in these tests start from the current element, so the cursor is set
    // before the reader is handed out.
    reader->tree()->first();
    return reader;
}

QStringList written(const CTNode &node)
{
    CTXmlWriter writer;
    node.writeXml(&writer);
    return writer.lines();
}

QList<CTNode> nodesOf(CTGShape &shape)
{
    // Copies the nodes out of their pointers, so that comparing two lists compares what the nodes
    // hold and not their addresses.
    QList<CTNode> result;
    for (const CTNode *node : shape.nodes())
        result.append(*node);
    return result;
}

} // namespace

class tst_OutlineStorage : public QObject
{
    Q_OBJECT
private slots:
    void nodeElement_data();
    void nodeElement();
    void nodeReading_data();
    void nodeReading();
    void shapeRoundTrip_data();
    void shapeRoundTrip();
    void shapeWithoutNodes();
    void rectShapeRoundTrip_data();
    void rectShapeRoundTrip();
    void rectShapeReadsCornersAsStored_data();
    void rectShapeReadsCornersAsStored();
    void rectShapeHoldsFarCornersNearThePage();
};

void tst_OutlineStorage::nodeElement_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("state");
    QTest::addColumn<QString>("line");
    // The three rows share their coordinates and differ only in the type word and the state digit.
    QTest::newRow("smooth corner") << 1 << true
                                   << "<Node X=\"10\" Y=\"-20\" alphaX=\"30\" alphaY=\"-20\" "
                                      "betaX=\"-10\" betaY=\"-20\" type=\"Smooth\" state=\"1\" />";
    QTest::newRow("plain corner") << 0 << false
                                  << "<Node X=\"10\" Y=\"-20\" alphaX=\"30\" alphaY=\"-20\" "
                                     "betaX=\"-10\" betaY=\"-20\" type=\"Corner\" state=\"0\" />";
    QTest::newRow("symmetrical")
            << 2 << false
            << "<Node X=\"10\" Y=\"-20\" alphaX=\"30\" alphaY=\"-20\" "
               "betaX=\"-10\" betaY=\"-20\" type=\"Symmetrical\" state=\"0\" />";
}

void tst_OutlineStorage::nodeElement()
{
    QFETCH(int, type);
    QFETCH(bool, state);
    QFETCH(QString, line);
    CTNode node(QPoint(10, -20));
    // The arms are 20 long on either side of the node and on one line, which already satisfies
    // Smooth and Symmetrical. setType() therefore moves nothing, and each row can expect the same
    // points.
    node.setControlPoints(QPoint(30, -20), QPoint(-10, -20));
    node.setType(type);
    node.setState(state);
    const QStringList lines = written(node);
    QCOMPARE(lines, QStringList {line});

    // The reader gets the lines just written, so the DTD has to accept the writer's own output as
    // well.
    const auto reader = readerFor(lines);
    QVERIFY(reader);
    CTNode read;
    read.readXml(reader.get());
    QCOMPARE(read, node);
    QCOMPARE(reader->current(), reader->tree()->first()); // back at the element's level
}

void tst_OutlineStorage::nodeReading_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("x");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<bool>("expectedState");
    QTest::addColumn<int>("expectedX");
    // Type words match exactly, case included; anything else leaves the default Corner.
    QTest::newRow("lower case word") << "smooth"
                                     << "0"
                                     << "5" << 0 << false << 5;
    // The contrast to the row above: with its exact spelling the word is recognised and gives type
    // 2.
    QTest::newRow("symmetrical") << "Symmetrical"
                                 << "0"
                                 << "5" << 2 << false << 5;
    QTest::newRow("empty type") << ""
                                << "0"
                                << "5" << 0 << false << 5;
    QTest::newRow("any non-zero state") << "Corner"
                                        << "7"
                                        << "5" << 0 << true << 5;
    // Text that is not a number reads as 0, which for the state means false. The element is still
    // read.
    QTest::newRow("no number") << "Corner"
                               << "x"
                               << "abc" << 0 << false << 0;
    // A damaged file's far-flung point is held half the largest page side (3567) beside the page.
    QTest::newRow("as far as kept") << "Corner"
                                    << "0"
                                    << "5349" << 0 << false << 5349;
    // In whole numbers half of 3567 is 1783, and the last coordinate on such a page is 3566, so
    // the upper bound is 3566 + 1783 = 5349.
    QTest::newRow("far beyond the page") << "Corner"
                                         << "0"
                                         << "209222" << 0 << false << 5349;
    // The lower bound is 1783 before the page's first coordinate, 0.
    QTest::newRow("far before the page") << "Corner"
                                         << "0"
                                         << "-90000" << 0 << false << -1783;
}

void tst_OutlineStorage::nodeReading()
{
    QFETCH(QString, type);
    QFETCH(QString, state);
    QFETCH(QString, x);
    // The arg() call with three strings fills all the places in one pass, so a percent sign in a
    // row's text could not be taken for a place.
    const QString line
            = QStringLiteral("<Node X=\"%1\" Y=\"2\" alphaX=\"3\" alphaY=\"4\" betaX=\"5\" "
                             "betaY=\"6\" type=\"%2\" state=\"%3\" />")
                      .arg(x, type, state);
    const auto reader = readerFor({line});
    QVERIFY(reader);
    CTNode node;
    node.readXml(reader.get());
    QTEST(node.type(), "expectedType");
    QTEST(node.state(), "expectedState");
    QTEST(node.position().x(), "expectedX");
    // Whatever the row put into X, type or state, the other attributes must still arrive
    // unchanged.
    QCOMPARE(node.beta(), QPoint(5, 6));
}

void tst_OutlineStorage::shapeRoundTrip_data()
{
    QTest::addColumn<bool>("rectangle");
    QTest::newRow("rectangle") << true;
    QTest::newRow("ellipse") << false;
}

void tst_OutlineStorage::shapeRoundTrip()
{
    QFETCH(bool, rectangle);
    CTShape shape(QPoint(10, 20), QPoint(109, 69), rectangle);
    // The shape starts with four nodes, and this one makes five, which the line count below relies
    // on.
    shape.insertNode(1, 0.25); // a Smooth node among them
    CTXmlWriter writer;
    shape.writeXml(&writer);
    const QStringList lines = writer.lines();
    // An opening line, one line for each of the five nodes, and a closing line.
    QCOMPARE(lines.size(), 1 + 5 + 1);
    // The centre is taken from the shape and not written as numbers, since the test is about
    // storage and not about where a centre lies.
    QCOMPARE(lines.first(),
             QStringLiteral("<Shape cX=\"%1\" cY=\"%2\">")
                     .arg(shape.center().x())
                     .arg(shape.center().y()));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("\t<Node X=\"")));
    QCOMPARE(lines.last(), QStringLiteral("</Shape>"));

    const auto reader = readerFor(lines);
    QVERIFY(reader);
    CTShape read;
    read.readXml(reader.get(), true);
    QCOMPARE(read.center(), shape.center());
    QCOMPARE(nodesOf(read), nodesOf(shape));
    QVERIFY(!read.outline()); // the owning block makes it after reading
    QCOMPARE(reader->current(), reader->tree()->first());
}

void tst_OutlineStorage::shapeWithoutNodes()
{
    // A self-closing element has no children to step into, so reading must cope with an empty
    // level and still take the centre from the attributes.
    const auto reader = readerFor({QStringLiteral("<Shape cX=\"1\" cY=\"2\" />")});
    QVERIFY(reader);
    CTShape read;
    read.readXml(reader.get(), true);
    QCOMPARE(read.nodeCount(), 0);
    QCOMPARE(read.center(), QPoint(1, 2));
}

void tst_OutlineStorage::rectShapeRoundTrip_data()
{
    // The angle read back has its own column because the stored text has fewer digits than the
    // angle written.
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("angleRead");
    QTest::newRow("unturned") << 0.0
                              << "<RectShape cX=\"60\" cY=\"45\" topLeftX=\"10\" topLeftY=\"20\" "
                                 "botRightX=\"109\" botRightY=\"69\" angle=\"0\" />"
                              << 0.0;
    QTest::newRow("turned") << 0.5
                            << "<RectShape cX=\"60\" cY=\"45\" topLeftX=\"10\" topLeftY=\"20\" "
                               "botRightX=\"109\" botRightY=\"69\" angle=\"0.5\" />"
                            << 0.5;
    // The file keeps six digits of the angle. With odd sides a corner turned by 30 degrees
    // lies half a unit from a whole one, and which way it rounds hangs on the digits dropped.
    QTest::newRow("turned back 30 degrees, sides odd")
            << degToRad(-30)
            << "<RectShape cX=\"60\" cY=\"45\" topLeftX=\"10\" topLeftY=\"20\" "
               "botRightX=\"109\" botRightY=\"69\" angle=\"5.75959\" />"
            << 5.75959;
}

void tst_OutlineStorage::rectShapeRoundTrip()
{
    // The angle given to rotate() is in radians. In the last row -30 degrees is written as the
    // same direction within one full turn, 330 degrees or 5.75959.
    QFETCH(double, angle);
    QFETCH(QString, line);
    QFETCH(double, angleRead);
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.rotate(QPoint(10, 20), angle);
    // The turn is about the top left corner, so the centre is set after it: that way each row can
    // expect cX 60 and cY 45 whatever the turn did.
    shape.setCenter(QPoint(60, 45));
    CTXmlWriter writer;
    shape.writeXml(&writer);
    QCOMPARE(writer.lines(), QStringList {line});

    const auto reader = readerFor(writer.lines());
    QVERIFY(reader);
    CTRectShape read;
    read.readXml(reader.get(), true);
    // The corners in the file are those of the unturned rectangle, the same in all three rows, and
    // the angle is kept beside them.
    QCOMPARE(read.rect(), shape.rect());
    QCOMPARE(read.center(), QPoint(60, 45));
    // Compared with the row's value and not with shape.angle(), which still has the digits that
    // the file drops.
    QCOMPARE(read.angle(), angleRead);
    // The turned corners must agree in whole units although the angle has lost digits, which is
    // what the third row is for.
    QCOMPARE(read.polygon(), shape.polygon());
    // Text lines go where they go in the written shape.
    CTShapeOutline written(&shape);
    // Here the outline exists straight after reading, whereas shapeRoundTrip() finds none on a
    // CTShape read with the same arguments.
    QVERIFY(read.outline());
    QCOMPARE(read.outline()->bounds(), written.bounds());
    QCOMPARE(read.outline()->lineRect(1, 13, 10), written.lineRect(1, 13, 10));
    // Two empty rectangles would also compare equal, so the line must have a real width.
    QVERIFY(read.outline()->lineRect(1, 13, 10).width() > 0);
}

// Corners the wrong way round are how a flip is stored, turned or not: read as they stand.
void tst_OutlineStorage::rectShapeReadsCornersAsStored_data()
{
    // The angle is a string here so that a row can hold text that is no number.
    QTest::addColumn<QString>("angle");
    QTest::addColumn<double>("angleRead");
    QTest::addColumn<QRect>("rect");
    // This QRect has its right edge left of its left edge: the width is 10 - 50 + 1 = -39 and the
    // height 20 - 40 + 1 = -19. Normalizing it on reading would lose the flip.
    QTest::newRow("turned") << QStringLiteral("1.5") << 1.5
                            << QRect(QPoint(50, 40), QPoint(10, 20));
    QTest::newRow("unturned") << QStringLiteral("0") << 0.0
                              << QRect(QPoint(50, 40), QPoint(10, 20));
    // An unreadable angle counts as 0 and leaves the corners as they are.
    QTest::newRow("angle no number")
            << QStringLiteral("turned") << 0.0 << QRect(QPoint(50, 40), QPoint(10, 20));
}

void tst_OutlineStorage::rectShapeReadsCornersAsStored()
{
    QFETCH(QString, angle);
    QFETCH(double, angleRead);
    QFETCH(QRect, rect);
    const auto reader = readerFor({QStringLiteral("<RectShape cX=\"0\" cY=\"0\" topLeftX=\"50\" "
                                                  "topLeftY=\"40\" botRightX=\"10\" "
                                                  "botRightY=\"20\" angle=\"%1\" />")
                                           .arg(angle)});
    QVERIFY(reader);
    CTRectShape read;
    read.readXml(reader.get(), true);
    QCOMPARE(read.rect(), rect);
    QCOMPARE(read.angle(), angleRead);
}

// As with nodes: a damaged file's far-flung corner is held half the largest page side beside it.
void tst_OutlineStorage::rectShapeHoldsFarCornersNearThePage()
{
    // One coordinate of each corner is far out and the other is on the page, so the test also
    // shows that each is held on its own.
    const auto reader = readerFor(
            {QStringLiteral("<RectShape cX=\"0\" cY=\"0\" topLeftX=\"-90000\" topLeftY=\"10\" "
                            "botRightX=\"300\" botRightY=\"209222\" angle=\"0\" />")});
    QVERIFY(reader);
    CTRectShape read;
    read.readXml(reader.get(), true);
    // -90000 becomes -1783 and 209222 becomes 5349, the same bounds as in nodeReading_data(),
    // while 10 and 300 pass unchanged.
    QCOMPARE(read.rect(), QRect(QPoint(-1783, 10), QPoint(300, 5349)));
}

QTEST_MAIN(tst_OutlineStorage)
#include "tst_outlinestorage.moc"
