#ifndef PARVANE_CORNERWIDGET_H
#define PARVANE_CORNERWIDGET_H

#include "views/widget.h"

// The button where a scroll view's two scroll bars meet.
class CTCornerWidget : public CTWidget
{
    Q_OBJECT
public:
    explicit CTCornerWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {},
                            const char *name = nullptr);

signals:
    // true for the left button, false for the right one; other buttons say nothing.
    void signalMouseClicked(bool left);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif
