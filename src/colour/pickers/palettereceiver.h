#ifndef PARVANE_PALETTERECEIVER_H
#define PARVANE_PALETTERECEIVER_H

class QColor;

// The parent of a colour dialog in list mode, which takes the colours its "Add Palette" button
// and its marked swatches give.
class CTPaletteReceiver
{
public:
    virtual ~CTPaletteReceiver() = default;
    virtual void addColor(int model, const QColor &color) = 0;
};

#endif
