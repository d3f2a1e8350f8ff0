/*
 * Exercises a doubly linked list that owns its nodes, through changes of links, indexes and
 * character offsets. Word lists serve the tests of linking, where names() walks the links both
 * ways, and Piece lists those of offsets, where each node has a length. Offsets stay right only if
 * a change of length is reported through lengthChanged(); linking and unlinking need no such
 * report. Paragraphs fill a very long list to check that it can be destroyed.
 */
#include "text/model/linkedlist.h"

#include "text/model/paragraph.h"

#include <QTest>

namespace {

// A list of words whose counts name them: "1 2 3".
std::unique_ptr<CTLinkedList<Word>> listOf(std::initializer_list<int> counts)
{
    auto list = std::make_unique<CTLinkedList<Word>>();
    for (int count : counts) {
        auto word = std::make_unique<Word>();
        word->count = count;
        list->append(std::move(word));
    }
    return list;
}

// If the two walks differ, the text returned equals no expected one, so comparing names also
// checks prev.
QString names(const CTLinkedList<Word> &list)
{
    QStringList forward;
    for (const Word *w : list)
        forward << QString::number(w->count);
    // The links back must tell the same story.
    QStringList backward;
    for (const Word *w = list.last(); w; w = w->prev)
        backward.prepend(QString::number(w->count));
    return forward == backward ? forward.join(u' ') : QStringLiteral("broken links");
}

Word *nth(const CTLinkedList<Word> &list, int i) { return list.at(i); }

// A node with a length, as a paragraph has one.
struct Piece : CTListNode<Piece>
{
    explicit Piece(int n) : n(n) { }
    int length() const { return n; }
    int n;
};

std::unique_ptr<CTLinkedList<Piece>> piecesOf(std::initializer_list<int> lengths)
{
    auto list = std::make_unique<CTLinkedList<Piece>>();
    for (int n : lengths)
        list->append(std::make_unique<Piece>(n));
    return list;
}

// The offset of every node, then that of a node not in the list: the total.
QString offsets(const CTLinkedList<Piece> &list)
{
    QStringList all;
    for (const Piece *p : list)
        all << QString::number(list.offsetOf(p));
    const Piece stranger(1);
    all << QString::number(list.offsetOf(&stranger));
    return all.join(u' ');
}

// Each change of length reported, as the text's editing does.
void setLength(CTLinkedList<Piece> &list, int i, int n)
{
    // The field is changed first and reported after, since the list cannot see a plain write to a
    // node.
    list.at(i)->n = n;
    list.lengthChanged(list.at(i));
}

} // namespace

class tst_LinkedList : public QObject
{
    Q_OBJECT
private slots:
    void insertAndRemove();
    void moveRange_data();
    void moveRange();
    void copyAndAdvance();
    void indexesFollowChanges();
    void offsetsFollowReportedLengths();
    void nodeAtOffset_data();
    void nodeAtOffset();
    void longListGoesWithoutDeepRecursion();
};

void tst_LinkedList::insertAndRemove()
{
    auto list = listOf({2, 3});
    auto one = std::make_unique<Word>();
    one->count = 1;
    list->prepend(std::move(one));
    auto four = std::make_unique<Word>();
    four->count = 4;
    list->insertAfter(std::move(four), list->last());
    QCOMPARE(names(*list), QStringLiteral("1 2 3 4"));
    // From 1 2 3 4, removing 2 returns 3; from 1 3 4, removing the last returns 3 again.
    QCOMPARE(list->remove(nth(*list, 1))->count, 3); // its next takes its place
    QCOMPARE(list->remove(list->last())->count, 3); // the last: its previous
    // Unlike remove(), take() hands the node itself to the caller, with both links cleared so that
    // it no longer points into the list.
    std::unique_ptr<Word> taken = list->take(list->first());
    QVERIFY(!taken->prev && !taken->next);
    QCOMPARE(names(*list), QStringLiteral("3"));
    QVERIFY(!list->remove(list->first())); // alone: nothing holds its place
    QVERIFY(list->isEmpty() && !list->last());
}

void tst_LinkedList::moveRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("anchor"); // -1: to the front
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // Indexes count from 0: nodes 1 to 2 of the source are 2 and 3, and anchor 0 is the node 10,
    // which gives 10 2 3 20.
    QTest::newRow("middle after the first") << 1 << 2 << 0 << "1 4"
                                            << "10 2 3 20";
    QTest::newRow("all to the front") << 0 << 3 << -1 << ""
                                      << "1 2 3 4 10 20";
    QTest::newRow("tail after the last") << 2 << 3 << 1 << "1 2"
                                         << "10 20 3 4";
    QTest::newRow("one node") << 0 << 0 << -1 << "2 3 4"
                              << "1 10 20";
}

void tst_LinkedList::moveRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, anchor);
    auto source = listOf({1, 2, 3, 4});
    auto target = listOf({10, 20});
    // The nodes leave the source and land after the anchor in their old order; a null anchor means
    // the front.
    target->moveRangeAfter(*source, nth(*source, first), nth(*source, last),
                           anchor < 0 ? nullptr : nth(*target, anchor));
    QTEST(names(*source), "source");
    QTEST(names(*target), "target");
    // Without a first node the call does nothing, also when the source has been emptied and last()
    // is null.
    target->moveRangeAfter(*source, nullptr, source->last(), nullptr);
    QTEST(names(*source), "source");
}

void tst_LinkedList::copyAndAdvance()
{
    auto source = listOf({1, 2, 3, 4});
    auto target = listOf({9});
    target->copyRange(nth(*source, 1), nth(*source, 2));
    QCOMPARE(names(*target), QStringLiteral("2 3 9"));
    QCOMPARE(names(*source), QStringLiteral("1 2 3 4"));
    QCOMPARE(CTLinkedList<Word>::advance(source->first(), 2)->count, 3);
    // Ten steps are more than the list has, so the walk stops at the last node instead of running
    // off to null.
    QCOMPARE(CTLinkedList<Word>::advance(source->first(), 10), source->last());
    QCOMPARE(CTLinkedList<Word>::advance(source->first(), 0), source->first());
}

void tst_LinkedList::indexesFollowChanges()
{
    auto a = listOf({1, 2, 3});
    auto b = listOf({7});
    Word *three = a->last();
    QCOMPARE(a->indexOf(three), 2);
    QCOMPARE(a->count(), 3);
    // Moving the first node out shifts three from index 2 to 1, and the moved node now stands
    // before 7 in b.
    b->moveRangeToFront(*a, a->first(), a->first());
    QCOMPARE(a->indexOf(three), 1);
    QCOMPARE(b->indexOf(b->first()), 0);
    // A node counted by one list is no node of another.
    QCOMPARE(a->indexOf(b->first()), -1);
    QCOMPARE(b->indexOf(three), -1);
    QCOMPARE(a->indexOf(nullptr), -1);
    QCOMPARE(b->count(), 2);
    QVERIFY(!a->at(5));
    QVERIFY(!a->at(-1));
}

void tst_LinkedList::offsetsFollowReportedLengths()
{
    auto list = piecesOf({3, 1, 4, 1, 5});
    QCOMPARE(offsets(*list), QStringLiteral("0 3 4 8 9 14"));
    // Before the changed node nothing moves; after it everything does.
    setLength(*list, 1, 6);
    // Only the first node lies before the changed one, so its offset is still 3 although its own
    // length grew from 1 to 6.
    QCOMPARE(list->offsetOf(list->at(1)), 3);
    QCOMPARE(offsets(*list), QStringLiteral("0 3 9 13 14 19"));
    // Two changes, the later node's reported first: renewed from the earlier one.
    setLength(*list, 3, 0);
    setLength(*list, 0, 1);
    QCOMPARE(list->offsetOf(list->last()), 11);
    int start = -1;
    // The lengths are now 1 6 4 0 5, so the last two nodes both start at 1 + 6 + 4 = 11, and the
    // one with characters is found.
    QCOMPARE(list->atOffset(11, &start), list->last()); // the emptied node holds no character
    QCOMPARE(start, 11);
    QCOMPARE(offsets(*list), QStringLiteral("0 1 7 11 11 16"));
    // A node of another list changes nothing here.
    auto other = piecesOf({50});
    setLength(*other, 0, 60);
    list->lengthChanged(other->first());
    QCOMPARE(offsets(*list), QStringLiteral("0 1 7 11 11 16"));
    // Linking and unlinking count afresh.
    list->insertAfter(std::make_unique<Piece>(2), list->first());
    QCOMPARE(offsets(*list), QStringLiteral("0 1 3 9 13 13 18"));
    list->remove(list->at(3));
    QCOMPARE(offsets(*list), QStringLiteral("0 1 3 9 9 14"));
    list->clear();
    QCOMPARE(offsets(*list), QStringLiteral("0"));
    QVERIFY(!list->atOffset(0, &start));
}

void tst_LinkedList::nodeAtOffset_data()
{
    QTest::addColumn<bool>("counted"); // all offsets asked for before
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("start");
    for (const bool counted : {false, true}) {
        // The lengths in the test are 2 0 3 0 0 1, so the nodes start at 0 2 2 5 5 5 and the total
        // is 6. Offset 2 is past the first node and skips the empty one; at or beyond the total
        // the last node answers.
        const QByteArray c = counted ? " (counted)" : "";
        QTest::newRow("text start" + c) << counted << 0 << 0 << 0;
        QTest::newRow("inside the first" + c) << counted << 1 << 0 << 0;
        QTest::newRow("past an empty node" + c) << counted << 2 << 2 << 2;
        QTest::newRow("last of a node" + c) << counted << 4 << 2 << 2;
        QTest::newRow("past two empty nodes" + c) << counted << 5 << 5 << 5;
        QTest::newRow("the total: the last node" + c) << counted << 6 << 5 << 5;
        QTest::newRow("beyond the total" + c) << counted << 100 << 5 << 5;
    }
}

void tst_LinkedList::nodeAtOffset()
{
    QFETCH(bool, counted);
    QFETCH(int, offset);
    auto list = piecesOf({2, 0, 3, 0, 0, 1});
    // For null, offsetOf() returns the total, which depends on every length, so these rows search
    // after a full count and the others without one.
    if (counted)
        QCOMPARE(list->offsetOf(nullptr), 6);
    int start = -1;
    const Piece *found = list->atOffset(offset, &start);
    QTEST(list->indexOf(found), "node");
    QTEST(start, "start");
}

void tst_LinkedList::longListGoesWithoutDeepRecursion()
{
    // If each node destroyed the next from its own destructor, 300000 calls would nest and could
    // overflow the stack. Getting past reset() is the check.
    auto list = std::make_unique<CTLinkedList<Paragraph>>();
    for (int i = 0; i < 300000; ++i)
        list->append(std::make_unique<Paragraph>(false));
    QCOMPARE(list->indexOf(list->last()), 299999);
    list.reset();
}

QTEST_MAIN(tst_LinkedList)
#include "tst_linkedlist.moc"
