#ifndef PARVANE_ARTTEXT_H
#define PARVANE_ARTTEXT_H

#include <QImage>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QStringList>

#include <memory>

class CTGShape;
class CTGradientFieldEdit;
class CTObjectBlock;
class CTOpen;
class CTPatternEdit;
class CTPixmap;
class CTXmlWriter;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// A piece of art text held by an object block: its text, font, contour, fills and shadow
// settings, stored as the element "ArtText". Glyph rendering and editing on the page are not
// here yet: the event handlers only note that they were called.
class CTArtText : public QObject
{
    Q_OBJECT
public:
    explicit CTArtText(CTObjectBlock *block);
    ~CTArtText() override;

    CTObjectBlock *block() const { return m_block; }

    // The text drawn into a picture of the outline's bounding size.
    QPixmap renderPixmap(QPainter *painter, const CTGShape *outline) const;

    void mousePress(QPainter *painter, QMouseEvent *event, int x, int y);
    void mouseRelease(QMouseEvent *event, int x, int y);
    void mouseMove(QMouseEvent *event, int x, int y);
    void mouseDoubleClick(QMouseEvent *event, int x, int y);
    void keyPress(QKeyEvent *event);
    // The handlers called so far, by name, oldest first.
    const QStringList &calls() const { return m_calls; }

    void writeXml(CTXmlWriter *writer, bool flag) const;
    void readXml(CTOpen *reader, bool flag);

    // The picture fill holds one counted use of its picture; the art text takes it over.
    void setFillPicture(CTPixmap *picture);
    CTPixmap *fillPicture() const { return m_fillPicture; }
    // The picture fill's picture with its use, which the caller now holds; the fill is empty.
    CTPixmap *takeFillPicture();

    int contourWidth = 1;
    int letterDistance = 5;
    int flags = 0;
    int shadowStepX = 3;
    int shadowStepY = 3;
    int textFillKind = 0;
    int shadowFillKind = 0;
    QString fontName;
    QString fontFile;
    QString text = QStringLiteral("ArtText");
    double textFactor = 0.52;
    double shadowFactor = 0.52;
    QPoint shadowHandle;
    QPen contourPen {QColor(255, 0, 0), 0};
    std::unique_ptr<CTPatternEdit> textPattern;
    std::unique_ptr<CTPatternEdit> shadowPattern;
    std::unique_ptr<CTGradientFieldEdit> textGradient;
    std::unique_ptr<CTGradientFieldEdit> shadowGradient;
    QImage fillPixmap; // the picture fill's display picture

public slots:
    void slotActivate();
    void slotDeactivate();

private:
    void note(const char *call);

    CTObjectBlock *m_block;
    CTPixmap *m_fillPicture = nullptr;
    QStringList m_calls;
};

#endif
