#ifndef PARVANE_FONTSTYLEDLG_H
#define PARVANE_FONTSTYLEDLG_H

#include <QDialog>
#include <QRect>
#include <QStringList>

#include <memory>

class CTSpinBox;
class CTTextBlock;
class FontAttr;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The modal "Font Properties" dialog over one character attribute record. exec() answers the
// mask of the attributes the user touched (0 after Cancel); OK writes the controls into the
// target, so that the caller applies the target by that mask.
class CTFontStyleDlg : public QDialog
{
    Q_OBJECT
public:
    // second is accepted for the callers' sake and not used. Mode 1 leaves only family, size,
    // type, underline, strikeout and the text colour usable.
    CTFontStyleDlg(QWidget *parent, const char *name, FontAttr *target, FontAttr *second, int mode);
    ~CTFontStyleDlg() override;

    // The bits of the values that differ across the caller's selection: their controls show
    // no value until the user sets one.
    void setMixed(long mask);

    // The row of the family in a list of font families: the entry of that name, else one that
    // differs only in case, else a new entry put in at its place in the order. -1 for no name.
    // Showing a record never changes its family, even one the font database lacks.
    static qsizetype familyRow(QStringList &families, const QString &family);

    long changeMask() const { return m_changeMask; }
    const FontAttr &workingCopy() const { return *m_copy; }
    // The sample block, laid out in the preview frame; in the block's own coordinates.
    CTTextBlock *sampleBlock() const { return m_sample.get(); }
    QRect previewArea() const { return m_previewArea; }

    QLineEdit *familyField() const { return m_familyField; }
    QListWidget *familyList() const { return m_familyList; }
    CTSpinBox *sizeSpinBox() const { return m_sizeSpin; }
    QListWidget *sizeList() const { return m_sizeList; }
    QLineEdit *typeField() const { return m_typeField; }
    QListWidget *typeList() const { return m_typeList; }
    QCheckBox *underlineBox() const { return m_underline; }
    QCheckBox *strikeoutBox() const { return m_strikeout; }
    QCheckBox *superscriptBox() const { return m_superscript; }
    QCheckBox *subscriptBox() const { return m_subscript; }
    QCheckBox *smallCapsBox() const { return m_smallCaps; }
    QCheckBox *allCapsBox() const { return m_allCaps; }
    CTSpinBox *positionSpinBox() const { return m_positionSpin; }
    CTSpinBox *spacingSpinBox() const { return m_spacingSpin; }
    QPushButton *colorButton() const { return m_colorButton; }
    QPushButton *backgroundButton() const { return m_backgroundButton; }

public slots:
    void slotColorPushButton();
    void slotBKColorPushButton();
    void slotOKPushButton();
    void slotFontNameListBox();
    void slotSizeListBox();
    void slotTypeListBox();
    void slotSuperscript_CheckBox();
    void slotSubscript_CheckBox();
    void slotSmallcaps_CheckBox();
    void slotAllcaps_CheckBox();
    void slotUnderline_CheckBox();
    void slotStrikeout_CheckBox();
    void slotSizeSpinBox(int value);
    void slotPositionSpinBox(int value);
    void slotSpacingSpinBox(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildForm(int mode);
    void connectControls();
    void fillControls();
    void fillFamilyList();
    void showType(int index);
    void updatePreview();
    // A check box of a pair (script or caps): both leave the undecided state; the clicked one
    // answers whether it is checked and unchecks its partner when it is.
    static bool resolvePair(QCheckBox *clicked, QCheckBox *partner);

    FontAttr *m_target;
    std::unique_ptr<FontAttr> m_copy;
    long m_changeMask = 0;
    std::unique_ptr<CTTextBlock> m_sample;
    QRect m_previewArea;
    // Below 1 when the sample is larger than the preview box and drawn scaled down to it.
    qreal m_sampleScale = 1.0;
    // A mixed shift or spacing shows 0 like a real 0: what tells them apart is that the user
    // has not touched the box since.
    bool m_positionMixed = false;
    bool m_spacingMixed = false;

    QLineEdit *m_familyField = nullptr;
    QListWidget *m_familyList = nullptr;
    CTSpinBox *m_sizeSpin = nullptr;
    QListWidget *m_sizeList = nullptr;
    QLineEdit *m_typeField = nullptr;
    QListWidget *m_typeList = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeout = nullptr;
    QCheckBox *m_superscript = nullptr;
    QCheckBox *m_subscript = nullptr;
    QCheckBox *m_smallCaps = nullptr;
    QCheckBox *m_allCaps = nullptr;
    QLabel *m_positionLabel = nullptr;
    CTSpinBox *m_positionSpin = nullptr;
    QLabel *m_spacingLabel = nullptr;
    CTSpinBox *m_spacingSpin = nullptr;
    QPushButton *m_colorButton = nullptr;
    QPushButton *m_backgroundButton = nullptr;
};

#endif
