/*
 * Exercises the element type and the cursor tree that hold a document. Items hang below a root
 * named ROOT; the cursor is a current item plus the parent whose level it is on, so it can stand
 * on a level with no current item. Two build orders are covered: a writer goes down before it
 * inserts and up to close, while a parser inserts first and adds a closing item beside the
 * element. Further tests fix what happens at the ends of a level, above the top, after a search or
 * a clear, and when a very deep tree is released.
 */
#include "document/xml/parsertree.h"

#include <QTest>

#include <memory>

namespace {

// Naming the element turns it from the initial text kind into a named one. The caller owns it
// until it is moved into insert().
std::unique_ptr<CTXmlElement> named(const QString &name)
{
    auto e = std::make_unique<CTXmlElement>();
    e->setName(name);
    return e;
}

// Gives "-" when there is no item, the mark the data tables use. A text element has a null name
// instead, so the two cases stay apart.
QString nameOf(const CTParserTreeItem *item)
{
    return item ? item->element()->name() : QStringLiteral("-");
}

// Top level: A (children A1, A2 (child A2a)), B, C (child C1); built as a writer builds it.
void buildSample(CTParserTree &tree)
{
    // Going down first makes the new element a child of the current one. On the empty tree down()
    // fails and changes nothing, so "A" lands at the top level.
    const auto open = [&](const char *name) {
        tree.down();
        tree.insert(named(QLatin1String(name)));
    };
    open("A");
    open("A1");
    tree.up();
    open("A2");
    open("A2a");
    // One up() per closed element: A2a to A2, A2 to A, A to the root. The down() inside the next
    // open() then returns to the top level, which is why B becomes a sibling of A. The sample ends
    // on the root too, so tests call toTop() or search from the top before they rely on the
    // cursor.
    tree.up();
    tree.up();
    tree.up();
    open("B");
    tree.up();
    open("C");
    open("C1");
    tree.up();
    tree.up();
}

} // namespace

class tst_ParserTree : public QObject
{
    Q_OBJECT
private slots:
    void elementAttributes();
    void elementKinds();
    void freshTree();
    void writerPatternNestsAndCountsDepth();
    void parserPatternPutsClosingItemAfterElement();
    void levelMoves_data();
    void levelMoves();
    void childOutOfRangeKeepsCursor_data();
    void childOutOfRangeKeepsCursor();
    void upPastTheTop();
    void find_data();
    void find();
    void findLeavesAConsistentCursor();
    void findElementMatchesIdentity();
    void clearStartsOver();
    void deepTreeIsReleasedWithoutRecursion();
};

void tst_ParserTree::elementAttributes()
{
    CTXmlElement e;
    // -1 means there is no list at all, as opposed to 0 for an empty one. The refused null below
    // must not create a list.
    QCOMPARE(e.attributeCount(), -1);
    QVERIFY(!e.attributes());
    QVERIFY(!e.attribute(0));
    QVERIFY(!e.attribute(QStringLiteral("ID")));
    QVERIFY(!e.addAttribute(nullptr));
    QCOMPARE(e.attributeCount(), -1);

    QVERIFY(e.addAttribute(std::make_unique<CTXmlAttribute>("ID", "3")));
    QVERIFY(e.addAttribute(std::make_unique<CTXmlAttribute>("Width", "1")));
    QVERIFY(e.addAttribute(std::make_unique<CTXmlAttribute>("ID", "4")));
    QCOMPARE(e.attributeCount(), 3);
    QCOMPARE(e.attribute(1)->name(), QStringLiteral("Width"));
    // Valid indexes are 0 to 2 here; one past the end and a negative one both give null.
    QVERIFY(!e.attribute(3));
    QVERIFY(!e.attribute(-1));
    // By name, the first one wins.
    QCOMPARE(e.attribute(QStringLiteral("ID"))->value(), QStringLiteral("3"));
    QVERIFY(!e.attribute(QStringLiteral("Style")));

    // An empty list is still a list.
    e.setAttributes(std::make_unique<CTXmlAttributeList>());
    QCOMPARE(e.attributeCount(), 0);
    // Setting null removes the list, so the count goes from 0 back to -1.
    e.setAttributes(nullptr);
    QCOMPARE(e.attributeCount(), -1);
}

void tst_ParserTree::elementKinds()
{
    CTXmlElement e;
    // A new element counts as text even before it has any; its text list is created by the first
    // addText().
    QCOMPARE(e.kind(), int(CTXmlElement::Text));
    QVERIFY(e.name().isNull());
    QVERIFY(!e.text());

    e.addText(QStringLiteral("one"));
    e.addText(QStringLiteral("two"));
    QCOMPARE(*e.text(), QStringList({"one", "two"}));

    e.setName(QStringLiteral("Page"));
    QCOMPARE(e.kind(), int(CTXmlElement::Named));
    QCOMPARE(e.name(), QStringLiteral("Page"));
    // Adding text to a named element has no effect, and the two lines from before remain.
    e.addText(QStringLiteral("ignored"));
    QCOMPARE(e.text()->size(), 2);

    // Unlike addText(), setText() replaces the lines and turns a named element back into a text
    // one.
    e.setText(std::make_unique<QStringList>(QStringList {"x"}));
    QCOMPARE(e.kind(), int(CTXmlElement::Text));
    QCOMPARE(*e.text(), QStringList {"x"});
}

void tst_ParserTree::freshTree()
{
    CTParserTree tree;
    QVERIFY(!tree.current());
    QVERIFY(!tree.currentElement());
    // A fresh cursor has a parent but no current item: it stands on the empty level below the
    // root.
    QVERIFY(tree.parent());
    QCOMPARE(tree.parent()->element()->name(), QStringLiteral("ROOT"));
    QCOMPARE(tree.parent()->attributeCount(), -1);
    QVERIFY(!tree.parent()->parent());
    QCOMPARE(tree.currentAttributeCount(), -1);
    QVERIFY(!tree.attribute(0));
    // The count runs one behind the number of inserted items: -1 for none, 0 after the first
    // insert.
    QCOMPARE(tree.itemCount(), -1);
    // With no current item there is nothing to go down into, so the call fails and the depth stays
    // 0.
    QVERIFY(!tree.down());
    QCOMPARE(tree.depth(), 0);
    QVERIFY(!tree.first());
    QVERIFY(!tree.toTop());
    // A search covers the items below the root, not the root itself.
    QVERIFY(!tree.find(QStringLiteral("ROOT"), true));
}

void tst_ParserTree::writerPatternNestsAndCountsDepth()
{
    CTParserTree tree;
    QVERIFY(!tree.down()); // the first element lands at the top level
    CTParserTreeItem *doc = tree.insert(named("Document"));
    // The inserted item becomes current, which lets the next down() go into it.
    QCOMPARE(tree.current(), doc);
    QCOMPARE(tree.depth(), 0);

    QVERIFY(tree.down());
    CTParserTreeItem *section = tree.insert(named("Section"));
    QCOMPARE(tree.depth(), 1);
    QCOMPARE(section->parent(), doc);

    tree.down();
    tree.insert(named("Page"));
    QCOMPARE(tree.depth(), 2);
    // Up to Section and down again returns to the same level, so the second Page is added as a
    // sibling and not below the first.
    tree.up();
    tree.down();
    CTParserTreeItem *page2 = tree.insert(named("Page"));
    QCOMPARE(tree.depth(), 2);
    QCOMPARE(page2->parent(), section);
    QCOMPARE(section->children()->size(), size_t(2));
    // The three calls lead from Page to Section, Document and the root, taking the depth from 2 to
    // -1. Four items were inserted, hence a count of 3.
    tree.up();
    tree.up();
    tree.up();
    QCOMPARE(tree.depth(), -1);
    QCOMPARE(tree.itemCount(), 3);

    // Going to the top also sets the depth back to 0, wherever the cursor was.
    QCOMPARE(tree.toTop(), doc);
    QCOMPARE(nameOf(tree.parent()), QStringLiteral("ROOT"));
    QCOMPARE(tree.depth(), 0);
}

void tst_ParserTree::parserPatternPutsClosingItemAfterElement()
{
    CTParserTree tree;
    tree.insert(named("Section"));
    tree.down();
    CTParserTreeItem *page = tree.insert(named("Page"));
    page->addAttribute(std::make_unique<CTXmlAttribute>("ID", "3"));
    // Back on Section before the closing item is inserted; without this step "/Section" would
    // become a child beside Page.
    tree.up();
    tree.insert(named("/Section"));

    tree.toTop();
    QCOMPARE(nameOf(tree.current()), QStringLiteral("Section"));
    QCOMPARE(nameOf(tree.next()), QStringLiteral("/Section"));
    // Stepping past the last item leaves no current item. The level is kept, so first() below can
    // find Section again.
    QVERIFY(!tree.next());
    QVERIFY(!tree.current());

    tree.first();
    // Entering a level that has items makes its first one current, with no extra call to first().
    QVERIFY(tree.down());
    QCOMPARE(tree.current(), page);
    QCOMPARE(tree.currentAttributeCount(), 1);
    QCOMPARE(tree.attribute(0)->value(), QStringLiteral("3"));
    QVERIFY(!tree.attribute(1));
}

void tst_ParserTree::levelMoves_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("expected"); // name after each move, "-" for none

    // Both lists of a row have the same length: one expected name for the cursor after each move.
    QTest::newRow("forward") << QStringList {"first", "next", "next", "next"}
                             << QStringList {"A", "B", "C", "-"};
    QTest::newRow("backward") << QStringList {"last", "prev", "prev", "prev"}
                              << QStringList {"C", "B", "A", "-"};
    // Once there is no current item, next and prev have no place to start from. It takes first,
    // last or itemAt to get back onto the level.
    QTest::newRow("moving from none stays none")
            << QStringList {"first", "prev", "next"} << QStringList {"A", "-", "-"};
    // An index outside the level clears the current item here, whereas child() leaves the cursor
    // alone.
    QTest::newRow("itemAt") << QStringList {"itemAt1", "next", "itemAt3", "itemAt-1", "itemAt0"}
                            << QStringList {"B", "C", "-", "-", "A"};
    // The "up" starts with no current item and still reaches C, because it relies on the
    // remembered parent.
    QTest::newRow("down and up") << QStringList {"itemAt2", "down", "next", "up", "prev"}
                                 << QStringList {"C", "C1", "-", "C", "B"};
    // A leaf can be entered as well. The level is empty, so first finds nothing, and up returns to
    // B.
    QTest::newRow("down into a leaf") << QStringList {"itemAt1", "down", "first", "up", "next"}
                                      << QStringList {"B", "-", "-", "B", "C"};
}

void tst_ParserTree::levelMoves()
{
    QFETCH(QStringList, moves);
    QFETCH(QStringList, expected);
    CTParserTree tree;
    buildSample(tree);
    tree.toTop();

    for (qsizetype i = 0; i < moves.size(); ++i) {
        // The index is what follows the six letters of itemAt, so "itemAt-1" asks for -1.
        const QString &m = moves.at(i);
        CTParserTreeItem *result = nullptr;
        if (m == "first")
            result = tree.first();
        else if (m == "last")
            result = tree.last();
        else if (m == "next")
            result = tree.next();
        else if (m == "prev")
            result = tree.prev();
        else if (m.startsWith("itemAt"))
            result = tree.itemAt(m.mid(6).toInt());
        else if (m == "down")
            QVERIFY(tree.down());
        else if (m == "up")
            QVERIFY(tree.up());
        // down and up report success and not an item, so there is no result to compare for them.
        if (m != "down" && m != "up")
            QCOMPARE(result, tree.current());
        QVERIFY2(nameOf(tree.current()) == expected.at(i), qPrintable(m));
    }
}

void tst_ParserTree::childOutOfRangeKeepsCursor_data()
{
    QTest::addColumn<bool>("intoLeaf"); // level without a children list
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << false << -1;
    // The top level has A, B and C, so 3 is the first index past the end.
    QTest::newRow("count") << false << 3;
    QTest::newRow("empty level") << true << 0;
}

void tst_ParserTree::childOutOfRangeKeepsCursor()
{
    QFETCH(bool, intoLeaf);
    QFETCH(int, index);
    CTParserTree tree;
    buildSample(tree);
    tree.toTop();
    tree.next(); // B, a leaf
    // Below the leaf B there is no current item and the parent is B. A failed child() must keep
    // both, including the null.
    if (intoLeaf)
        tree.down();
    CTParserTreeItem *before = tree.current();
    CTParserTreeItem *parentBefore = tree.parent();
    QVERIFY(!tree.child(index));
    QCOMPARE(tree.current(), before);
    QCOMPARE(tree.parent(), parentBefore);

    // A valid index still works after the failed one.
    if (!intoLeaf) {
        QVERIFY(tree.child(2));
        QCOMPARE(nameOf(tree.current()), QStringLiteral("C"));
    }
}

void tst_ParserTree::upPastTheTop()
{
    CTParserTree tree;
    tree.insert(named("Document"));
    QVERIFY(tree.up()); // onto the root
    QCOMPARE(nameOf(tree.current()), QStringLiteral("ROOT"));
    QCOMPARE(tree.depth(), -1);
    // The root has no parent, so the move fails and must not lower the depth any further.
    QVERIFY(!tree.up());
    QCOMPARE(tree.depth(), -1);
    // No level to append to: nothing is inserted and nothing is counted.
    QVERIFY(!tree.insert(named("Stray")));
    QCOMPARE(tree.itemCount(), 0);
    // The refused insert has left the root usable: going down finds the one item from the start.
    QVERIFY(tree.down());
    QCOMPARE(nameOf(tree.current()), QStringLiteral("Document"));
}

void tst_ParserTree::find_data()
{
    QTest::addColumn<QString>("startAt"); // "" = top, else a path of child indexes like "0.1"
    QTest::addColumn<bool>("fromTop");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // "-" for none

    QTest::newRow("top item itself") << "" << false << "A"
                                     << "A";
    // The sample is searched in the order A, A1, A2, A2a, B, C, C1.
    QTest::newRow("deep in pre-order") << "" << false << "A2a"
                                       << "A2a";
    QTest::newRow("after the first subtree") << "" << false << "C1"
                                             << "C1";
    // The path 0.1.0 leads to A2a. The search has to climb over A2 and A before it meets B.
    QTest::newRow("climbs out of a subtree") << "0.1.0" << false << "B"
                                             << "B";
    // Starting at B, the search goes on with C and C1; A1 lies before the start and is not found.
    QTest::newRow("never looks back") << "1" << false << "A1"
                                      << "-";
    QTest::newRow("from top looks back") << "1" << true << "A1"
                                         << "A1";
    QTest::newRow("no match") << "" << true << "Page"
                              << "-";
    QTest::newRow("root is not matched") << "" << true << "ROOT"
                                         << "-";
}

void tst_ParserTree::find()
{
    QFETCH(QString, startAt);
    QFETCH(bool, fromTop);
    QFETCH(QString, name);
    QFETCH(QString, found);
    CTParserTree tree;
    buildSample(tree);
    tree.toTop();
    // An empty string gives an empty path, so the cursor stays on A, where toTop() put it.
    const QStringList path = startAt.split('.', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < path.size(); ++i) {
        // Each index after the first belongs one level lower. "0.1.0" picks A, goes down, picks
        // A2, goes down and picks A2a.
        if (i > 0)
            QVERIFY(tree.down());
        QVERIFY(tree.child(path.at(i).toInt()));
    }
    CTParserTreeItem *item = tree.find(name, fromTop);
    QCOMPARE(nameOf(item), found);
    // A hit also moves the cursor to the item that was found.
    if (item)
        QCOMPARE(tree.current(), item);
}

void tst_ParserTree::findLeavesAConsistentCursor()
{
    CTParserTree tree;
    buildSample(tree);
    CTParserTreeItem *a2a = tree.find(QStringLiteral("A2a"), true);
    QVERIFY(a2a);
    // The search has to update the parent along with the current item; otherwise up() and prev()
    // below would work on the wrong level.
    QCOMPARE(tree.parent(), a2a->parent());
    QVERIFY(tree.up());
    QCOMPARE(nameOf(tree.current()), QStringLiteral("A2"));
    QCOMPARE(nameOf(tree.prev()), QStringLiteral("A1"));

    // Text elements on the way are walked over, not tripped over.
    tree.toTop();
    // Goes below A, so the nameless text element lies on the way from A to B and the search must
    // pass it.
    tree.down();
    auto text = std::make_unique<CTXmlElement>();
    text->addText(QStringLiteral("line"));
    tree.insert(std::move(text));
    QCOMPARE(nameOf(tree.find(QStringLiteral("B"), true)), QStringLiteral("B"));
}

void tst_ParserTree::findElementMatchesIdentity()
{
    CTParserTree tree;
    tree.insert(named("Page"));
    auto twin = named("Page");
    // Taken before the move: ownership passes to the tree, but the element keeps its address.
    const CTXmlElement *wanted = twin.get();
    tree.insert(std::move(twin));
    tree.insert(named("Page"));

    CTParserTreeItem *item = tree.findElement(wanted, true);
    QVERIFY(item);
    QCOMPARE(item->element(), wanted);
    // Exactly one Page comes before the match, which proves that the second of the three equal
    // names was chosen.
    QCOMPARE(nameOf(tree.prev()), QStringLiteral("Page"));
    QVERIFY(!tree.prev());

    // Has the same name but is not in the tree, so comparing names would wrongly find a match.
    CTXmlElement stranger;
    stranger.setName(QStringLiteral("Page"));
    QVERIFY(!tree.findElement(&stranger, true));
    QVERIFY(!tree.findElement(nullptr, true));
}

void tst_ParserTree::clearStartsOver()
{
    CTParserTree tree;
    buildSample(tree);
    // Seven elements were inserted; the count is one less.
    QCOMPARE(tree.itemCount(), 6);
    tree.clear();
    QCOMPARE(tree.itemCount(), -1);
    QVERIFY(!tree.current());
    QCOMPARE(nameOf(tree.parent()), QStringLiteral("ROOT"));
    // The root has no children list at all after the clear, not just an empty one.
    QVERIFY(!tree.parent()->children());
    QVERIFY(!tree.find(QStringLiteral("A"), true));
    // The cleared tree can be filled at once, without a down(), as a new one can.
    tree.insert(named("Fresh"));
    QCOMPARE(nameOf(tree.toTop()), QStringLiteral("Fresh"));
}

void tst_ParserTree::deepTreeIsReleasedWithoutRecursion()
{
    // Deeper than any stack would take one call per level.
    auto tree = std::make_unique<CTParserTree>();
    // Each round adds a child to the one before, giving a single chain. The last down() enters the
    // empty level below the final element, so the depth equals the number of rounds.
    for (int level = 0; level < 500000; ++level) {
        tree->insert(named("A"));
        tree->down();
    }
    QCOMPARE(tree->depth(), 500000);
    // Released here and not at the end of scope to make it a step of the test. There is no result
    // to compare: running out of stack would end the program.
    tree.reset();
}

QTEST_GUILESS_MAIN(tst_ParserTree)
#include "tst_parsertree.moc"
