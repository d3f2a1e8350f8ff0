#ifndef PARVANE_TEXTFLOWSTATE_H
#define PARVANE_TEXTFLOWSTATE_H

#include <QtGlobal>

class Paragraph;
struct Titbit;
struct Word;

// Where a text block's share of its chain's text begins; the line layout writes it and compares
// it to see whether the following blocks must be laid out again.
struct CTTextFlowState
{
    Paragraph *paragraph = nullptr;
    Titbit *titbit = nullptr;
    Word *word = nullptr;
    int charInRun = 0;
    int xInRun = 0;
    int charInWord = 0;
    int xInWord = 0;
    int charCount = 0; // characters laid out in the block
    int tableRow = 0; // the table row at which the block starts

    friend bool operator==(const CTTextFlowState &, const CTTextFlowState &) = default;
};

#endif
