/*
 * Checks how CTItemList numbers, sorts and forgets document objects. Constructing an object
 * registers it with the list that is current at that moment, and destroying it takes it out again,
 * so most tests work just by creating and dropping objects. init makes a new list current before
 * each test, which starts the numbering at 1 again.
 */
#include "document/docobject.h"
#include "document/itemlist.h"
#include "document/resource.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

class Block : public CTDocObject
{
    Q_OBJECT
public:
    Block() { setKind(KindTextBlock); }
    // The override is empty because the tests do not save these objects.
    void writeXml(CTXmlWriter &, bool) override { }
};

// Unlike Block it has no Q_OBJECT; typeNameAndKind expects CTDocObject as its type name.
class Picture : public CTResource
{
public:
    Picture() { setKind(KindPictureResource); }
    void writeXml(CTXmlWriter &, bool) override { }
};

// Returns the identifiers in list order, so a test can check the effect of sorting.
QList<unsigned int> idsOf(const CTItemList &list)
{
    QList<unsigned int> ids;
    for (const CTDocObject *o : list.items())
        ids.append(o->id());
    return ids;
}

} // namespace

class tst_ItemList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handsOutIdentifiersInOrder();
    void registeringTwiceKeepsOneEntry();
    void sortPutsReadIdentifiersInOrder();
    void sortKeepsEqualIdentifiersInRegistrationOrder();
    void destroyedObjectLeavesTheList();
    void removeReportsMissingEntries();
    void objectWithoutRegistry();
    void deletedRegistryIsNoLongerCurrent();
    void typeNameAndKind();

private:
    std::unique_ptr<CTItemList> m_list;
};

void tst_ItemList::init()
{
    m_list = std::make_unique<CTItemList>();
    CTItemList::setCurrent(m_list.get());
}

// Deleting the list also stops it from being current, as deletedRegistryIsNoLongerCurrent checks,
// so nothing has to be unset first.
void tst_ItemList::cleanup() { m_list.reset(); }

void tst_ItemList::handsOutIdentifiersInOrder()
{
    Block first;
    Block second;
    QCOMPARE(first.id(), 1u);
    QCOMPARE(second.id(), 2u);
    QCOMPARE(m_list->find(2), &second);
    QCOMPARE(m_list->idOf(&first), 1u);
}

void tst_ItemList::registeringTwiceKeepsOneEntry()
{
    Block block;
    Block other;
    // The constructor has already registered the block. A second call returns the identifier it
    // has, 1, and neither moves it nor adds an entry.
    QCOMPARE(m_list->registerObject(&block), 1u);
    QCOMPARE(m_list->items().size(), 2);
    QCOMPARE(m_list->items().first(), &block);
}

void tst_ItemList::sortPutsReadIdentifiersInOrder()
{
    // As a reader does: construct, then store the value of the "ID" attribute.
    std::vector<std::unique_ptr<Block>> read;
    for (unsigned int id : {7u, 3u, 5u}) {
        read.push_back(std::make_unique<Block>());
        read.back()->setId(id);
    }
    m_list->slotSortList();
    QCOMPARE(idsOf(*m_list), (QList<unsigned int> {3, 5, 7}));

    Block added;
    // After the sort, numbering goes on above the highest identifier read: 7 is the highest, so
    // the next object gets 8. The gaps at 4 and 6 are not filled.
    QCOMPARE(added.id(), 8u);
}

void tst_ItemList::sortKeepsEqualIdentifiersInRegistrationOrder()
{
    Block a, b, c;
    a.setId(4);
    b.setId(2);
    c.setId(4);
    m_list->slotSortList();
    // The sort is stable: a and c both have 4, and a stays ahead because it was registered first.
    // find then returns the first match, which is a.
    QCOMPARE(m_list->items(), (QList<CTDocObject *> {&b, &a, &c}));
    QCOMPARE(m_list->find(4), &a);
}

void tst_ItemList::destroyedObjectLeavesTheList()
{
    Block kept;
    auto gone = std::make_unique<Block>();
    // The identifier is read now because the object no longer exists when it is looked up.
    const unsigned int id = gone->id();
    gone.reset();
    QCOMPARE(m_list->find(id), nullptr);
    QCOMPARE(m_list->items(), (QList<CTDocObject *> {&kept}));
}

void tst_ItemList::removeReportsMissingEntries()
{
    Block block;
    Block other;
    // Removing takes an object off the list without destroying it. Both blocks die at the end of
    // the test, after they have left the list, so destruction must cope with an object that is not
    // listed.
    QVERIFY(m_list->remove(&other));
    QVERIFY(!m_list->remove(&other));
    // 0 means "not listed"; identifiers handed out start at 1.
    QCOMPARE(m_list->idOf(&other), 0u);
    QVERIFY(!m_list->removeId(99));
    QVERIFY(m_list->removeId(block.id()));
    QVERIFY(m_list->items().isEmpty());
}

void tst_ItemList::objectWithoutRegistry()
{
    // With no current list an object gets identifier 0 but can still be given one by setId. The
    // old list still exists and must stay empty.
    CTItemList::setCurrent(nullptr);
    {
        Block block;
        QCOMPARE(block.id(), 0u);
        block.setId(5);
        QCOMPARE(block.id(), 5u);
    }
    QVERIFY(m_list->items().isEmpty());
}

void tst_ItemList::deletedRegistryIsNoLongerCurrent()
{
    m_list.reset();
    QCOMPARE(CTItemList::current(), nullptr);
    Block late; // must not touch the deleted registry
    QCOMPARE(late.id(), 0u);
}

void tst_ItemList::typeNameAndKind()
{
    Block block;
    Picture picture;
    QCOMPARE(block.typeName(), QStringLiteral("Block"));
    QCOMPARE(block.kind(), 2);
    // Resources report the base class's name.
    QCOMPARE(picture.typeName(), QStringLiteral("CTDocObject"));
    QCOMPARE(picture.kind(), 7);
    // Resources and blocks share one numbering: the picture is the second object made and gets 2.
    QCOMPARE(picture.id(), 2u);
}

QTEST_MAIN(tst_ItemList)
#include "tst_itemlist.moc"
