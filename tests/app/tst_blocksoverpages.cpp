#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/units.h"
#include "mainwindowfixture.h"
#include "printedsheet.h"
#include "tools/select.h"
#include "views/bookview.h"
#include "views/documentview.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

QMouseEvent mouse(QEvent::Type type, QWidget *viewport, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
}

// What the viewport's screen shows: the picture as it was when watching began, and wherever a
// paint event reached since, the back buffer. A pixel the view changed in its picture without
// asking for it to be painted stays as it was on the screen.
class ScreenWatch : public QObject
{
public:
    explicit ScreenWatch(CTDocumentView *view) : m_view(view)
    {
        m_start = view->backBuffer().copy();
        view->viewport()->installEventFilter(this);
    }
    QImage screen() const
    {
        QImage shown = m_start;
        QPainter painter(&shown);
        painter.setClipRegion(m_painted);
        painter.drawImage(0, 0, m_view->backBuffer());
        return shown;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }

private:
    CTDocumentView *m_view;
    QImage m_start;
    QRegion m_painted;
};

const QColor blockColour = MainWindowFixture::testImage().pixelColor(0, 0);

} // namespace

class tst_BlocksOverPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void blockOverAnotherSheetShowsThere_data();
    void blockOverAnotherSheetShowsThere();
    void movingBesideThePageLeavesNoTrace_data();
    void movingBesideThePageLeavesNoTrace();

private:
    CTDocumentView *view() const { return m_window->documentView(); }
    QPoint toViewport(QPoint documentPoint) const;
    // Scrolls the point into the middle of the view.
    void showPoint(QPoint documentPoint) const;
    void drag(QPoint from, QPoint to) const;
    void click(QPoint at) const;
    void typeIntoField(int fieldX, const QString &text) const;
    // The back buffer once every pending repaint is done, and as a repaint of it all gives it.
    QImage shownPicture() const;
    QImage repaintedPicture() const;

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
};

void tst_BlocksOverPages::initTestCase() { QVERIFY(m_fixture.setUp()); }

void tst_BlocksOverPages::cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }

void tst_BlocksOverPages::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
}

void tst_BlocksOverPages::cleanup() { m_fixture.closeWindow(); }

QPoint tst_BlocksOverPages::toViewport(QPoint p) const
{
    const double zoom = view()->zoom();
    return view()->contentsToViewport(QPoint(int(p.x() * zoom), int(p.y() * zoom)));
}

void tst_BlocksOverPages::showPoint(QPoint p) const
{
    const double zoom = view()->zoom();
    view()->center(int(p.x() * zoom), int(p.y() * zoom));
    QCoreApplication::processEvents();
}

void tst_BlocksOverPages::drag(QPoint from, QPoint to) const
{
    MainWindowFixture::dragInViewport(view()->viewport(), toViewport(from), toViewport(to));
    QCoreApplication::processEvents();
}

void tst_BlocksOverPages::click(QPoint at) const
{
    QWidget *viewport = view()->viewport();
    QMouseEvent press = mouse(QEvent::MouseButtonPress, viewport, toViewport(at));
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, viewport, toViewport(at));
    QCoreApplication::sendEvent(viewport, &release);
    QCoreApplication::processEvents();
}

void tst_BlocksOverPages::typeIntoField(int fieldX, const QString &text) const
{
    CTSpinBox *field = nullptr;
    for (CTSpinBox *f : m_window->objectBar()->contentWidget()->findChildren<CTSpinBox *>())
        if (f->geometry().topLeft() == QPoint(fieldX, 0))
            field = f;
    QVERIFY(field);
    field->editor()->setFocus();
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), text);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

QImage tst_BlocksOverPages::shownPicture() const
{
    QCoreApplication::processEvents();
    view()->viewport()->repaint();
    return view()->backBuffer().copy();
}

QImage tst_BlocksOverPages::repaintedPicture() const
{
    view()->slotRepaintViewport();
    view()->viewport()->repaint();
    return view()->backBuffer().copy();
}

void tst_BlocksOverPages::blockOverAnotherSheetShowsThere_data()
{
    QTest::addColumn<int>("kind"); // 1 text document, 2 book
    QTest::addColumn<int>("home"); // the block's page
    QTest::addColumn<QString>("how");
    QTest::newRow("text document, Y typed onto the next page") << 1 << 1 << "y";
    QTest::newRow("text document, dragged onto the next page") << 1 << 1 << "drag down";
    QTest::newRow("book, dragged across the gutter") << 2 << 2 << "drag right";
}

// A block lying over another page's sheet shows there on screen and on that page's printed
// sheet, over that page's own blocks, and a click there reaches it.
void tst_BlocksOverPages::blockOverAnotherSheetShowsThere()
{
    QFETCH(int, kind);
    QFETCH(int, home);
    QFETCH(QString, how);
    QVERIFY(m_fixture.newDocument(kind, 3));
    CTDocument *document = m_window->document();
    QCOMPARE(document->unit(), 2); // inches
    CTPage *page = document->page(uint(home));
    CTPage *other = document->page(uint(home + 1));
    view()->scrollToPage(page);
    QCoreApplication::processEvents();
    const bool across = how == "drag right";
    const QPoint start
            = across ? QPoint(page->width() - 40, 100) : QPoint(100, page->height() - 40);
    CTObjectBlock *block = MainWindowFixture::pictureBlock(page, start);
    QVERIFY(block);
    QVERIFY(m_fixture.selectWithTool({}));
    QPoint target; // the block's top left wanted, in document coordinates
    if (across) {
        // Half on each page of the spread.
        target = QPoint(other->rect().left() - 15, page->rect().top() + 100);
    } else {
        target = QPoint(page->rect().left() + 100, other->rect().top() + 10);
    }
    const QPoint over = across ? QPoint(other->rect().left() + 8, target.y() + 10)
                               : QPoint(target.x() + 15, other->rect().top() + 20);
    // A block of the other page under the one that comes over it.
    QImage magenta(40, 40, QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    CTObjectBlock *under = CTObjectBlock::createForImage(
            other, magenta, over - other->rect().topLeft() - QPoint(5, 5));
    QVERIFY(under);
    other->insertBlock(under, true);

    const QPoint from = page->rect().topLeft() + start + QPoint(15, 10);
    showPoint(from);
    if (how == "y") {
        click(from);
        QCOMPARE(m_fixture.selectTool()->selectedBlock(), block);
        const double y = double(target.y() - page->rect().top()) / pointsPerInch();
        typeIntoField(100, QString::number(y, 'f', 2));
    } else {
        drag(from, from + target - (page->rect().topLeft() + start));
    }
    const QRect placed = block->documentRect();
    QVERIFY2(qAbs(placed.top() - target.y()) <= 1 && qAbs(placed.left() - target.x()) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(placed.left()).arg(placed.top())));
    QCOMPARE(block->page(), page);
    QVERIFY(block->isDesktopBlock());

    QVERIFY(other->rect().contains(over));
    QVERIFY(placed.contains(over));
    QVERIFY(under->documentRect().contains(over));
    showPoint(over);
    const QImage shown = shownPicture();
    QCOMPARE(shown.pixelColor(toViewport(over)), blockColour);
    QCOMPARE(shown, repaintedPicture());
    QCOMPARE(printedSheet(*other).pixelColor(over - other->rect().topLeft()), blockColour);
    QCOMPARE(view()->blockAt(toViewport(over)), block);
    if (across) {
        const QPoint own(other->rect().left() - 8, placed.top() + 10);
        QCOMPARE(printedSheet(*page).pixelColor(own - page->rect().topLeft()), blockColour);
        // Nothing of it reaches the pages of another spread lying where this one lies.
        CTPage *hidden = document->page(1);
        QCOMPARE(printedSheet(*hidden).pixelColor(over - other->rect().topLeft()),
                 QColor(Qt::white));
    }
}

void tst_BlocksOverPages::movingBesideThePageLeavesNoTrace_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("side"); // 1 right of the page, -1 left of it
    for (int side : {1, -1}) {
        const char *where = side > 0 ? "right" : "left";
        QTest::addRow("dragged, %s of the page", where) << "drag" << side;
        QTest::addRow("X typed, %s of the page", where) << "x" << side;
    }
}

// A block on the grey ground beside a page, moved and then let go, leaves the screen as a
// repaint of all of it would draw it: no halves of handles, no old handles, no grey squares.
void tst_BlocksOverPages::movingBesideThePageLeavesNoTrace()
{
    QFETCH(QString, how);
    QFETCH(int, side);
    QVERIFY(m_fixture.newDocument(1, 1));
    CTDocument *document = m_window->document();
    CTPage *page = document->page(1);
    // Right of the page past the pages' layout, where the view grows to take it in.
    const QPoint start(side > 0 ? page->width() + 80 : -42, 100);
    CTObjectBlock *block = MainWindowFixture::pictureBlock(page, start);
    QVERIFY(block);
    QVERIFY(m_fixture.selectWithTool({}));
    const QPoint from = page->rect().topLeft() + start + QPoint(15, 10);
    showPoint(from);
    // Each step shows on the screen all it changed in the picture, and the picture is what a
    // repaint of all of it draws.
    const auto screenIsRight = [this](const std::function<void()> &step) {
        repaintedPicture();
        ScreenWatch watch(view());
        step();
        QCoreApplication::processEvents();
        const QImage screen = watch.screen();
        return screen == view()->backBuffer() && screen == repaintedPicture();
    };
    QVERIFY(screenIsRight([&] { click(from); }));
    QCOMPARE(m_fixture.selectTool()->selectedBlock(), block);
    QVERIFY(screenIsRight([&] {
        if (how == "drag") {
            drag(from, from + QPoint(7, 33));
        } else {
            const double x = double(start.x() + 7) / pointsPerInch();
            typeIntoField(15, QString::number(x, 'f', 2));
        }
    }));
    QVERIFY(block->documentRect().top() != page->rect().top() + start.y()
            || block->documentRect().left() != page->rect().left() + start.x());
    // Let go by a click on the empty ground.
    QVERIFY(screenIsRight([&] {
        click(page->rect().topLeft() + QPoint(side > 0 ? page->width() + 10 : -20, 300));
    }));
    QVERIFY(!m_fixture.selectTool()->selectedBlock());
}

QTEST_MAIN(tst_BlocksOverPages)
#include "tst_blocksoverpages.moc"
