#ifndef PARVANE_DOCUMENTPRINTER_H
#define PARVANE_DOCUMENTPRINTER_H

#include <QList>
#include <QPageLayout>

#include <optional>

class CTDocument;
class CTPage;
class QPainter;
class QPrinter;
class QString;

// The sheet a page is printed on unless the print dialog chose another: the paper its page
// format names (a size of its own as entered), turned as the page is.
QPageLayout pagePaper(const CTDocument &document, const CTPage &page);

// The numbers of the pages the printer's range names (every page without a range), in the
// printer's page order, once each.
QList<int> pagesToPrint(const CTDocument &document, const QPrinter &printer);

// Those of the pages that hold a text block whose text runs on past it or a table too wide for
// it: what does not fit is not printed.
QList<int> pagesWithCutOffText(const CTDocument &document, const QList<int> &pages);

// Prints the pages the printer names (pagesToPrint), as many copies as it asks for, collated or
// not: the printer makes them where it can, else they are printed here. Each page goes onto a
// sheet of its own paper (pagePaper), scaled to fill it; with a sheet given, every page is
// scaled to fit on that sheet instead, centred. Blocks only (no page frame, grid or guides).
// False when the printer could not be started or a page not begun.
bool printDocument(const CTDocument &document, QPrinter &printer,
                   const std::optional<QPageLayout> &sheet = std::nullopt);

// printDocument for a printer that prints to a file (its output file name): the old file stays
// until the new one is whole. False with the reason in why when the file could not be written.
bool printDocumentToFile(const CTDocument &document, QPrinter &printer,
                         const std::optional<QPageLayout> &sheet, QString *why);

// Draws what a printed sheet shows of the page through the painter, whose window the caller has
// made the page (0, 0, width, height): what the page shows on screen, without the marks the
// screen draws over it.
void printPage(CTPage &page, QPainter *painter);

#endif
