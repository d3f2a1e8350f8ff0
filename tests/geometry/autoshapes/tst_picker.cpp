/*
 * Checks the menu from which a shape type is picked, the icons drawn for type ids and the type
 * remembered for each of two buttons. The menu tests walk two levels, family items and the type
 * items below them, and trigger actions directly, so no menu has to be shown. A pick travels from
 * a type item's id to the callback for as long as the receiver object lives. The remembered types
 * are shared state outside the test class, which is why init() resets them.
 */
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/autoshapes/picker.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// An action without data counts as 0, since an invalid QVariant converts to 0.
QList<int> itemIds(const QMenu *menu)
{
    QList<int> ids;
    for (const QAction *action : menu->actions())
        ids.append(action->data().toInt());
    return ids;
}

// Keeps one entry per action, null where an action opens no submenu, so an index here is also
// valid in menu->actions().
QList<QMenu *> submenus(const QMenu *menu)
{
    QList<QMenu *> result;
    for (const QAction *action : menu->actions())
        result.append(action->menu());
    return result;
}

} // namespace

class tst_Picker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void menuHoldsTheCatalogue();
    void pickIsDeliveredOnce_data();
    void pickIsDeliveredOnce();
    void receiverGoneEndsDelivery();
    void iconOfId_data();
    void iconOfId();
    void everyTypeHasItsOwnIcon();
    void rememberedTypes();
};

// The remembered types live for the run: every test starts from the program's start state.
void tst_Picker::init()
{
    setLastAutoShapeType(false, 1000);
    setLastAutoShapeType(true, 1000);
}

void tst_Picker::menuHoldsTheCatalogue()
{
    // No receiver or callback is needed, as nothing is triggered here.
    const std::unique_ptr<QMenu> menu = createAutoShapeMenu(nullptr, {});
    const QList<QMenu *> families = submenus(menu.get());
    QCOMPARE(families.size(), 6);
    const int sizes[] = {15, 11, 12, 12, 9, 12};
    // 1500, 2000 and 2300 stand for families and are not catalogue types; everyTypeHasItsOwnIcon()
    // adds them to the catalogue by hand.
    const int familyIcons[] = {1014, 1110, 2100, 1500, 2000, 2300};
    QList<int> all;
    for (int i = 0; i < 6; ++i) {
        const QAction *item = menu->actions().at(i);
        QVERIFY(families.at(i));
        QVERIFY(item->text().isEmpty());
        // A family item carries no id, so it cannot be taken for a type.
        QVERIFY(!item->data().isValid());
        // Asking for the icon's own size avoids scaling. The conversion is needed because images
        // in different formats compare as unequal, even with the same picture.
        QCOMPARE(
                item->icon().pixmap(autoShapeIcon(familyIcons[i]).size()).toImage(),
                autoShapeIcon(familyIcons[i]).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(families.at(i)->actions().size(), sizes[i]);
        for (const QAction *action : families.at(i)->actions()) {
            QVERIFY(action->text().isEmpty());
            QVERIFY(!action->icon().isNull());
        }
        all += itemIds(families.at(i));
    }
    // This family is not in numeric order, and the sorted comparison below would miss a swapped
    // item.
    QCOMPARE(itemIds(families.at(2)),
             QList<int>({2100, 2101, 1300, 1301, 1400, 1700, 1750, 1900, 2200, 1200, 1201, 1800}));
    // Every type of the catalogue, once.
    std::sort(all.begin(), all.end());
    // A missing or repeated id fails here. The catalogue itself is not sorted first, so it has to
    // be in ascending order.
    QCOMPARE(all, autoShapeCatalogue());
}

void tst_Picker::pickIsDeliveredOnce_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("typeId");
    QTest::newRow("first arrow") << 0 << 0 << 1000;
    // Item 6 counts from 0 in the order checked above: 2100, 2101, 1300, 1301, 1400, 1700, 1750.
    QTest::newRow("moon") << 2 << 6 << 1750;
    QTest::newRow("last star") << 5 << 11 << 2348;
}

void tst_Picker::pickIsDeliveredOnce()
{
    QFETCH(int, family);
    QFETCH(int, item);
    QFETCH(int, typeId);
    QObject receiver;
    // Declared before the menu, so it outlives the callback that refers to it.
    QList<int> picked;
    const std::unique_ptr<QMenu> menu
            = createAutoShapeMenu(&receiver, [&picked](int id) { picked.append(id); });
    submenus(menu.get()).at(family)->actions().at(item)->trigger();
    // Comparing the whole list also catches a second delivery of the same pick.
    QCOMPARE(picked, QList<int>({typeId}));
    // Opening a family is no pick.
    menu->actions().at(family)->trigger();
    QCOMPARE(picked.size(), 1);
}

void tst_Picker::receiverGoneEndsDelivery()
{
    int picks = 0;
    auto receiver = std::make_unique<QObject>();
    const std::unique_ptr<QMenu> menu
            = createAutoShapeMenu(receiver.get(), [&picks](int) { ++picks; });
    // The menu outlives its receiver here; triggering an item must then do nothing.
    receiver.reset();
    submenus(menu.get()).at(1)->actions().at(0)->trigger();
    QCOMPARE(picks, 0);
}

void tst_Picker::iconOfId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sameAs");
    QTest::addColumn<int>("size");
    QTest::newRow("first arrow") << 1000 << 1000 << 23;
    // Ids outside the catalogue get the icon of 1000, whether they are too low, in a gap or
    // negative. For -1750 the sign counts: it does not get the moon's icon.
    QTest::newRow("below the catalogue") << 999 << 1000 << 23;
    QTest::newRow("not catalogued") << 1600 << 1000 << 23;
    QTest::newRow("negative") << -1750 << 1000 << 23;
    QTest::newRow("flower family") << 1500 << 1500 << 18;
    QTest::newRow("flower") << 1548 << 1548 << 18;
    // Size does not follow the family alone: 2004 is 23 wide, while 2005 is 18.
    QTest::newRow("small polygon") << 2004 << 2004 << 23;
    QTest::newRow("polygon family") << 2000 << 2000 << 18;
    QTest::newRow("polygon") << 2005 << 2005 << 18;
    QTest::newRow("star family") << 2300 << 2300 << 23;
    QTest::newRow("moon") << 1750 << 1750 << 23;
}

void tst_Picker::iconOfId()
{
    QFETCH(int, id);
    QFETCH(int, sameAs);
    QFETCH(int, size);
    const QImage icon = autoShapeIcon(id);
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(icon, autoShapeIcon(sameAs));
    // Drawn, not blank.
    QVERIFY(icon.pixelColor(size / 2, size / 2).alpha() > 0);
}

// Drawn from each kind's own layout: no two types or families share a picture.
void tst_Picker::everyTypeHasItsOwnIcon()
{
    const QList<int> ids = autoShapeCatalogue() + QList<int>({1500, 2000, 2300});
    QList<QImage> icons;
    for (int id : ids)
        icons.append(autoShapeIcon(id));
    // Starting j at i + 1 compares each pair once and no icon with itself.
    for (int i = 0; i < icons.size(); ++i)
        for (int j = i + 1; j < icons.size(); ++j)
            QVERIFY2(icons.at(i) != icons.at(j),
                     qPrintable(QStringLiteral("%1 and %2").arg(ids.at(i)).arg(ids.at(j))));
}

void tst_Picker::rememberedTypes()
{
    // Before anything is picked, both buttons show arrow 1000 and draw it.
    QCOMPARE(lastAutoShapeIcon(false), autoShapeIcon(1000));
    QCOMPARE(lastAutoShapeIcon(true), autoShapeIcon(1000));
    const QRect r(QPoint(10, 10), QPoint(109, 59));
    QCOMPARE(createLastAutoShape(false, r, true, nullptr)->autoShapeType(), 1000);
    QCOMPARE(createLastAutoShape(true, r, true, nullptr)->autoShapeType(), 1000);

    // The bool selects the button. Setting one must leave the other at 1000.
    setLastAutoShapeType(true, 2310);
    QCOMPARE(lastAutoShapeIcon(true), autoShapeIcon(2310));
    QCOMPARE(lastAutoShapeIcon(false), autoShapeIcon(1000));
    const std::unique_ptr<CTAutoShape> drawn = createLastAutoShape(true, r, true, nullptr);
    QCOMPARE(drawn->autoShapeType(), 2310);
    QVERIFY(drawn->outline());
    // The third argument decides the outline at creation; it is not remembered with the type.
    QVERIFY(!createLastAutoShape(true, r, false, nullptr)->outline());

    setLastAutoShapeType(false, 1700);
    const std::unique_ptr<CTAutoShape> molecule = createLastAutoShape(false, r, true, nullptr);
    QCOMPARE(molecule->autoShapeType(), 1700);
    QCOMPARE(lastAutoShapeIcon(true), autoShapeIcon(2310));
    // The rectangle is empty, so the matching control points must come from the shape passed last.
    // The type alone would prove little, as 1700 is also the remembered one.
    const std::unique_ptr<CTAutoShape> copy
            = createLastAutoShape(false, QRect(), false, molecule.get());
    QCOMPARE(copy->autoShapeType(), 1700);
    QCOMPARE(copy->controlPoints(), molecule->controlPoints());
}

QTEST_MAIN(tst_Picker)
#include "tst_picker.moc"
