#ifndef PARVANE_TEXTLINE_H
#define PARVANE_TEXTLINE_H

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

    int start = 0; // first character, from the first character laid out in the block
    int width = 0; // the trailing blank included
    int justificationExtra = 0; // free width spread over the inner blanks
    int rightRest = 0;
    int ascent = 0;
    int descent = 0;
    int x = 0; // left edge of the text area
    int y = 0; // top of the line
    int tabGap = 0; // the text starts at x + tabGap
    int innerBlankWidth = 0; // 0 on a paragraph's last line
    int endMarkWidth = 0;
};

#endif
