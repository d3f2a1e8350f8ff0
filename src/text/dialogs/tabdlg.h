#ifndef PARVANE_TABDLG_H
#define PARVANE_TABDLG_H

#include <QDialog>

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TabStyle;

// The tab stops of a paragraph: explicit stops with their alignment, fill character and leader
// line, and the default interval. Edits go to a copy, which OK writes back (result 1).
class CTTabDlg : public QDialog
{
    Q_OBJECT
public:
    // A null target edits the fallback.
    CTTabDlg(QWidget *parent, const char *name, TabStyle *target, TabStyle *fallback);
    ~CTTabDlg() override;

    const TabStyle &workingCopy() const { return *m_working; }
    QLineEdit *positionField() const { return m_position; }
    QListWidget *positionList() const { return m_list; }
    QLineEdit *defaultField() const { return m_default; }
    QPushButton *setButton() const { return m_set; }
    QPushButton *deleteButton() const { return m_delete; }
    QComboBox *alignmentBox() const { return m_alignment; }
    QLineEdit *fillField() const { return m_fill; }
    // 0 none, 1 dotted, 2 solid, 3 dashed.
    QRadioButton *leaderButton(int lineType) const;
    QRadioButton *horizontalButton() const { return m_horizontal; }
    QRadioButton *verticalButton() const { return m_vertical; }

public slots:
    void slotSetButton();
    void slotDeleteButton();
    void slotOKButton();
    void slotHelpButton();
    void slotListBox(QListWidgetItem *item);
    void slotTabPsition(const QString &text);

private:
    void buildForm();
    void showCurrentStop();
    void enableEditing(bool on);

    TabStyle *m_target;
    std::unique_ptr<TabStyle> m_working;
    QLineEdit *m_position = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_default = nullptr;
    QPushButton *m_set = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_alignmentLabel = nullptr;
    QComboBox *m_alignment = nullptr;
    QLabel *m_fillLabel = nullptr;
    QLineEdit *m_fill = nullptr;
    QButtonGroup *m_leaders = nullptr;
    QRadioButton *m_horizontal = nullptr;
    QRadioButton *m_vertical = nullptr;
};

#endif
