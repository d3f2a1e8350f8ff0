#include "../../pictures/testlibrary.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "recordingview.h"
#include "testeditors.h"

#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartmodel.h"
#include "charts/chartobject.h"
#include "document/clipboardentries.h"
#include "document/document.h"
#include "document/fills/gradient.h"
#include "document/fills/gradientfieldedit.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"

#include "../documentfixture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Gives the XML as separate lines, so that a comparison can drop the first one, which carries the
// block's identifier.
QStringList written(CTObjectBlock *block)
{
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return writer.lines();
}

// Uses one point as both local and global position. The buttons in held are those still down after
// the event, so a release passes Qt::NoButton.
QMouseEvent mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    // Qt reports no causing button for a move; the held state alone tells that a drag is going on.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, pos, pos, button, held, Qt::NoModifier);
}

} // namespace

class tst_ObjectBlock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contextMenu_data();
    void contextMenu();
    void pictureModes_data();
    void pictureModes();
    void dragClippedPicture_data();
    void dragClippedPicture();
    void insertChart_data();
    void insertChart();
    void cancelledInsertsChangeNothing_data();
    void cancelledInsertsChangeNothing();
    // Shares the four rows because both tests use the slot column as an index into the same table
    // of insert slots.
    void insertsRepaintTheBlock_data() { cancelledInsertsChangeNothing_data(); }
    void insertsRepaintTheBlock();
    void insertCalendarAndArtText();
    void eventsReachTheHeldObject_data();
    void eventsReachTheHeldObject();
    void copyAndPasteEveryKind_data();
    void copyAndPasteEveryKind();
    void unreadablePayloadIsNotKept_data();
    void unreadablePayloadIsNotKept();
    void drawsClippedPicture();
    void largeBlockDrawsWhatCanBeSeen_data();
    void largeBlockDrawsWhatCanBeSeen();
    void everyAutoShapeSurvivesTheFile();
    void fileKeepsOnlyPicturesInUse_data();
    void fileKeepsOnlyPicturesInUse();

private:
    CTObjectBlock *newBlock();
    // Takes the file from the choice made in init(), so a test that changes that choice changes
    // what comes back here.
    CTPixmap *libraryPicture() { return CTPixmap::insertFromLibrary(); }
    void hold(CTObjectBlock *block, int kind);
    // The whole stack, oldest frame first; with mid(before) a test sees only the frames of its own
    // action.
    QStringList frames() const { return frameNames(m_doc->undoStack()); }

    DocumentEnvironment m_environment;
    // What the blocks copy during a test.
    QStringList m_entries;
    // Kept behind pointers so that init() can build them anew for each row and cleanup() can end
    // them in a fixed order.
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<TestEditors> m_editors;
    // Borrowed from m_doc. It dangles as soon as the document is closed or replaced, until the
    // next init().
    CTPage *m_page = nullptr;
    QString m_library;
};

void tst_ObjectBlock::init()
{
    // Entries of an earlier row would upset the tests that count them or read the first one.
    m_entries.clear();
    setClipboardEntryList(&m_entries);
    m_library = m_environment.path(QStringLiteral("library.png"));
    // The size and the plain colour matter: the drawing tests expect blue in exactly 20 x 10
    // pixels, or in that area enlarged.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(m_library));
    // The function captures this and reads m_library when it is called, which is why cleanup() has
    // to take it back.
    setTestLibraryChoice([this] { return m_library; });
    m_editors = std::make_unique<TestEditors>();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

// Ends the view before the document. The library choice, the editors and the clipboard list go
// after the document, so whatever its end sets off still finds them; all three are set again by
// init().
void tst_ObjectBlock::cleanup()
{
    m_view.reset();
    m_doc.reset();
    setTestLibraryChoice({});
    m_editors.reset();
    setClipboardEntryList(nullptr);
}

// Returns a borrowed pointer, as the page takes the block over. Both corners count as part of the
// outline, so 100 to 199 and 200 to 299 make 100 x 100. The true keeps this insertion off the undo
// stack.
CTObjectBlock *tst_ObjectBlock::newBlock()
{
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 200), QPoint(199, 299), true), m_page, 0);
    m_page->insertBlock(block, true);
    return block;
}

// Fills the block the way a user would, except that a picture is handed over directly. Charts,
// calendars and art texts come from the functions in m_editors, so a test that wants particular
// contents sets those first. Kind 0 falls to the default and leaves the block empty.
void tst_ObjectBlock::hold(CTObjectBlock *block, int kind)
{
    switch (kind) {
    case CTObjectBlock::Picture:
        block->insertImage(libraryPicture(), true);
        break;
    case CTObjectBlock::Chart:
        block->slotInsertChart();
        break;
    case CTObjectBlock::Calendar:
        // Finished as the wizard finishes: the calendar has been through it.
        m_editors->calendar = [](CTMaster_Calendar *calendar) {
            calendar->settings.Init = false;
            return true;
        };
        block->slotInsertCalendar();
        break;
    case CTObjectBlock::ArtText:
        block->slotInsertArtText();
        break;
    default:
        break;
    }
}

// These are the block's own kind numbers, which differ from the numbers the insert actions carry:
// a picture is kind 1 here, while its menu action holds 2.
void tst_ObjectBlock::contextMenu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("removeText");
    QTest::newRow("empty") << 0 << QStringLiteral("Remove ...");
    QTest::newRow("picture") << 1 << QStringLiteral("Remove Image");
    QTest::newRow("chart") << 2 << QStringLiteral("Remove Chart");
    QTest::newRow("calendar") << 3 << QStringLiteral("Remove Calendar");
    QTest::newRow("art text") << 5 << QStringLiteral("Remove ArtText");
}

void tst_ObjectBlock::contextMenu()
{
    QFETCH(int, kind);
    QFETCH(QString, removeText);
    CTObjectBlock *block = newBlock();
    hold(block, kind);
    // Set for each kind, an empty block too; only a picture shows the mode in its menu.
    block->setPictureMode(CTObjectBlock::Scale, true);
    QMenu menu;
    block->fillContextMenu(&menu);
    const QList<QAction *> actions = menu.actions();
    QCOMPARE(actions[0]->text(), QStringLiteral("Insert..."));
    QStringList inserted;
    // Text and number are joined so that one comparison covers both, as in Image2, along with the
    // order of the actions.
    for (QAction *a : actions[0]->menu()->actions())
        inserted << a->text() + QString::number(a->data().toInt());
    QCOMPARE(inserted, QStringList({"Chart1", "Image2", "ArtText3", "Calendar4"}));
    QCOMPARE(actions[1]->text(), removeText);
    // An empty block still has the remove action, but disabled and with dots in place of a name.
    QCOMPARE(actions[1]->isEnabled(), kind != 0);
    QMenu *attachment = actions[3]->menu();
    QCOMPARE(attachment != nullptr, kind == CTObjectBlock::Picture);
    if (attachment) {
        // A star marks a checked action. The list therefore also proves that no second mode is
        // checked beside Scale.
        QStringList checked;
        for (QAction *a : attachment->actions())
            checked << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
        QCOMPARE(checked, QStringList({"Clip", "Scale*", "Stretch"}));
    }
}

// Modes 0, 1 and 2 are clip, scale and stretch; 3 lies just past the valid range.
void tst_ObjectBlock::pictureModes_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("clip to scale") << 0 << 1 << QStringList {"Scale Image"};
    QTest::newRow("scale to stretch") << 1 << 2 << QStringList {"Stretch Image"};
    QTest::newRow("stretch to clip") << 2 << 0 << QStringList {"Clip Image"};
    QTest::newRow("same mode records nothing") << 1 << 1 << QStringList();
    QTest::newRow("unknown mode is ignored") << 0 << 3 << QStringList();
}

void tst_ObjectBlock::pictureModes()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, frames);
    CTObjectBlock *block = newBlock();
    hold(block, CTObjectBlock::Picture);
    // Set without an undo record, so that the starting mode adds no frame of its own.
    block->setPictureMode(from, true);
    QImage target(300, 400, QImage::Format_ARGB32);
    QPainter painter(&target);
    // Painting fills the cache. Without this step the later check for an empty cache would pass
    // even if the mode change had not cleared it.
    block->paint(&painter, target.rect());
    QVERIFY(!block->cachedPicture().isNull());
    const int before = m_doc->undoStack()->frameCount();
    // Forgets the repaints asked for while the block was set up; only those of the mode change may
    // count.
    m_view->clearRecords();
    block->setPictureMode(to, false);
    // The column variable hides the method of the same name, hence the this.
    QCOMPARE(this->frames().mid(before), frames);
    // For the row from 0 to 3 the block must still report 0.
    QCOMPARE(block->pictureMode(), to <= 2 ? to : from);
    // Every choice draws again, also one that changed nothing.
    QVERIFY(block->cachedPicture().isNull());
    QVERIFY(m_view->repaintedBlocks.contains(block));
}

// The offset runs against the drag: from (50, 50) to (60, 55) the mouse goes 10 right and 5 down,
// which gives (-10, -5). A click without movement still records a frame in clip mode.
void tst_ObjectBlock::dragClippedPicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("clip, dragged")
            << 0 << QPoint(60, 55) << QPoint(-10, -5) << QStringList {"Move Image"};
    QTest::newRow("clip, a click")
            << 0 << QPoint(50, 50) << QPoint(0, 0) << QStringList {"Move Image"};
    QTest::newRow("scale cannot be dragged")
            << 1 << QPoint(60, 55) << QPoint(0, 0) << QStringList();
}

void tst_ObjectBlock::dragClippedPicture()
{
    QFETCH(int, mode);
    QFETCH(QPoint, release);
    QFETCH(QPoint, offset);
    QFETCH(QStringList, frames);
    CTObjectBlock *block = newBlock();
    hold(block, CTObjectBlock::Picture);
    block->setPictureMode(mode, true);
    // Taken after the set-up, so that only frames of the drag are compared.
    const int before = m_doc->undoStack()->frameCount();

    // The event holds the position in the view, the two numbers the position on the page, here the
    // middle of the block. The click row shows which one counts: its page position still goes on
    // to (160, 255), but its event stays at (50, 50), and the offset has to stay zero.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    block->mousePress(&press, 150, 250);
    QMouseEvent move = mouse(QEvent::MouseMove, release, Qt::LeftButton);
    block->mouseMove(&move, 160, 255);
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, release, Qt::NoButton);
    block->mouseRelease(&up, 160, 255);

    QCOMPARE(block->pictureOffset(), offset);
    QCOMPARE(this->frames().mid(before), frames);
    // The dotted frame was drawn an even number of times: the page shows none of it.
    const QImage &buffer = m_view->backBuffer();
    QCOMPARE(buffer.pixelColor(buffer.width() / 2, 0), buffer.pixelColor(0, 0));
}

// Subtype 4 is the three-dimensional case and turns the x and y axes by the given angle; 3 and 1
// leave them at zero. The row counts lie on both sides of the last distinct colour.
void tst_ObjectBlock::insertChart_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<double>("angle");
    QTest::newRow("one row, flat") << 1 << 3 << 0.0;
    QTest::newRow("three rows, three-dimensional") << 3 << 4 << 0.348;
    QTest::newRow("four rows repeat the last colours") << 4 << 1 << 0.0;
}

void tst_ObjectBlock::insertChart()
{
    QFETCH(int, rows);
    QFETCH(int, subtype);
    QFETCH(double, angle);
    CTObjectBlock *block = newBlock();
    // Captures the test's locals by reference, so it may be called only while this test runs.
    m_editors->chart = [&] {
        ChartWizardResult wizard;
        wizard.subtype = subtype;
        // One text per cell, addressed by row and then column; the values come out row by row, so
        // row 0 fills values[0] and values[1].
        wizard.grid = ChartDataTexts(rows, 2);
        wizard.grid.setCellText(0, 0, QStringLiteral("2.5"));
        wizard.grid.setCellText(0, 1, QStringLiteral("not a number"));
        return std::optional<ChartWizardResult>(wizard);
    };
    block->slotInsertChart();
    CTChartObject *chart = block->chart();
    QVERIFY(chart);
    QCOMPARE(frames().last(), QStringLiteral("Insert Chart"));
    QCOMPARE(chart->rowCount, rows);
    // A new chart starts with both counts equal, with no earlier row count left to adapt from.
    QCOMPARE(chart->previousRowCount, rows);
    QCOMPARE(chart->columnCount, 2);
    QCOMPARE(chart->values[0], 2.5);
    // Text that is no number is read as 0 and does not make the insert fail.
    QCOMPARE(chart->values[1], 0.0);
    QCOMPARE(chart->xAngle, angle);
    QCOMPARE(chart->yAngle, angle);
    QCOMPARE(chart->zAngle, 0.0);
    // One fill and one pen for each row, also when there are more rows than distinct colours.
    QCOMPARE(chart->fills.size(), size_t(rows));
    QCOMPARE(chart->seriesPens.size(), size_t(rows));
    // Pens of width 0: one pixel, whatever the toolkit's default width.
    QCOMPARE(chart->seriesPens.back(), QPen(Qt::black, 0));
    const Gradient *first = chart->fills[0].gradient()->cell(0, 0);
    QCOMPARE(first->Color_1, QColor(255, 2, 255));
    QCOMPARE(first->Color_2, QColor(0, 251, 241));
    QCOMPARE(first->Angle, 290);
    const Gradient *last = chart->fills.back().gradient()->cell(0, 0);
    // With one row the last fill is also the first. With three it has a colour of its own, and the
    // fourth row has to show that same colour again.
    QCOMPARE(last->Color_1, rows > 2 ? QColor(255, 190, 255) : QColor(255, 2, 255));
    // The outline is 100 x 100 with both edges counted: a drawing box of 85 x 85, whether the
    // chart is new or resized.
    QCOMPARE(chart->drawingBox(), QSize(85, 85));
    // The block is then resized to the rectangle it already has. A fit that built on the previous
    // fit, and not on the outline, would change the size here.
    const double fitted = chart->model->size().x;
    block->resize(CTPrlgramm(QRect(100, 200, 100, 100), 0, 0), 1.0, 1.0);
    QCOMPARE(chart->model->size().x, fitted);
}

// The numbers are positions in the test's slot table, not object kinds.
void tst_ObjectBlock::cancelledInsertsChangeNothing_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("chart") << 0;
    QTest::newRow("image") << 1;
    QTest::newRow("art text") << 2;
    QTest::newRow("calendar") << 3;
}

void tst_ObjectBlock::cancelledInsertsChangeNothing()
{
    QFETCH(int, slot);
    CTObjectBlock *block = newBlock();
    // The block starts with a picture, so that a cancelled insert has something it could wrongly
    // replace or release.
    hold(block, CTObjectBlock::Picture);
    CTPixmap *held = block->picture();
    // Covers the inserts that open an editor. The image insert asks the library, so that choice
    // has to be cancelled separately.
    m_editors->cancelAll();
    setTestLibraryChoice([] { return QString(); });
    const int before = m_doc->undoStack()->frameCount();
    // Pointers to members let one test body call whichever slot the row names; the order must
    // match the data rows.
    void (CTObjectBlock::*const insertSlots[])()
            = {&CTObjectBlock::slotInsertChart, &CTObjectBlock::slotInsertImage,
               &CTObjectBlock::slotInsertArtText, &CTObjectBlock::slotInsertCalendar};
    (block->*insertSlots[slot])();
    QCOMPARE(m_doc->undoStack()->frameCount(), before);
    QCOMPARE(block->picture(), held);
    // One use, the block's own: a cancelled insert neither takes another nor gives this one back.
    QCOMPARE(held->useCount(), 1u);
}

// The dialogs close over a view that keeps its picture: each insert asks for the block's repaint.
void tst_ObjectBlock::insertsRepaintTheBlock()
{
    QFETCH(int, slot);
    CTObjectBlock *block = newBlock();
    m_editors->artText = [](CTObjectBlock *owner) { return std::make_unique<CTArtText>(owner); };
    // Putting the block on the page may have asked for a repaint already, which would hide a
    // missing request from the insert.
    m_view->clearRecords();
    void (CTObjectBlock::*const insertSlots[])()
            = {&CTObjectBlock::slotInsertChart, &CTObjectBlock::slotInsertImage,
               &CTObjectBlock::slotInsertArtText, &CTObjectBlock::slotInsertCalendar};
    (block->*insertSlots[slot])();
    // Makes sure something was inserted, so that the repaint checked next belongs to an insert
    // that went through.
    QVERIFY(block->heldKind() != 0);
    QVERIFY(m_view->repaintedBlocks.contains(block));
}

void tst_ObjectBlock::insertCalendarAndArtText()
{
    CTObjectBlock *block = newBlock();
    m_editors->artText = [](CTObjectBlock *owner) {
        auto art = std::make_unique<CTArtText>(owner);
        art->fontName = QStringLiteral("DejaVu Sans");
        art->text = QStringLiteral("ArtText");
        return art;
    };
    block->slotInsertArtText();
    QVERIFY(block->artText());
    QCOMPARE(block->artText()->block(), block);
    QCOMPARE(block->artText()->text, QStringLiteral("ArtText"));
    QCOMPARE(block->artText()->fontName, QStringLiteral("DejaVu Sans"));
    // Inserted over the art text without clearing the block first; the two frame names below show
    // that replacing counts as one insert and adds no removal.
    block->slotInsertCalendar();
    QVERIFY(block->calendar());
    // The calendar lies one unit inside the block on every side; its sheet's right and bottom
    // edges are just past it.
    const std::array<int, 4> area {101, 201, 199, 299};
    // The order is left, top, right, bottom. The block covers 100 to 199 and 200 to 299, so one
    // unit inside is 101 to 198 and 201 to 298; with the far edges one further on, that gives 199
    // and 299.
    QCOMPARE(block->calendar()->settings.LURD, area);
    QCOMPARE(frames().mid(frames().size() - 2), QStringList({"Insert ArtText", "Insert Calendar"}));
}

void tst_ObjectBlock::eventsReachTheHeldObject_data()
{
    QTest::addColumn<int>("kind");
    // A chart's activation unlocks its rotation; see the chart's own tests.
    QTest::newRow("chart") << 2;
    // An art text is active from the block's activation to its deactivation.
    QTest::newRow("art text") << 5;
    // A calendar has no activation; a press opens its properties.
    QTest::newRow("calendar") << 3;
}

// Sends the same run of events to each kind and then looks for the trace that kind leaves. For a
// calendar, two openings also mean that the release and the double click opened nothing more.
void tst_ObjectBlock::eventsReachTheHeldObject()
{
    QFETCH(int, kind);
    CTObjectBlock *block = newBlock();
    hold(block, kind);
    block->activate();
    // Has to be read now, as deactivate() ends the active state before the checks at the end.
    const bool activated = kind == CTObjectBlock::ArtText && block->artText()->active;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    block->keyPress(&key);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    block->keyRelease(&keyUp);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    block->mousePress(&press, 150, 250);
    QMouseEvent move = mouse(QEvent::MouseMove, QPoint(55, 50), Qt::LeftButton);
    block->mouseMove(&move, 155, 250);
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, QPoint(55, 50), Qt::NoButton);
    block->mouseRelease(&up, 155, 250);
    QMouseEvent twice = mouse(QEvent::MouseButtonDblClick, QPoint(55, 50), Qt::LeftButton);
    block->mouseDoubleClick(&twice, 155, 250);
    block->deactivate();
    if (kind == CTObjectBlock::Chart)
        QVERIFY(!block->chart()->rotationLocked);
    else if (kind == CTObjectBlock::ArtText)
        QVERIFY(activated && !block->artText()->active);
    else
        // the insert's and the press's
        QCOMPARE(m_editors->opened.count(QStringLiteral("calendar")), 2);
}

// The mode belongs to the block and not to the picture: the art text row expects mode 1 to survive
// the copy although no picture is held.
void tst_ObjectBlock::copyAndPasteEveryKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("picture, stretched") << 1 << 2;
    QTest::newRow("chart") << 2 << 0;
    QTest::newRow("calendar") << 3 << 0;
    QTest::newRow("art text") << 5 << 1;
}

void tst_ObjectBlock::copyAndPasteEveryKind()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    CTObjectBlock *block = newBlock();
    hold(block, kind);
    block->setPictureMode(mode, true);
    QString entryKind;
    block->copyToClipboard(entryKind);
    QCOMPARE(entryKind, QStringLiteral("ObjectBlock"));
    QCOMPARE(m_entries.size(), 1);
    // Cuts at the first comma only; later commas are part of the payload and stay in it.
    const QString payload = m_entries[0].section(QLatin1Char(','), 1);

    // The paste goes through the shipped DTD: every element and attribute must be declared.
    std::unique_ptr<CTObjectBlock> copy = CTObjectBlock::fromPayload(m_page, payload);
    QVERIFY(copy);
    QCOMPARE(copy->heldKind(), kind);
    QCOMPARE(copy->pictureMode(), mode);
    QStringList original = written(block);
    QStringList pasted = written(copy.get());
    // Only the identifier differs: a paste makes a new block.
    original.removeFirst();
    pasted.removeFirst();
    QCOMPARE(pasted, original);
    if (kind == CTObjectBlock::Picture) {
        // The copy refers to the same picture object by its alias and adds a second use. It was
        // not put on the page, so it gives that use back when it goes out of scope, before
        // cleanup() closes the document.
        QCOMPARE(copy->picture(), block->picture());
        QCOMPARE(block->picture()->useCount(), 2u);
    }
}

void tst_ObjectBlock::unreadablePayloadIsNotKept_data()
{
    QTest::addColumn<QString>("payload");
    QTest::newRow("empty") << QString();
    QTest::newRow("not a payload") << QStringLiteral("garbage");
    // The number before the dollar sign promises 999 characters, but only 12 follow.
    QTest::newRow("damaged length") << QStringLiteral("999$<ObjectBlock");
    // The alias of the picture is known only once it has been inserted, so the test fills in the
    // placeholder.
    const QString noOutline = QStringLiteral(
            "<ObjectBlock ID=\"1\" Flags=\"2\" Attach=\"Clip\" BkgColor=\"#ffffff\">"
            "<ImageResource ImageAliasName=\"%1\" /></ObjectBlock>");
    QTest::newRow("no outline, a picture") << noOutline;
    // Well-formed and with an outline, but the wrong element for an object block.
    QTest::newRow("a text block") << QStringLiteral(
            "<TextBlock ID=\"1\" PrevID=\"0\" NextID=\"0\" Flags=\"2\" BkgColor=\"#ffffff\">"
            "<Shape cX=\"0\" cY=\"0\" /></TextBlock>");
}

void tst_ObjectBlock::unreadablePayloadIsNotKept()
{
    QFETCH(QString, payload);
    // Keeps the picture in the document, so that a payload naming it finds it and a use left
    // behind by the failed read shows up in the count.
    CTObjectBlock *holder = newBlock();
    hold(holder, CTObjectBlock::Picture);
    CTPixmap *picture = holder->picture();
    if (payload.contains(QLatin1String("%1")))
        payload = payload.arg(picture->aliasName());
    // XML rows are packed properly, so that they get past the length and fail on their content.
    // The other rows go in as they are, to fail earlier.
    const QString packed
            = payload.startsWith(QLatin1Char('<')) ? CTTextBlock::packLines({payload}) : payload;
    const int blocks = m_page->blockCount();
    QVERIFY(!CTObjectBlock::fromPayload(m_page, packed));
    QCOMPARE(m_page->blockCount(), blocks);
    QCOMPARE(picture->useCount(), 1u);
}

void tst_ObjectBlock::drawsClippedPicture()
{
    CTObjectBlock *block = newBlock();
    hold(block, CTObjectBlock::Picture);
    // The offset is subtracted from the picture's position, so negative values move it right and
    // down.
    block->setPictureOffset(-5, -3, true);
    QImage target(300, 400, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // Draws in the block's own coordinates: its top-left corner lands on (0, 0) of the target and
    // not on its place on the page.
    block->drawContents(&painter, target.rect());
    painter.end();
    // The 20 x 10 picture lies at (5, 3) inside the block, cut nowhere else.
    QCOMPARE(target.pixelColor(5, 3), QColor(Qt::blue));
    // The last pixels covered are 5 + 20 - 1 = 24 and 3 + 10 - 1 = 12; one further right is white
    // again.
    QCOMPARE(target.pixelColor(24, 12), QColor(Qt::blue));
    QCOMPARE(target.pixelColor(4, 3), QColor(Qt::white));
    QCOMPARE(target.pixelColor(25, 12), QColor(Qt::white));
}

// A target point stands for shown plus the point divided by the zoom. In the zoomed-out row the
// blue point (40, 100) is (160, 400) block units on, at (160, 10000), and the white one (40, 70)
// is at (160, 9880), above the picture.
void tst_ObjectBlock::largeBlockDrawsWhatCanBeSeen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("shown"); // the block's point at the target's top-left
    QTest::addColumn<QPoint>("blue"); // target points expected blue and white, if any
    QTest::addColumn<QPoint>("white");
    const int picture = CTObjectBlock::Picture;
    // A negative x tells the test to skip that colour: a stretched picture leaves no white, and
    // the calendar row checks only the size of the cache.
    const QPoint none(-1, -1);
    // The 20 x 10 picture lies at the block's top-left corner.
    QTest::newRow("clipped picture")
            << picture << 0 << 1.0 << QPoint(0, 0) << QPoint(19, 9) << QPoint(20, 10);
    // Fitted across the block's width: 300 x 150 from y 9915 on.
    QTest::newRow("scaled picture")
            << picture << 1 << 1.0 << QPoint(50, 9900) << QPoint(100, 30) << QPoint(100, 5);
    QTest::newRow("scaled picture, zoomed out")
            << picture << 1 << 0.25 << QPoint(0, 9600) << QPoint(40, 100) << QPoint(40, 70);
    QTest::newRow("stretched picture")
            << picture << 2 << 1.0 << QPoint(50, 5000) << QPoint(100, 100) << none;
    QTest::newRow("calendar") << int(CTObjectBlock::Calendar) << 0 << 1.0 << QPoint(0, 100) << none
                              << none;
}

// A block far larger than its page costs what the target shows of it, not what it measures,
// and shows there what the whole would.
void tst_ObjectBlock::largeBlockDrawsWhatCanBeSeen()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(double, zoom);
    QFETCH(QPoint, shown);
    QFETCH(QPoint, blue);
    QFETCH(QPoint, white);
    // Not made by newBlock(), because the outline must be far taller than any target: about 300
    // wide and 20000 high.
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 200), QPoint(400, 20200), true), m_page, 0);
    m_page->insertBlock(block, true);
    hold(block, kind);
    block->setPictureMode(mode, true);
    QImage target(200, 200, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // Scaling comes before translating, so that the translation counts in block units and shown
    // lands on the target's corner at any zoom.
    painter.scale(zoom, zoom);
    painter.translate(-shown);
    // Asks for the whole block. The limit has to come from what the painter's target can show, not
    // from the rectangle passed in.
    block->drawContents(&painter, block->boundingRect());
    painter.end();
    const QSize cached = block->cachedPicture().size();
    // The cache is measured in target pixels: at zoom 0.25 the target shows 800 x 800 units, yet
    // 200 x 200 pixels must be enough.
    QVERIFY2(!cached.isEmpty() && cached.width() <= 200 && cached.height() <= 200,
             qPrintable(QStringLiteral("%1 x %2").arg(cached.width()).arg(cached.height())));
    if (blue.x() >= 0)
        QCOMPARE(target.pixelColor(blue), QColor(Qt::blue));
    if (white.x() >= 0)
        QCOMPARE(target.pixelColor(white), QColor(Qt::white));
}

// Each type of the catalogue as an object block's outline, its handles dragged, comes back from
// the document file with the same element: class, frame, handles and every node.
void tst_ObjectBlock::everyAutoShapeSurvivesTheFile()
{
    const QList<int> types = autoShapeCatalogue();
    // Pins the size of the catalogue, so a type that is added or lost makes the test stop here.
    QCOMPARE(types.size(), 71);
    QStringList written;
    for (int i = 0; i < types.size(); ++i) {
        // Each shape gets its own place and size; number 2 lies at (34, 36) and measures 153 x
        // 101. Shapes that were swapped or given a default frame could not compare equal.
        const QRect r(QPoint(20 + 7 * i, 30 + 3 * i), QSize(151 + i, 97 + 2 * i));
        std::unique_ptr<CTAutoShape> shape = createAutoShape(types[i], r, true, nullptr);
        QVERIFY(shape);
        // Each handle is moved differently: handle 0 gets 11 and 7, handle 3 gets -4 and 16.
        for (int k = 0; k < shape->handles().size(); ++k)
            shape->moveControlPoint(k, 11 - 5 * k, 7 + 3 * k, nullptr);
        // Written before the shape is moved into the block, after which the local pointer is
        // empty.
        CTXmlWriter writer;
        shape->writeXml(&writer);
        written << writer.lines().join(QLatin1Char('\n'));
        auto *block = new CTObjectBlock(std::move(shape), m_page, 0);
        QVERIFY(m_page->insertBlock(block, true));
    }
    // The view has to go before the document it was made for is replaced.
    m_view.reset();
    m_doc = reopen(std::move(m_doc), m_environment.path(QStringLiteral("shapes.xml")));
    QVERIFY(m_doc);
    // m_page belonged to the old document, so the page is looked up again.
    CTPage *page = m_doc->page(1);
    QStringList read;
    // Blocks on a page are numbered from 1. Blocks of other kinds are passed over, so only the
    // outlines inserted above are compared, in their order on the page.
    for (int i = 1; i <= page->blockCount(); ++i) {
        CTBlock *block = page->block(uint(i));
        if (block->kind() != CTDocObject::KindObjectBlock)
            continue;
        CTXmlWriter writer;
        block->outline()->writeXml(&writer);
        read << writer.lines().join(QLatin1Char('\n'));
    }
    QCOMPARE(read, written);
}

// Rows ending in u check that an undo also changes what is saved, in both directions.
void tst_ObjectBlock::fileKeepsOnlyPicturesInUse_data()
{
    QTest::addColumn<QString>("steps"); // i insert, r Remove, d remove the block, u undo
    QTest::addColumn<bool>("saved");
    QTest::newRow("inserted") << "i" << true;
    QTest::newRow("inserted, undone") << "iu" << false;
    QTest::newRow("removed") << "ir" << false;
    QTest::newRow("removed, undone") << "iru" << true;
    QTest::newRow("block removed") << "id" << false;
    QTest::newRow("block removed, undone") << "idu" << true;
}

// A file holds the pictures its blocks show, not those only an undo record keeps.
void tst_ObjectBlock::fileKeepsOnlyPicturesInUse()
{
    QFETCH(QString, steps);
    QFETCH(bool, saved);
    CTObjectBlock *block = newBlock();
    // The insert passes false and so leaves a frame for a later undo. For removeBlock() the true
    // means the opposite of what it does for insertBlock(): the removal is recorded, and undo(0),
    // which takes back the latest frame, can restore the block.
    for (const QChar step : steps) {
        if (step == QLatin1Char('i'))
            block->insertImage(libraryPicture(), false);
        else if (step == QLatin1Char('r'))
            block->slotClear();
        else if (step == QLatin1Char('d'))
            QVERIFY(m_page->removeBlock(block, true));
        else
            m_doc->undoStack()->undo(0);
    }
    CTXmlWriter writer;
    const QStringList *lines = m_doc->writeXml(&writer);
    QVERIFY(lines);
    // The space after the element name keeps longer names with the same beginning from matching.
    const bool written = std::any_of(lines->begin(), lines->end(), [](const QString &line) {
        return line.trimmed().startsWith(QLatin1String("<Resource "));
    });
    QCOMPARE(written, saved);
}

// The class is declared in a source file, so the generated moc code has to be included after it,
// or the slots and the meta-object would be undefined.
QTEST_MAIN(tst_ObjectBlock)
#include "tst_objectblock.moc"
