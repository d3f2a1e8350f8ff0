#ifndef PARVANE_GUIDELINESOPT_H
#define PARVANE_GUIDELINESOPT_H

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

// "Guidelines Options": snapping to guides, the snapping distance and the colour of new guides.
class CTGuideLinesOpt : public QDialog
{
    Q_OBJECT
public:
    CTGuideLinesOpt(QWidget *parent, const char *name);

    void setOptions(bool snap, int distance, const QColor &color);
    // The spin box's text read as a decimal number.
    int snappingDistance() const;
    bool isSnap() const;
    QColor color() const { return m_color; }
    void setSnap(bool on);
    void setSnappingDistance(int distance);
    void setColor(const QColor &color) { m_color = color; }

    QCheckBox *snapBox() const { return m_snap; }
    QLabel *distanceLabel() const { return m_label; }
    QSpinBox *distanceBox() const { return m_distance; }

public slots:
    void slotClickedCheckBox();
    void slotClickedColorButton();
    void slotHelp();

private:
    QCheckBox *m_snap = nullptr;
    QLabel *m_label = nullptr;
    QSpinBox *m_distance = nullptr;
    QColor m_color; // invalid until setOptions
};

#endif
