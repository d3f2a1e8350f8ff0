#ifndef PARVANE_PALETTEDIALOG_H
#define PARVANE_PALETTEDIALOG_H

#include "colour/colormodel.h"
#include "colour/pickers/palettereceiver.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class CTPaletteWidget;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QStyle;
class QToolBar;

// The palette editor: picks a palette file from a list, adds, edits and deletes its colours,
// creates new palette files and saves. The shared default palette is never written: saving it
// goes to a new per-user file.
class CTPaletteDialog : public QDialog, public CTPaletteReceiver
{
    Q_OBJECT
public:
    enum Button { EditButton, AddButton, DeleteButton, HelpButton, CancelButton };
    // How the shared default palette is listed.
    static QString defaultEntry();

    CTPaletteDialog(QWidget *parent, const char *name);
    ~CTPaletteDialog() override;

    // CTPaletteReceiver: appends the colour as a cell in the model and makes it current.
    void addColor(int model, const QColor &color) override;
    // The current cell's components in the value labels.
    void showSelected();

    const QList<Cell> &cells() const { return m_cells; }
    QString path() const { return m_path; }
    bool isModified() const { return m_modified; }
    CTPaletteWidget *grid() const { return m_grid; }
    QComboBox *fileList() const { return m_files; }
    QPushButton *button(Button which) const { return m_buttons.at(std::size_t(which)); }
    QLabel *nameLabel(int i) const { return m_names.at(std::size_t(i)); }
    QLabel *valueLabel(int i) const { return m_values.at(std::size_t(i)); }
    QAction *newFileAction() const { return m_newFile; }
    QAction *saveFileAction() const { return m_saveFile; }

public slots:
    void slotFileNew();
    void slotFileSave();
    void slotChangeFile(const QString &name);
    void slotAddColor();
    void slotEditColor();
    void slotDeleteColor();
    void slotHelpButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString paletteFolder() const;
    QString pathOf(const QString &entry) const;
    QString entryOf(const QString &path) const;
    // The list shows the palette being edited again.
    void showCurrentEntry();
    // Reads a palette; on failure the cells and the path stay those of the previous palette.
    bool readPalette(const QString &path);
    void resetEditor();
    void setModified();
    // Asks whether to save the modified palette; false when the caller must not go on, the
    // palette still being modified after the user asked to save it.
    bool askToSave();
    // A new, empty per-user palette file named by the user becomes the path; false when none
    // was made.
    bool createFile();
    void warnCannotWrite(const QString &path);

    QList<Cell> m_cells;
    CTPaletteWidget *m_grid = nullptr;
    QComboBox *m_files = nullptr;
    std::array<QPushButton *, 5> m_buttons {};
    std::array<QLabel *, 4> m_names {};
    std::array<QLabel *, 4> m_values {};
    QString m_path;
    bool m_modified = false;

    QToolBar *m_toolBar = nullptr;
    QAction *m_newFile = nullptr;
    QAction *m_saveFile = nullptr;
    std::unique_ptr<QStyle> m_style;
    bool m_closingUnasked = false;
};

#endif
