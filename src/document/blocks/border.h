#ifndef PARVANE_BORDER_H
#define PARVANE_BORDER_H

#include <QColor>
#include <QString>

class CTOpen;
class CTXmlWriter;

// The border line of a block or a table cell. Blocks use width, colour and the pen style (a
// Qt::PenStyle value); table cells use width, colour and the line style (0 solid, 1 dash, 2 dot,
// 3 dash-dot).
class Border
{
public:
    Border() = default;
    Border(Qt::PenStyle penStyle, int width, const QColor &color);
    Border(int lineStyle, int width, const QColor &color);

    void set(Qt::PenStyle penStyle, int width, const QColor &color);
    void set(int lineStyle, int width, const QColor &color);

    int &width() { return m_width; }
    int width() const { return m_width; }
    int &style() { return m_lineStyle; }
    int style() const { return m_lineStyle; }
    QColor &color() { return m_color; }
    const QColor &color() const { return m_color; }
    int penStyle() const { return m_penStyle; }
    void setPenStyle(int penStyle) { m_penStyle = penStyle; }

    // The element "Border": Width, Style (the pen style) and Color, no children.
    void writeXml(CTXmlWriter *writer) const;
    // Takes the attributes by position; the second sets both styles. Missing ones change nothing.
    void readXml(CTOpen *reader);

    // "#rrggbb" or a colour name, as the block elements store colours.
    static QColor colorFromName(const QString &name);

    friend bool operator==(const Border &, const Border &) = default;

private:
    int m_width = 1;
    int m_lineStyle = 0;
    QColor m_color;
    int m_penStyle = Qt::SolidLine;
};

#endif
