#ifndef PARVANE_DOCUMENTPRINTER_H
#define PARVANE_DOCUMENTPRINTER_H

class CTDocument;
class CTPage;
class QPainter;
class QPrinter;
class QString;

// Prints every page of the document on a sheet of the paper its page format names (a size of
// its own as entered), the page scaled to fill it; blocks only (no page frame, grid or guides).
// False when the printer could not be started or a page not begun.
bool printDocument(const CTDocument &document, QPrinter &printer);

// printDocument for a printer that prints to a file (its output file name): the old file stays
// until the new one is whole. False with the reason in why when the file could not be written.
bool printDocumentToFile(const CTDocument &document, QPrinter &printer, QString *why);

// Draws what a printed sheet shows of the page through the painter, whose window the caller has
// made the page (0, 0, width, height): what the page shows on screen, without the marks the
// screen draws over it.
void printPage(CTPage &page, QPainter *painter);

#endif
