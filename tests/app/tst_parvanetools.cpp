#include "app/dialogs/newfiledlg.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/border.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shape.h"
#include "mainwindowfixture.h"
#include "serverfolder.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/editing/carette.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "tools/draw.h"
#include "tools/nodes/nodeselect.h"
#include "tools/nodes/nodetracker.h"
#include "tools/select.h"
#include "tools/trackers/tracker.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"

#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <climits>

namespace {

QMouseEvent mouse(QEvent::Type type, QWidget *viewport, QPoint at, Qt::KeyboardModifiers mods = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                     : Qt::LeftButton;
    return QMouseEvent(type, at, viewport->mapToGlobal(at), button, held, mods);
}

} // namespace

class tst_ParvaneTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectTwiceSwitchesOff();
    void autoShapePickSetsMode();
    void drawingEnds_data();
    void drawingEnds();
    void undoKeepsSelectTool_data();
    void undoKeepsSelectTool();
    void undoClearsTheLayoutTreesSelection();
    void flipsTurnTheFrameOverWithTheShape_data();
    void flipsTurnTheFrameOverWithTheShape();
    void toolBarFollowsSelection();
    void sameFrameShowsSameNumbers_data();
    void sameFrameShowsSameNumbers();
    void typedFieldValueApplies_data();
    void typedFieldValueApplies();
    void typedPositionStaysInReach_data();
    void typedPositionStaysInReach();
    void objectBarPlaceholder();
    void objectBarFitsTheWindow();
    void nodeToolButtons();
    void linkWhileEditingText_data();
    void linkWhileEditingText();
    void openAfterARefusedLink();
    void undoneBlockEndsItsEditing();
    void unlinkRepaintsTheBlocks_data();
    void unlinkRepaintsTheBlocks();
    void typingGoesOnAfterLink_data();
    void typingGoesOnAfterLink();
    void unlinkKeepsTheTreeOnTheSelection();

private:
    bool newDocument();
    // A drag in the view from one page point to another.
    void dragOnPage(QPoint from, QPoint to);
    CTSelect *selectTool() const;
    // The texts of the Object Bar's X, Y, width, height and rotate fields.
    QStringList frameFields() const;

    ServerFolder m_server;
    std::unique_ptr<CTParvane> m_window;
    int m_docType = 0; // the New dialog's type index: text document, book, newspaper
};

void tst_ParvaneTools::initTestCase()
{
    QVERIFY(m_server.setUp());
    QVERIFY(QDir().mkpath(m_server.dataRoot() + "/Parvane/etc"));
    QVERIFY(QFile::link(QStringLiteral(PARVANE_SHIPPED_DTD), Paths::dtdFile()));
}

void tst_ParvaneTools::init()
{
    m_docType = 0;
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *newFile = qobject_cast<CTNewFileDlg *>(dialog);
        if (!newFile)
            return int(QDialog::Rejected);
        newFile->slotSetDocType(m_docType);
        newFile->slotOnOK();
        return newFile->result();
    });
    m_window = std::make_unique<CTParvane>();
    CTParvane::setInstance(m_window.get()); // as main() does: the tools find the Object Bar
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(newDocument());
}

void tst_ParvaneTools::cleanup()
{
    m_window.reset();
    MessageBox::setDialogHook({});
}

void tst_ParvaneTools::cleanupTestCase() { QVERIFY(m_server.stopServer()); }

bool tst_ParvaneTools::newDocument()
{
    m_window->slotFileNew();
    return m_window->document() && m_window->documentView();
}

void tst_ParvaneTools::dragOnPage(QPoint from, QPoint to)
{
    CTDocumentView *view = m_window->documentView();
    view->setContentsPos(0, 0);
    const QPoint origin = m_window->document()->page(1)->rect().topLeft();
    auto toViewport = [&](QPoint p) {
        const QPoint d = origin + p;
        return view->contentsToViewport(
                QPoint(int(d.x() * view->zoom()), int(d.y() * view->zoom())));
    };
    MainWindowFixture::dragInViewport(view->viewport(), toViewport(from), toViewport(to));
}

CTSelect *tst_ParvaneTools::selectTool() const
{
    return dynamic_cast<CTSelect *>(m_window->documentView()->getAgent());
}

QStringList tst_ParvaneTools::frameFields() const
{
    QStringList texts;
    const QList<CTSpinBox *> fields
            = m_window->objectBar()->contentWidget()->findChildren<CTSpinBox *>();
    for (int x : {15, 100, 205, 310, 415}) {
        for (CTSpinBox *field : fields)
            if (field->geometry().topLeft() == QPoint(x, 0))
                texts.append(field->text());
    }
    return texts;
}

void tst_ParvaneTools::selectTwiceSwitchesOff()
{
    const QList<CTDockToolButton *> buttons = m_window->mainBarButtons();
    QCOMPARE(buttons.size(), 5);
    m_window->slotControlSel();
    QCOMPARE(m_window->toolMode(), 4);
    QVERIFY(selectTool());
    QVERIFY(buttons.at(0)->isOn());
    m_window->slotControlSel();
    QCOMPARE(m_window->toolMode(), 100);
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
    QVERIFY(!buttons.at(0)->isOn());
}

void tst_ParvaneTools::autoShapePickSetsMode()
{
    m_window->slotDrawTextBlock(1007);
    QCOMPARE(m_window->toolMode(), 24);
    QVERIFY(dynamic_cast<CTDraw *>(m_window->documentView()->getAgent()));
    QVERIFY(m_window->mainBarButtons().at(2)->isOn());
    // The last kind is now the auto-shape: the button switches the drawing off.
    m_window->slotDrawTextBlock();
    QCOMPARE(m_window->toolMode(), 100);
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
}

void tst_ParvaneTools::drawingEnds_data()
{
    QTest::addColumn<bool>("objectBlock");
    QTest::newRow("text block becomes active") << false;
    QTest::newRow("object block is selected") << true;
}

void tst_ParvaneTools::drawingEnds()
{
    QFETCH(bool, objectBlock);
    if (objectBlock)
        m_window->slotDrawImageBlock(0);
    else
        m_window->slotDrawTextBlock(0);
    CTPage *page = m_window->document()->page(1);
    const int blocks = page->blockCount();
    dragOnPage(QPoint(100, 100), QPoint(200, 160));
    QCOMPARE(page->blockCount(), blocks + 1);
    CTBlock *block = page->block(uint(page->blockCount()));
    for (CTDockToolButton *button : m_window->mainBarButtons())
        QCOMPARE(button->isOn(), objectBlock && button == m_window->mainBarButtons().at(0));
    if (objectBlock) {
        QCOMPARE(m_window->toolMode(), 4);
        QVERIFY(selectTool());
        QCOMPARE(selectTool()->selectedBlock(), block);
    } else {
        QCOMPARE(m_window->toolMode(), 100);
        QCOMPARE(m_window->documentView()->getActiveBlock(), block);
    }
}

void tst_ParvaneTools::undoKeepsSelectTool_data()
{
    QTest::addColumn<int>("docType");
    QTest::addColumn<bool>("redo");
    const char *kinds[] = {"text document", "book", "newspaper"};
    for (int type = 0; type < 3; ++type) {
        QTest::addRow("%s, undo", kinds[type]) << type << false;
        QTest::addRow("%s, redo", kinds[type]) << type << true;
    }
}

// An undo or redo with the select tool on puts a fresh select tool in: its button stays down
// and a click on a block selects it.
void tst_ParvaneTools::undoKeepsSelectTool()
{
    QFETCH(int, docType);
    QFETCH(bool, redo);
    m_docType = docType;
    QVERIFY(newDocument());
    m_window->slotDrawImageBlock(0);
    dragOnPage(QPoint(100, 100), QPoint(200, 160));
    QVERIFY(selectTool());
    CTBlock *block = selectTool()->selectedBlock();
    QVERIFY(block);
    dragOnPage(QPoint(150, 130), QPoint(170, 130)); // moves it
    CTUndoStack *stack = m_window->document()->undoStack();
    stack->undo(0);
    if (redo)
        stack->redo(0);
    QCOMPARE(m_window->toolMode(), 4);
    QVERIFY(selectTool());
    QVERIFY(m_window->mainBarButtons().at(0)->isOn());
    const QPoint inside = redo ? QPoint(170, 130) : QPoint(150, 130);
    dragOnPage(inside, inside);
    QVERIFY(selectTool());
    QCOMPARE(selectTool()->selectedBlock(), block);
    QCOMPARE(m_window->documentView()->getActiveBlock(), nullptr);
}

// The page shows no selection once an undo put a fresh tool in: neither does the layout tree.
void tst_ParvaneTools::undoClearsTheLayoutTreesSelection()
{
    for (int x : {100, 200}) {
        m_window->slotDrawImageBlock(0);
        dragOnPage(QPoint(x, 100), QPoint(x + 50, 150));
    }
    m_window->slotControlSel(); // off after the drawing
    m_window->slotControlSel();
    QVERIFY(selectTool());
    dragOnPage(QPoint(80, 80), QPoint(300, 200)); // a rubber band round both
    QCOMPARE(selectTool()->selectedBlocks().size(), 2);
    const QList<CTBlock *> blocks = selectTool()->selectedBlocks();
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    QVERIFY(tree);
    auto highlighted = [&] {
        int rows = 0;
        for (CTBlock *block : blocks)
            if (QTreeWidgetItem *item = tree->findItem(block); item && item->isSelected())
                ++rows;
        return rows;
    };
    QCOMPARE(highlighted(), 2);
    selectTool()->alignBlocks(2, 1, 0);
    m_window->document()->undoStack()->undo(0);
    QVERIFY(selectTool());
    QVERIFY(selectTool()->selectedBlocks().isEmpty());
    QCOMPARE(highlighted(), 0);
}

void tst_ParvaneTools::flipsTurnTheFrameOverWithTheShape_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontally") << true << false;
    QTest::newRow("vertically") << false << true;
    QTest::newRow("both ways") << true << true;
}

// A turned and skewed block keeps a frame that hugs it through flips: its size stays and its
// corners stay on the shape's corners.
void tst_ParvaneTools::flipsTurnTheFrameOverWithTheShape()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    m_window->slotDrawImageBlock(0);
    dragOnPage(QPoint(100, 100), QPoint(280, 246));
    CTSelect *select = selectTool();
    QVERIFY(select);
    CTBlock *block = select->selectedBlock();
    QVERIFY(block);
    select->slotSetRotate(32);
    auto *changeSelect = qobject_cast<CTDockToolButton *>(select->toolBar()->findWidget(2));
    QVERIFY(changeSelect);
    changeSelect->toggle();
    select->slotChangeSelect();
    QCOMPARE(select->mode(), int(CTSelect::RotateSkew));
    const QPoint origin = m_window->document()->page(1)->rect().topLeft();
    const QPoint rightEdge = select->tracker()->frame().handlePoints(8).at(5) - origin;
    dragOnPage(rightEdge, rightEdge + QPoint(0, 30));
    const CTPrlgramm before = select->tracker()->frame();
    QVERIFY(std::abs(before.skew()) > 0.1);
    if (horizontal)
        select->slotFlipHor();
    if (vertical)
        select->slotFlipVer();
    const CTPrlgramm after = select->tracker()->frame();
    QVERIFY(std::abs(after.width() - before.width()) <= 1.0);
    QVERIFY(std::abs(after.height() - before.height()) <= 1.0);
    const QPolygon outline = block->documentShape()->polygon();
    for (const QPoint corner :
         {after.topLeft(), after.topRight(), after.bottomRight(), after.bottomLeft()}) {
        int nearest = INT_MAX;
        for (const QPoint p : outline)
            nearest = std::min(nearest, (p - corner).manhattanLength());
        QVERIFY2(nearest <= 3, qPrintable(QString::number(nearest)));
    }
}

void tst_ParvaneTools::toolBarFollowsSelection()
{
    CTPage *page = m_window->document()->page(1);
    auto solid = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(150, 150), true), page, 0);
    page->insertBlock(solid.get(), false);
    CTBlock *a = solid.release();
    auto plain = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(QPoint(200, 100), QPoint(250, 150), true), page, 0);
    page->insertBlock(plain.get(), false);
    CTBlock *b = plain.release();
    a->setBorderStyle(Qt::SolidLine);
    b->setBorderStyle(Qt::NoPen);
    m_window->slotControlSel();
    CTSelect *select = selectTool();
    CTDockBar *bar = m_window->objectBar();
    QVERIFY(bar && bar == select->toolBar());
    auto *borderStyle = bar->contentWidget()->findChild<QComboBox *>();
    QVERIFY(borderStyle);
    // Empty selection: everything off but "Show anchor".
    QVERIFY(bar->findWidget(1)->isEnabled());
    for (int id : { 2, 3, 4, 5 })
        QVERIFY(!bar->findWidget(id)->isEnabled());
    QVERIFY(!borderStyle->isEnabled());

    select->setSelection(QList<CTBlock *> {a, b}, true);
    QCOMPARE(borderStyle->count(), 3);
    QCOMPARE(borderStyle->currentText(), QStringLiteral(" "));
    const int frames = m_window->document()->undoStack()->frameCount();
    select->slotSetBorderStyle(1);
    QCOMPARE(a->border()->penStyle(), int(Qt::SolidLine));
    QCOMPARE(b->border()->penStyle(), int(Qt::SolidLine));
    QCOMPARE(m_window->document()->undoStack()->frameCount(), frames + 1);
    QCOMPARE(borderStyle->count(), 2);
    QCOMPARE(borderStyle->currentIndex(), 1);

    select->slotSetBorderStyle(0);
    QList<CTSpinBox *> fields = bar->contentWidget()->findChildren<CTSpinBox *>();
    CTSpinBox *borderWidth = nullptr;
    for (CTSpinBox *field : fields)
        if (field->geometry().topLeft() == QPoint(660, 0))
            borderWidth = field;
    QVERIFY(borderWidth);
    QVERIFY(!borderWidth->isEnabled());
    QVERIFY(borderWidth->text().isEmpty());
}

void tst_ParvaneTools::sameFrameShowsSameNumbers_data()
{
    QTest::addColumn<int>("typeId"); // 0: a rectangle of nodes
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("flip"); // 0 none, 1 left to right, 2 top to bottom
    QTest::newRow("star, flipped left to right") << 2305 << 0 << 1;
    QTest::newRow("star, flipped top to bottom") << 2305 << 0 << 2;
    QTest::newRow("turned star, flipped left to right") << 2305 << 20 << 1;
    QTest::newRow("comment, flipped left to right") << 1300 << 0 << 1;
    QTest::newRow("rectangle, flipped left to right") << 0 << 0 << 1;
    QTest::newRow("rectangle, turned 120") << 0 << 120 << 0;
    QTest::newRow("star, turned 120") << 2305 << 120 << 0;
    QTest::newRow("comment, turned 35") << 1300 << 35 << 0;
}

// After a flip or a turn the Object Bar shows the numbers that selecting the block anew shows.
void tst_ParvaneTools::sameFrameShowsSameNumbers()
{
    QFETCH(int, typeId);
    QFETCH(int, degrees);
    QFETCH(int, flip);
    CTPage *page = m_window->document()->page(1);
    const QRect r(100, 300, 270, 130);
    std::unique_ptr<CTGShape> shape;
    if (typeId)
        shape = createAutoShape(typeId, r, true, nullptr);
    else
        shape = std::make_unique<CTShape>(r.topLeft(), r.bottomRight(), true);
    auto made = std::make_unique<CTObjectBlock>(std::move(shape), page, 0);
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    m_window->slotControlSel();
    QVERIFY(selectTool());
    selectTool()->selectBlock(block, true);
    if (degrees)
        selectTool()->slotSetRotate(degrees);
    if (flip == 1)
        selectTool()->slotFlipHor();
    else if (flip == 2)
        selectTool()->slotFlipVer();
    const QStringList shown = frameFields();
    QCOMPARE(shown.size(), 5);
    selectTool()->clearSelection(true);
    selectTool()->selectBlock(block, true);
    QCOMPARE(frameFields(), shown);
}

void tst_ParvaneTools::typedFieldValueApplies_data()
{
    QTest::addColumn<int>("fieldX"); // the field's place in the Object Bar's group
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("left"); // the block's left edge on the page
    QTest::addColumn<bool>("recorded"); // an undo step
    const int onPage = 100;
    // A file keeps outline points from 1783 before a page's corner.
    const int besideTheBound = -1780;
    QTest::newRow("width, Return")
            << 205 << "3.00" << int(Qt::Key_Return) << "3.00\"" << onPage << true;
    QTest::newRow("width, Tab") << 205 << "3.00" << int(Qt::Key_Tab) << "3.00\"" << onPage << true;
    QTest::newRow("width with a comma, Tab")
            << 205 << "3,25" << int(Qt::Key_Tab) << "3.25\"" << onPage << true;
    QTest::newRow("x, Tab") << 15 << "3" << int(Qt::Key_Tab) << "3.00\"" << onPage << true;
    QTest::newRow("y, Backtab") << 100 << "2.00" << int(Qt::Key_Backtab) << "2.00\"" << onPage
                                << true;
    QTest::newRow("x, Return") << 15 << "2" << int(Qt::Key_Return) << "2.00\"" << onPage << true;
    QTest::newRow("rotate, Tab") << 415 << "30" << int(Qt::Key_Tab) << "30" << onPage << true;
    // Typed digit by digit, a number past the range is held to it, not cut to its first digits.
    QTest::newRow("border width past the range, Return")
            << 660 << "20" << int(Qt::Key_Return) << "15" << onPage << true;
    // An emptied field leaves the value as it was (shown: "" for the text from before).
    QTest::newRow("x emptied, Return")
            << 15 << "\b" << int(Qt::Key_Return) << "" << onPage << false;
    // A turn that would take a corner past it is not made: the field shows the angle kept.
    QTest::newRow("rotate beside the outline bound, Tab")
            << 415 << "30" << int(Qt::Key_Tab) << "0" << besideTheBound << false;
}

// A value typed into an Object Bar field is applied to the block when the field is left by Tab
// as by Return, and the field then shows what the block took.
void tst_ParvaneTools::typedFieldValueApplies()
{
    QFETCH(int, fieldX);
    QFETCH(QString, keys);
    QFETCH(int, leaveKey);
    QFETCH(int, left);
    CTPage *page = m_window->document()->page(1);
    auto made = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(QPoint(left, 100), QPoint(left + 150, 200), true), page, 0);
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    m_window->slotControlSel();
    QVERIFY(selectTool());
    selectTool()->selectBlock(block, true);
    CTSpinBox *field = nullptr;
    for (CTSpinBox *f : m_window->objectBar()->contentWidget()->findChildren<CTSpinBox *>())
        if (f->geometry().topLeft() == QPoint(fieldX, 0))
            field = f;
    QVERIFY(field);
    const int frames = m_window->document()->undoStack()->frameCount();
    const QString before = field->text();
    field->editor()->setFocus();
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), keys);
    QTest::keyClick(field->editor(), Qt::Key(leaveKey));
    QFETCH(bool, recorded);
    QFETCH(QString, shown);
    QCOMPARE(m_window->document()->undoStack()->frameCount() > frames, recorded);
    QCOMPARE(field->text(), shown.isEmpty() ? before : shown);
}

void tst_ParvaneTools::typedPositionStaysInReach_data()
{
    QTest::addColumn<int>("fieldX"); // the field's place in the Object Bar's group
    QTest::addColumn<QString>("typed");
    QTest::newRow("X far right") << 15 << "999";
    QTest::newRow("Y far down") << 100 << "999";
    QTest::newRow("X far left") << 15 << "-999";
    QTest::newRow("Y far up") << 100 << "-999";
}

// A position typed on the Object Bar is taken where the view can scroll to the block, or held
// where it can: the block lies within the view's contents, and the fields show where it stands,
// as selecting it anew shows, also when the same value is typed again.
void tst_ParvaneTools::typedPositionStaysInReach()
{
    QFETCH(int, fieldX);
    QFETCH(QString, typed);
    CTPage *page = m_window->document()->page(1);
    auto made = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(QPoint(271, 100), QPoint(421, 200), true), page, 0);
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    m_window->slotControlSel();
    QVERIFY(selectTool());
    selectTool()->selectBlock(block, true);
    CTSpinBox *field = nullptr;
    for (CTSpinBox *f : m_window->objectBar()->contentWidget()->findChildren<CTSpinBox *>())
        if (f->geometry().topLeft() == QPoint(fieldX, 0))
            field = f;
    QVERIFY(field);
    CTDocumentView *view = m_window->documentView();
    for (int round = 0; round < 2; ++round) {
        field->editor()->setFocus();
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), typed);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        const QRect r = block->documentRect();
        const QRect contents(0, 0, int(view->contentsWidth() / view->zoom()),
                             int(view->contentsHeight() / view->zoom()));
        QVERIFY2(contents.contains(r),
                 qPrintable(QStringLiteral("block at %1,%2 to %3,%4, contents %5 x %6")
                                    .arg(r.left())
                                    .arg(r.top())
                                    .arg(r.right())
                                    .arg(r.bottom())
                                    .arg(contents.width())
                                    .arg(contents.height())));
        const QStringList shown = frameFields();
        selectTool()->clearSelection(true);
        selectTool()->selectBlock(block, true);
        QCOMPARE(shown, frameFields());
    }
}

void tst_ParvaneTools::objectBarPlaceholder()
{
    m_window->slotControlSel();
    m_window->slotControlSel(); // the tool goes and empties the bar
    CTDockBar *bar = m_window->objectBar();
    QVERIFY(bar);
    QCOMPARE(bar->count(), 1);
    QWidget *placeholder = bar->findWidget(121212);
    QVERIFY(placeholder);
    QVERIFY(bar->items().first().width >= 20);
    QVERIFY(bar->items().first().height >= 20);
}

// At 800 x 600 the select tool's fields wrap below the buttons instead of running past the
// window's edge: the border width field was cut off.
void tst_ParvaneTools::objectBarFitsTheWindow()
{
    m_window->resize(800, 600);
    m_window->slotControlSel();
    QCoreApplication::processEvents();
    QVERIFY(selectTool());
    CTDockBar *bar = m_window->objectBar();
    QVERIFY(bar->count() > 5);
    for (const DockItem &item : bar->items()) {
        QVERIFY(item.widget);
        const QRect inWindow(item.widget->mapTo(m_window.get(), QPoint(0, 0)), item.widget->size());
        QVERIFY2(m_window->rect().contains(inWindow),
                 qPrintable(QStringLiteral("item %1 at %2,%3 %4 wide")
                                    .arg(item.id)
                                    .arg(inWindow.x())
                                    .arg(inWindow.y())
                                    .arg(inWindow.width())));
    }
}

// The node tool's five buttons follow its selection; an undo ends the tool and empties the bar.
void tst_ParvaneTools::nodeToolButtons()
{
    CTPage *page = m_window->document()->page(1);
    auto shape = std::make_unique<CTShape>(QPoint(100, 100), QPoint(250, 200), true);
    shape->insertNode(0, 0.5); // node 1, between two reference corners
    auto owned = std::make_unique<CTObjectBlock>(std::move(shape), page, 0);
    page->insertBlock(owned.get(), false);
    CTObjectBlock *block = owned.release();
    auto *outline = static_cast<CTShape *>(block->outline());
    auto click = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
        CTDocumentView *view = m_window->documentView();
        const QPoint d = page->rect().topLeft() + at;
        const QPoint v = view->contentsToViewport(
                QPoint(int(d.x() * view->zoom()), int(d.y() * view->zoom())));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event = mouse(type, view->viewport(), v, modifiers);
            QCoreApplication::sendEvent(view->viewport(), &event);
        }
    };
    m_window->slotNodeSel();
    m_window->documentView()->setContentsPos(0, 0);
    click(QPoint(175, 150), Qt::NoModifier);
    auto *tool = dynamic_cast<CTNodeSelect *>(m_window->documentView()->getAgent());
    QVERIFY(tool && tool->nodeTracker());
    CTDockBar *bar = m_window->objectBar();
    auto enabled = [&] {
        QList<bool> states;
        for (int id = 1; id <= 5; ++id)
            states << (bar->findWidget(id) && bar->findWidget(id)->isEnabled());
        return states;
    };
    QCOMPARE(enabled(), QList<bool>({false, false, false, false, false}));
    QCOMPARE(qobject_cast<CTDockToolButton *>(bar->findWidget(2))->textLabel(),
             QStringLiteral("Delete"));

    click(outline->node(1)->position(), Qt::NoModifier);
    QCOMPARE(enabled(), QList<bool>({false, true, true, false, true}));
    // With a reference corner in the selection Delete goes, the types stay.
    click(outline->node(0)->position(), Qt::ShiftModifier);
    QCOMPARE(tool->nodeTracker()->selection(), QList<int>({1, 0}));
    QCOMPARE(enabled(), QList<bool>({false, false, true, true, true}));

    tool->nodeTracker()->slotSymmetrical();
    m_window->document()->undoStack()->undo(0);
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
    QCOMPARE(bar->count(), 1); // the placeholder alone
}

void tst_ParvaneTools::linkWhileEditingText_data()
{
    QTest::addColumn<bool>("after");
    QTest::newRow("link after") << true;
    QTest::newRow("link before") << false;
}

// Link... from a block's menu while text is edited, with no tool on: the click on the target
// links, and the view goes on with no tool rather than with a tool that is not there.
void tst_ParvaneTools::linkWhileEditingText()
{
    QFETCH(bool, after);
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(100, 100), QPoint(200, 160));
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(100, 300), QPoint(200, 360));
    CTPage *page = m_window->document()->page(1);
    auto *source = qobject_cast<CTTextBlock *>(page->block(uint(page->blockCount()) - 1));
    auto *target = qobject_cast<CTTextBlock *>(page->block(uint(page->blockCount())));
    QVERIFY(source && target);
    QCOMPARE(m_window->toolMode(), 100);
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
    if (after)
        source->slotLinkAfter();
    else
        source->slotLinkBefore();
    dragOnPage(QPoint(150, 330), QPoint(150, 330));
    // Linked after the target, the block follows it in the chain.
    QCOMPARE(after ? source->prevLinked(false) : source->nextLinked(false), target);
    // Further clicks and drags in the view reach no missing tool.
    dragOnPage(QPoint(150, 130), QPoint(160, 140));
    QCOMPARE(m_window->documentView()->getAgent(), nullptr);
}

// Link... onto the block itself is refused; opening a file then replaces the document under the
// kept view, which must not call into the closed document's blocks.
void tst_ParvaneTools::openAfterARefusedLink()
{
    CTPage *page = m_window->document()->page(1);
    auto *block = qobject_cast<CTTextBlock *>(page->defaultBlock());
    QVERIFY(block);
    block->slotLinkAfter();
    dragOnPage(QPoint(150, 130), QPoint(150, 130));
    QVERIFY(!block->nextLinked(false) && !block->prevLinked(false));
    QTest::keyClick(m_window->documentView(), Qt::Key_B);
    const QString file = m_server.path(QStringLiteral("linked.pvd"));
    QVERIFY(m_window->saveDocument(file));
    QVERIFY(m_window->openDocument(file));
    QVERIFY(m_window->documentView()->getActiveBlock());
    QCOMPARE(m_window->documentView()->getActiveBlock()->document(), m_window->document());
    QVERIFY(m_window->openDocument(file));
}

// Text typed into a drawn block, a link made elsewhere, then undone back to before the block
// was drawn: the caret goes with the block, and a paragraph format finds nothing to change
// instead of writing into the text of a block about to be freed.
void tst_ParvaneTools::undoneBlockEndsItsEditing()
{
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(60, 83), QPoint(303, 186));
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(60, 230), QPoint(303, 300));
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(330, 427), QPoint(573, 530));
    CTPage *page = m_window->document()->page(1);
    const uint count = uint(page->blockCount());
    auto *source = qobject_cast<CTTextBlock *>(page->block(count - 2));
    auto *target = qobject_cast<CTTextBlock *>(page->block(count - 1));
    auto *typedInto = qobject_cast<CTTextBlock *>(page->block(count));
    QVERIFY(source && target && typedInto);
    QTest::keyClicks(m_window->documentView(), QStringLiteral("linked text"));
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QVERIFY(wp && wp->caret().block == typedInto);
    source->slotLinkAfter();
    dragOnPage(QPoint(150, 260), QPoint(150, 260));
    QCOMPARE(source->prevLinked(false), target);
    m_window->document()->undoStack()->undo(2);
    QCOMPARE(uint(page->blockCount()), count - 1);
    QVERIFY(!wp->isActive());

    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *dropCaps = qobject_cast<CTDropCapsDlg *>(dialog);
        if (!dropCaps)
            return int(QDialog::Rejected);
        dropCaps->positionButton(1)->click();
        dropCaps->slotOKButton();
        return dropCaps->result();
    });
    m_window->slotFormatDropCaps();
    QCOMPARE(m_window->document()->undoStack()->doneCount(), 2);
}

void tst_ParvaneTools::unlinkRepaintsTheBlocks_data()
{
    QTest::addColumn<int>("unlinked");
    QTest::newRow("the chain's first block") << 0;
    QTest::newRow("the chain's middle block") << 1;
    QTest::newRow("the chain's last block") << 2;
}

// Three drawn blocks linked into one chain full of text; one is unlinked. What the view shows
// at once is what a repaint of the whole view draws: the unlinked block empty, the others with
// the chain's text as it now flows.
void tst_ParvaneTools::unlinkRepaintsTheBlocks()
{
    QFETCH(int, unlinked);
    const QList<QRect> places {QRect(QPoint(60, 83), QPoint(303, 186)),
                               QRect(QPoint(60, 230), QPoint(303, 330)),
                               QRect(QPoint(330, 427), QPoint(573, 530))};
    for (const QRect &place : places) {
        m_window->slotDrawTextBlock(0);
        dragOnPage(place.topLeft(), place.bottomRight());
    }
    CTPage *page = m_window->document()->page(1);
    const uint count = uint(page->blockCount());
    QList<CTTextBlock *> blocks;
    for (uint i = count - 2; i <= count; ++i)
        blocks.append(qobject_cast<CTTextBlock *>(page->block(i)));
    QVERIFY(!blocks.contains(nullptr));
    for (int i = 1; i < 3; ++i) {
        blocks[i]->slotLinkAfter();
        dragOnPage(places[i - 1].center(), places[i - 1].center());
        QCOMPARE(blocks[i]->prevLinked(false), blocks[i - 1]);
    }
    CTDocumentView *view = m_window->documentView();
    view->setActiveBlock(blocks[0]);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QCOMPARE(wp->caret().block, blocks[0]);
    QStringList lines;
    for (int i = 0; i < 24; ++i)
        lines.append(QStringLiteral("Line %1 of the chain").arg(i));
    wp->pastePlainText(lines.join(u'\n'));
    view->setActiveBlock(nullptr);
    for (CTTextBlock *block : std::as_const(blocks))
        QVERIFY(!block->lines().isEmpty());

    const auto shown = [view] {
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        return view->backBuffer().copy();
    };
    shown();
    blocks[unlinked]->slotUnlink();
    QCOMPARE(blocks[unlinked]->textContainer()->plainText(), QStringLiteral("\r"));
    const QImage atOnce = shown();
    view->slotRepaintViewport();
    QCOMPARE(atOnce, shown());
}

void tst_ParvaneTools::typingGoesOnAfterLink_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("linked and unlinked again")
            << false << false << true << QStringLiteral("two blocksx\r");
    QTest::newRow("link refused") << true << false << true << QStringLiteral("two blocksx\r");
    // The first block takes the whole text, none reaches the second block any more.
    QTest::newRow("linked before the edited block")
            << false << true << false << QStringLiteral("two blocks\r");
}

// Text typed into the second of two drawn blocks, then Link... from the first block's menu and
// a click: on the second block, then Unlink, or on the first itself, which is refused; or
// ...before on the second block. Where the caret is drawn in the second block, the next key
// goes into its text there; where no text reaches that block, no caret is drawn in it.
void tst_ParvaneTools::typingGoesOnAfterLink()
{
    QFETCH(bool, refused);
    QFETCH(bool, before);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(60, 83), QPoint(303, 186));
    m_window->slotDrawTextBlock(0);
    dragOnPage(QPoint(330, 427), QPoint(573, 530));
    CTPage *page = m_window->document()->page(1);
    const uint count = uint(page->blockCount());
    auto *first = qobject_cast<CTTextBlock *>(page->block(count - 1));
    auto *second = qobject_cast<CTTextBlock *>(page->block(count));
    QVERIFY(first && second);
    CTDocumentView *view = m_window->documentView();
    QTest::keyClicks(view, QStringLiteral("two blocks"));
    if (before)
        first->slotLinkBefore();
    else
        first->slotLinkAfter();
    if (refused) {
        dragOnPage(QPoint(150, 130), QPoint(150, 130));
        QVERIFY(!first->prevLinked(false));
    } else if (before) {
        dragOnPage(QPoint(450, 480), QPoint(450, 480));
        QCOMPARE(first->nextLinked(false), second);
        QCOMPARE(second->wrapState(), -2);
    } else {
        dragOnPage(QPoint(450, 480), QPoint(450, 480));
        QCOMPARE(first->prevLinked(false), second);
        first->slotUnlink();
    }
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QCOMPARE(wp->caret().block, second);
    QVERIFY(wp->carette());
    QCOMPARE(wp->carette()->isBlinking(), shown);
    QTest::keyClick(view, Qt::Key_X);
    QCOMPARE(second->textContainer()->plainText(), text);
}

// The layout tree chose the second page; then the second of two linked blocks on the first page
// is selected in the view and unlinked through its menu: the tree shows that block chosen, and
// no page.
void tst_ParvaneTools::unlinkKeepsTheTreeOnTheSelection()
{
    CTDocument *document = m_window->document();
    QVERIFY(document->insertPages(1, 1));
    const QList<QRect> places {QRect(QPoint(60, 83), QPoint(303, 186)),
                               QRect(QPoint(330, 427), QPoint(573, 530))};
    for (const QRect &place : places) {
        m_window->slotDrawTextBlock(0);
        dragOnPage(place.topLeft(), place.bottomRight());
    }
    CTPage *page = document->page(1);
    const uint count = uint(page->blockCount());
    auto *first = qobject_cast<CTTextBlock *>(page->block(count - 1));
    auto *second = qobject_cast<CTTextBlock *>(page->block(count));
    QVERIFY(first && second);
    second->slotLinkAfter();
    dragOnPage(places[0].center(), places[0].center());
    QCOMPARE(second->prevLinked(false), first);

    CTDocLayout *tree = CTDocLayout::getDocLayout();
    QVERIFY(tree);
    QTreeWidgetItem *pageItem = tree->findItem(document->page(2));
    QVERIFY(pageItem);
    tree->setCurrentItem(pageItem);
    m_window->slotControlSel();
    QVERIFY(selectTool());
    dragOnPage(places[1].center(), places[1].center());
    QCOMPARE(selectTool()->selectedBlocks(), QList<CTBlock *> {second});

    QMenu menu;
    second->fillContextMenu(&menu);
    QAction *unlink = nullptr;
    for (QAction *action : menu.actions())
        if (action->text() == QStringLiteral("Unlink ..."))
            unlink = action;
    QVERIFY(unlink);
    unlink->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!second->prevLinked(false));
    QCOMPARE(selectTool()->selectedBlocks(), QList<CTBlock *> {second});
    QList<CTDocObject *> chosen;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->isSelected())
            chosen.append(tree->objectOfItem(*it));
    }
    QCOMPARE(chosen, QList<CTDocObject *> {second});
}

QTEST_MAIN(tst_ParvaneTools)
#include "tst_parvanetools.moc"
