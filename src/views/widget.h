#ifndef PARVANE_WIDGET_H
#define PARVANE_WIDGET_H

#include <QWidget>

// A plain widget that announces every resize; panels that place themselves by their owner's
// size follow the signal.
class CTWidget : public QWidget
{
    Q_OBJECT
public:
    // A minimum width or height applies only when greater than 0; pass -1 for none.
    explicit CTWidget(QWidget *parent = nullptr, int minimumWidth = -1, int minimumHeight = -1,
                      const char *name = nullptr, Qt::WindowFlags flags = {});

signals:
    // After the toolkit's own resize handling.
    void signalWasResized();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

#endif
