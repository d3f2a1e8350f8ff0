#ifndef PARVANE_MISPLACEDELEMENTS_H
#define PARVANE_MISPLACEDELEMENTS_H

#include <QStringList>

class CTDtd;
class CTParserTreeItem;

// Elements that stand where the content model of the element around them does not allow them.
// The parser checks attributes and character data only, and an element reader ends its walk at
// the first child it does not know: such an element, and everything after it in the same
// element, is left out of what is read.
struct MisplacedElements
{
    // One line per kind of misplacement, such as "Page" in "TextBlock", in order of meeting.
    QStringList places;
    // The blocks ("TextBlock" and "ObjectBlock" elements, nested ones included) in what is left.
    int leftOutBlocks = 0;

    bool isEmpty() const { return places.isEmpty(); }
    static MisplacedElements of(const CTDtd &dtd, const CTParserTreeItem *root);
};

#endif
