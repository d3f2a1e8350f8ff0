/*
 * Tests CTChartStyle, in which a list of chart types decides what the list of subtypes shows. A
 * change of row in the type list refills the subtype list and puts it back on its first entry, so
 * a type has to be set before its subtype. type() and subtype() count from 1 while the list rows
 * count from 0. The same widget serves as a bare page or, with true as third argument, as a modal
 * dialog with buttons.
 */
#include "charts/dialogs/chartstyle.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

class tst_ChartStyle : public QObject
{
    Q_OBJECT
private slots:
    void typeListFillsTheSubtypes_data();
    void typeListFillsTheSubtypes();
    void pictures();
    void buttonsOnlyAsDialog();
};

static QStringList subtypeTexts(const CTChartStyle &style)
{
    // The texts come in list order, so comparing them also pins the order and the number of
    // subtypes.
    QStringList texts;
    for (int i = 0; i < style.subtypeView->count(); ++i)
        texts << style.subtypeView->item(i)->text();
    return texts;
}

void tst_ChartStyle::typeListFillsTheSubtypes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    // The texts as the user has always seen them, doubled blanks included.
    QTest::newRow("Bar") << 0
                         << QStringList {"Column with  a bar shape",
                                         "Staked column  with a bar shape",
                                         "100% Staked column  with a bar shape",
                                         "Column with  a bar shape",
                                         "Staked column with a bar shape",
                                         "100% Staked column  with a bar shape",
                                         "3D Column with a bar shape"};
    QTest::newRow("Pyramid") << 1
                             << QStringList {"Column with a pyramid shape",
                                             "Staked column with a pyramid shape",
                                             "100% Staked column with a pyramid shape",
                                             "Column with a pyramid shape",
                                             "Staked column with a pyramid shape",
                                             "100% Staked column with a pyramid shape",
                                             "3D Column with a pyramid shape"};
}

void tst_ChartStyle::typeListFillsTheSubtypes()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    CTChartStyle style(nullptr, "Chart Style ", true);
    QCOMPARE(style.windowTitle(), QStringLiteral("Chart Style "));
    QCOMPARE(style.type(), 1);
    QCOMPARE(style.subtype(), 1);
    // Starts on the other type, as 1 - row turns 0 into 1 and 1 into 0, so that setting the row
    // below is a real change. Row 4 gives subtype 5, which has to fall back to 1 then.
    style.typeList->setCurrentRow(1 - row);
    style.subtypeView->setCurrentRow(4);
    QCOMPARE(style.subtype(), 5);

    style.typeList->setCurrentRow(row);
    QCOMPARE(subtypeTexts(style), texts);
    // Choosing a type starts again at its first subtype.
    QCOMPARE(style.type(), row + 1);
    QCOMPARE(style.subtype(), 1);
    // In a QListWidget the current item and the selected items are separate states, so the
    // selection is checked for itself.
    QVERIFY(style.subtypeView->item(0)->isSelected());
    const Qt::ItemFlags flags = style.subtypeView->item(6)->flags();
    QVERIFY(flags & Qt::ItemIsSelectable);
    QVERIFY(!(flags & (Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled)));

    // The two types have the indexes 0 and 1; index 2 is past them and leaves the subtype list
    // empty.
    style.ic_selected(2);
    QCOMPARE(style.subtypeView->count(), 0);
}

void tst_ChartStyle::pictures()
{
    CTChartStyle style(nullptr, "Style", false);
    QCOMPARE(style.typeList->item(0)->text(), QStringLiteral("Bar"));
    QCOMPARE(style.typeList->item(1)->text(), QStringLiteral("Pyramid"));
    QCOMPARE(style.typeList->item(1)->icon().availableSizes(), QList<QSize> {QSize(16, 16)});
    // Every subtype has a picture of its own: 1 and 4 share their text only.
    for (int type : {0, 1}) {
        style.typeList->setCurrentRow(type);
        // A new list for each type: pictures are compared within Bar and within Pyramid, not
        // between the two.
        QList<QImage> pictures;
        for (int i = 0; i < 7; ++i) {
            const QIcon icon = style.subtypeView->item(i)->icon();
            QCOMPARE(icon.availableSizes(), QList<QSize> {QSize(60, 60)});
            // QImage compares pixel by pixel, which QPixmap does not offer.
            const QImage picture = icon.pixmap(60, 60).toImage();
            QVERIFY(!pictures.contains(picture));
            pictures << picture;
        }
    }
}

void tst_ChartStyle::buttonsOnlyAsDialog()
{
    CTChartStyle page(nullptr, "Style", false);
    // findChildren() searches all levels, so the page has no push button at any depth.
    QVERIFY(page.findChildren<QPushButton *>().isEmpty());
    QCOMPARE(page.size(), QSize(340, 290));
    CTChartStyle dialog(nullptr, "Chart Style ", true);
    QVERIFY(dialog.isModal());
    QStringList buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text();
    QCOMPARE(buttons, (QStringList {"OK", "Cancel", "Help"}));
}

QTEST_MAIN(tst_ChartStyle)
#include "tst_chartstyle.moc"
