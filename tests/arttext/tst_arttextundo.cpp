/*
 * Checks that undoing a change to an art text restores the recorded values, leaves the others
 * alone and keeps the picture use counts right. Each test starts from a fresh one-page document
 * with one block, changes an art text through record(), and then steps through the document's undo
 * stack. Results are judged by the XML the art text writes, and by fields and use counts where the
 * XML does not tell enough.
 */
#include "arttext/arttextundo.h"

#include "../document/documentfixture.h"
#include "arttext/arttext.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"
#include "pictures/pixmap.h"

#include <QTest>

#include <functional>

class tst_ArtTextUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void kinds_data();
    void kinds();
    void propertiesComeBackTogether();
    void pictureUsesBalance();

private:
    CTArtText *newArtText();
    // An art text in a block of its own with the same outline.
    CTArtText *artTextBeside();
    CTUndoStack *stack() const { return m_doc->undoStack(); }
    // One change of the kind, recorded as the editing code records it.
    void record(CTArtText *art, int kind, const char *name,
                const std::function<void(CTArtText *)> &change);
    CTPixmap *picture(Qt::GlobalColor color);

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    CTObjectBlock *m_block = nullptr;
};

// Qt Test runs this before each data row too, so a row of kinds_data() finds an undo stack without
// the records of the row before.
void tst_ArtTextUndo::init()
{
    m_doc = newTextDocument(1);
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(100, 100), QPoint(300, 200), true),
                                m_doc->page(1), 0);
    m_doc->page(1)->insertBlock(m_block, true);
}

void tst_ArtTextUndo::cleanup() { m_doc.reset(); }

CTArtText *tst_ArtTextUndo::newArtText()
{
    auto *art = new CTArtText(m_block);
    m_block->insertArtText(art, false);
    return art;
}

CTArtText *tst_ArtTextUndo::artTextBeside()
{
    // The cloned outline gives both blocks the same geometry, so a difference in the written XML
    // points to the art text's values.
    auto *block = new CTObjectBlock(m_block->outline()->clone(true), m_doc->page(1), 0);
    m_doc->page(1)->insertBlock(block, true);
    auto *art = new CTArtText(block);
    block->insertArtText(art, false);
    return art;
}

void tst_ArtTextUndo::record(CTArtText *art, int kind, const char *name,
                             const std::function<void(CTArtText *)> &change)
{
    // The old values must be read before the change runs. Values of the given kind alone are
    // taken, so whatever else the change touches stays changed after an undo.
    ArtTextValues before = ArtTextValues::of(art, kind);
    change(art);
    // The object is not kept here: after this line the stack's last frame bears its name. The kind
    // goes in twice, once for each set of values.
    new CTArtTextUndo(art, true, name, kind, std::move(before), kind, ArtTextValues::of(art, kind));
}

CTPixmap *tst_ArtTextUndo::picture(Qt::GlobalColor color)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    return CTPixmap::createFromImage(image);
}

void tst_ArtTextUndo::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("move shadow") << 0 << "Move Shadow";
    QTest::newRow("shadow kind, context menu") << 2 << "Set Adjustable Shadow ";
    QTest::newRow("shadow kind, tool bar") << 2 << "Remove Shadow";
    QTest::newRow("text") << 3 << "Edit ArtText";
    QTest::newRow("font") << 4 << "Edit Font";
    QTest::newRow("contour width") << 5 << "Contour Width";
    QTest::newRow("contour colour") << 6 << "Color Contour";
    QTest::newRow("letter distance") << 7 << "ArtText Distance";
    QTest::newRow("fills") << 8 << "Shadow Gradient Fill";
    QTest::newRow("shadow size along") << 9 << "Change X Shadow";
    QTest::newRow("shadow size across") << 10 << "Change Y Shadow";
}

// Each kind puts back its own values and no others; undo deactivates the art text.
void tst_ArtTextUndo::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    CTArtText *art = newArtText();
    CTArtText *expected = artTextBeside();
    art->text = QStringLiteral("Old");
    const ArtTextValues old = ArtTextValues::of(art, kind);
    // Touches fields of many kinds at once, while the record covers one. For kind 5, say, undo
    // must bring back the contour width and leave the new text, font and letter distance.
    const auto changeAll = [](CTArtText *a) {
        a->textFactor = 0.8f;
        a->shadowFactor = 0.1f;
        a->shadowHandle = QPoint(5, 6);
        a->flags = CTArtText::ParallelShadow;
        a->text = QStringLiteral("New");
        a->fontFile = QStringLiteral("/f.ttf");
        a->fontName = QStringLiteral("F");
        a->contourWidth = 7;
        a->contourPen = QPen(Qt::blue, 0);
        a->letterDistance = 2;
        a->textFillKind = 2;
        a->shadowFillKind = 1;
        a->shadowGradient->createCell(0, 0)->Angle = 90;
        a->shadowStepX = 1;
        a->shadowStepY = 5;
    };
    record(art, kind, name.toLatin1().constData(), changeAll);
    QCOMPARE(frameNames(stack()).last(), name);
    CTXmlWriter after;
    art->writeXml(&after, true);

    // Set by hand so that the check after the undo proves that undo cleared it.
    art->active = true;
    stack()->undo(0);
    QVERIFY(!art->active);
    // Only the recorded kind went back.
    expected->text = QStringLiteral("Old");
    // The order matters: the change goes first and the old values over it, or the change would
    // overwrite them again.
    changeAll(expected);
    old.applyTo(expected, kind);
    CTXmlWriter undone;
    art->writeXml(&undone, true);
    CTXmlWriter expectedLines;
    expected->writeXml(&expectedLines, true);
    QCOMPARE(undone.lines(), expectedLines.lines());
    // A file holds the handle where the block places it; the field waits for the next render.
    QCOMPARE(art->shadowHandle, expected->shadowHandle);
    // Guards against an empty test: undone and expected would also agree if putting back the old
    // values altered nothing in the XML.
    QVERIFY(undone.lines() != after.lines());

    stack()->redo(0);
    CTXmlWriter redone;
    art->writeXml(&redone, true);
    QCOMPARE(redone.lines(), after.lines());
}

void tst_ArtTextUndo::propertiesComeBackTogether()
{
    CTArtText *art = newArtText();
    art->text = QStringLiteral("Before");
    CTXmlWriter before;
    art->writeXml(&before, true);
    record(art, ArtTextValues::Properties, "Change Properties", [](CTArtText *a) {
        a->text = QStringLiteral("After");
        a->fontName = QStringLiteral("DejaVu Sans");
        a->contourWidth = 3;
        a->letterDistance = 9;
        // The pattern and the gradient are changed in place through their pointers, so the values
        // taken before need contents of their own for undo to have anything to restore.
        a->textPattern->setBkgColor(Qt::cyan);
        a->shadowGradient->createCell(0, 0)->Angle = 45;
        a->drawingText = false;
    });
    stack()->undo(0);
    CTXmlWriter undone;
    art->writeXml(&undone, true);
    QCOMPARE(undone.lines(), before.lines());
    QVERIFY(art->drawingText);
}

// A picture chosen, then another; undo, redo, the block's art text removed and put back, and
// the document closed: every picture use is given up once, none twice.
void tst_ArtTextUndo::pictureUsesBalance()
{
    CTArtText *art = newArtText();
    CTPixmap *first = picture(Qt::red);
    CTPixmap *second = picture(Qt::green);
    record(art, ArtTextValues::Fills, "ArtText Image Insert", [first](CTArtText *a) {
        a->setFillPicture(first);
        a->textFillKind = CTArtText::PictureFill;
    });
    record(art, ArtTextValues::Fills, "ArtText Image Insert",
           [second](CTArtText *a) { a->setFillPicture(second); });
    // The art text gave up the first picture; the two records still hold it.
    QCOMPARE(first->useCount(), 2u);
    QCOMPARE(second->useCount(), 2u);

    // Undo gives the art text a use of the first picture beside those of the two records, 2 + 1 =
    // 3, and takes away its use of the second, 2 - 1 = 1.
    stack()->undo(0);
    QCOMPARE(art->fillPicture(), first);
    QCOMPARE(art->fillPixmap.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(first->useCount(), 3u);
    QCOMPARE(second->useCount(), 1u);
    stack()->redo(0);
    QCOMPARE(art->fillPicture(), second);
    QCOMPARE(art->fillPixmap.pixelColor(0, 0), QColor(Qt::green));

    // Clearing the block leaves a step of its own on the stack; undoing it puts back the same art
    // text object, picture included.
    m_block->clear(false);
    stack()->undo(0);
    QCOMPARE(m_block->artText(), art);
    QCOMPARE(art->fillPicture(), second);
    stack()->undo(0);
    stack()->undo(0);
    QCOMPARE(art->fillPicture(), nullptr);
    QVERIFY(art->fillPixmap.isNull());
    stack()->redo(0);
    QCOMPARE(art->fillPicture(), first);
    // Closed while one fill record is redone and the other undone, so records in both states have
    // to give up their uses. The reset in cleanup() then finds an empty pointer and does nothing.
    m_doc.reset();
}

QTEST_MAIN(tst_ArtTextUndo)
#include "tst_arttextundo.moc"
