#ifndef PARVANE_MISPLACEDELEMENTS_H
#define PARVANE_MISPLACEDELEMENTS_H

#include <QStringList>

class CTDtd;
class CTParserTreeItem;

// Elements that stand where the content model of the element around them does not allow them.
// The parser checks attributes and character data only; the element readers leave such an
// element out, and some end their walk there.
struct MisplacedElements
{
    // One line per kind of misplacement, such as "Page" in "TextBlock", in order of meeting.
    QStringList places;
    bool isEmpty() const { return places.isEmpty(); }
    static MisplacedElements of(const CTDtd &dtd, const CTParserTreeItem *root);
};

#endif
