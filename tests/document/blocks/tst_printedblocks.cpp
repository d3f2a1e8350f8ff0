/*
 * Prints the page of a test document onto a paint device that keeps a record of what reaches it
 * instead of rasterising, then checks the record. The device's engine notes pictures with the
 * device rectangle they cover, and texts with their starting points. A test makes a block, fills
 * it through the block's own slots while callbacks answer for the editors, and calls the print
 * helper, which scales the page to the sheet and draws its blocks. The set-up before each test
 * supplies the line art, editors, document and page these steps share, and the clean-up releases
 * them.
 */
#include "../../pictures/testlibrary.h"
#include "document/blocks/objectblock.h"
#include "recordingview.h"
#include "testeditors.h"

#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/border.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"

#include "../documentfixture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>

namespace {

constexpr int SheetDpi = 1200; // a printer's high resolution, as the PDF printer has it

// What reached the sheet: every picture with the device rectangle it covers, and every text.
struct SentPicture
{
    QImage image;
    QRectF device;
    bool lossless = false;
};

// Claims every feature, so QPainter hands over images and text as they are rather than emulating
// what an engine lacks. The price is that coordinates arrive untransformed, and the engine has to
// apply the painter's combined transform itself to get sheet pixels.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    Type type() const override { return QPaintEngine::User; }
    // Outlines are dropped. Rectangles, lines and ellipses end in this function or the next too,
    // because the base class turns them into paths and polygons, so only pictures and texts leave
    // a trace.
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        record(r, pixmap.toImage(), source);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        record(r, image, source);
    }
    // Overridden because the base class would turn the text into a path, and it would be lost in
    // drawPath. Both lists grow together, so one index serves a text and its place.
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        texts << item.text();
        textPlaces << painter()->combinedTransform().map(at);
    }

    QList<SentPicture> pictures;
    QStringList texts;
    QList<QPointF> textPlaces; // where each text starts on the sheet

private:
    void record(const QRectF &r, const QImage &image, const QRectF &source)
    {
        // toAlignedRect rounds outwards and may reach past the image, where copy would fill in
        // pixels the image does not have. Cutting the part to the image keeps such pixels out of
        // the later colour check.
        const QRect part = source.toAlignedRect() & image.rect();
        // mapRect gives the upright bounding rectangle in sheet pixels. The hint is read now
        // because it belongs to the painter's state at this call and may differ for the next
        // picture.
        pictures.append({image.copy(part), painter()->combinedTransform().mapRect(r),
                         painter()->testRenderHint(QPainter::LosslessImageRendering)});
    }
};

class RecordingSheet : public QPaintDevice
{
public:
    explicit RecordingSheet(QSize pixels) : m_pixels(pixels) { }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() const { return m_engine; }

protected:
    // QPainter and font sizing take the sheet's resolution from these answers, so pixels,
    // millimetres and dots per inch have to agree. Millimetres are cut to whole numbers: 1200
    // pixels are 25.4 mm and are reported as 25.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_pixels.width();
        case PdmHeight:
            return m_pixels.height();
        case PdmWidthMM:
            return int(m_pixels.width() * 25.4 / SheetDpi);
        case PdmHeightMM:
            return int(m_pixels.height() * 25.4 / SheetDpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return SheetDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_pixels;
    // Mutable because paintEngine is const yet has to hand out a pointer through which the painter
    // changes the engine.
    mutable RecordingEngine m_engine;
};

// Two colours, as line art has them.
QImage lineArt()
{
    // Squares of three pixels: x / 3 + y / 3 is even at (0, 0), which gives yellow, and odd at (3,
    // 0), which gives black. The image is far smaller than the blocks, so smoothing while
    // enlarging it would produce blended colours that the test can tell from these two.
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x / 3 + y / 3) % 2 ? qRgb(0, 0, 0) : qRgb(255, 220, 0));
    }
    return image;
}

} // namespace

// Blocks as they reach a printed sheet finer than the screen: their pictures made at the
// sheet's resolution, up to 300 dots to the inch, cut by the outline's path rather than a mask,
// few colours sent as they are; charts and calendars drawn, their text as text.
class tst_PrintedBlocks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentsReachTheSheetAtItsResolution_data();
    void contentsReachTheSheetAtItsResolution();
    void chartAndCalendarTextIsText_data();
    void chartAndCalendarTextIsText();

private:
    CTObjectBlock *newBlock(bool ellipse);
    // The page printed onto a sheet of 1200 dots to the inch, as the print path maps it.
    void print(RecordingSheet &sheet);
    // A bar chart of one series, its bars filled with the series' starting gradient.
    void insertChart(CTObjectBlock *block);

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<TestEditors> m_editors;
    // Belongs to m_doc, so it is good only between init and cleanup.
    CTPage *m_page = nullptr;
    QString m_library;
};

void tst_PrintedBlocks::init()
{
    m_library = m_environment.path(QStringLiteral("lineart.png"));
    QVERIFY(lineArt().save(m_library));
    // The callback captures this and reads m_library when it is called, so cleanup has to replace
    // it before the test object goes.
    setTestLibraryChoice([this] { return m_library; });
    m_editors = std::make_unique<TestEditors>();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

void tst_PrintedBlocks::cleanup()
{
    m_view.reset();
    m_doc.reset();
    setTestLibraryChoice({});
    m_editors.reset();
}

// The page takes the block in, so tests use the returned pointer without deleting it. The shape's
// last argument is true for a rectangle, hence the negation.
CTObjectBlock *tst_PrintedBlocks::newBlock(bool ellipse)
{
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 120), QPoint(259, 239), !ellipse), m_page, 0);
    block->border()->setPenStyle(Qt::NoPen);
    m_page->insertBlock(block, true);
    return block;
}

void tst_PrintedBlocks::print(RecordingSheet &sheet)
{
    QPainter painter(&sheet);
    // Window and viewport together map page units to sheet pixels. With the sheets made here, one
    // page unit becomes 16 pixels, so the point (100, 120) lands at (1600, 1920).
    painter.setWindow(0, 0, m_page->width(), m_page->height());
    painter.setViewport(0, 0, sheet.width(), sheet.height());
    // Nothing reads this object, so its effect lies in its lifetime. It needs a name to last
    // through drawBlocks; a temporary would be gone before the drawing starts.
    const PaintContext::Printing printing;
    const QRect whole(0, 0, m_page->width(), m_page->height());
    // Given in page units, which works because window and viewport are already set.
    painter.setClipRect(whole, Qt::IntersectClip);
    m_page->drawBlocks(whole, &painter);
}

void tst_PrintedBlocks::insertChart(CTObjectBlock *block)
{
    // Has to be in place before slotInsertChart, which gets its chart from this callback: one
    // series with the values 2.5 and 1.
    m_editors->chart = [] {
        ChartWizardResult wizard;
        wizard.subtype = 3;
        wizard.grid = ChartDataTexts(1, 2);
        wizard.grid.setCellText(0, 0, QStringLiteral("2.5"));
        wizard.grid.setCellText(0, 1, QStringLiteral("1"));
        return std::optional<ChartWizardResult>(wizard);
    };
    block->slotInsertChart();
    // A failure here leaves only this helper; the calling test is marked as failed but runs on.
    QCOMPARE(block->heldKind(), int(CTObjectBlock::Chart));
}

void tst_PrintedBlocks::contentsReachTheSheetAtItsResolution_data()
{
    QTest::addColumn<int>("content"); // a held kind, or -1 for a picture fill
    QTest::addColumn<int>("pictureMode");
    QTest::addColumn<bool>("ellipse");
    QTest::newRow("clipped picture in an ellipse")
            << int(CTObjectBlock::Picture) << int(CTObjectBlock::Clip) << true;
    QTest::newRow("scaled picture")
            << int(CTObjectBlock::Picture) << int(CTObjectBlock::Scale) << false;
    QTest::newRow("stretched picture in an ellipse")
            << int(CTObjectBlock::Picture) << int(CTObjectBlock::Stretch) << true;
    QTest::newRow("picture fill of an ellipse") << -1 << 0 << true;
    QTest::newRow("chart") << int(CTObjectBlock::Chart) << 0 << false;
    QTest::newRow("calendar") << int(CTObjectBlock::Calendar) << 0 << false;
}

void tst_PrintedBlocks::contentsReachTheSheetAtItsResolution()
{
    QFETCH(int, content);
    QFETCH(int, pictureMode);
    QFETCH(bool, ellipse);
    CTObjectBlock *block = newBlock(ellipse);
    switch (content) {
    case CTObjectBlock::Picture:
        block->insertImage(CTPixmap::insertFromLibrary(), true);
        block->setPictureMode(pictureMode, true);
        break;
    case CTObjectBlock::Chart:
        insertChart(block);
        break;
    case CTObjectBlock::Calendar:
        m_editors->calendar = [](CTMaster_Calendar *calendar) {
            calendar->settings.Init = false;
            return true;
        };
        block->slotInsertCalendar();
        break;
    default:
        // The row with -1 comes here. The colour check below expects this fill to show the same
        // line art as the inserted pictures.
        block->slotPicture();
        break;
    }
    // A page has 75 units to the inch, so each unit is 1200 / 75 = 16 pixels. A page 600 units
    // wide would give a sheet of 9600 pixels, or eight inches.
    RecordingSheet sheet(QSize(m_page->width(), m_page->height()) * SheetDpi / 75);
    print(sheet);
    const QList<SentPicture> &sent = sheet.engine().pictures;
    // A chart's gradients are pictures too.
    if (content != CTObjectBlock::Calendar)
        QVERIFY(!sent.isEmpty());
    const QSet<QRgb> art {qRgb(0, 0, 0), qRgb(255, 220, 0), qRgb(255, 255, 255)};
    for (const SentPicture &picture : sent) {
        // At least 300 of the picture's pixels to the inch on the sheet.
        const double dpi = picture.image.width() * SheetDpi / picture.device.width();
        // A picture 640 pixels wide over 2560 sheet pixels has 640 * 1200 / 2560 = 300 dots to the
        // inch. The limit of 299 leaves room for rounding: 639 pixels still give about 299.5.
        QVERIFY2(dpi >= 299, qPrintable(QStringLiteral("%1 dots to the inch").arg(dpi)));
        // Opaque: no mask whose edge a lossy compression would smear over what it hides.
        QVERIFY(!picture.image.hasAlphaChannel());
        // Gradients in charts and calendars have many colours, so the lossless hint and the fixed
        // palette are asked only of the picture rows and the picture fill.
        if (content != CTObjectBlock::Picture && content != -1)
            continue;
        // The line art's two colours, and the white round a fitted picture, and no other.
        QVERIFY(picture.lossless);
        const QImage rgb = picture.image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x)
                QVERIFY(art.contains(rgb.pixel(x, y)));
        }
    }
}

void tst_PrintedBlocks::chartAndCalendarTextIsText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // one text among those drawn
    QTest::newRow("chart") << int(CTObjectBlock::Chart) << QStringLiteral("50");
    QTest::newRow("calendar") << int(CTObjectBlock::Calendar) << QStringLiteral("28");
}

void tst_PrintedBlocks::chartAndCalendarTextIsText()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    CTObjectBlock *block = newBlock(false);
    if (kind == CTObjectBlock::Chart) {
        insertChart(block);
    } else {
        m_editors->calendar = [](CTMaster_Calendar *calendar) {
            calendar->settings.Init = false;
            return true;
        };
        block->slotInsertCalendar();
    }
    QCOMPARE(block->heldKind(), kind);
    RecordingSheet sheet(QSize(m_page->width(), m_page->height()) * SheetDpi / 75);
    print(sheet);
    const QStringList &texts = sheet.engine().texts;
    // The texts are joined with spaces, so "2" and "8" drawn apart do not count as "28". The match
    // may lie inside a longer text, as in "2028".
    QVERIFY2(texts.join(u' ').contains(expected), qPrintable(texts.join(u'|')));
    // Each text stands where the screen shows it: in the block, not at the sheet's corner.
    const double scale = double(sheet.width()) / m_page->width();
    // The block's rectangle in sheet pixels, the same units as textPlaces, so that the two can be
    // compared directly.
    const QRectF blockOnSheet(QPointF(block->boundingRect().topLeft()) * scale,
                              QSizeF(block->boundingRect().size()) * scale);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QPointF at = sheet.engine().textPlaces.at(i);
        QVERIFY2(blockOnSheet.contains(at),
                 qPrintable(QStringLiteral("\"%1\" at %2,%3")
                                    .arg(texts.at(i))
                                    .arg(at.x())
                                    .arg(at.y())));
    }
}

QTEST_MAIN(tst_PrintedBlocks)
#include "tst_printedblocks.moc"
