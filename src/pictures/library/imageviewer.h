#ifndef PARVANE_IMAGEVIEWER_H
#define PARVANE_IMAGEVIEWER_H

#include "pictures/library/previewviewer.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTransform>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The modal "Image Library": browses the per-user picture folders, raster and vector, with the
// shared library linked in, 40 entries a page, and lets the user pick one picture to insert,
// look at it, and keep the folders in order. Every item keeps the absolute path of its entry;
// its name is only its label.
class CTImageViewer : public QDialog
{
    Q_OBJECT
public:
    enum ViewMode { DetailView = 32, IconView = 64 };
    enum MenuId {
        Insert = 0,
        Preview = 1,
        Remove = 2,
        Rename = 3,
        AddFiles = 4,
        DeleteFolder = 5,
        DeleteFiles = 6,
        RenameFolder = 7,
        ChangeFolderIcon = 8,
    };
    static constexpr int PageSize = 40;
    static constexpr int PathRole = Qt::UserRole; // an item's absolute path

    explicit CTImageViewer(QWidget *parent = nullptr);
    ~CTImageViewer() override;

    QString selectedFile() const { return m_chosenFile; }
    void setSelectedFile(const QString &path) { m_chosenFile = path; }
    bool isRaster() const { return m_imageType == 0; }

    void setThumbnailSize(int viewMode);
    void showLibraryRoot(int imageType);
    // Enters the sub-folder of that name, or reads the current folder again (empty name).
    void openFolder(const QString &name = QString());
    void fillPage();

    // The store.
    void setUpLibrary();
    QString entryPath(const QString &name) const;
    static bool isFolder(const QString &path);
    bool isEmptyFolder(const QString &path = QString()) const;
    bool isCurrentFolderEmpty() const { return isEmptyFolder(); }
    QString firstPictureIn(const QString &folder) const;
    static bool isValidName(const QString &name);
    void orderEntries(QStringList &entries) const;
    void updatePaging();
    bool makePictureIcon(const QString &path);
    bool framePictureIcon(const QImage &picture);
    static QString rasterFilter();
    static QString vectorFilter();
    static QTransform fitMatrix(double a, double b, double c, double d, double e, double g);

    // What tests and the caller look at.
    QString currentFolder() const { return m_current.absolutePath(); }
    QString rootFolder() const { return m_root.absolutePath(); }
    int firstIndex() const { return m_firstIndex; }
    int entryCount() const { return m_entryCount; }
    QString pageText() const;
    QToolButton *previousPageButton() const { return m_previous; }
    QToolButton *nextPageButton() const { return m_next; }
    QToolButton *upButton() const { return m_up; }
    QListWidget *iconView() const { return m_iconView; }
    QTreeWidget *detailView() const { return m_detailView; }
    QComboBox *imageTypeBox() const { return m_imageTypeBox; }
    QLineEdit *folderNameEdit() const { return m_nameEdit; }
    QWidget *folderNameWindow() const { return m_nameWindow; }
    CTPreviewViewer *previewWindow() const { return m_preview; }
    // The menus, filled for the item without being run.
    QMenu *fillPictureMenu(bool iconView);
    QMenu *fillFolderMenu(bool iconView);
    // Makes the item (by its label) the shown view's current item; false when none matches.
    bool setCurrentItem(const QString &name);

public slots:
    void SlotOpenSelectedFolder(QListWidgetItem *item);
    void SlotOpenSelectedFolder(QTreeWidgetItem *item);
    void SlotOneLevelUp();
    void SlotAddFiles();
    void SlotGetFileFromURL() { }
    void SlotAbout() { }
    void SlotMoveItem(QListWidgetItem *item);
    void SlotMoveItem(QTreeWidgetItem *item);
    void SlotPopupIconViewItem(QListWidgetItem *item, const QPoint &position);
    void SlotPopupListViewItem(QTreeWidgetItem *item, const QPoint &position, int column);
    void SlotSetNewFolderName();
    void SlotRemoveFolder();
    void SlotRenameFolder();
    void SlotRemoveFilesFromFolder();
    void SlotChangeFolderIcon();
    void SlotRenameChoosenItem(QListWidgetItem *item, const QString &text);
    void SlotChangeImageType(int type);
    void SlotItemInsert();
    void SlotItemPreview();
    void SlotItemRemove();
    void SlotItemRename();
    void SlotCancel();
    void SlotLeftButton();
    void SlotRightButton();
    void SlotChangeMode(int id);
    void SlotHelp();

    // Opens the "Create New Folder" window at the screen position.
    void askNewFolderName(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *) override { }
    void paintEvent(QPaintEvent *) override { }
    void resizeEvent(QResizeEvent *) override { }

private:
    struct Current
    {
        QString name; // the label
        QString path; // absolute path of the entry
        bool valid = false;
    };

    void createTopBar();
    void createViews();
    void layOutView();
    bool iconViewShown() const;
    Current currentItem() const;
    Current menuItem() const;
    void clearViews();
    void forgetHighlight();
    void runMenu(QMenu *menu, const QPoint &position);
    void setPreviewCaption(const QString &caption);
    void setButtonShown(QToolButton *button, bool shown);
    QStringList listing() const;
    // The folder icon file of a folder of the current folder, made from its first picture
    // when missing (white in the icon view when there is none); null when there is none.
    QImage folderThumbnail(const QString &folderPath, bool whiteWhenEmpty, bool *madeNow);
    QPixmap folderIcon(const QString &folderPath, bool newFolder, bool highlighted, bool large);
    QImage loadPicture(const QString &path) const;
    void addItem(const QString &path, const QString &name, const QPixmap &icon, bool folder);
    void takeCurrentItem(const QString &emptyText);
    bool isLink(const QString &path) const;
    void closeNameWindow();
    // A library file that could not be written or removed.
    void tellFileProblem(const QString &path);
    QString imageFilter() const { return isRaster() ? rasterFilter() : vectorFilter(); }
    QString formatOf(const QString &path) const;

    int m_imageType = 0;
    QDir m_current;
    QDir m_root;
    bool m_atRoot = true;
    int m_firstIndex = 1;
    int m_lastIndex = PageSize;
    int m_entryCount = 0;
    int m_viewMode = IconView;
    QSize m_itemIconSize {68, 68};
    QString m_oldName;
    QString m_chosenFile;
    bool m_chosen = false;
    bool m_renaming = false;
    QListWidgetItem *m_iconMenuItem = nullptr;
    QTreeWidgetItem *m_detailMenuItem = nullptr;
    QListWidgetItem *m_iconHighlighted = nullptr;
    QTreeWidgetItem *m_detailHighlighted = nullptr;
    QPixmap m_iconPlain;
    QPixmap m_detailPlain;
    QPixmap m_itemIcon; // the icon being built for the next picture item
    int m_rows = 4;
    int m_columns = 5;
    int m_rowHeight = 0;

    QWidget *m_strip = nullptr;
    QComboBox *m_imageTypeBox = nullptr;
    QToolButton *m_previous = nullptr;
    QLabel *m_pageLabel = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_detailButton = nullptr;
    QToolButton *m_iconButton = nullptr;
    QButtonGroup *m_viewButtons = nullptr;
    QToolButton *m_up = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_iconView = nullptr;
    QTreeWidget *m_detailView = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QWidget *m_nameWindow = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPointer<CTPreviewViewer> m_preview;
};

#endif
