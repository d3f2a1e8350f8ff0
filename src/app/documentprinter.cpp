#include "app/documentprinter.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/file/wholefile.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/units.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The paper each named format stands for, in the order of the page format table. The table's
// "B" formats are the Japanese series; Ledger is the table's one landscape format, as in Qt.
constexpr std::array<QPageSize::PageSizeId, 30> namedPapers {{
        QPageSize::A4,        QPageSize::JisB5,   QPageSize::Letter, QPageSize::Legal,
        QPageSize::Executive, QPageSize::A0,      QPageSize::A1,     QPageSize::A2,
        QPageSize::A3,        QPageSize::A5,      QPageSize::A6,     QPageSize::A7,
        QPageSize::A8,        QPageSize::A9,      QPageSize::JisB0,  QPageSize::JisB1,
        QPageSize::JisB10,    QPageSize::JisB2,   QPageSize::JisB3,  QPageSize::JisB4,
        QPageSize::JisB6,     QPageSize::JisB7,   QPageSize::JisB8,  QPageSize::JisB9,
        QPageSize::C5E,       QPageSize::Comm10E, QPageSize::DLE,    QPageSize::Folio,
        QPageSize::Ledger,    QPageSize::Tabloid,
}};

// The document counts 25 millimetres (and 75 points) to the inch, so its page sizes are 1.6 %
// larger than the paper they name. A page of a named format goes onto that paper; any other
// size is taken as entered: millimetres for the metric units, inches for the others.
QPageSize paperFor(const CTPage &page, int unit)
{
    const int format = page.pageFormat();
    const QSize named = pageFormatSize(format);
    const QSize units(page.width(), page.height());
    const QSize formatUnits(toPoints(3, named.width()), toPoints(3, named.height()));
    if (format >= 0 && format < int(namedPapers.size()) && !named.isEmpty()
        && (units == formatUnits || units == formatUnits.transposed())) {
        const QSize points = QPageSize::sizePoints(namedPapers[size_t(format)]);
        return QPageSize(units == formatUnits ? points : points.transposed(), QString(),
                         QPageSize::ExactMatch);
    }
    const bool metric = unit == 3 || unit == 4;
    const double perUnit = metric ? 1.0 / toPoints(3, 1.0) : 1.0 / pointsPerInch();
    return QPageSize(QSizeF(units) * perUnit, metric ? QPageSize::Millimeter : QPageSize::Inch,
                     QString(), QPageSize::ExactMatch);
}

// Collects in memory what is written to the file name path() until finish(). The printer reports
// no failed write of its own file: what it writes here cannot fail, and the file is then written
// by WholeFile, which does report.
class PrintCapture
{
public:
    PrintCapture()
    {
        if (pipe2(m_pipe, O_CLOEXEC) != 0)
            return;
        m_reader = std::thread([this] {
            char chunk[1 << 16];
            for (;;) {
                const ssize_t n = read(m_pipe[0], chunk, sizeof chunk);
                if (n > 0)
                    m_bytes.append(chunk, n);
                else if (n == 0 || errno != EINTR)
                    break;
            }
        });
    }
    ~PrintCapture() { finish(); }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    bool isOpen() const { return m_reader.joinable(); }
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_pipe[1]); }

    // Once the printer has closed its file: everything it wrote.
    QByteArray finish()
    {
        if (m_pipe[1] >= 0)
            close(m_pipe[1]);
        m_pipe[1] = -1;
        if (m_reader.joinable())
            m_reader.join();
        if (m_pipe[0] >= 0)
            close(m_pipe[0]);
        m_pipe[0] = -1;
        return m_bytes;
    }

private:
    int m_pipe[2] = {-1, -1};
    std::thread m_reader;
    QByteArray m_bytes; // the reader's alone until it is joined
};

// The page's rectangle scaled to fit the sheet, centred on it.
QRect fittedOnSheet(const QRect &sheet, const QSize &page)
{
    const double scale = std::min(double(sheet.width()) / std::max(1, page.width()),
                                  double(sheet.height()) / std::max(1, page.height()));
    const QSize size(qRound(page.width() * scale), qRound(page.height() * scale));
    return QRect(sheet.topLeft()
                         + QPoint((sheet.width() - size.width()) / 2,
                                  (sheet.height() - size.height()) / 2),
                 size);
}

bool cutsOffText(const CTBlock *block)
{
    const auto *text = dynamic_cast<const CTTextBlock *>(block);
    if (!text)
        return false;
    if (text->cutsOffContents())
        return true;
    return std::any_of(text->children().cbegin(), text->children().cend(), cutsOffText);
}

} // namespace

QPageLayout pagePaper(const CTDocument &document, const CTPage &page)
{
    const QPageSize paper = paperFor(page, document.unit());
    const QSizeF size = paper.definitionSize();
    if (size.width() <= size.height())
        return QPageLayout(paper, QPageLayout::Portrait, QMarginsF());
    // Landscape paper is the upright paper turned, so that the print dialog shows it so.
    return QPageLayout(
            QPageSize(size.transposed(), paper.definitionUnits(), QString(), QPageSize::ExactMatch),
            QPageLayout::Landscape, QMarginsF());
}

QList<int> pagesToPrint(const CTDocument &document, const QPrinter &printer)
{
    const QPageRanges ranges
            = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    QList<int> pages;
    for (int n = 1; n <= document.pageCount(); ++n) {
        if (ranges.isEmpty() || ranges.contains(n))
            pages.append(n);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

QList<int> pagesWithCutOffText(const CTDocument &document, const QList<int> &pages)
{
    QList<int> cut;
    for (const int n : pages) {
        const CTPage *page = document.page(uint(n));
        if (page && std::any_of(page->blocks().cbegin(), page->blocks().cend(), cutsOffText)
            && !cut.contains(n))
            cut.append(n);
    }
    std::sort(cut.begin(), cut.end());
    return cut;
}

bool printDocumentToFile(const CTDocument &document, QPrinter &printer,
                         const std::optional<QPageLayout> &sheet, QString *why)
{
    const QString target = printer.outputFileName();
    PrintCapture capture;
    if (!capture.isOpen()) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    printer.setOutputFileName(capture.path());
    const bool printed = printDocument(document, printer, sheet);
    printer.setOutputFileName(target);
    const QByteArray bytes = capture.finish();
    return printed && WholeFile::write(target, bytes, why);
}

bool printDocument(const CTDocument &document, QPrinter &printer,
                   const std::optional<QPageLayout> &sheet)
{
    const QList<int> pages = pagesToPrint(document, printer);
    if (pages.isEmpty())
        return false;
    // A printer that makes no copies itself (a file) is sent each of them.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sheets;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sheets += pages;
    } else {
        for (const int n : pages)
            sheets.insert(sheets.size(), copies, n);
    }
    printer.setFullPage(true);
    if (sheet)
        printer.setPageLayout(*sheet);
    QPainter painter;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        CTPage *page = document.page(uint(sheets[i]));
        // A new layout takes effect with the next page begun.
        if (!sheet)
            printer.setPageLayout(pagePaper(document, *page));
        if (i == 0 ? !painter.begin(&printer) : !printer.newPage())
            return false;
        const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
        painter.save();
        painter.setWindow(0, 0, page->width(), page->height());
        painter.setViewport(sheet ? fittedOnSheet(full, QSize(page->width(), page->height()))
                                  : full);
        printPage(*page, &painter);
        painter.restore();
    }
    return painter.end();
}

void printPage(CTPage &page, QPainter *painter)
{
    const PaintContext::Printing printing;
    const QRect sheet(0, 0, page.width(), page.height());
    painter->save();
    painter->setClipRect(sheet, Qt::IntersectClip);
    page.drawBlocks(sheet, painter);
    painter->restore();
}
