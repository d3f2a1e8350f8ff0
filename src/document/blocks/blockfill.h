#ifndef PARVANE_BLOCKFILL_H
#define PARVANE_BLOCKFILL_H

class CTGradientFieldEdit;
class CTPatternEdit;
class CTPixmap;

// The fill of a block: its kind and the one object of that kind. Copying it copies pointers;
// the block, or an undo record while the block does not use it, is the owner.
struct BlockFill
{
    enum Kind { Picture = 0, Pattern = 1, Gradient = 2 };

    int kind = Pattern;
    CTPixmap *picture = nullptr; // one counted use of a picture resource
    CTPatternEdit *pattern = nullptr;
    CTGradientFieldEdit *gradient = nullptr;
};

#endif
