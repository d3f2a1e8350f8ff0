#ifndef PARVANE_BUFFEREDWIDGET_H
#define PARVANE_BUFFEREDWIDGET_H

#include "views/backbuffer.h"

#include <QWidget>

// A widget whose picture is drawn outside paint events, into its back buffer; painting only
// copies the buffer. The buffer follows the widget's size and starts in the background colour.
class BufferedWidget : public QWidget
{
    Q_OBJECT
public:
    BufferedWidget(QWidget *parent, QSize initialSize);

    BackBuffer &buffer() { return m_buffer; }
    const QImage &picture() const { return m_buffer.image(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    BackBuffer m_buffer;
};

#endif
