/*
 * Drives File > Print from the menu action to the finished PDF and judges the result by the file's
 * bytes. A test builds a document and calls print, which answers the print dialog from a
 * PrintChoice through a dialog hook and returns what was written. Page sizes are read from the PDF
 * by a pattern, while words and images are listed by outside tools. Message boxes shown on the way
 * are collected in m_boxes by a hook that init sets before each test. Each test gets a new window,
 * which cleanup closes.
 */
#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "arttext/arttext.h"
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undohost.h"
#include "geometry/shape.h"
#include "mainwindowfixture.h"
#include "pictures/metafile/metafilewriter.h"
#include "pictures/pixmap.h"
#include "text/editing/wordprocessor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// What the user sets in the print dialog before pressing Print; from 0 prints every page.
struct PrintChoice
{
    int from = 0;
    // Read only when from is above 0.
    int to = 0;
    int copies = 1;
    bool collate = true;
    bool reverse = false;
    QString paper; // a name of the paper list under Properties; empty keeps the one offered
    bool landscape = false; // clicks Landscape under Properties
};

} // namespace

// Lets QTest carry a PrintChoice in a data column. The macro has to stand at global scope after
// the full type, which is why the unnamed namespace closes before it and opens again.
Q_DECLARE_METATYPE(PrintChoice)

namespace {

// Pages from .. to (0: every page), copies, collation and order.
PrintChoice pages(int from, int to, int copies = 1, bool collate = true, bool reverse = false)
{
    // Paper and landscape keep their defaults, so such a choice leaves the sheet as the dialog
    // offers it.
    PrintChoice choice;
    choice.from = from;
    choice.to = to;
    choice.copies = copies;
    choice.collate = collate;
    choice.reverse = reverse;
    return choice;
}

// Sizes of PDF pages, in points, in the file's order.
QList<QSize> pdfPageSizes(const QByteArray &pdf)
{
    // The file is searched as text, not parsed. Latin-1 turns each byte into one character, so
    // binary streams cannot upset the search. The pattern passes over the /Pages tree nodes and
    // takes the nearest MediaBox after a /Page, so each page object must carry its own, starting
    // at 0 0. A box of 594.96 by 841.92 gives 595 by 842.
    QList<QSize> sizes;
    static const QRegularExpression box(
            QStringLiteral("/Type\\s*/Page\\b[^s].*?/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+"
                           "([\\d.]+)"),
            QRegularExpression::DotMatchesEverythingOption);
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto match = it.next();
        sizes.append(
                QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble())));
    }
    return sizes;
}

// What a program of the system's PDF tools prints; empty when it is not installed.
QString pdfTool(const QString &name, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // -1 sets no time limit, so the output is complete when it is read.
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// File > Print through the print dialog, printing into a PDF file.
class tst_PrintCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp() && MainWindowFixture::linkArtTextFonts()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup() { m_fixture.closeWindow(); }
    void printsThePagesAndCopiesAsked_data();
    void printsThePagesAndCopiesAsked();
    void printsOnThePaperAsked_data();
    void printsOnThePaperAsked();
    void drawingsReachThePrintAsDrawings();
    void saysWhatTextIsNotPrinted_data();
    void saysWhatTextIsNotPrinted();

private:
    // File > Print, the dialog answered with the choice, into the PDF file of the name. With
    // offered, Properties is opened too, and the paper and orientation it offered go there.
    QByteArray print(const PrintChoice &choice, const QString &name, QString *offered = nullptr);
    // Four pages, each in a section of its own width: page n is 8 + n inches wide.
    void makeFourWidths();

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    // Each message box since init, as "caption|text".
    QStringList m_boxes;
};

void tst_PrintCommand::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    m_boxes.clear();
    // Answers each box with 0, so that no test waits for a user.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

QByteArray tst_PrintCommand::print(const PrintChoice &choice, const QString &name, QString *offered)
{
    const QString pdf = m_fixture.server().path(name);
    // Without this a file left by an earlier print could pass for the result of this one.
    QFile::remove(pdf);
    // The hook runs while the menu action below is being triggered, so it may hold references to
    // this function's locals.
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->show();
        // The names looked up from here on are object names inside Qt's own print dialog, not
        // names the program gives.
        print->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
        // Paper and orientation are under Properties, a dialog of its own.
        QTimer::singleShot(0, print, [&] {
            // Properties runs modally and holds up the click that opens it. This timer is
            // therefore set before the click and fires inside the event loop of Properties. If it
            // fires with no such dialog open, it leaves at once.
            auto *properties = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!properties || properties == print)
                return;
            auto *paper = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            auto *landscape = properties->findChild<QRadioButton *>(QStringLiteral("landscape"));
            if (!paper || !landscape)
                return;
            // Read before the choice is applied, so it shows what the program proposed, such as
            // "Letter / ANSI A, portrait".
            if (offered)
                *offered = paper->currentText()
                        + (landscape->isChecked() ? QStringLiteral(", landscape")
                                                  : QStringLiteral(", portrait"));
            // Entries can hold more than the short name, as "Letter / ANSI A" does, so the start
            // of the text is enough to match.
            if (!choice.paper.isEmpty())
                paper->setCurrentIndex(paper->findText(choice.paper, Qt::MatchStartsWith));
            if (choice.landscape)
                landscape->click();
            // Ends the modal loop, which lets the click on Properties return and the rest of the
            // hook go on.
            properties->accept();
        });
        // Properties is opened only for a caller that passes offered, so choice.paper and
        // choice.landscape take effect only then.
        if (offered)
            QTest::mouseClick(print->findChild<QPushButton *>(QStringLiteral("properties")),
                              Qt::LeftButton);
        // With from at 0 the range is left alone and the dialog's own setting, every page, stands.
        if (choice.from > 0) {
            print->findChild<QRadioButton *>(QStringLiteral("printRange"))->click();
            print->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(choice.from);
            print->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(choice.to);
        }
        print->findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(choice.copies);
        print->findChild<QCheckBox *>(QStringLiteral("collate"))->setChecked(choice.collate);
        print->findChild<QCheckBox *>(QStringLiteral("reverse"))->setChecked(choice.reverse);
        print->accept();
        return print->result();
    });
    // The print is over when trigger returns: the dialog was answered inside it, and the file can
    // be read right after.
    findMenuAction(m_window->fileMenu(), 10080)->trigger();
    // The hook refers to locals of this call and must not outlive it.
    MessageBox::setDialogHook({});
    return fileBytes(pdf);
}

void tst_PrintCommand::makeFourWidths()
{
    QVERIFY(m_fixture.newDocument(1, 4));
    CTDocument *document = m_window->document();
    // Each new section goes in right after section 1 and pushes the earlier ones back. Taking
    // pages 4, 3, 2 in that order therefore ends with page n in section n; going upwards would
    // leave them as 1, 4, 3, 2.
    for (int n = 4; n >= 2; --n)
        QVERIFY(document->movePage(document->page(uint(n)), document->insertSection(1), -1));
    for (uint n = 1; n <= 4; ++n) {
        // An inch is 75 units here: page 3 is 11 inches, so 825 units wide. The different widths
        // are what lets a printed sheet be traced back to its page.
        QVERIFY(document->section(n)->setWidth(int(75 * (8 + n))));
        QCOMPARE(document->page(n)->width(), int(75 * (8 + n)));
    }
}

void tst_PrintCommand::printsThePagesAndCopiesAsked_data()
{
    QTest::addColumn<PrintChoice>("choice");
    QTest::addColumn<QList<int>>("pages"); // the printed sheets' pages, in the file's order

    QTest::newRow("every page") << PrintChoice() << QList<int> {1, 2, 3, 4};
    QTest::newRow("pages 3 to 3") << pages(3, 3) << QList<int> {3};
    QTest::newRow("pages 2 to 3") << pages(2, 3) << QList<int> {2, 3};
    // Collated copies repeat the whole range, 2 3 2 3; the next row repeats each page before going
    // on, 2 2 3 3.
    QTest::newRow("2 copies, collated") << pages(2, 3, 2, true) << QList<int> {2, 3, 2, 3};
    QTest::newRow("2 copies, not collated") << pages(2, 3, 2, false) << QList<int> {2, 2, 3, 3};
    // from is 0, so this reverses every page; the zeros are not a range.
    QTest::newRow("reverse") << pages(0, 0, 1, true, true) << QList<int> {4, 3, 2, 1};
    // Reversing works within each collated set: 2 1, three times over.
    QTest::newRow("reverse, pages 1 to 2, 3 copies collated")
            << pages(1, 2, 3, true, true) << QList<int> {2, 1, 2, 1, 2, 1};
    QTest::newRow("reverse, 2 copies not collated")
            << pages(3, 4, 2, false, true) << QList<int> {4, 4, 3, 3};
}

// A PDF file makes no copies itself: the program prints each.
void tst_PrintCommand::printsThePagesAndCopiesAsked()
{
    QFETCH(PrintChoice, choice);
    // The macro declares a local named after the column, which hides the helper function pages in
    // this test.
    QFETCH(QList<int>, pages);
    makeFourWidths();
    QList<int> printed;
    for (const QSize sheet : pdfPageSizes(print(choice, QStringLiteral("asked.pdf"))))
        printed.append((sheet.width() - 8 * 72) / 72);
    QCOMPARE(printed, pages);
    // An ordinary print must not raise a message box.
    QCOMPARE(m_boxes, QStringList());
}

void tst_PrintCommand::printsOnThePaperAsked_data()
{
    QTest::addColumn<QSize>("page"); // document units, on Letter
    QTest::addColumn<PrintChoice>("choice");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QSize>("sheet"); // points

    const QSize letter(648, 837);
    PrintChoice a4;
    a4.paper = QStringLiteral("A4");
    PrintChoice turned;
    turned.landscape = true;
    PrintChoice both = a4;
    both.landscape = true;
    QTest::newRow("as Page Setup set it")
            << letter << PrintChoice() << "Letter / ANSI A, portrait" << QSize(612, 792);
    QTest::newRow("landscape page") << letter.transposed() << PrintChoice()
                                    << "Letter / ANSI A, landscape" << QSize(792, 612);
    // A4 is 210 by 297 mm, which at 72 points an inch is 595.3 by 841.9, rounded by pdfPageSizes
    // to 595 by 842.
    QTest::newRow("A4 chosen") << letter << a4 << "Letter / ANSI A, portrait" << QSize(595, 842);
    QTest::newRow("landscape chosen")
            << letter << turned << "Letter / ANSI A, portrait" << QSize(792, 612);
    QTest::newRow("A4 landscape chosen for a landscape page")
            << letter.transposed() << both << "Letter / ANSI A, landscape" << QSize(842, 595);
}

// The dialog offers the paper and orientation Page Setup gave the document; another choice
// there takes every sheet, the page fitted onto it.
void tst_PrintCommand::printsOnThePaperAsked()
{
    QFETCH(QSize, page);
    QFETCH(PrintChoice, choice);
    QFETCH(QString, offered);
    QFETCH(QSize, sheet);
    QVERIFY(m_fixture.newDocument(1, 2));
    CTDocument *document = m_window->document();
    document->section(1)->setWidth(page.width());
    document->section(1)->setHeight(page.height());
    // Page 2 is looked at to make sure that the section's size reached its further pages too.
    QCOMPARE(QSize(document->page(2)->width(), document->page(2)->height()), page);
    QString shown;
    // Passing shown opens Properties for each row, also for those that choose nothing there.
    const QList<QSize> sizes = pdfPageSizes(print(choice, QStringLiteral("paper.pdf"), &shown));
    QCOMPARE(shown, offered);
    // One sheet for each of the two pages, both of the expected size.
    QCOMPARE(sizes, QList<QSize>(2, sheet));
}

// Art text whatever its fill and shadow, a metafile, a chart and an icon of two colours reach
// the sheet as drawings: the metafile's words as text, no picture at the screen's resolution,
// none compressed with losses.
void tst_PrintCommand::drawingsReachThePrintAsDrawings()
{
    // pdfTool gives an empty text for a missing program, which would look like a failed print
    // below, so the test is skipped up front.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("The PDF tools are not installed.");
    QVERIFY(m_fixture.newDocument(1, 1));
    CTPage *page = m_window->document()->page(1);
    auto *art = new CTObjectBlock(std::make_unique<CTShape>(QPoint(40, 40), QPoint(600, 120), true),
                                  page, 0);
    page->insertBlock(art, true);
    auto *text = new CTArtText(art);
    text->text = QStringLiteral("Newsletter");
    text->fontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    text->flags = CTArtText::AdjustableShadow;
    text->textFillKind = CTArtText::GradientFill;
    text->shadowFillKind = CTArtText::GradientFill;
    art->insertArtText(text, false);
    text->outline = art->outline();

    const QString wmf = m_fixture.server().path(QStringLiteral("words.wmf"));
    {
        // The inner scope closes the file, so its bytes are on disk before createFromFile reads
        // them.
        QFile file(wmf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(MetafileWriter({0, 0, 400, 100, 72}, 1)
                           .font(-30, 400, "DejaVu Sans")
                           .select(0)
                           .textOut(10, 10, "Quarterly sales")
                           .eof()
                           .bytes());
    }
    // One block for each picture mode, holding the same metafile. Blocks are 100 high and
    // neighbouring mode values lie 110 apart, so they do not overlap: mode 1 spans 250 to 350 and
    // mode 2 starts at 360.
    for (const int mode : {CTObjectBlock::Clip, CTObjectBlock::Scale, CTObjectBlock::Stretch}) {
        auto *held
                = new CTObjectBlock(std::make_unique<CTShape>(QPoint(40, 140 + 110 * mode),
                                                              QPoint(440, 240 + 110 * mode), true),
                                    page, 0);
        page->insertBlock(held, true);
        held->insertImage(CTPixmap::createFromFile(wmf, false), true);
        held->setPictureMode(mode, true);
    }

    auto *chart = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(460, 140), QPoint(640, 300), true), page, 0);
    page->insertBlock(chart, true);
    ChartWizardResult wizard;
    wizard.subtype = 1;
    wizard.type = 1;
    wizard.grid = ChartDataTexts(1, 3);
    // Fills the single row with 2, 3 and 4.
    for (int c = 0; c < 3; ++c)
        wizard.grid.setCellText(0, c, QString::number(c + 2));
    chart->insertChart(CTChartObject::fromWizard(chart, wizard).release(), true);

    // Made larger on the sheet, its edges smoothed into many colours.
    QImage icon(40, 40, QImage::Format_RGB32);
    icon.fill(Qt::white);
    // A dark blue diagonal on white: scaling it with smoothing blends the two colours along the
    // edge.
    for (int i = 0; i < 40; ++i)
        icon.setPixel(i, i, qRgb(0, 0, 128));
    CTObjectBlock *picture = CTObjectBlock::createForImage(page, icon, QPoint(460, 320));
    QVERIFY(picture);
    page->insertBlock(picture, true);

    const QByteArray pdf = print(PrintChoice(), QStringLiteral("drawings.pdf"));
    QVERIFY(!pdf.isEmpty());
    const QString path = m_fixture.server().path(QStringLiteral("drawings.pdf"));
    const QString words = pdfTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // One hit for each of the three picture modes. A metafile printed as a picture would leave no
    // words for pdftotext to find. The "-" sends the text to standard output, where pdfTool reads
    // it.
    QVERIFY2(words.count(QStringLiteral("Quarterly sales")) == 3, qPrintable(words));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList images = pdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .mid(2);
    // The two heading lines are already dropped. With an empty list the loop below would pass
    // without checking a thing.
    QVERIFY(!images.isEmpty());
    for (const QString &line : images) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // The last column read below is number 13, so a line needs at least 14.
        QVERIFY2(columns.size() > 13, qPrintable(line));
        QVERIFY2(columns[9] != QStringLiteral("jpeg"), qPrintable(line));
        // Columns 12 and 13, counted from 0, are x-ppi and y-ppi: the resolution an image has at
        // its size on the sheet.
        QVERIFY2(columns[12].toInt() >= 290 && columns[13].toInt() >= 290, qPrintable(line));
    }
}

void tst_PrintCommand::saysWhatTextIsNotPrinted_data()
{
    QTest::addColumn<PrintChoice>("choice");
    QTest::addColumn<QStringList>("boxes");
    // The test cuts text off on pages 2 and 3, so printing every page names both, in the plural
    // wording.
    QTest::newRow("every page")
            << PrintChoice()
            << QStringList {"Warning|2 printed pages hold text that does not fit into their "
                            "frames (pages 2, 3): that text is not printed."};
    // Only printed pages count: page 2 is cut off as well but stays unnamed, and the wording turns
    // to the singular.
    QTest::newRow("the last page")
            << pages(3, 3)
            << QStringList {"Warning|1 printed page holds text that does not fit into its "
                            "frames (page 3): that text is not printed."};
    // Page 1 has no such text, so no box may appear, whatever the other pages hold.
    QTest::newRow("none of them") << pages(1, 1) << QStringList();
}

// Text that runs on past the last frame of its chain is not printed: print says on which pages.
void tst_PrintCommand::saysWhatTextIsNotPrinted()
{
    QFETCH(PrintChoice, choice);
    QFETCH(QStringList, boxes);
    QVERIFY(m_fixture.newDocument(1, 3));
    CTDocument *document = m_window->document();
    CTWordProcessor *wp = CTWordProcessor::of(document);
    for (const uint n : {2u, 3u}) {
        CTTextBlock *frame = drawTextBlock(document->page(n), QRect(100, 100, 150, 40));
        // The word processor works on the active block, so the frame is activated before the
        // paste, and isActive confirms it.
        m_window->documentView()->setActiveBlock(frame);
        QVERIFY(wp->isActive());
        QVERIFY(wp->pastePlainText(QStringLiteral("words that run on\rpast the frame\rand on")));
        // Makes sure the text really overflows the 150 by 40 frame; otherwise a missing warning
        // would prove nothing.
        QVERIFY(frame->cutsOffContents());
    }
    // Ends the editing of the last frame before the print starts.
    m_window->documentView()->setActiveBlock(nullptr);
    // The warning does not stop the print: a file is written in each case.
    QVERIFY(!print(choice, QStringLiteral("cut.pdf")).isEmpty());
    QCOMPARE(m_boxes, boxes);
}

QTEST_MAIN(tst_PrintCommand)
#include "tst_printcommand.moc"
