#ifndef PARVANE_FUZZ_BLOCKPAYLOAD_H
#define PARVANE_FUZZ_BLOCKPAYLOAD_H

#include <QString>

class CTDocument;
class CTObjectBlock;

// Starts the quiet application of a target that reads blocks, with the program's paths on the
// source tree's data and a run folder of its own. Call once, before the first input.
void startBlockReadingApplication(const char *name);

// Makes the document a new one of one page and pastes the text (element lines, one a line) as a
// copied "ObjectBlock" into it, through the parser and the shipped DTD check. The block that
// was kept, now on the page; null when none was.
CTObjectBlock *pasteObjectBlock(CTDocument &document, const QString &text);

#endif
