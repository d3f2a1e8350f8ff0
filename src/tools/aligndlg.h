#ifndef PARVANE_ALIGNDLG_H
#define PARVANE_ALIGNDLG_H

#include <QDialog>

class QButtonGroup;
class QRadioButton;

// The "Alignment" dialog: where the selected blocks go horizontally and vertically, and
// relative to what. It only asks; the selection tool aligns.
class CTAlignDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTAlignDlg(QWidget *parent = nullptr, const char *name = nullptr);

    // severalBlocks offers the selection and distribution; hasParent the parent block.
    void setOptions(bool severalBlocks, bool hasParent);
    // 0 no change, 1 left, 2 right, 5 centre, 6 distribute (also when nothing is checked).
    int horizontalAlignment() const;
    // 0 no change, 3 top, 4 bottom, 5 centre, 6 distribute (also when nothing is checked).
    int verticalAlignment() const;
    // 0 the selection, 1 the parent block, 2 the page.
    int alignTo() const;

    QRadioButton *referenceButton(int code) const;
    QRadioButton *horizontalButton(int code) const;
    QRadioButton *verticalButton(int code) const;

public slots:
    void slotHelp();

private:
    QButtonGroup *m_reference;
    QButtonGroup *m_horizontal;
    QButtonGroup *m_vertical;
};

#endif
