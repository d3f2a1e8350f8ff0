#ifndef PARVANE_TOOLTIP_H
#define PARVANE_TOOLTIP_H

#include <QList>
#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

// Tool tips of fixed rectangles of one widget: the widget hands its tool-tip events here, and a
// point outside every rectangle shows nothing (there is no tip computed on demand).
class CTToolTip
{
public:
    explicit CTToolTip(QWidget *widget) : m_widget(widget) { }

    void add(const QRect &rect, const QString &text) { m_tips.append({rect, text}); }
    void clear() { m_tips.clear(); }
    int count() const { return int(m_tips.size()); }
    // The text of the first rectangle holding the point; empty when none does.
    QString tipAt(const QPoint &point, QRect *rect = nullptr) const;
    // Shows or hides the tip for a tool-tip event of the widget; true when the event was used.
    bool showTip(QHelpEvent *event) const;

private:
    struct Tip
    {
        QRect rect;
        QString text;
    };
    QWidget *m_widget;
    QList<Tip> m_tips;
};

#endif
