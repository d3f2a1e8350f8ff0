#ifndef PARVANE_FINDREPLACEDLG_H
#define PARVANE_FINDREPLACEDLG_H

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class CTFindHistory;
class CTSearchEngine;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

// The modal Find and Replace dialog: it keeps the search and replacement texts, offers the
// search options and drives the search engine. The document's history fills its combo boxes.
class CTFindReplaceDlg : public QDialog
{
    Q_OBJECT
public:
    // page: "Find" or "Replace", the page shown first. The history is not owned.
    CTFindReplaceDlg(QWidget *parent, const char *name, const QString &page,
                     CTFindHistory *history);
    ~CTFindReplaceDlg() override;

    QString currentPage() const { return m_currentPage; }
    // Occurrences found since the last reset; not 0 while one is selected.
    int matchCount() const { return m_matchCount; }

    // The search text as the engine gets it: "^" and a letter stand for one character.
    static QByteArray unescaped(const QString &text);

public slots:
    void slotFTextChanged(const QString &text);
    void slotRTextChanged(const QString &text);
    void slotFind();
    void slotReplace();
    void slotReplaceAll();
    void slotFActivated(int index);
    void slotRActivated(int index);
    void slotDirection(int index);
    void slotCaseSensitive();
    void slotWholeDocument();
    void slotLinkedBlocks();
    void slotHelp();
    void slotCancel();
    void slotMore_Less();
    void slotTabLabel(const QString &label);

protected:
    // The cursor starts in the shown page's "Find What", its text selected, so that typing
    // replaces it.
    void showEvent(QShowEvent *event) override;

private:
    enum Direction { All = 0, Up = 1, Down = 2 };

    void buildForm();
    void updateButtons();
    void commitFindText();
    void commitReplaceText();
    // Find Next after the texts are committed.
    void findNext();
    void endOfSearch();
    void applyDirection(int index);
    void changeScope(bool wholeDocument);

    QTabWidget *m_tabs = nullptr;
    QComboBox *m_findCombo = nullptr; // on the Find page
    QComboBox *m_replaceFindCombo = nullptr; // on the Replace page
    QComboBox *m_replaceCombo = nullptr;
    QComboBox *m_direction = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QPushButton *m_more = nullptr;
    QPushButton *m_cancel = nullptr;

    QString m_findText;
    QString m_replaceText;
    QByteArray m_committedFind;
    QByteArray m_committedReplace;
    int m_matchCount = 0;
    int m_directionIndex = All;
    int m_questionState = 0;
    bool m_expanded = false;
    bool m_findChanged = false;
    bool m_replaceChanged = false;
    int m_lengthDifference = 0;
    QString m_currentPage;
    std::unique_ptr<CTSearchEngine> m_engine;
    CTFindHistory *m_history;
};

#endif
