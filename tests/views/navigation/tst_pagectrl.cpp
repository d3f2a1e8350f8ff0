/*
 * Checks the strip of page tabs by itself: which tabs a click selects, how inserting and deleting
 * change names and the current page, and how tabs are renamed. Before a change the strip asks
 * through a signal that receivers can refuse, and afterwards it reports with another; the tests
 * watch both with signal spies. Dialogs and messages are answered by hooks, so nothing waits for a
 * user. Tab indexes count from 0, page numbers from 1.
 */
#include "views/navigation/pagectrl.h"

#include "app/messagebox.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/navigation/pagerenamedlg.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class tst_PageCtrl : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void clickSelectsSpread_data();
    void clickSelectsSpread();
    void refusedChangeLeavesStrip();
    void outOfRangeChangesAreRefusedSilently();
    void insertingRenamesBookTabs();
    void keptNamesOnlyNameNewTabs();
    void deletingPastCurrentMovesToLastSpread();
    void refusedDeletion_data();
    void refusedDeletion();
    void insertFromMenuAfterCurrent();
    void shortenedNames_data();
    void shortenedNames();
    void emptyStrip();
    void renameByDialog();
    void renameInPlace();
    void emptyNameAsksToRestore_data();
    void emptyNameAsksToRestore();
    void toolTipsFollowNames();
    void multiSelect_data();
    void multiSelect();
};

namespace {

// The book's strip: fixed-width tabs "-n-", page 1 alone, then pairs.
std::unique_ptr<CTPageCtrl> bookStrip(int pages)
{
    // Of the three flags, the first gives tabs a fixed width, the second lets a tab keep a name of
    // its own and the third allows several spreads to be selected. The last two numbers are the
    // pages in a spread and in the first spread; 1 and 1 make a strip of single pages.
    return std::make_unique<CTPageCtrl>(nullptr, pages, true, false, false, QStringLiteral("-"),
                                        QStringLiteral("-"), 2, 1);
}

QList<int> selectedIndexes(const CTPageCtrl &strip)
{
    QList<int> selected;
    for (int i = 0; i < strip.pageCount(); ++i)
        if (strip.pages().at(i).selected)
            selected.append(i);
    return selected;
}

QStringList names(const CTPageCtrl &strip)
{
    QStringList list;
    for (int i = 0; i < strip.pageCount(); ++i)
        list.append(strip.pages().at(i).name);
    return list;
}

void clickTab(CTPageCtrl &strip, int index, Qt::KeyboardModifiers modifiers = {})
{
    // Aims at the middle of the tab's text: 8 pixels of slanted edge and half the text width left
    // of the tab's right end. For a fixed tab of 45 that is 22 + 8 = 30 pixels.
    const int x = strip.tabRight(index) - strip.tabTextWidth(index) / 2 - 8;
    QTest::mouseClick(&strip, Qt::LeftButton, modifiers, QPoint(x, 7));
}

} // namespace

// The hooks outlive a test and some of them refer to its local variables, so they are removed
// after each test, also after a failed one.
void tst_PageCtrl::cleanup()
{
    MessageBox::setDialogHook({});
    MessageBox::setMessageHook({});
}

void tst_PageCtrl::clickSelectsSpread_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("selected");
    // Pairs start at the odd indexes 1, 3 and 5, since index 0 stands alone. A click on 4
    // therefore makes 3 current and selects both, and with six pages index 5 has no partner.
    QTest::newRow("left page of a pair") << 6 << 3 << 3 << QList<int> {3, 4};
    QTest::newRow("right page of a pair") << 6 << 4 << 3 << QList<int> {3, 4};
    QTest::newRow("first page stands alone") << 6 << 0 << 0 << QList<int> {0};
    QTest::newRow("last spread of one page") << 6 << 5 << 5 << QList<int> {5};
    QTest::newRow("odd count, last pair") << 5 << 4 << 3 << QList<int> {3, 4};
}

void tst_PageCtrl::clickSelectsSpread()
{
    QFETCH(int, pages);
    QFETCH(int, clicked);
    QFETCH(int, current);
    QFETCH(QList<int>, selected);
    auto strip = bookStrip(pages);
    // Index 1 is in none of the spreads clicked, so the click is a real change in each row. The
    // spy is made after this call and counts the click alone; the signal carries the old index 1
    // and then the new one.
    strip->setCurrentPage(1);
    QSignalSpy changed(strip.get(), &CTPageCtrl::signalPageWasChanged);
    clickTab(*strip, clicked);
    QCOMPARE(strip->currentPage(), current);
    QCOMPARE(selectedIndexes(*strip), selected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toUInt(), 1u);
    QCOMPARE(changed.first().at(1).toUInt(), uint(current));
}

void tst_PageCtrl::refusedChangeLeavesStrip()
{
    auto strip = bookStrip(6);
    // The receiver answers by writing to the bool it gets by reference, so it has to run before
    // the emit returns. That is what the direct connection ensures. A click and a call of
    // setCurrentPage() both have to ask.
    connect(
            strip.get(), &CTPageCtrl::signalCanChangePage, this,
            [](uint, uint, bool &allowed) { allowed = false; }, Qt::DirectConnection);
    QSignalSpy changed(strip.get(), &CTPageCtrl::signalPageWasChanged);
    clickTab(*strip, 3);
    strip->setCurrentPage(4);
    QCOMPARE(strip->currentPage(), 0);
    QCOMPARE(selectedIndexes(*strip), QList<int> {0});
    QCOMPARE(changed.count(), 0);
}

void tst_PageCtrl::outOfRangeChangesAreRefusedSilently()
{
    auto strip = bookStrip(3);
    QSignalSpy asked(strip.get(), &CTPageCtrl::signalCanChangePage);
    // Three pages have the indexes 0 to 2. For 3 and -1 the strip does not even ask its receivers,
    // and on an empty strip index 0 is out of range as well, with -1 standing for no current page.
    strip->setCurrentPage(3);
    strip->setCurrentPage(-1);
    QCOMPARE(asked.count(), 0);
    QCOMPARE(strip->currentPage(), 0);
    auto empty = bookStrip(0);
    QSignalSpy emptyAsked(empty.get(), &CTPageCtrl::signalCanChangePage);
    empty->setCurrentPage(0);
    clickTab(*empty, 0);
    QCOMPARE(emptyAsked.count(), 0);
    QCOMPARE(empty->currentPage(), -1);
}

void tst_PageCtrl::insertingRenamesBookTabs()
{
    auto strip = bookStrip(3);
    strip->setCurrentPage(1);
    QSignalSpy inserted(strip.get(), &CTPageCtrl::signalPageWasInserted);
    // Two tabs go in behind the first one. As these tabs have no names of their own, the whole row
    // is numbered again, and the current index 1 now stands for a new tab.
    QVERIFY(strip->insertPages(1, 2));
    QCOMPARE(names(*strip), (QStringList {"-1-", "-2-", "-3-", "-4-", "-5-"}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(0).toUInt(), 1u);
    QCOMPARE(inserted.first().at(1).toUInt(), 2u);
    // Current keeps its index and its spread.
    QCOMPARE(strip->currentPage(), 1);
    QCOMPARE(selectedIndexes(*strip), (QList<int> {1, 2}));
    QCOMPARE(strip->width(), 5 * (45 + 8) + 8);
}

void tst_PageCtrl::keptNamesOnlyNameNewTabs()
{
    CTPageCtrl strip(nullptr, 3, false, true, false, QStringLiteral("P"), QString(), 1, 1);
    // The first argument says behind how many tabs the new ones go. The old tabs keep their names
    // and the new ones go on from the count of three with 4 and 5. In deletePages() the first
    // argument is the number of the tab itself, so 2 removes P4.
    strip.insertPages(1, 2);
    QCOMPARE(names(strip), (QStringList {"P1", "P4", "P5", "P2", "P3"}));
    strip.deletePages(2, 1);
    QCOMPARE(names(strip), (QStringList {"P1", "P5", "P2", "P3"}));
    // Tabs of their own width end where the next one's outline starts, 8 pixels apart.
    QCOMPARE(strip.tabRight(1), strip.tabRight(0) + strip.tabTextWidth(1) + 8);
    QCOMPARE(strip.width(), strip.tabRight(3));
}

void tst_PageCtrl::deletingPastCurrentMovesToLastSpread()
{
    auto strip = bookStrip(7);
    // Index 5 is the spread of pages 6 and 7. Removing pages 3 to 6 leaves three tabs, so that
    // index is gone and the last spread, which starts at index 1, becomes current.
    strip->setCurrentPage(5);
    QSignalSpy deleted(strip.get(), &CTPageCtrl::signalPagesWasDeleted);
    QVERIFY(strip->deletePages(3, 4));
    QCOMPARE(strip->pageCount(), 3);
    QCOMPARE(strip->currentPage(), 1);
    QCOMPARE(selectedIndexes(*strip), (QList<int> {1, 2}));
    QCOMPARE(names(*strip), (QStringList {"-1-", "-2-", "-3-"}));
    QCOMPARE(deleted.count(), 1);
    // Deleting every page empties the strip.
    QVERIFY(strip->deletePages(1, 3));
    QCOMPARE(strip->pageCount(), 0);
    QCOMPARE(strip->currentPage(), -1);
    // Pages put into an empty strip start at its first spread.
    QVERIFY(strip->insertPages(0, 2));
    QCOMPARE(strip->currentPage(), 0);
    // Of the two new tabs only the first is selected, because page 1 is a spread by itself.
    QCOMPARE(selectedIndexes(*strip), QList<int> {0});
}

void tst_PageCtrl::refusedDeletion_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("receiverRefuses");
    QTest::newRow("first past the end") << 4 << 1 << false;
    QTest::newRow("negative first") << -1 << 1 << false;
    QTest::newRow("negative count") << 1 << -1 << false;
    QTest::newRow("first 0 removes nothing") << 0 << 1 << false;
    // The range is valid here, so the refusal can only come from the receiver; the rows above are
    // turned down for their numbers.
    QTest::newRow("refused by a receiver") << 1 << 1 << true;
}

void tst_PageCtrl::refusedDeletion()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, receiverRefuses);
    auto strip = bookStrip(3);
    if (receiverRefuses)
        connect(
                strip.get(), &CTPageCtrl::signalCanDeletePages, this,
                [](uint, uint, bool &allowed) { allowed = false; }, Qt::DirectConnection);
    QSignalSpy deleted(strip.get(), &CTPageCtrl::signalPagesWasDeleted);
    QVERIFY(!strip->deletePages(first, count));
    QCOMPARE(strip->pageCount(), 3);
    QCOMPARE(deleted.count(), 0);
}

void tst_PageCtrl::insertFromMenuAfterCurrent()
{
    auto strip = bookStrip(5);
    strip->setCurrentPage(3);
    QString proposed;
    // The one hook serves both calls below, since inserting and deleting use the same dialog class
    // and differ in the title. It changes the proposed count from 1 to 2, so the strip goes from 5
    // to 7 pages and back to 5.
    MessageBox::setDialogHook([&proposed](QDialog *dialog) {
        auto *insert = qobject_cast<CTInsertPagesDlg *>(dialog);
        if (!insert)
            return int(QDialog::Rejected);
        proposed = insert->windowTitle() + QLatin1Char('|') + insert->afterField()->text()
                + QLatin1Char('|') + insert->countField()->text();
        insert->countField()->setText(QStringLiteral("2"));
        // Accepting through the dialog and returning its result lets the dialog itself decide
        // whether the fields are acceptable.
        insert->accept();
        return insert->result();
    });
    strip->slotInsertPages();
    QCOMPARE(proposed, QStringLiteral("Insert Pages|4|1"));
    QCOMPARE(strip->pageCount(), 7);

    strip->slotDeletePages();
    QCOMPARE(proposed, QStringLiteral("Delete Pages|4|1"));
    QCOMPARE(strip->pageCount(), 5);
}

void tst_PageCtrl::shortenedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << QStringLiteral("-12-") << false;
    QTest::newRow("too wide") << QStringLiteral("-Introduction-") << true;
}

void tst_PageCtrl::shortenedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);
    // The strip lets tabs keep their names and has fixed tabs, so a long name can be given but has
    // to be cut when shown. The name is set through the editor and slotWasRenamed(), as after an
    // edit by the user.
    CTPageCtrl strip(nullptr, 1, true, true, false, QString(), QString(), 2, 1);
    strip.slotRenamePage();
    strip.editor()->setText(name);
    strip.slotWasRenamed();
    const QString shown = strip.shownName(0);
    if (!shortened) {
        QCOMPARE(shown, name);
        return;
    }
    QVERIFY(shown.endsWith(QStringLiteral("...")));
    QVERIFY(name.startsWith(shown.chopped(3)));
    // The check holds only with the font the strip measures with. The room for the letters is the
    // 45 pixels of a tab less the width of the three dots.
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 10));
    const int room = 45 - metrics.horizontalAdvance(QStringLiteral("..."));
    // Two characters short of the first prefix that does not fit.
    QVERIFY(metrics.horizontalAdvance(name.left(shown.size() - 3 + 2)) > room);
    // With n letters shown, n + 1 would still fit and n + 2 would not.
    QVERIFY(metrics.horizontalAdvance(name.left(shown.size() - 3 + 1)) <= room);
}

void tst_PageCtrl::emptyStrip()
{
    auto strip = bookStrip(0);
    // The width is the number of tabs times 53, plus 8 for the last slanted edge, so without tabs
    // 8 is left.
    QCOMPARE(strip->width(), 8);
    QCOMPARE(strip->height(), 16);
    const QImage picture = strip->grab().toImage();
    QCOMPARE(picture.pixelColor(3, 7), QColor(Qt::white));
    QTest::mouseClick(strip.get(), Qt::RightButton, {}, QPoint(3, 7));
    QStringList entries;
    for (QAction *action : strip->popupMenu()->actions())
        entries.append(action->text());
    // Closed before the comparison, since a failing QCOMPARE leaves the test at once and the menu
    // would stay open.
    strip->popupMenu()->hide();
    QCOMPARE(entries, QStringList {"Insert Pages..."});

    auto full = bookStrip(2);
    QTest::mouseClick(full.get(), Qt::RightButton, {}, QPoint(20, 7));
    entries.clear();
    for (QAction *action : full->popupMenu()->actions())
        entries.append(action->text());
    full->popupMenu()->hide();
    QCOMPARE(entries, (QStringList {"Insert Pages...", "Delete Pages...", "Rename Page..."}));
}

void tst_PageCtrl::renameByDialog()
{
    auto strip = bookStrip(3);
    QString offered;
    MessageBox::setDialogHook([&offered](QDialog *dialog) {
        auto *rename = qobject_cast<CTPageRenameDlg *>(dialog);
        if (!rename)
            return int(QDialog::Rejected);
        offered = rename->beforeField()->text() + QLatin1Char('|') + rename->afterField()->text();
        rename->beforeField()->setText(QStringLiteral("Page "));
        rename->afterField()->clear();
        return int(QDialog::Accepted);
    });
    QSignalSpy renamed(strip.get(), &CTPageCtrl::signalPageWasRenamed);
    // These tabs have no names of their own, so renaming asks for the text before and after the
    // number and applies it to the whole row. That is why signalPageWasRenamed, which reports a
    // single tab, is not sent.
    QTest::mouseDClick(strip.get(), Qt::LeftButton, {}, QPoint(20, 7));
    QCOMPARE(offered, QStringLiteral("-|-"));
    QCOMPARE(names(*strip), (QStringList {"Page 1", "Page 2", "Page 3"}));
    QCOMPARE(strip->beforeText(), QStringLiteral("Page "));
    QCOMPARE(renamed.count(), 0);
}

void tst_PageCtrl::renameInPlace()
{
    CTPageCtrl strip(nullptr, 3, false, true, false, QStringLiteral("-"), QStringLiteral("-"), 1,
                     1);
    strip.setCurrentPage(1);
    strip.slotRenamePage();
    QLineEdit *editor = strip.editor();
    QVERIFY(!editor->isHidden());
    QCOMPARE(editor->text(), QStringLiteral("-2-"));
    QCOMPARE(editor->selectedText(), QStringLiteral("-2-"));
    // The editor covers just the text box of the tab: its left end is the tab's right end less the
    // 8 pixels of edge and the text width.
    QCOMPARE(editor->geometry(),
             QRect(strip.tabRight(1) - strip.tabTextWidth(1) - 8, 0, strip.tabTextWidth(1), 15));
    QSignalSpy renamed(&strip, &CTPageCtrl::signalPageWasRenamed);
    const int before = strip.width();
    // The tab follows the typing on a strip of tabs of their own width.
    editor->setText(QStringLiteral("A much longer name"));
    QCOMPARE(strip.pages().at(1).name, QStringLiteral("A much longer name"));
    QVERIFY(strip.width() > before);
    QVERIFY(editor->width() >= QFontMetrics(editor->font()).horizontalAdvance(editor->text()));
    // A press on the strip finishes the edit first.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(5, 7));
    QVERIFY(editor->isHidden());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(names(strip), (QStringList {"-1-", "A much longer name", "-3-"}));
}

void tst_PageCtrl::emptyNameAsksToRestore_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QString>("name");
    // Yes ends the edit with the old name and still reports a renaming, while No keeps the editor
    // open and reports nothing. In both rows the tab's name stays "-2-", as the empty text is not
    // taken over.
    QTest::newRow("Yes restores the old name") << 0 << false << QStringLiteral("-2-");
    QTest::newRow("No goes on editing") << 1 << true << QStringLiteral("-2-");
}

void tst_PageCtrl::emptyNameAsksToRestore()
{
    QFETCH(int, answer);
    QFETCH(bool, editorOpen);
    QFETCH(QString, name);
    CTPageCtrl strip(nullptr, 3, true, true, false, QStringLiteral("-"), QStringLiteral("-"), 1, 1);
    strip.setCurrentPage(1);
    MessageBox::Request asked;
    MessageBox::setMessageHook([&](const MessageBox::Request &request) {
        // Copies the request, so that it can be checked after the message has been answered. Its
        // escape button is an index into the buttons, so 1 means that Escape counts as No.
        asked = request;
        return answer;
    });
    strip.slotRenamePage();
    strip.editor()->clear();
    QSignalSpy renamed(&strip, &CTPageCtrl::signalPageWasRenamed);
    QTest::keyClick(strip.editor(), Qt::Key_Return);
    QCOMPARE(asked.caption, QStringLiteral("Rename Error"));
    QCOMPARE(asked.text, QStringLiteral("You must enter new name, or restore old name.\nRestore?"));
    QCOMPARE(asked.buttons, (QStringList {"Yes", "No"}));
    QCOMPARE(asked.escapeButton, 1);
    QCOMPARE(!strip.editor()->isHidden(), editorOpen);
    QCOMPARE(strip.pages().at(1).name, name);
    QCOMPARE(renamed.count(), editorOpen ? 0 : 1);
}

void tst_PageCtrl::toolTipsFollowNames()
{
    auto strip = bookStrip(3);
    QCOMPARE(strip->toolTips().count(), 3);
    // The text of tab i starts at i * 53 + 8, so x = 66 lies 5 pixels into the second tab. After
    // page 1 is deleted the tabs are numbered again, and the first rectangle has to show "-1-" for
    // what was page 2.
    QCOMPARE(strip->toolTips().tipAt(QPoint(1 * (45 + 8) + 8 + 5, 5)), QStringLiteral("-2-"));
    // Outside the rectangles (over the slanted edges) there is no tip.
    QVERIFY(strip->toolTips().tipAt(QPoint(2, 5)).isEmpty());
    strip->deletePages(1, 1);
    QCOMPARE(strip->toolTips().count(), 2);
    QCOMPARE(strip->toolTips().tipAt(QPoint(8 + 5, 5)), QStringLiteral("-1-"));
}

void tst_PageCtrl::multiSelect_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("Control adds the spread")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << QList<int> {1, 2, 5, 6};
    QTest::newRow("Shift selects the spreads between")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int> {1, 2, 3, 4, 5, 6};
    QTest::newRow("a plain click selects one spread")
            << Qt::KeyboardModifiers() << QList<int> {5, 6};
}

void tst_PageCtrl::multiSelect()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, selected);
    CTPageCtrl strip(nullptr, 8, true, false, true, QStringLiteral("-"), QStringLiteral("-"), 2, 1);
    strip.setCurrentPage(1);
    // Index 6 is the right page of the spread 5, 6, so 5 becomes current whatever key is held.
    // Control adds that spread to 1, 2; Shift also takes 3, 4 between them. Index 7 belongs to the
    // next spread and stays out.
    clickTab(strip, 6, modifiers);
    QCOMPARE(strip.currentPage(), 5);
    QCOMPARE(selectedIndexes(strip), selected);
}

// Widgets need a QApplication, which this macro sets up before running the tests. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_PageCtrl)
#include "tst_pagectrl.moc"
