/*
 * Paints each picture at run time onto a transparent pixmap instead of loading an image. picture()
 * takes the size from pictureSize(), then draws directly or through drawLetter() and drawFill().
 * The text fills and the shadow fills share drawFill(), which gets a kind counted from the first
 * fill of its group, so the order of the Picture enumerators is part of the logic.
 */
#include "arttext/arttextpictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace ArtTextPictures {

namespace {

const QColor pictureBlue(0x4A, 0x7B, 0xF7);

QSize pictureSize(Picture which)
{
    // The default covers the letter distance picture and every shadow picture. picture() draws
    // with fixed coordinates that fit these sizes, so change both together.
    switch (which) {
    case ContourWidth:
    case ContourColor:
    case ColorFill:
        return QSize(22, 18);
    case PatternFill:
    case ImageFill:
        return QSize(18, 17);
    case GradientFill:
        return QSize(18, 16);
    default:
        return QSize(24, 24);
    }
}

void drawLetter(QPainter &p, const QRect &box, const QColor &color)
{
    QFont font = p.font();
    font.setPixelSize(box.height());
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
}

// The fill pictures: a swatch, a hatch, a gradient or a small landscape inside a frame.
void drawFill(QPainter &p, const QRect &r, int kind, bool shadow)
{
    const QColor base = shadow ? QColor(125, 125, 125) : pictureBlue;
    switch (kind) {
    case 0:
        p.fillRect(r, base);
        break;
    case 1:
        p.fillRect(r, Qt::white);
        p.fillRect(r, QBrush(base, Qt::DiagCrossPattern));
        break;
    case 2: {
        QLinearGradient gradient(r.topLeft(), r.bottomRight());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, base);
        p.fillRect(r, gradient);
        break;
    }
    default:
        p.fillRect(r, QColor(200, 230, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 40));
        // For ImageFill the frame is 16 x 15 with its corner at (1, 1), which puts the peaks at
        // (6, 5) and (14, 8) and the dip at (11, 12).
        p.drawPolygon(QPolygon({r.bottomLeft(), QPoint(r.left() + r.width() / 3, r.top() + 4),
                                QPoint(r.left() + r.width() * 2 / 3, r.bottom() - 3),
                                QPoint(r.right() - 2, r.top() + r.height() / 2), r.bottomRight()}));
        break;
    }
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and
    // height, so the shrinking keeps its right and bottom lines inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

QPixmap picture(Picture which)
{
    QPixmap pixmap(pictureSize(which));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRect all = pixmap.rect();
    switch (which) {
    case ContourWidth:
        // The tops are 2, 6, 10 and 14 and the heights 1 to 4, so the last line ends in row 17,
        // the bottom row of the picture.
        for (int i = 0; i < 4; ++i)
            p.fillRect(2, 2 + i * 4, 18, i + 1, pictureBlue);
        break;
    case ContourColor: {
        const QColor colors[] = {Qt::red, QColor(0, 160, 0), pictureBlue};
        for (int i = 0; i < 3; ++i)
            p.fillRect(2, 3 + i * 5, 18, 3, colors[i]);
        break;
    }
    case LetterDistance: {
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 24, 14), Qt::AlignCenter, QStringLiteral("A B"));
        p.setPen(QPen(pictureBlue, 0));
        p.drawLine(3, 19, 20, 19);
        p.drawLine(3, 19, 6, 16);
        p.drawLine(3, 19, 6, 22);
        p.drawLine(20, 19, 17, 16);
        p.drawLine(20, 19, 17, 22);
        break;
    }
    case ColorFill:
    case PatternFill:
    case GradientFill:
    case ImageFill:
        // The difference is 0 to 3 for colour, pattern, gradient and image, the kinds drawFill()
        // switches on.
        drawFill(p, all.adjusted(1, 1, -1, -1), which - ColorFill, false);
        break;
    // The grey shape goes first so that the letter covers it where they overlap.
    case AdjustableShadow: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(125, 125, 125));
        p.drawPolygon(QPolygon({QPoint(8, 22), QPoint(23, 22), QPoint(18, 12), QPoint(12, 12)}));
        drawLetter(p, QRect(0, 0, 16, 22), pictureBlue);
        break;
    }
    case ParallelShadow:
        drawLetter(p, QRect(6, 4, 16, 20), QColor(125, 125, 125));
        drawLetter(p, QRect(1, 0, 16, 20), pictureBlue);
        break;
    case ShadowColorFill:
    case ShadowPatternFill:
    case ShadowGradientFill:
    case ShadowImageFill:
        // The image kind ignores the grey base, so this picture differs from ImageFill only in its
        // size.
        drawFill(p, all.adjusted(3, 3, -3, -3), which - ShadowColorFill, true);
        break;
    case ShadowSize:
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(3, 3, 12, 12);
        p.setPen(QPen(QColor(125, 125, 125), 0));
        p.drawRect(8, 8, 12, 12);
        p.setPen(QPen(pictureBlue, 2));
        p.drawLine(16, 4, 21, 4);
        p.drawLine(21, 4, 21, 9);
        break;
    }
    return pixmap;
}

} // namespace ArtTextPictures
