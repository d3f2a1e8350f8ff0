#ifndef PARVANE_TESTS_TEXTFIXTURE_H
#define PARVANE_TESTS_TEXTFIXTURE_H

#include "text/model/textcontainer.h"
#include "text/model/textposition.h"

#include <QStringList>

#include <memory>

// Paragraphs of runs split at "|", with words cut from the text and measured.
std::unique_ptr<CTTextContainer> madeText(const QStringList &paragraphs);
// Fills an existing container the same way.
void fillText(CTTextContainer &container, const QStringList &paragraphs);
// The runs of every paragraph: "a |b\r / c\r".
QString runsOf(const CTTextContainer &container);
// The word counts of each paragraph add up to its run counts.
bool wordsCoverRuns(const CTTextContainer &container);
// At character k of paragraph i, indexes refreshed.
CTTextPosition positionAt(CTTextContainer &container, int i, int k);

#endif
