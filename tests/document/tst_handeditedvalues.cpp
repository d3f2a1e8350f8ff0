/*
 * Saves one small text document, changes values in its XML with a regular expression, and checks
 * what the edited file opens as. initTestCase builds and saves the document once and records the
 * text, page size and block rectangle expected later. Each data row then edits its own copy of the
 * saved text, so the rows do not affect one another. At the end the reopened document is saved
 * again, and the page size it wrote is compared with the one it shows.
 */
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "text/layout/wrapper.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include "documentfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// A file edited by hand with a value no setter takes must still open onto a usable page: the
// value is refused and the one the object had stays.
class tst_HandEditedValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedValueLeavesTheDefault_data();
    void refusedValueLeavesTheDefault();

private:
    DocumentEnvironment m_environment;
    // The saved file as text, set once in initTestCase. Rows must copy it before editing, or one
    // row's change would leak into the next.
    QString m_saved;
    int m_width = 0;
    int m_height = 0;
    // Size of a newly made section, which is what a refused width or height falls back to. It is
    // kept apart from m_width and m_height, the size the saved document had.
    QSize m_freshSize;
    QRect m_blockRect;
    QString m_text;
};

namespace {

const QString sentence = QStringLiteral("Hello world from a hand-edited file.");

// The cast is unchecked: it relies on page 1 existing and on its default block being a text block.
CTTextBlock *mainBlock(const CTDocument &doc)
{
    return static_cast<CTTextBlock *>(doc.page(1)->defaultBlock());
}

} // namespace

void tst_HandEditedValues::initTestCase()
{
    // Reading lays the text out, as in the program.
    CTWrapper::instance();
    auto doc = newTextDocument(1);
    CTTextBlock *block = mainBlock(*doc);
    // The paragraphs are cleared first so that the sentence is the only text; the later comparison
    // with m_text and the look at the first paragraph rest on that.
    block->textContainer()->paragraphs().clear();
    block->textContainer()->appendPlainText(sentence);
    // The paragraphs were replaced directly, so the flow state is reset before the text is wrapped
    // anew from its start.
    block->resetFlowState();
    block->rewrap(0, 0);
    QVERIFY(!block->lines().isEmpty());
    // The fallback size is measured on a section built for an empty document instead of being
    // written as numbers, so the test follows a change of the default.
    CTDocument empty {QString()};
    const CTSection fresh(&empty);
    m_freshSize = QSize(fresh.width(), fresh.height());
    m_width = doc->section(1)->width();
    m_height = doc->section(1)->height();
    m_blockRect = block->boundingRect();
    m_text = block->textContainer()->plainText();
    const QString file = m_environment.path(QStringLiteral("sound.xml"));
    QVERIFY(doc->save(file));
    // Latin-1 maps each byte to one character and back, so the edited file differs from the saved
    // one only where the pattern matched.
    m_saved = QString::fromLatin1(fileBytes(file));
    // Shows that the saved paragraph margins are zero and written in this form. The margin rows
    // replace this element and expect the zeros to survive.
    QVERIFY(m_saved.contains(QStringLiteral("<Margins Left=\"0\" Right=\"0\" Top=\"0\" "
                                            "Bottom=\"0\"")));
}

void tst_HandEditedValues::refusedValueLeavesTheDefault_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    // A refused page width or height leaves a new section's; the other keeps the saved one.
    QTest::addColumn<Qt::Orientations>("refusedSize");

    // The group captures everything from the start of the Section tag up to the attribute, and \1
    // in the replacement puts it back. [^>]* cannot run past the end of the tag, so the Width of
    // another element is not touched.
    const QString width = QStringLiteral("(<Section [^>]*)Width=\"\\d+\"");
    const QString height = QStringLiteral("(<Section [^>]*)Height=\"\\d+\"");
    QTest::newRow("width no number")
            << width << QStringLiteral("\\1Width=\"abc\"") << Qt::Orientations(Qt::Horizontal);
    QTest::newRow("width negative")
            << width << QStringLiteral("\\1Width=\"-648\"") << Qt::Orientations(Qt::Horizontal);
    QTest::newRow("width 0") << width << QStringLiteral("\\1Width=\"0\"")
                             << Qt::Orientations(Qt::Horizontal);
    // 12345678901234567890 does not fit a signed 64-bit integer, so the conversion itself is put
    // to the test. The next row's 2000000 fits an int and can be refused only by a limit on the
    // size.
    QTest::newRow("width 20 digits") << width << QStringLiteral("\\1Width=\"12345678901234567890\"")
                                     << Qt::Orientations(Qt::Horizontal);
    QTest::newRow("width beyond any page")
            << width << QStringLiteral("\\1Width=\"2000000\"") << Qt::Orientations(Qt::Horizontal);
    QTest::newRow("height 0") << height << QStringLiteral("\\1Height=\"0\"")
                              << Qt::Orientations(Qt::Vertical);
    // The pattern covers just the first field of the Font attribute, the size, and leaves the rest
    // of the attribute alone. Both font rows expect the 12 to stay.
    QTest::newRow("font size 100000") << QStringLiteral("Font=\"12,")
                                      << QStringLiteral("Font=\"100000,") << Qt::Orientations();
    QTest::newRow("font size 0") << QStringLiteral("Font=\"12,") << QStringLiteral("Font=\"0,")
                                 << Qt::Orientations();
    // [^/]* runs up to the slash that closes the element, so the whole Margins element is
    // exchanged, whatever other attributes it has.
    QTest::newRow("paragraph margins 100000")
            << QStringLiteral("<Margins [^/]*/>")
            << QStringLiteral("<Margins Left=\"100000\" Right=\"100000\" Top=\"100000\" "
                              "Bottom=\"100000\" />")
            << Qt::Orientations();
    QTest::newRow("paragraph margins negative")
            << QStringLiteral("<Margins [^/]*/>")
            << QStringLiteral("<Margins Left=\"-500\" Right=\"0\" Top=\"-500\" Bottom=\"0\" />")
            << Qt::Orientations();
    // A wrong run count must not cost any text: the test compares the full sentence and reads the
    // font of the first run, which needs at least one run to exist.
    QTest::newRow("run count 0") << QStringLiteral("TitbitData=\"\\d+\"")
                                 << QStringLiteral("TitbitData=\"0\"") << Qt::Orientations();
    QTest::newRow("run count -5") << QStringLiteral("TitbitData=\"\\d+\"")
                                  << QStringLiteral("TitbitData=\"-5\"") << Qt::Orientations();
    // Groups 1 to 4 are left, top, right and bottom. The rows below use them to swap corners or to
    // keep the numbers they do not change.
    const QString corners = QStringLiteral("topLeftX=\"(\\d+)\" topLeftY=\"(\\d+)\" "
                                           "botRightX=\"(\\d+)\" botRightY=\"(\\d+)\"");
    // Corners the wrong way round are how a flip is stored: the block keeps its box and its
    // text is laid out in it.
    QTest::newRow("rectangle inverted")
            << corners
            << QStringLiteral("topLeftX=\"\\3\" topLeftY=\"\\4\" botRightX=\"\\1\" "
                              "botRightY=\"\\2\"")
            << Qt::Orientations();
    // 1e300 is a valid floating-point number but far beyond an int, so it can pass as a number and
    // must still not reach the block's rectangle.
    QTest::newRow("rectangle 1e300")
            << corners
            << QStringLiteral("topLeftX=\"\\1\" topLeftY=\"\\2\" botRightX=\"1e300\" "
                              "botRightY=\"\\4\"")
            << Qt::Orientations();
    QTest::newRow("rectangle no number")
            << corners
            << QStringLiteral("topLeftX=\"left\" topLeftY=\"\\2\" botRightX=\"\\3\" "
                              "botRightY=\"\\4\"")
            << Qt::Orientations();
}

void tst_HandEditedValues::refusedValueLeavesTheDefault()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(Qt::Orientations, refusedSize);
    const QRegularExpression re(pattern);
    QVERIFY(re.isValid());
    // Without this check a pattern that no longer matches the saved format would leave the file
    // unedited, and the row would pass without testing anything.
    QVERIFY(m_saved.contains(re));
    QString edited = m_saved;
    edited.replace(re, replacement);
    const QString file = m_environment.path(QStringLiteral("edited.xml"));
    {
        // The block closes the file on leaving, which flushes the buffered text to disk before
        // readDocument opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(edited.toLatin1());
    }

    const std::unique_ptr<CTDocument> doc = readDocument(file);
    QVERIFY(doc);
    // Picks each dimension separately. The row "width 0" is marked Horizontal, so it expects the
    // width of a new section together with the saved height; rows with no flag expect both saved
    // values.
    const QSize size(refusedSize & Qt::Horizontal ? m_freshSize.width() : m_width,
                     refusedSize & Qt::Vertical ? m_freshSize.height() : m_height);
    QCOMPARE(QSize(doc->section(1)->width(), doc->section(1)->height()), size);
    CTTextBlock *block = mainBlock(*doc);
    QVERIFY(block);
    QCOMPARE(block->boundingRect(), m_blockRect);
    QCOMPARE(block->textContainer()->plainText(), m_text);
    const Paragraph *paragraph = block->paragraphs()->first();
    // All four margins are compared at once, so a row with some bad values, such as -500 beside 0,
    // must still end with the default set.
    QCOMPARE(*paragraph->style()->margins(), Margins());
    QCOMPARE(paragraph->titbits().first()->fontAttr()->pointSize, 12);
    // The sentence is laid out on the page, not lost out of sight.
    QVERIFY(!block->lines().isEmpty());

    // Saved again, the file holds the values the document shows.
    const QString again = m_environment.path(QStringLiteral("again.xml"));
    QVERIFY(doc->save(again));
    QVERIFY(fileBytes(again).contains(QStringLiteral("Width=\"%1\" Height=\"%2\"")
                                              .arg(size.width())
                                              .arg(size.height())
                                              .toLatin1()));
}

QTEST_MAIN(tst_HandEditedValues)
#include "tst_handeditedvalues.moc"
