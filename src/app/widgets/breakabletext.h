#ifndef PARVANE_BREAKABLETEXT_H
#define PARVANE_BREAKABLETEXT_H

#include <QString>

// A message naming a long path holds one "word" wider than any box: word wrap cannot break it
// and the box cuts it off. Invisible break chances after the path's separators (and, failing
// those, every so many characters) let it wrap like any other text.
QString withLineBreakChances(const QString &text, int longestPiece = 32);

#endif
