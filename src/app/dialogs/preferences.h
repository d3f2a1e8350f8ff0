#ifndef PARVANE_PREFERENCES_H
#define PARVANE_PREFERENCES_H

#include <QDialog>
#include <QStringList>

class CTSpinBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// File > Preferences: the undo level and the web browsers with the default one.
class CTPreferences : public QDialog
{
    Q_OBJECT
public:
    explicit CTPreferences(QWidget *parent = nullptr, const char *name = nullptr);

    void setBrowserList(const QStringList &browsers);
    QStringList browserList() const;
    void setDefaultBrowser(const QString &name);
    QString defaultBrowser() const { return m_defaultBrowser; }
    void setUndoLevel(int level);
    int undoLevel() const { return m_undoLevel; }

public slots:
    void slotOnOk();
    void slotOnHelp();
    void slotOnBrouseDefBrouser();
    void slotOnRemoveBrouser();
    void slotDefBrouserActivated(int index);

private:
    void layoutControls();
    // The first entry that begins with text, ignoring case, searching from the current entry
    // to the end and then from the first; -1 when none does.
    int findEntry(const QString &text) const;

    QLabel *m_undoLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    QGroupBox *m_browserGroup = nullptr;
    QComboBox *m_browserCombo = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QCheckBox *m_setAsDefault = nullptr;
    CTSpinBox *m_undoSpin = nullptr;
    QString m_defaultBrowser;
    int m_undoLevel = 0;
};

#endif
