#ifndef PARVANE_FIXEDSPLITTER_H
#define PARVANE_FIXEDSPLITTER_H

#include "views/widget.h"

#include <QPointer>

// Two panes with a 4-pixel gap, split by a fixed size of one pane or by a percentage. The
// first child widget becomes the first pane, the second child the second pane.
class CTFixedSplitter : public CTWidget
{
    Q_OBJECT
public:
    // 1: first pane fixed; 2: second pane fixed; -1: split by percentage; else halves.
    enum Mode { FirstFixed = 1, SecondFixed = 2, Percent = -1 };

    explicit CTFixedSplitter(QWidget *parent = nullptr, int vertical = 0,
                             const char *name = nullptr, Qt::WindowFlags flags = {});

    void setVertical(int vertical);
    void setMode(int mode);
    // The size becomes the first size in mode 1, the second in mode 2.
    void setMode(int mode, int size);
    void setFixedSize(int size);
    // The fixed pane's size; -1 when no pane is fixed.
    int fixedSize() const;
    void setFirstPercent(int percent);
    void setSecondPercent(int percent);
    // Exchanges panes and sizes; a fixed first pane becomes a fixed second pane and back.
    void swapPanes();

    QWidget *firstPane() const { return m_first; }
    int firstSize() const { return m_firstSize; }
    QWidget *secondPane() const { return m_second; }
    int secondSize() const { return m_secondSize; }
    int vertical() const { return m_vertical; }
    int mode() const { return m_mode; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void layoutPanes();

    QPointer<QWidget> m_first;
    int m_firstSize = 50;
    QPointer<QWidget> m_second;
    int m_secondSize = 50;
    int m_vertical = 0;
    int m_mode = Percent;
};

#endif
