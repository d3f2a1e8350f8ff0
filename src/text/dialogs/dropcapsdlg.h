#ifndef PARVANE_DROPCAPSDLG_H
#define PARVANE_DROPCAPSDLG_H

#include <QDialog>

#include <array>
#include <memory>

class CTSpinBox;
class DropCapsStyle;
class QComboBox;
class QPushButton;
class QToolButton;

// The drop capital of a paragraph: none, dropped into the text or in the margin, over how many
// lines, its distance, vertical offset, font and colour. OK writes every control into the
// caller's record and closes with the mask of the values the user touched.
class CTDropCapsDlg : public QDialog
{
    Q_OBJECT
public:
    // own: callers pass the target again.
    CTDropCapsDlg(QWidget *parent, const char *name, DropCapsStyle *target, DropCapsStyle *own);
    ~CTDropCapsDlg() override;

    // The values that differ across a selection show no choice.
    void setMixed(qint32 mask);
    qint32 changeMask() const { return m_changeMask; }

    // 0 none, 1 dropped, 2 in the margin.
    QToolButton *positionButton(int position) const { return m_positions.at(size_t(position)); }
    CTSpinBox *characterCountBox() const { return m_characterCount; }
    CTSpinBox *lineCountBox() const { return m_lineCount; }
    CTSpinBox *distanceBox() const { return m_distance; }
    CTSpinBox *verticalPositionBox() const { return m_verticalPosition; }
    QComboBox *fontNameBox() const { return m_fontName; }
    QPushButton *colorButton() const { return m_color; }
    const DropCapsStyle &workingCopy() const { return *m_working; }

public slots:
    void slotOKButton();
    void slotHelpButton();
    void slotNonePushButton();
    void slotDroppedPushButton();
    void slotInMarginsPushButton();
    void slotColorPushButton();
    void slotLineCountSpinBox(int value);
    void slotDistanceSpinBox(int value);
    void slotVerticalPositionSpinBox(int value);
    void slotFontNameComboBox(int index);

private:
    void buildForm();
    void fillControls();
    void choosePosition(int position);
    void showColor();
    // The font name the list shows; a typed one, matched to the list, marks the name changed.
    QString typedFontName();

    DropCapsStyle *m_target;
    std::unique_ptr<DropCapsStyle> m_working;
    qint32 m_changeMask = 0;
    std::array<QToolButton *, 3> m_positions {};
    CTSpinBox *m_characterCount = nullptr;
    CTSpinBox *m_lineCount = nullptr;
    CTSpinBox *m_distance = nullptr;
    CTSpinBox *m_verticalPosition = nullptr;
    QComboBox *m_fontName = nullptr;
    QPushButton *m_color = nullptr;
};

#endif
