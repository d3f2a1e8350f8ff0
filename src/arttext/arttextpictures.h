#ifndef PARVANE_ARTTEXTPICTURES_H
#define PARVANE_ARTTEXTPICTURES_H

#include <QPixmap>

// The small pictures of the art text's tool bar and properties dialog, drawn by the program.
namespace ArtTextPictures {

enum Picture {
    ContourWidth, // 22 x 18: lines of growing thickness
    ContourColor, // 22 x 18: lines in three colours
    LetterDistance, // 24 x 24: two letters and a double arrow
    ColorFill, // 22 x 18
    PatternFill, // 18 x 17
    GradientFill, // 18 x 16
    ImageFill, // 18 x 17
    AdjustableShadow, // 24 x 24
    ParallelShadow, // 24 x 24
    ShadowColorFill, // 24 x 24
    ShadowPatternFill,
    ShadowGradientFill,
    ShadowImageFill,
    ShadowSize,
};

QPixmap picture(Picture which);

} // namespace ArtTextPictures

#endif
