#ifndef PARVANE_FEEDBACK_H
#define PARVANE_FEEDBACK_H

#include <QPen>
#include <QPoint>

#include <memory>

class CTDocumentView;
class QPainter;

// The pieces that the tools' exclusive-or feedback shares.

// A new painter on the view in NotXor, or null when there is no view or it shows nothing.
std::unique_ptr<QPainter> notXorViewPainter(CTDocumentView *view);
// A one-pixel black pen of the style, flat-capped, for previews (dotted) and bands (dashed).
QPen feedbackPen(Qt::PenStyle style);
// The normalised rectangle from one corner to the other, both corners included.
void drawBandRect(QPainter *painter, QPoint from, QPoint to);

#endif
