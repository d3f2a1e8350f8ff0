/*
 * Declares the modal form that edits grid settings by value: a record goes in through
 * setGridSettings and a new one is read out by gridSettings. Apart from the help slot, the slots
 * only enable or disable controls that depend on a check box.
 */
#ifndef PARVANE_GRIDOPTDLG_H
#define PARVANE_GRIDOPTDLG_H

#include "document/gridsettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

// "Grid Options": snapping, spacing, origin and display of the document's grid.
class CTGridOptDlg : public QDialog
{
    Q_OBJECT
public:
    // A null name leaves the object name unset.
    CTGridOptDlg(QWidget *parent, const char *name);

    void setGridSettings(const CTGridSettings &settings);
    // The form read back; each number is its spin box's text.
    CTGridSettings gridSettings() const;

    QCheckBox *snapBox() const { return m_snap; }
    QCheckBox *marginsBox() const { return m_useMargins; }
    QCheckBox *displayBox() const { return m_display; }
    QCheckBox *verticalEveryBox() const { return m_verticalLines; }
    QSpinBox *horizontalSpacingBox() const { return m_horizontalSpacing; }
    QSpinBox *verticalSpacingBox() const { return m_verticalSpacing; }
    QSpinBox *horizontalOriginBox() const { return m_horizontalOrigin; }
    QSpinBox *verticalOriginBox() const { return m_verticalOrigin; }
    QSpinBox *verticalEverySpin() const { return m_verticalEvery; }
    QSpinBox *horizontalEverySpin() const { return m_horizontalEvery; }
    QLabel *horizontalEveryLabel() const { return m_horizontalEveryLabel; }

public slots:
    void slotUseMarg();
    // Finishes through slotVerEvery when switched on, so the vertical count also respects its own
    // check box.
    void slotDisplay();
    void slotVerEvery();
    void slotPushButtonHelp();

private:
    // The widgets are children of the dialog and are deleted with it; the accessors hand out
    // pointers that must not outlive it.
    QCheckBox *m_snap = nullptr;
    QSpinBox *m_horizontalSpacing = nullptr;
    QSpinBox *m_verticalSpacing = nullptr;
    QCheckBox *m_useMargins = nullptr;
    QLabel *m_horizontalOriginLabel = nullptr;
    QSpinBox *m_horizontalOrigin = nullptr;
    QLabel *m_verticalOriginLabel = nullptr;
    QSpinBox *m_verticalOrigin = nullptr;
    QCheckBox *m_display = nullptr;
    QCheckBox *m_verticalLines = nullptr;
    // Multiplied by the vertical spacing when drawing: 2 with a spacing of 10 gives a line every
    // 20.
    QSpinBox *m_verticalEvery = nullptr;
    QLabel *m_horizontalEveryLabel = nullptr;
    QSpinBox *m_horizontalEvery = nullptr;
};

#endif
