#ifndef PARVANE_SHRUNKPICTURE_H
#define PARVANE_SHRUNKPICTURE_H

#include <QPixmap>
#include <QRectF>

class QPainter;

// Draws a picture that the painter shows smaller than it is, as the view does below 100 %. The
// painter's own scaling keeps one pixel of every few: thin lines vanish, and a dithered grey
// turns black or white. Scaled down smoothly to the pixels it covers first, it keeps them. The
// scaled copy is kept until the picture or its size on the device changes.
class CTShrunkPicture
{
public:
    // Draws the picture into target, in the painter's coordinates.
    void draw(QPainter *painter, const QRectF &target, const QPixmap &picture);

private:
    qint64 m_key = 0;
    QPixmap m_shrunk;
};

#endif
