#ifndef PARVANE_PLAINREPLACEMENT_H
#define PARVANE_PLAINREPLACEMENT_H

#include <QByteArray>

#include <vector>

class CTTextContainer;
class FontAttr;

// Many replacements in a chain's text made in one pass over it, each paragraph's runs rewritten
// once and its words made anew, so that the cost follows the text and the matches rather than
// matches times paragraph length. Only plain replacements are taken: each inside one run of
// characters with the attributes asked for, no tab, line break or paragraph end taken out or
// put in, the run not emptied, in a paragraph without drop cap, table or inline block. The
// rest is the editor's, character by character.
class PlainReplacement
{
public:
    struct Piece
    {
        int offset = 0; // in the text as it stands before any piece is made
        int length = 0; // characters taken out; at least one
        QByteArray text; // put in their place
        const FontAttr *attributes = nullptr; // the run's, when given
    };

    // Pieces in ascending order, none overlapping. False, with nothing changed, when one of
    // them is not plain.
    static bool apply(CTTextContainer *container, const std::vector<Piece> &pieces);
};

#endif
