#ifndef PARVANE_PROPERTIESDLG_H
#define PARVANE_PROPERTIESDLG_H

#include <QDialog>

class CTSpinBox;
class QCheckBox;

// Table Properties: the width and height of the selected cells (or of the whole part) and the
// spacing between cells.
class CTPropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTPropertiesDlg(QWidget *parent);
    ~CTPropertiesDlg() override;

    // The field is enabled only where the width may be set.
    void setWidth(int width, bool enabled);
    void setHeight(int height);
    // 0: no spacing, the box unchecked.
    void setSpacing(int spacing);

    // At least 1.
    int width() const;
    int height() const;
    // 0 while "Allow Spacing" is unchecked, else at least 1.
    int spacing() const;

    CTSpinBox *widthBox() const { return m_width; }
    CTSpinBox *heightBox() const { return m_height; }
    CTSpinBox *spacingBox() const { return m_spacing; }
    QCheckBox *allowSpacingBox() const { return m_allowSpacing; }

public slots:
    void slotCheckBoxClicked();
    void slotHelp();

private:
    CTSpinBox *m_width = nullptr;
    CTSpinBox *m_height = nullptr;
    QCheckBox *m_allowSpacing = nullptr;
    CTSpinBox *m_spacing = nullptr;
};

#endif
