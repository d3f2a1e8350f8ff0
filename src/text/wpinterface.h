#ifndef PARVANE_WPINTERFACE_H
#define PARVANE_WPINTERFACE_H

#include <QColor>
#include <QObject>

// The bridge between the current word processor and the text tool bar.
class CTWPInterface : public QObject
{
    Q_OBJECT
public:
    CTWPInterface();
    ~CTWPInterface() override;

signals:
    // A colour was chosen: 0 text, 1 border, 2 background, 3 text background.
    void colorChanging(int index, QColor color);
};

#endif
