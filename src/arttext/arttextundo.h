#ifndef PARVANE_ARTTEXTUNDO_H
#define PARVANE_ARTTEXTUNDO_H

#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/undo/undosubframe.h"

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QString>

class CTArtText;
class CTPixmap;

// The values of an art text that one kind of change touches, before or after it:
// 0 shadow handle, 1 properties, 2 shadow kind, 3 text, 4 font, 5 contour width, 6 contour
// colour, 7 letter distance, 8 fills, 9 and 10 the shadow size steps.
struct ArtTextValues
{
    enum Kind {
        MoveShadow = 0,
        Properties = 1,
        ShadowKind = 2,
        Text = 3,
        Font = 4,
        ContourWidth = 5,
        ContourColor = 6,
        LetterDistance = 7,
        Fills = 8,
        ShadowStepX = 9,
        ShadowStepY = 10
    };

    // The art text's present values of that kind.
    static ArtTextValues of(const CTArtText *art, int kind);
    // Puts the values of that kind back; any other kind changes nothing.
    void applyTo(CTArtText *art, int kind) const;

    float textFactor = 0;
    float shadowFactor = 0;
    QPoint shadowHandle;
    int contourWidth = 0;
    QPen contourPen;
    int shadowFillKind = 0;
    QString fontFile;
    QString fontName;
    // The picture fill: its picture, and its display picture for a fill without one.
    CTPixmap *fillPicture = nullptr;
    QImage picture;
    int textFillKind = 0;
    QString text;
    CTPatternEdit textPattern;
    int letterDistance = 0;
    CTPatternEdit shadowPattern;
    bool drawingText = true;
    CTGradientFieldEdit textGradient;
    CTGradientFieldEdit shadowGradient;
    int flags = 0;
    int shadowStepX = 0;
    int shadowStepY = 0;
};

// One change of an art text, in a frame of its own: undo puts the old values back, redo the
// new ones, and both deactivate an active art text and make its block render it again. For
// the properties and the fills the record holds a use of each picture it can put back, so
// that neither step shows a picture already given up.
class CTArtTextUndo : public CTUndoSubFrame
{
public:
    // Made after the change, from values taken before and after it.
    CTArtTextUndo(CTArtText *artText, bool newFrame, const char *name, int oldKind,
                  ArtTextValues oldValues, int newKind, ArtTextValues newValues);
    ~CTArtTextUndo() override;

    void undo() override;
    void redo() override;

private:
    void restore(const ArtTextValues &values, int kind);

    CTArtText *m_artText; // not owned: its block's records keep it while this one can run
    int m_oldKind;
    ArtTextValues m_oldValues;
    int m_newKind;
    ArtTextValues m_newValues;
};

#endif
