#ifndef PARVANE_CARETTE_H
#define PARVANE_CARETTE_H

#include <QColor>
#include <QObject>
#include <QPoint>

class CTTextBlock;
class QPainter;
class QTimerEvent;

// The blinking text caret. It draws itself onto the view through a painter of the block it
// stands in, inverting what is there, so that drawing the same image again erases it; it
// remembers how it last drew so that it can erase that image whatever it is asked to draw next.
// It knows nothing about text: the word processor tells it where and how to draw.
class CTCarette : public QObject
{
    Q_OBJECT
public:
    explicit CTCarette(int height);
    ~CTCarette() override;

    enum Shape { Bar = 1, EmptyBlockSign = 2, ItalicBar = 3 };

    // Draws the caret at the point (block coordinates) and starts blinking. The old image is
    // erased in any case: a repaint of the view draws the caret into what it renders (paintInto),
    // so even right after one (afterRepaint) the old image is still in the picture.
    void show(QPoint point, bool afterRepaint);
    void hide();
    // Draws the image once more when it is showing: after something painted over it without
    // the caret (the view's own repaints keep it, see paintInto).
    void redraw();
    // One tick of the blink timer: the image appears or goes.
    void blink();
    // Draws the image, when it is showing, into a picture the view renders afresh; the painter
    // is mapped to the page of the caret's block as the block's own painter is. Without it a
    // repaint would wipe the image while the caret takes it to be there, and the next erase
    // would draw it instead.
    void paintInto(QPainter *pagePainter) const;

    void setHeight(int height) { m_height = height; }
    void setColor(const QColor &color) { m_color = color; }
    void setShape(int shape) { m_shape = shape; }
    void setItalic(bool italic) { m_italic = italic; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    QPoint position() const { return QPoint(m_x, m_y); }

    bool isVisible() const { return m_visible; }
    bool isBlinking() const { return m_timer != 0; }
    CTTextBlock *block() const { return m_block; }

    // The blink interval in milliseconds.
    static constexpr int blinkInterval = 500;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void draw(CTTextBlock *block, int height, const QColor &color, int shape) const;
    void drawShape(QPainter *painter, int height, const QColor &color, int shape) const;
    void stopTimer();

    int m_x = 0;
    int m_y = 0;
    int m_drawnHeight;
    int m_height;
    bool m_drawnItalic = false;
    bool m_italic = false;
    bool m_visible = false;
    QColor m_drawnColor = QColor(0, 0, 0);
    QColor m_color = QColor(0, 0, 0);
    int m_drawnShape = Bar;
    int m_shape = Bar;
    CTTextBlock *m_block = nullptr;
    int m_timer = 0;
};

#endif
