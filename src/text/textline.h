#ifndef PARVANE_TEXTLINE_H
#define PARVANE_TEXTLINE_H

#include <QtGlobal>

// One laid-out line piece of a text block. The justification extra is the layout's own working
// value: assignment keeps it and comparison ignores it.
class CTTextLine
{
public:
    CTTextLine() = default;
    CTTextLine(const CTTextLine &other);
    CTTextLine &operator=(const CTTextLine &other);
    bool operator==(const CTTextLine &other) const;
    bool operator!=(const CTTextLine &other) const { return !(*this == other); }

    // Ascent + descent + 1.
    int height() const { return ascent + descent + 1; }

    qint16 start = 0; // first character, from the first character laid out in the block
    qint16 width = 0;
    qint16 justificationExtra = 0;
    qint16 rightRest = 0;
    quint8 ascent = 0;
    quint8 descent = 0;
    quint16 x = 0;
    quint16 y = 0; // top of the line
    qint16 tabGap = 0;
    qint16 innerBlankWidth = 0;
    qint16 endMarkWidth = 0;
};

#endif
