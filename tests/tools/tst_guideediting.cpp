/*
 * Exercises guidelines in a shown document view: snapping to them, and making, moving, deleting
 * and copying them with undo. Before each test a new document and view are set up. Most events
 * bypass the view and go through send straight to GuideTool, whose result tells whether the guides
 * took the event. Guide positions are relative to page 1, while snapping works in document
 * coordinates and mouse events in viewport coordinates, so origin and onScreen convert between
 * them. In the data, orientation 0 is horizontal and 1 is vertical.
 */
#include "tools/guides/guidetool.h"

#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "tools/guides/copyguideline.h"
#include "views/newspaperview.h"
#include "views/textdocview.h"

#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

namespace {

// The list holds pointers, so the guides are copied out to be compared by value and in list order.
QList<CTGuideLine> guideValues(const CTGuides &guides)
{
    QList<CTGuideLine> values;
    for (const auto &g : guides.guideList())
        values << *g;
    return values;
}

} // namespace

// Needed for the data columns: once the element type is declared, Qt handles QList<CTGuideLine> by
// itself.
Q_DECLARE_METATYPE(CTGuideLine)

// Guides as the user moves, makes, deletes and copies them in a view, and snapping to them.
class tst_GuideEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void snapAxis_data();
    void snapAxis();
    void snapRectTakesSmallerDisplacement();
    void snapOffGivesNone();
    void pressPicksHorizontalAtCrossing();
    void newGuideIsCreatedAndUndone();
    void releaseOnExistingGuideAddsNothing();
    void releaseOverRulerCreatesNothing();
    void guideDraggedOntoRulerIsDeleted();
    void movedGuideUndoesToOldPlace();
    void rubberLineErasesItself();
    void deleteCommands_data();
    void deleteCommands();
    void copyToAllPagesOfNewspaper();
    void contextMenuItems_data();
    void contextMenuItems();
    void zoomModeReleaseIsNobodys();

private:
    // Sends a move or release to the guides as the view would, at a viewport position.
    bool send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);
    // Asked from the view at each call, so it stays right after a test replaces the view or
    // document.
    QPoint origin() const { return m_view->getPageRect(1).topLeft(); }
    // The viewport position of a document point given relative to page 1.
    QPoint onScreen(QPoint relative) const
    {
        return m_view->contentsToViewport(relative + origin());
    }

    // Members are destroyed in reverse order, so the environment is created before the document
    // and view and outlives them.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTDocumentView> m_view;
    // Not owned: it belongs to the current document and has to be fetched again whenever m_doc is
    // replaced.
    CTGuides *m_guides = nullptr;
};

void tst_GuideEditing::init()
{
    m_doc = newTextDocument(2);
    m_view = std::make_unique<CTTextDocView>();
    m_view->resize(600, 500);
    m_view->show();
    // Waits until the window is really on screen, so that the view has its size before positions
    // are converted.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setDocument(m_doc.get());
    m_guides = m_doc->guides();
    // Page 1 lies away from the origin, so positions relative to it differ from absolute ones.
    QVERIFY(origin() != QPoint(0, 0));
}

void tst_GuideEditing::cleanup()
{
    // Qt Test calls cleanup even when a test stops at a failed check, so a hook set by one test
    // can't reach the next.
    MessageBox::setDialogHook({});
    // The view goes first because it still refers to the document.
    m_view.reset();
    m_doc.reset();
}

// Hands the event to the GuideTool function for its type and returns that function's answer: true
// when the guides took the event, false when it is left to the current tool. A type other than
// press or move is treated as a release.
bool tst_GuideEditing::send(QEvent::Type type, QPoint at, Qt::MouseButton button,
                            Qt::MouseButtons buttons)
{
    QWidget *viewport = m_view->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    switch (type) {
    case QEvent::MouseButtonPress:
        return GuideTool::mousePress(m_guides, &event);
    case QEvent::MouseMove:
        return GuideTool::mouseMove(m_guides, &event);
    default:
        return GuideTool::mouseRelease(m_guides, &event);
    }
}

void tst_GuideEditing::snapAxis_data()
{
    QTest::addColumn<QList<CTGuideLine>>("guides");
    QTest::addColumn<int>("relative"); // the argument, relative to page 1's left edge
    QTest::addColumn<int>("expected"); // relative to page 1, or -1000 for none
    const QColor c(0, 0, 255);
    // The rows show a snapping distance of 15 that is inclusive: 115 is 15 from the guide and
    // snaps, 116 is 16 away and doesn't. The same holds on the other side, at 85.
    QTest::newRow("at the distance") << QList<CTGuideLine> {{1, 100, c}} << 115 << 100;
    QTest::newRow("one further") << QList<CTGuideLine> {{1, 100, c}} << 116 << -1000;
    QTest::newRow("below") << QList<CTGuideLine> {{1, 100, c}} << 85 << 100;
    QTest::newRow("horizontal guides do not count")
            << QList<CTGuideLine> {{0, 100, c}} << 100 << -1000;
    // From 100 the guides are 10 and 4 away, so the second one in the list is chosen.
    QTest::newRow("nearest wins") << QList<CTGuideLine> {{1, 90, c}, {1, 104, c}} << 100 << 104;
    // Both guides are 10 away; the one that comes first in the list is kept, here 110.
    QTest::newRow("tie: earlier wins")
            << QList<CTGuideLine> {{1, 110, c}, {1, 90, c}} << 100 << 110;
}

void tst_GuideEditing::snapAxis()
{
    QFETCH(QList<CTGuideLine>, guides);
    QFETCH(int, relative);
    QFETCH(int, expected);
    for (const CTGuideLine &g : guides)
        m_guides->appendGuide(g);
    // snapX takes and returns a document coordinate, so the page's left edge is added to the
    // argument and taken off the result.
    const std::optional<int> snapped = GuideTool::snapX(m_guides, relative + origin().x());
    QCOMPARE(snapped.has_value(), expected != -1000);
    if (snapped)
        QCOMPARE(*snapped - origin().x(), expected);
}

void tst_GuideEditing::snapRectTakesSmallerDisplacement()
{
    m_guides->addGuide(1, 100, Qt::blue);
    m_guides->addGuide(1, 205, Qt::blue);
    m_guides->addGuide(0, 50, Qt::blue);
    const QPoint o = origin();
    // Left edge 10 from its guide, right edge 5: the right one wins; top edge 3 up.
    const std::optional<QPoint> d
            = GuideTool::snapRect(m_guides, o + QPoint(90, 53), o + QPoint(200, 300));
    QVERIFY(d);
    // The result is a displacement for the whole rectangle, not a new position: +5 takes the right
    // edge from 200 to 205, and -3 takes the top from 53 to 50.
    QCOMPARE(*d, QPoint(5, -3));
    // No edge near a guide on either axis.
    QVERIFY(!GuideTool::snapRect(m_guides, o + QPoint(400, 400), o + QPoint(450, 450)));
    // One axis snapping is enough; the other moves by 0.
    QCOMPARE(GuideTool::snapRect(m_guides, o + QPoint(400, 45), o + QPoint(450, 200)),
             QPoint(0, 5));
    // Unlike snapRect, snapPoint returns the snapped position itself. Here x goes from 98 to 100,
    // while y has no guide near it and stays as it was.
    QCOMPARE(GuideTool::snapPoint(m_guides, o.x() + 98, o.y() + 500),
             QPoint(o.x() + 100, o.y() + 500));
    QVERIFY(!GuideTool::snapPoint(m_guides, o.x() + 500, o.y() + 500));
}

void tst_GuideEditing::snapOffGivesNone()
{
    m_guides->addGuide(1, 100, Qt::blue);
    m_guides->addGuide(0, 100, Qt::blue);
    m_guides->setSnap(false);
    // The point lies exactly on both guides, so nothing but the switch can keep it from snapping.
    const QPoint p = origin() + QPoint(100, 100);
    QVERIFY(!GuideTool::snapRect(m_guides, p, p + QPoint(10, 10)));
    QVERIFY(!GuideTool::snapX(m_guides, p.x()));
    QVERIFY(!GuideTool::snapPoint(m_guides, p.x(), p.y()));
}

void tst_GuideEditing::pressPicksHorizontalAtCrossing()
{
    m_guides->addGuide(1, 60, Qt::red);
    m_guides->addGuide(0, 40, Qt::green);
    // The press hits both guides at their crossing. The horizontal one is picked although the
    // vertical one was added first, so the order of the list does not decide.
    QVERIFY(send(QEvent::MouseButtonPress, onScreen(QPoint(60, 40)), Qt::LeftButton,
                 Qt::LeftButton));
    QVERIFY(m_guides->currentGuide());
    QCOMPARE(m_guides->currentGuide()->orientation, 0);
    // A press on a guide also fills in the orientation and position used for a new guide, so
    // moving and creating share the same drag state.
    QCOMPARE(m_guides->newGuideOrientation(), 0);
    QCOMPARE(m_guides->newGuidePosition(), 40);
    // A press away from every guide is left to the tool.
    QVERIFY(!send(QEvent::MouseButtonPress, onScreen(QPoint(200, 200)), Qt::LeftButton,
                  Qt::LeftButton));
    // A press that misses also clears the guide picked before.
    QVERIFY(!m_guides->currentGuide());
}

void tst_GuideEditing::newGuideIsCreatedAndUndone()
{
    m_guides->setDefaultColor(QColor(1, 2, 3));
    // Setting the orientation is what begins a new guide; no press inside the view is needed. From
    // here on moves and releases are taken by the guides.
    m_guides->setNewGuideOrientation(1);
    QVERIFY(send(QEvent::MouseMove, onScreen(QPoint(70, 30)), Qt::NoButton, Qt::LeftButton));
    QCOMPARE(m_guides->newGuidePosition(), 70);
    QVERIFY(send(QEvent::MouseButtonRelease, onScreen(QPoint(75, 30)), Qt::LeftButton,
                 Qt::NoButton));
    // The place of the release counts, not that of the last move: 75, not 70. A vertical guide
    // ignores the y of the pointer.
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{1, 75, QColor(1, 2, 3)}}));
    // After the release the state is idle again: orientation 2 means that no guide is in hand, and
    // -1000 that there is no position.
    QCOMPARE(m_guides->newGuideOrientation(), 2);
    QCOMPARE(m_guides->newGuidePosition(), -1000);
    CTUndoStack *stack = m_doc->undoStack();
    QCOMPARE(frameNames(stack).last(), QStringLiteral("Create Guideline"));
    stack->undo(0);
    QVERIFY(m_guides->isEmpty());
    stack->redo(0);
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{1, 75, QColor(1, 2, 3)}}));
}

void tst_GuideEditing::releaseOnExistingGuideAddsNothing()
{
    m_guides->addGuide(0, 120, Qt::red);
    // Counted after the guide is added, so the comparison below covers the release alone.
    const int frames = m_doc->undoStack()->frameCount();
    m_guides->setNewGuideOrientation(0);
    // The release is still taken and ends the drag, but a second guide at 120 would duplicate the
    // first, so neither the list nor the undo stack grows.
    QVERIFY(send(QEvent::MouseButtonRelease, onScreen(QPoint(50, 120)), Qt::LeftButton,
                 Qt::NoButton));
    QCOMPARE(m_guides->guideList().size(), size_t(1));
    QCOMPARE(m_doc->undoStack()->frameCount(), frames);
    QCOMPARE(m_guides->newGuideOrientation(), 2);
}

void tst_GuideEditing::releaseOverRulerCreatesNothing()
{
    m_guides->setNewGuideOrientation(1);
    // A negative viewport x lies left of the view, over the ruler, so the position is passed as it
    // is and not through onScreen. Releasing there gives up the new guide but still ends the drag.
    QVERIFY(send(QEvent::MouseButtonRelease, QPoint(-5, 40), Qt::LeftButton, Qt::NoButton));
    QVERIFY(m_guides->isEmpty());
    QCOMPARE(m_guides->newGuideOrientation(), 2);
    // With no guide being made or moved a release is not the guides' business.
    QVERIFY(!send(QEvent::MouseButtonRelease, onScreen(QPoint(50, 50)), Qt::LeftButton,
                  Qt::NoButton));
}

void tst_GuideEditing::guideDraggedOntoRulerIsDeleted()
{
    m_guides->addGuide(1, 90, QColor(9, 8, 7));
    QVERIFY(send(QEvent::MouseButtonPress, onScreen(QPoint(90, 10)), Qt::LeftButton,
                 Qt::LeftButton));
    // The same release that gives up a new guide deletes an existing one once a press has picked
    // it.
    QVERIFY(send(QEvent::MouseButtonRelease, QPoint(-3, 10), Qt::LeftButton, Qt::NoButton));
    QVERIFY(m_guides->isEmpty());
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Delete Guideline"));
    m_doc->undoStack()->undo(0);
    // Undo brings back the colour as well as the place, which is why the guide has a colour of its
    // own here.
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{1, 90, QColor(9, 8, 7)}}));
}

void tst_GuideEditing::movedGuideUndoesToOldPlace()
{
    m_guides->addGuide(0, 30, Qt::red);
    QVERIFY(send(QEvent::MouseButtonPress, onScreen(QPoint(10, 30)), Qt::LeftButton,
                 Qt::LeftButton));
    QVERIFY(send(QEvent::MouseMove, onScreen(QPoint(10, 44)), Qt::NoButton, Qt::LeftButton));
    // Released one unit beyond the last move, so the expected 45 can come from the release alone.
    QVERIFY(send(QEvent::MouseButtonRelease, onScreen(QPoint(10, 45)), Qt::LeftButton,
                 Qt::NoButton));
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{0, 45, QColor(Qt::red)}}));
    QVERIFY(!m_guides->currentGuide());
    CTUndoStack *stack = m_doc->undoStack();
    QCOMPARE(frameNames(stack).last(), QStringLiteral("Move Guideline"));
    stack->undo(0);
    // One undo goes straight back to 30: the intermediate place 44 from the move is not a step of
    // its own.
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{0, 30, QColor(Qt::red)}}));
    stack->redo(0);
    QCOMPARE(guideValues(*m_guides), (QList<CTGuideLine> {{0, 45, QColor(Qt::red)}}));
}

void tst_GuideEditing::rubberLineErasesItself()
{
    m_guides->addGuide(1, 200, Qt::red);
    // The buffer is painted completely first, so that later differences come from the rubber line
    // and not from a pending repaint.
    m_view->slotRepaintViewport();
    QCoreApplication::processEvents();
    const QImage before = m_view->backBuffer().copy();
    m_guides->setNewGuideOrientation(1);
    QVERIFY(send(QEvent::MouseMove, onScreen(QPoint(120, 30)), Qt::NoButton, Qt::LeftButton));
    // The rubber line is drawn into the back buffer at once, without waiting for a repaint.
    QVERIFY(m_view->backBuffer() != before);
    // Over an existing guide the old rubber line goes and no new one is drawn.
    QVERIFY(send(QEvent::MouseMove, onScreen(QPoint(200, 30)), Qt::NoButton, Qt::LeftButton));
    // A guide already stands at 200, so there is no valid place for a new one and the position
    // goes back to -1000.
    QCOMPARE(m_guides->newGuidePosition(), -1000);
    QVERIFY(m_view->backBuffer() == before);
}

void tst_GuideEditing::deleteCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QList<CTGuideLine>>("left");
    const QColor c(0, 0, 255);
    // Starting from 50 (vertical), 20 (horizontal) and 70 (vertical), this removes just the guide
    // at 50. The others keep their order in the list.
    QTest::newRow("current") << QStringLiteral("current") << QStringLiteral("Delete Guideline")
                             << QList<CTGuideLine> {{0, 20, c}, {1, 70, c}};
    QTest::newRow("vertical") << QStringLiteral("vertical")
                              << QStringLiteral("Delete Vertical Guidelines")
                              << QList<CTGuideLine> {{0, 20, c}};
    QTest::newRow("horizontal") << QStringLiteral("horizontal")
                                << QStringLiteral("Delete Horizontal Guidelines")
                                << QList<CTGuideLine> {{1, 50, c}, {1, 70, c}};
    QTest::newRow("all") << QStringLiteral("all") << QStringLiteral("Delete Guidelines")
                         << QList<CTGuideLine>();
}

void tst_GuideEditing::deleteCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, frame);
    QFETCH(QList<CTGuideLine>, left);
    const QColor c(0, 0, 255);
    const QList<CTGuideLine> all {{1, 50, c}, {0, 20, c}, {1, 70, c}};
    for (const CTGuideLine &g : all)
        m_guides->appendGuide(g);
    // hitTest does more than answer: it makes the guide it finds the current one, which
    // slotDelGuideLine then deletes. The other commands don't depend on it.
    QVERIFY(m_guides->hitTest(50, 500, 1)); // the vertical guide at 50
    if (command == QLatin1String("current"))
        m_guides->slotDelGuideLine();
    else if (command == QLatin1String("vertical"))
        m_guides->slotDelVerGuides();
    else if (command == QLatin1String("horizontal"))
        m_guides->slotDelHorGuides();
    else
        m_guides->slotDelAllGuideLines();
    QCOMPARE(guideValues(*m_guides), left);
    CTUndoStack *stack = m_doc->undoStack();
    QCOMPARE(frameNames(stack).last(), frame);
    stack->undo(0);
    // Undo appends what went at the end of the list.
    QList<CTGuideLine> back = guideValues(*m_guides);
    // Sorting by orientation and then position makes the order irrelevant. After undoing "current"
    // the list is 20, 70, 50; sorted it is 20 (horizontal), 50, 70, the same as the original list
    // sorted.
    std::sort(back.begin(), back.end(), [](const auto &a, const auto &b) {
        return std::pair(a.orientation, a.position) < std::pair(b.orientation, b.position);
    });
    QList<CTGuideLine> sorted = all;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return std::pair(a.orientation, a.position) < std::pair(b.orientation, b.position);
    });
    QCOMPARE(back, sorted);
    stack->redo(0);
    QCOMPARE(guideValues(*m_guides).size(), left.size());
}

void tst_GuideEditing::copyToAllPagesOfNewspaper()
{
    // The text document from init is replaced, the view first because it uses the document.
    // Copying a vertical guide needs pages with different left edges, which a text document
    // doesn't have.
    m_view.reset();
    m_doc.reset();
    m_doc = std::make_unique<CTDocument>();
    m_doc->initNewDocument(3, 3, 1, true, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 3);
    m_view = std::make_unique<CTNewsPaperView>();
    m_view->resize(600, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setDocument(m_doc.get());
    // The old pointer went with the old document.
    m_guides = m_doc->guides();
    // If the pages shared a left edge, a copy would fall on the original and the test would show
    // nothing.
    QVERIFY(m_doc->page(2)->rect().left() != m_doc->page(1)->rect().left());

    int dialogs = 0;
    // Accepts the copy dialog with its initial choice, which is all pages. For another dialog or a
    // wrong page count it rejects, so no copies are made and the comparison of guides fails.
    MessageBox::setDialogHook([&dialogs](QDialog *dialog) {
        auto *copy = qobject_cast<CTCopyGuideLine *>(dialog);
        if (!copy)
            return int(QDialog::Rejected);
        ++dialogs;
        // The page list offers every page.
        if (copy->comboBox()->count() != 3)
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    m_guides->addGuide(1, 40, Qt::red);
    // Makes the guide current, since copyLine takes no guide as an argument.
    QVERIFY(m_guides->hitTest(40, 0, 1));
    // The press position lies on page 1, so the copies are measured from that page.
    m_guides->setPressPos(onScreen(QPoint(5, 5)));
    const int frames = m_doc->undoStack()->frameCount();
    GuideTool::copyLine(m_guides);
    QCOMPARE(dialogs, 1);
    const int left1 = m_doc->page(1)->rect().left();
    // A copy keeps its distance from the left edge of its page. As positions are stored relative
    // to page 1, the difference between the two left edges is added to 40.
    QCOMPARE(guideValues(*m_guides),
             (QList<CTGuideLine> {
                     {1, 40, QColor(Qt::red)},
                     {1, 40 + m_doc->page(2)->rect().left() - left1, QColor(Qt::red)},
                     {1, 40 + m_doc->page(3)->rect().left() - left1, QColor(Qt::red)}}));
    // Both copies go into one frame, so a single undo step takes them back together.
    QCOMPARE(m_doc->undoStack()->frameCount(), frames + 1);
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Copy Guideline"));
    // Each target place now has a guide, so a second copy adds neither guides nor an undo frame.
    GuideTool::copyLine(m_guides);
    QCOMPARE(m_guides->guideList().size(), size_t(3));
    QCOMPARE(m_doc->undoStack()->frameCount(), frames + 1);
}

void tst_GuideEditing::contextMenuItems_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("press"); // relative to page 1
    QTest::addColumn<QStringList>("items"); // "!" marks a disabled item
    // Pages of a text document lie under each other: they share every x.
    QTest::newRow("vertical") << 1 << QPoint(5, 5)
                              << QStringList {"Color", "Delete", "Current Guideline",
                                              "Vertical Guidelines", "All Guidelines"};
    // Pages under each other differ in y, so a horizontal guide can be copied and the menu has a
    // Copy item. For the vertical guide above the item is left out, not disabled.
    QTest::newRow("horizontal on a page")
            << 0 << QPoint(5, 5) << QStringList {"Color",
                                                 "Copy",
                                                 "Delete",
                                                 "Current Guideline",
                                                 "Horizontal Guidelines",
                                                 "All Guidelines"};
    // A press 20 left of page 1 is on no page, so there is no source page to copy from; the item
    // stays but is disabled.
    QTest::newRow("horizontal off the pages")
            << 0 << QPoint(-20, 5) << QStringList {"Color",
                                                   "!Copy",
                                                   "Delete",
                                                   "Current Guideline",
                                                   "Horizontal Guidelines",
                                                   "All Guidelines"};
}

void tst_GuideEditing::contextMenuItems()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, press);
    QFETCH(QStringList, items);
    m_guides->addGuide(orientation, 5, Qt::red);
    // The guide is at 5 and both coordinates are 5, so the same call finds it in either
    // orientation and makes it current for the menu.
    QVERIFY(m_guides->hitTest(5, 5, 1));
    m_guides->setPressPos(onScreen(press));
    // The menu is built and handed over without being shown, so its actions can be read without a
    // modal loop.
    const std::unique_ptr<QMenu> menu = GuideTool::contextMenu(m_guides);
    QStringList found;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        found << (action->isEnabled() ? QString() : QStringLiteral("!")) + action->text();
        // Submenu entries are listed right after their parent, so the three kinds of guidelines
        // follow "Delete" in the expected lists.
        if (action->menu())
            for (QAction *sub : action->menu()->actions())
                found << sub->text();
    }
    QCOMPARE(found, items);
}

void tst_GuideEditing::zoomModeReleaseIsNobodys()
{
    // A new guide is begun and stays pending through both releases, so the view's mode alone makes
    // the difference between them.
    m_guides->setNewGuideOrientation(1);
    m_view->setZoomMode(true);
    // Sent to the viewport as a real event instead of through send, because the view's own
    // decision who gets it is what is tested.
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, onScreen(QPoint(50, 50)));
    QVERIFY(m_guides->isEmpty());
    m_view->setZoomMode(false);
    // Without a mode the guides take the release.
    m_view->resetMode();
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, onScreen(QPoint(50, 50)));
    // The same release at the same place now creates the guide, which shows that the first one
    // left the pending state untouched.
    QCOMPARE(m_guides->guideList().size(), size_t(1));
}

QTEST_MAIN(tst_GuideEditing)
#include "tst_guideediting.moc"
