#ifndef PARVANE_PARAGRAPHDLG_H
#define PARVANE_PARAGRAPHDLG_H

#include <QDialog>

#include <memory>

class CTSpinBox;
class ParagraphStyle;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;

// The values of a paragraph style: alignment, line spacing, first-line indent, hyphenation and
// the keep-lines rule, with buttons that edit the margins, drop caps and tabs of a working copy.
// OK writes everything into the caller's record and closes with the mask of the values the
// user touched (in the style's bits) or-ed with the drop caps dialog's mask.
class CTParagraphDlg : public QDialog
{
    Q_OBJECT
public:
    CTParagraphDlg(QWidget *parent, const char *name, ParagraphStyle *target);
    ~CTParagraphDlg() override;

    // The style and drop caps values that differ across a selection show no choice.
    void setMixed(qint32 mask, qint32 dropCapsMask);

    // After exec(): the values the user touched, for the style and for its drop caps.
    qint32 resultMask() const { return m_resultMask; }
    qint32 dropCapsResultMask() const { return m_dropCapsResult; }
    qint32 changeMask() const { return m_changeMask; }
    const ParagraphStyle &workingCopy() const { return *m_working; }

    QComboBox *alignmentBox() const { return m_alignment; }
    QComboBox *lineSpaceBox() const { return m_lineSpace; }
    CTSpinBox *lineSpaceValueBox() const { return m_lineSpaceValue; }
    QComboBox *firstLineBox() const { return m_firstLine; }
    CTSpinBox *firstLineValueBox() const { return m_firstLineValue; }
    QRadioButton *hyphenateButton() const { return m_hyphenate; }
    QRadioButton *dontHyphenateButton() const { return m_dontHyphenate; }
    QCheckBox *keepLinesBox() const { return m_keepLines; }
    QWidget *keepLinesFrame() const { return m_keepFrame; }
    QRadioButton *keepAllLinesButton() const { return m_keepAll; }
    QRadioButton *keepSomeLinesButton() const { return m_keepSome; }
    CTSpinBox *startBox() const { return m_start; }
    CTSpinBox *endBox() const { return m_end; }

public slots:
    void slotMarginsButton();
    void slotDropCapsButton();
    void slotTabsButton();
    void slotOKButton();
    void slotHelpButton();
    void slotKeepLinesEnabledCheckBox();
    void slotKeepAllLinesRadioButton();
    void slotKeepLinesRadioButton();
    void slotEndSpinBox(int value);
    void slotHyphenateRadioButton();
    void slotAlignmentComboBox(int index);
    void slotLineSpaceComboBox(int index);
    void slotFirstLineComboBox(int index);
    void slotLineSpaceSpinBox(int value);
    void slotFirstLinepinBox(int value);

private:
    void buildForm();
    void connectControls();
    void fillControls();
    // Value, special text, enabling and suffix of the spacing field for a spacing type.
    void showLineSpacing(int type);
    void enableStartEnd(bool on);

    ParagraphStyle *m_target;
    std::unique_ptr<ParagraphStyle> m_working;
    qint32 m_changeMask = 1;
    qint32 m_dropCapsMixed = 0;
    qint32 m_resultMask = 0;
    qint32 m_dropCapsResult = 0;

    QComboBox *m_alignment = nullptr;
    QComboBox *m_lineSpace = nullptr;
    CTSpinBox *m_lineSpaceValue = nullptr;
    QComboBox *m_firstLine = nullptr;
    CTSpinBox *m_firstLineValue = nullptr;
    QButtonGroup *m_hyphenation = nullptr;
    QRadioButton *m_hyphenate = nullptr;
    QRadioButton *m_dontHyphenate = nullptr;
    QCheckBox *m_keepLines = nullptr;
    QWidget *m_keepFrame = nullptr;
    QRadioButton *m_keepAll = nullptr;
    QRadioButton *m_keepSome = nullptr;
    QLabel *m_startLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    CTSpinBox *m_start = nullptr;
    CTSpinBox *m_end = nullptr;
};

#endif
