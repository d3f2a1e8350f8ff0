/*
 * Runs the image library dialog against real files: before each test a fresh temporary directory
 * gets a home with raster and vector picture folders, and a shared library beside it. The tests
 * call the viewer's slots and compare the disk, the listed items and the messages with what is
 * expected. No user is needed, because one hook records each message box and answers it with
 * m_answer, and another answers file dialogs with m_chosenFiles. Both members must be set before
 * the slot that uses them, and files are mostly laid out before the viewer is built, since it
 * lists its root folder on construction.
 */
#include "app/messagebox.h"
#include "app/startup.h"
#include "document/itemlist.h"
#include "document/paths.h"
#include "pictures/imageresource.h"
#include "pictures/library/imagefiledialog.h"
#include "pictures/library/imagelibraryhost.h"
#include "pictures/library/imageviewer.h"
#include "pictures/library/previewviewer.h"
#include "pictures/picturesize.h"
#include "pictures/pixmap.h"

#include "pictures/metafile/metafilewriter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Missing parent folders are made first, so a test can name a file in a folder that does not exist
// yet. Failure ends the run through qFatal, since going on without the file would only give
// misleading results later.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The format comes from the argument and not from the suffix of the path. That lets a test store
// PNG data under a name without an extension, such as "Photo".
void writePicture(const QString &path, QSize size = QSize(20, 10), const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
}

// Gives the labels in the order shown, for the current page alone: a folder of 45 entries yields
// 40 texts on its first page and 5 on its second.
QStringList iconTexts(const CTImageViewer &viewer)
{
    QStringList texts;
    for (int k = 0; k < viewer.iconView()->count(); ++k)
        texts << viewer.iconView()->item(k)->text();
    return texts;
}

// The ampersands that mark the shortcut keys are kept, and a separator would add an empty string.
// The expected lists therefore fix the shortcuts and the absence of separators too.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

// The members below are the state that the hooks and the tests share. The test framework runs init
// and cleanup around every data row as well as around every plain test, so no row sees files,
// answers or messages left by another.
class tst_ImageViewer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensAtTheRoot();
    void linksTheSharedLibrary();
    void withoutSharedLibraryNothingIsMade();
    void pagesOfForty();
    void detailViewReadsInNameOrder();
    void namesSortIgnoringCase();
    void newFolderIsCreated_data();
    void newFolderIsCreated();
    void newFolderFieldShowsItsEdges();
    void newFolderIsCancelled_data();
    void newFolderIsCancelled();
    void addsFilesToAFolder();
    void addingToAFolderThatTakesNoFiles();
    void typedNamesAreAddedOrTold();
    void clickedNamesWithQuotesAreAdded();
    void refusesAPictureTooLarge();
    void renamesAPicture_data();
    void renamesAPicture();
    void itemsKeepTheirOwnPaths();
    void insertsThePictureActivated_data();
    void insertsThePictureActivated();
    void removesAPicture();
    void removesAFolder_data();
    void removesAFolder();
    void sharedFoldersAreReadOnly();
    void folderIconFiles();
    void changesAFolderIcon();
    void removesFilesFromAFolder();
    void previewWindowIsReusedUntilClosed();
    void switchesImageTypeAndView();
    void namingRuleAndFilters_data();
    void namingRuleAndFilters();
    void filterShowsEveryReadableFormat_data();
    void filterShowsEveryReadableFormat();
    void insertsThroughTheLibrary();

private:
    // Takes a path relative to the user's raster folder. It depends on m_raster, so it is of use
    // only after init has run.
    QString raster(const QString &relative) const { return m_raster + u'/' + relative; }
    // Add File(s) to Folder on the Sky folder, the chooser answered by the dialog hook; the
    // folder's files afterwards, sorted.
    QStringList addToSky() const
    {
        CTImageViewer viewer;
        // Without a "Sky" item the result is an empty list, so a caller that expects file names
        // fails on its comparison.
        if (!viewer.setCurrentItem(QStringLiteral("Sky")))
            return {};
        viewer.SlotAddFiles();
        QStringList added = QDir(raster(QStringLiteral("Sky"))).entryList(QDir::Files);
        // This sort is case sensitive and puts capitals first, so "Sunset.PNG" comes before
        // "dots.PBM" in an expected list, unlike the order in the viewer.
        added.sort();
        return added;
    }

    // Held by pointer so that init can put a new directory in its place. Replacing or destroying
    // the old object removes the old tree from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_raster;
    QString m_vector;
    // Folder names are appended to this without a slash, as in m_shared + "raster", so the code
    // relies on the path ending in one.
    QString m_shared;
    // In the order the boxes were raised. A test that provokes several looks at the last one, or
    // counts them to show that there were no others.
    QList<MessageBox::Request> m_boxes;
    // One answer serves every box until a test changes it. With 0 a removal goes ahead, with 1 it
    // is called off.
    int m_answer = 0;
    QStringList m_chosenFiles; // what the next file dialog selects; empty: cancelled
};

void tst_ImageViewer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Both roots must be set before the three folders are asked for, because those paths are
    // derived from them. In the other order a test would work on folders outside its temporary
    // directory.
    Paths::setHome(m_dir->filePath(QStringLiteral("home")));
    Paths::setDataRoot(m_dir->filePath(QStringLiteral("share")));
    m_raster = Paths::userPath(QStringLiteral("images/raster"));
    m_vector = Paths::userPath(QStringLiteral("images/vector"));
    m_shared = Paths::sharedImagesFolder();
    QDir().mkpath(m_raster);
    QDir().mkpath(m_vector);
    QDir().mkpath(m_shared + QStringLiteral("raster"));
    QDir().mkpath(m_shared + QStringLiteral("vector"));
    m_boxes.clear();
    m_answer = 0;
    m_chosenFiles.clear();
    // The request is stored before the answer is given, so a box is on record whichever way it is
    // answered. The hook holds a pointer to this object and stays installed until cleanup takes it
    // out.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes << request;
        return m_answer;
    });
    // The value returned here stands for the result of the dialog. A dialog that is not a file
    // chooser is rejected, and so is a chooser when no files are set; a test that needs something
    // else installs its own hook over this one.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files || m_chosenFiles.isEmpty())
            return int(QDialog::Rejected);
        for (const QString &file : std::as_const(m_chosenFiles))
            files->selectFile(file);
        // A chooser of several files takes them all, quoted, in its name field.
        if (m_chosenFiles.size() > 1) {
            // Only bare names go into the field, for example "Sunset.png" "notes.txt" "gone.png",
            // each in its quotes. They are looked up in the chooser's current folder, so all the
            // files of one choice must lie in the same folder.
            QStringList quoted;
            for (const QString &file : std::as_const(m_chosenFiles))
                quoted << u'"' + QFileInfo(file).fileName() + u'"';
            files->selectFile(quoted.join(u' '));
        }
        return int(QDialog::Accepted);
    });
}

// This runs after a failed test as well. Some tests install a hook that refers to their own local
// variables, and clearing both hooks here keeps such a hook from being called once those variables
// are gone.
void tst_ImageViewer::cleanup()
{
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
    Paths::reset();
}

void tst_ImageViewer::opensAtTheRoot()
{
    QDir().mkpath(raster(QStringLiteral("Animals")));
    writePicture(raster(QStringLiteral("loose.png"))); // files give no item at a root
    CTImageViewer viewer;
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Image Library"));
    QCOMPARE(viewer.geometry(), QRect(100, 100, 620, 480));
    QCOMPARE(viewer.minimumSize(), QSize(620, 480));
    QCOMPARE(viewer.maximumSize(), QSize(620, 480));
    QVERIFY(viewer.isModal());
    // Opening the dialog makes this folder in the raster and in the vector tree, although only the
    // raster one is shown at first.
    QVERIFY(QFileInfo(raster(QStringLiteral("NewFolder"))).isDir());
    QVERIFY(QFileInfo(m_vector + QStringLiteral("/NewFolder")).isDir());
    // "NewFolder" stands ahead of "Animals" against the alphabet. Other tests rely on it being
    // item 0 of the root, since activating that item opens the window for a new folder's name.
    QCOMPARE(iconTexts(viewer), QStringList({"NewFolder", "Animals"}));
    QCOMPARE(viewer.pageText(), QStringLiteral("Page  1/1"));
    // The viewer is not shown in this test, so isVisible would be false for every button.
    // isVisibleTo tells whether the button would appear if the viewer did.
    QVERIFY(!viewer.upButton()->isVisibleTo(&viewer));
    viewer.openFolder(QStringLiteral("Animals"));
    QVERIFY(viewer.upButton()->isVisibleTo(&viewer));
    QCOMPARE(viewer.pageText(), QStringLiteral("Empty Folder"));
    viewer.SlotOneLevelUp();
    // Back at the root the button goes again, so that one cannot climb out of the library.
    QVERIFY(!viewer.upButton()->isVisibleTo(&viewer));
    QCOMPARE(viewer.pageText(), QStringLiteral("Page  1/1"));
    QCOMPARE(viewer.currentFolder(), QDir(m_raster).absolutePath());
}

void tst_ImageViewer::linksTheSharedLibrary()
{
    QDir().mkpath(m_shared + QStringLiteral("raster/Animals"));
    QDir().mkpath(m_shared + QStringLiteral("raster/Plants"));
    QDir().mkpath(m_shared + QStringLiteral("other/Ignored"));
    QDir().mkpath(raster(QStringLiteral("Plants"))); // the user's own keeps the shared one out
    {
        // The inner block ends the viewer's life before the checks after it, which look at what
        // its destruction leaves on the disk.
        CTImageViewer viewer;
        // A shared folder is not copied: the user's raster folder gets a symbolic link of the same
        // name that leads to it. "Plants" gets none because the name is taken, and "other" is left
        // out of the user's images altogether.
        QCOMPARE(QFileInfo(raster(QStringLiteral("Animals"))).symLinkTarget(),
                 QFileInfo(m_shared + QStringLiteral("raster/Animals")).absoluteFilePath());
        QVERIFY(!QFileInfo(raster(QStringLiteral("Plants"))).isSymLink());
        QVERIFY(!QFileInfo::exists(Paths::userPath(QStringLiteral("images/other"))));
    }
    // The dialog's "NewFolder" goes with it when it is empty.
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("NewFolder"))));
    // The second viewer meets the link made by the first. It must leave it a link and must not
    // report the name as a clash.
    CTImageViewer again;
    QVERIFY(QFileInfo(raster(QStringLiteral("Animals"))).isSymLink());
    QVERIFY(m_boxes.isEmpty());
}

void tst_ImageViewer::withoutSharedLibraryNothingIsMade()
{
    // The folders init made lie under the first home. Both roots now move to paths where nothing
    // exists, so an images folder found below could only have been made by the viewer.
    Paths::setDataRoot(m_dir->filePath(QStringLiteral("nowhere")));
    Paths::setHome(m_dir->filePath(QStringLiteral("fresh")));
    CTImageViewer viewer;
    QVERIFY(!QFileInfo::exists(Paths::userPath(QStringLiteral("images"))));
    QVERIFY(m_boxes.isEmpty());
}

void tst_ImageViewer::pagesOfForty()
{
    // The numbers are padded to two digits so that name order is number order; without that
    // "Folder10" would come before "Folder2". The first page then holds "NewFolder" and Folder00
    // to Folder38, which makes 40, and Folder39 to Folder43 are left for the second.
    for (int k = 0; k < 44; ++k) // with "NewFolder", 45 entries
        QDir().mkpath(raster(QStringLiteral("Folder%1").arg(k, 2, 10, QLatin1Char('0'))));
    CTImageViewer viewer;
    QCOMPARE(viewer.entryCount(), 45);
    QCOMPARE(viewer.pageText(), QStringLiteral("Pages 1/2"));
    QVERIFY(viewer.nextPageButton()->isVisibleTo(&viewer));
    QVERIFY(!viewer.previousPageButton()->isVisibleTo(&viewer));
    QCOMPARE(viewer.iconView()->count(), 40);
    QCOMPARE(viewer.iconView()->item(0)->text(), QStringLiteral("NewFolder"));
    viewer.SlotRightButton();
    // Entries are counted from 1, so the second page of forty starts at 41 and not at 40.
    QCOMPARE(viewer.firstIndex(), 41);
    QCOMPARE(viewer.pageText(), QStringLiteral("Pages 2/2"));
    QVERIFY(viewer.previousPageButton()->isVisibleTo(&viewer));
    QVERIFY(!viewer.nextPageButton()->isVisibleTo(&viewer));
    QCOMPARE(iconTexts(viewer),
             QStringList({"Folder39", "Folder40", "Folder41", "Folder42", "Folder43"}));
    viewer.SlotLeftButton();
    QCOMPARE(viewer.pageText(), QStringLiteral("Pages 1/2"));
    QVERIFY(!viewer.previousPageButton()->isVisibleTo(&viewer));
}

void tst_ImageViewer::detailViewReadsInNameOrder()
{
    QDir().mkpath(raster(QStringLiteral("Birds")));
    QDir().mkpath(raster(QStringLiteral("Animals")));
    QDir().mkpath(raster(QStringLiteral("\u03a9mega"))); // a name beyond Latin-1 keeps its letters
    CTImageViewer viewer;
    // Mode 102 turns to the detail view. Its rows carry the name in column 1, which is why the
    // loop below reads that column and not the first.
    viewer.SlotChangeMode(102);
    QStringList rows;
    for (int k = 0; k < viewer.detailView()->topLevelItemCount(); ++k)
        rows << viewer.detailView()->topLevelItem(k)->text(1);
    // The folders were made with "Birds" before "Animals", so the order here cannot come from the
    // order of creation.
    QCOMPARE(rows, QStringList({"NewFolder", "Animals", "Birds", QStringLiteral("\u03a9mega")}));
}

void tst_ImageViewer::namesSortIgnoringCase()
{
    QDir().mkpath(raster(QStringLiteral("p_UPPER")));
    QDir().mkpath(raster(QStringLiteral("p_alpha")));
    QDir().mkpath(raster(QStringLiteral("Shapes")));
    writePicture(raster(QStringLiteral("Shapes/Zed.png")));
    writePicture(raster(QStringLiteral("Shapes/apple.png")));
    CTImageViewer viewer;
    // Compared by character code, the capital S would put "Shapes" before both p names, and
    // "p_UPPER" would come before "p_alpha". The same holds for "Zed" and "apple" further down,
    // whose labels also show that the extension is left off.
    QCOMPARE(iconTexts(viewer), QStringList({"NewFolder", "p_alpha", "p_UPPER", "Shapes"}));
    viewer.openFolder(QStringLiteral("Shapes"));
    QCOMPARE(iconTexts(viewer), QStringList({"apple", "Zed"}));
}

void tst_ImageViewer::newFolderIsCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    // Left empty where no message box is expected, which the test compares with the first box
    // recorded, or with nothing.
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << "Trips" << true << QString();
    QTest::newRow("blank") << "My trips" << false
                           << "Please, enter the new directory name as a combination of the\n"
                              "letter(s), digit(s) or underscore character(s) without WhiteSpaces.";
    QTest::newRow("exists") << "Animals" << false
                            << "Can't create a new Directory : Directory already exists.";
}

void tst_ImageViewer::newFolderIsCreated()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    QFETCH(QString, message);
    QDir().mkpath(raster(QStringLiteral("Animals")));
    CTImageViewer viewer;
    viewer.SlotOpenSelectedFolder(viewer.iconView()->item(0));
    QVERIFY(viewer.folderNameWindow());
    QCOMPARE(viewer.folderNameWindow()->windowTitle(), QStringLiteral("Create New Folder"));
    viewer.folderNameEdit()->setText(name);
    // Raises the signal itself in place of a key press, so the window needs neither focus nor to
    // be exposed.
    QMetaObject::invokeMethod(viewer.folderNameEdit(), "returnPressed");
    // In the "exists" row nothing is created, yet the folder is there because the test made it.
    // Hence the extra condition on "Animals", for the disk here and for the list below.
    QCOMPARE(QFileInfo(raster(name)).isDir(), created || name == QLatin1String("Animals"));
    QCOMPARE(iconTexts(viewer).contains(name), created || name == QLatin1String("Animals"));
    QCOMPARE(m_boxes.isEmpty() ? QString() : m_boxes.constFirst().text, message);
    // The name window closes after a refusal as well as after success, so a user who typed a bad
    // name has to start again from the "NewFolder" item.
    QVERIFY(!viewer.folderNameWindow());
}

// In the program's look, the name field's lower and right edges stand out from the window's
// light ground as its upper and left ones do.
void tst_ImageViewer::newFolderFieldShowsItsEdges()
{
    const QFont font = QApplication::font();
    const QString style = QApplication::style()->name();
    // The style and font belong to the whole application and would carry over into later tests.
    // The guard puts them back even when a QVERIFY leaves the function early.
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(style);
        QApplication::setFont(font);
    });
    setProgramLook();
    CTImageViewer viewer;
    viewer.SlotOpenSelectedFolder(viewer.iconView()->item(0));
    QVERIFY(viewer.folderNameWindow());
    const QImage shown = viewer.folderNameWindow()->grab().toImage();
    const QRect field = viewer.folderNameEdit()->geometry();
    // A sample of the window's background, taken 5 pixels to the left of the field at half its
    // height. The field's geometry is used directly as a position in the grabbed picture, which
    // holds while the field is a direct child of the window.
    const QRgb ground = shown.pixel(field.left() - 5, field.center().y());
    const QPoint edges[] = {{field.center().x(), field.top()},
                            {field.left(), field.center().y()},
                            {field.center().x(), field.bottom()},
                            {field.right(), field.center().y()}};
    // One point is probed in the middle of each side. QRect's right and bottom are the last column
    // and row inside it: a field 100 wide that starts at 10 has its right edge at 109, so no point
    // needs to be shifted inwards.
    for (const QPoint &edge : edges)
        QVERIFY2(shown.pixel(edge) != ground,
                 qPrintable(QStringLiteral("%1, %2").arg(edge.x()).arg(edge.y())));
}

void tst_ImageViewer::newFolderIsCancelled_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel") << false;
}

void tst_ImageViewer::newFolderIsCancelled()
{
    QFETCH(bool, escape);
    CTImageViewer viewer;
    viewer.SlotOpenSelectedFolder(viewer.iconView()->item(0));
    // A guarded pointer, because the window is destroyed during the test and a plain one would be
    // left dangling for the check at the end.
    QPointer<QWidget> window = viewer.folderNameWindow();
    QVERIFY(window);
    QTest::keyClicks(viewer.folderNameEdit(), QStringLiteral("Trips"));
    if (escape) {
        QTest::keyClick(viewer.folderNameEdit(), Qt::Key_Escape);
    } else {
        auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancel"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // click() works on a button wherever it lies, even outside the window, so its position has
        // to be checked separately.
        QVERIFY(window->rect().contains(cancel->geometry()));
        cancel->click();
    }
    QVERIFY(!viewer.folderNameWindow());
    // The viewer lets go of the window at once, while the window itself may be deleted only when
    // events are next processed. Hence the waiting form here and the plain check before it.
    QTRY_VERIFY(!window);
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Trips"))));
    QCOMPARE(iconTexts(viewer), QStringList({"NewFolder"}));
    QVERIFY(m_boxes.isEmpty());
}

void tst_ImageViewer::addsFilesToAFolder()
{
    QDir().mkpath(raster(QStringLiteral("Sky")));
    const QString sunset = m_dir->filePath(QStringLiteral("Sunset.png"));
    writePicture(sunset);
    const QString notes = m_dir->filePath(QStringLiteral("notes.txt"));
    writeFile(notes, "no picture\n");
    // Gone before the chooser closed: it is named too.
    const QString gone = m_dir->filePath(QStringLiteral("gone.png"));
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    m_chosenFiles = {sunset, notes, gone};
    viewer.SlotAddFiles();
    // The copy is named after the format found in the picture, in capitals: Sunset.png arrives as
    // Sunset.PNG. A test that looks for the old suffix would miss it where file names are case
    // sensitive.
    QVERIFY(QFileInfo::exists(raster(QStringLiteral("Sky/Sunset.PNG"))));
    // One message for each file refused, in the order chosen, and none for the file that was
    // added. A bad file does not stop the others of the same choice.
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Image Library - Information"));
    QCOMPARE(m_boxes[0].text, QStringLiteral("The file %1 has an incorrect format.").arg(notes));
    QCOMPARE(m_boxes[1].caption, QStringLiteral("Image Library - Information"));
    QCOMPARE(m_boxes[1].text, QStringLiteral("The file %1 does not exist.").arg(gone));
    QCOMPARE(QDir(raster(QStringLiteral("Sky"))).entryList(QDir::Files),
             QStringList({"Sunset.PNG"}));
}

// Names typed into the chooser, as a user types them once its folder is listed: each is added
// or named with the reason it is not, whatever the chooser's filter shows.
void tst_ImageViewer::typedNamesAreAddedOrTold()
{
    QDir().mkpath(raster(QStringLiteral("Sky")));
    const QDir source(m_dir->filePath(QStringLiteral("source")));
    writePicture(source.filePath(QStringLiteral("dots.pbm")), QSize(8, 8), "PBM");
    writePicture(source.filePath(QStringLiteral("grey.pgm")), QSize(8, 8), "PGM");
    writePicture(source.filePath(QStringLiteral("Sunset.png")));
    // The first eight bytes are the PNG signature and the rest is noise. The file is thus
    // recognised as a PNG but fails to decode, which earns the message about damaged data and not
    // the one about an incorrect format.
    writeFile(source.filePath(QStringLiteral("broken.png")), "\x89PNG\r\n\x1a\nnoise after it");
    MessageBox::setDialogHook([&source](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // The list and the name field are found by the object names the toolkit gives them inside
        // its own file dialog. Should one be missing, the hook rejects the dialog, nothing is
        // added, and the comparison with the expected files fails.
        auto *list = chooser ? chooser->findChild<QAbstractItemView *>(QStringLiteral("listView"))
                             : nullptr;
        auto *field = chooser ? chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                              : nullptr;
        if (!list || !field)
            return int(QDialog::Rejected);
        chooser->setDirectory(source);
        // The listing fills in the background; typed names are matched against it.
        if (!QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) >= 2; }))
            return int(QDialog::Rejected);
        // At once, as pasted: an unfocused field would keep what partly typed names selected.
        field->setText(QStringLiteral("\"dots.pbm\" \"grey.pgm\" \"Sunset.png\" \"broken.png\""));
        qDebug() << "DBG" << list->model()->rowCount(list->rootIndex()) << chooser->selectedFiles()
                 << field->text() << chooser->nameFilters();
        // QFileDialog declares its own accept protected, so the call goes through the base class,
        // where it is public. Being virtual, it still runs the chooser's version, which checks the
        // typed names.
        static_cast<QDialog *>(chooser)->accept(); // as the Open button does
        // Read back and not assumed to be Accepted, since the chooser may refuse the names and
        // stay open.
        return chooser->result();
    });
    QCOMPARE(addToSky(), QStringList({"Sunset.PNG", "dots.PBM", "grey.PGM"}));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Image Library - Information"));
    QCOMPARE(m_boxes[0].text,
             QStringLiteral("The file %1 could not be read: its PNG data is damaged.")
                     .arg(source.filePath(QStringLiteral("broken.png"))));
}

// Files chosen by clicks in the chooser, one of them named with double quotes: the chooser
// quotes every name in its field, and the choice is still added whole.
void tst_ImageViewer::clickedNamesWithQuotesAreAdded()
{
    QDir().mkpath(raster(QStringLiteral("Sky")));
    const QDir source(m_dir->filePath(QStringLiteral("source")));
    writePicture(source.filePath(QStringLiteral("plain.png")));
    // The quotes are part of the file name, so in the chooser's field they meet the quotes that
    // set one name off from the next. Splitting that text at each quote would break this name into
    // pieces.
    writePicture(source.filePath(QStringLiteral("say \"cheese\".png")));
    MessageBox::setDialogHook([&source](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        auto *list = chooser ? chooser->findChild<QAbstractItemView *>(QStringLiteral("listView"))
                             : nullptr;
        auto *buttons = chooser ? chooser->findChild<QDialogButtonBox *>() : nullptr;
        if (!list || !buttons)
            return int(QDialog::Rejected);
        chooser->setDirectory(source);
        chooser->show();
        // The clicks below are aimed at the places where the rows are drawn, so the window must be
        // on screen and both files must be listed before the positions are asked for.
        if (!QTest::qWaitForWindowExposed(chooser)
            || !QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) == 2; }))
            return int(QDialog::Rejected);
        // The first click takes the focus from the name field, which then shows the names
        // chosen, each quoted.
        chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->clearFocus();
        // The second click holds Control, which adds its row to the selection; a plain click would
        // replace the first choice and leave only one file.
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              row == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualRect(index).center());
        }
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        // If the button is missing or disabled nothing is pressed, the result stays Rejected, and
        // the test fails on the files that were not added.
        if (open && open->isEnabled())
            QTest::mouseClick(open, Qt::LeftButton);
        // Needed for the case where the button did not close the chooser; after a successful Open
        // it is hidden already.
        chooser->hide();
        return chooser->result();
    });
    QCOMPARE(addToSky(), QStringList({"plain.PNG", "say \"cheese\".PNG"}));
    QCOMPARE(m_boxes.size(), 0);
}

// A folder that takes no file (one shared read-only, here one whose file name is taken by a
// folder) is not passed over in silence.
void tst_ImageViewer::addingToAFolderThatTakesNoFiles()
{
    QDir().mkpath(raster(QStringLiteral("Sky/Sunset.PNG")));
    const QString sunset = m_dir->filePath(QStringLiteral("Sunset.png"));
    writePicture(sunset);
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    m_chosenFiles = {sunset};
    viewer.SlotAddFiles();
    // The folder in the way must still be there: adding a file never replaces a folder that bears
    // the name.
    QVERIFY(QFileInfo(raster(QStringLiteral("Sky/Sunset.PNG"))).isDir());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Image Library - Critical"));
    // The path named is the one that could not be written, inside the "Sky" folder, and not that
    // of the picture the user chose.
    QCOMPARE(m_boxes[0].text,
             QStringLiteral("There is a problem with the file %1 . \n Please, check file modes or "
                            " ask your sysadmin for the help.")
                     .arg(QFileInfo(raster(QStringLiteral("Sky"))).absoluteFilePath()
                          + QStringLiteral("/Sunset.PNG")));
}

// A picture the program cannot decode for its size is not copied in to show no item: the user
// is told why.
void tst_ImageViewer::refusesAPictureTooLarge()
{
    QDir().mkpath(raster(QStringLiteral("Sky")));
    const QString huge = m_dir->filePath(QStringLiteral("Huge.png"));
    // The macro has to expand to a string literal, because QStringLiteral joins its prefix to it.
    // The picture is copied first, so the chooser selects a file in the temporary directory.
    QVERIFY(QFile::copy(QStringLiteral(HUGE_HEADER_PNG), huge));
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    m_chosenFiles = {huge};
    viewer.SlotAddFiles();
    QVERIFY(QDir(raster(QStringLiteral("Sky"))).entryList(QDir::Files).isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Image Library - Information"));
    // The message gives the picture's dimensions, so the viewer has to learn them although it does
    // not load the picture. At 4 bytes a pixel, 20000 by 20000 would take 1.6 billion bytes.
    QCOMPARE(m_boxes[0].text, PictureSize::tooLargeMessage(QSize(20000, 20000)));
}

void tst_ImageViewer::renamesAPicture_data()
{
    QTest::addColumn<QString>("file");
    // The text the icon shows, which is the file name up to its first dot: "photo.old.png" is
    // listed as "photo". Renaming replaces that part and keeps the rest.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("renamed"); // empty: the name stays
    QTest::addColumn<QString>("message");
    QTest::newRow("keeps the extension") << "Sunset.png"
                                         << "Sunset"
                                         << "Dawn"
                                         << "Dawn.png" << QString();
    QTest::newRow("keeps everything after the first dot") << "photo.old.png"
                                                          << "photo"
                                                          << "pic"
                                                          << "pic.old.png" << QString();
    QTest::newRow("no extension takes the format") << "Photo"
                                                   << "Photo"
                                                   << "Pic"
                                                   << "Pic.PNG" << QString();
    QTest::newRow("line feeds go") << "Sunset.png"
                                   << "Sunset"
                                   << "Da\nwn"
                                   << "Dawn.png" << QString();
    QTest::newRow("dot refused") << "Sunset.png"
                                 << "Sunset"
                                 << "a.b" << QString()
                                 << "Please, enter the new item name as a combination of the\n"
                                    "letter(s), digit(s) or underscore character(s) without "
                                    "WhiteSpaces.";
    QTest::newRow("taken") << "Sunset.png"
                           << "Sunset"
                           << "Other" << QString() << " Item already exists.";
}

void tst_ImageViewer::renamesAPicture()
{
    QFETCH(QString, file);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(QString, renamed);
    QFETCH(QString, message);
    writePicture(raster(QStringLiteral("Sky/") + file));
    // Present in every row, so that the "taken" row has something to run into: "Other" typed for
    // Sunset.png would become Other.png.
    writePicture(raster(QStringLiteral("Sky/Other.png")));
    CTImageViewer viewer;
    viewer.openFolder(QStringLiteral("Sky"));
    QVERIFY(viewer.setCurrentItem(label));
    // Starts the rename on the current item. The slot called next then receives the typed text
    // directly, in place of an edit made in the view.
    viewer.SlotItemRename();
    QListWidgetItem *item = viewer.iconView()->currentItem();
    viewer.SlotRenameChoosenItem(item, typed);
    if (renamed.isEmpty()) {
        QVERIFY(QFileInfo::exists(raster(QStringLiteral("Sky/") + file)));
        // After a refusal the item must show its old label again, or the list and the disk would
        // disagree.
        QCOMPARE(item->text(), label);
    } else {
        QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Sky/") + file)));
        // The old name must be gone and the new one present, which tells a rename from a copy. For
        // "Photo" the new file is Pic.PNG, the suffix being taken from the PNG data inside it.
        QVERIFY(QFileInfo::exists(raster(QStringLiteral("Sky/") + renamed)));
    }
    QCOMPARE(m_boxes.isEmpty() ? QString() : m_boxes.constFirst().text, message);
}

void tst_ImageViewer::itemsKeepTheirOwnPaths()
{
    // A folder and a picture, and two pictures, that share their labels.
    QDir().mkpath(raster(QStringLiteral("Mixed/Sky")));
    writePicture(raster(QStringLiteral("Mixed/Sky.png")));
    writePicture(raster(QStringLiteral("Mixed/photo.png")));
    writePicture(raster(QStringLiteral("Mixed/photo.jpg")), QSize(20, 10), "JPEG");
    CTImageViewer viewer;
    viewer.openFolder(QStringLiteral("Mixed"));
    QCOMPARE(iconTexts(viewer), QStringList({"photo", "photo", "Sky", "Sky"}));
    // Finds an item by the absolute path stored under PathRole, because the labels here are
    // ambiguous. It returns null when no item has the path. The search is made afresh for each
    // step, as an item found earlier may be gone once the list has changed.
    auto itemOf = [&](const QString &relative) -> QListWidgetItem * {
        const QString path = QFileInfo(raster(relative)).absoluteFilePath();
        for (int k = 0; k < viewer.iconView()->count(); ++k) {
            if (viewer.iconView()->item(k)->data(CTImageViewer::PathRole).toString() == path)
                return viewer.iconView()->item(k);
        }
        return nullptr;
    };
    // Removing the "photo" of photo.png removes that file and no other.
    viewer.iconView()->setCurrentItem(itemOf(QStringLiteral("Mixed/photo.png")));
    // m_answer is still 0 from init, so the question about the removal is answered with consent.
    viewer.SlotItemRemove();
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Mixed/photo.png"))));
    QVERIFY(QFileInfo::exists(raster(QStringLiteral("Mixed/photo.jpg"))));
    // Double-clicking the picture "Sky" inserts Sky.png; the folder "Sky" is entered.
    viewer.SlotOpenSelectedFolder(itemOf(QStringLiteral("Mixed/Sky.png")));
    QCOMPARE(viewer.result(), int(QDialog::Accepted));
    QCOMPARE(viewer.selectedFile(),
             QFileInfo(raster(QStringLiteral("Mixed/Sky.png"))).absoluteFilePath());
    // The viewer has been accepted by now, but its slots still work while the object lives. The
    // same label "Sky" now leads into the folder, so the stored path decides what happens and not
    // the text.
    viewer.SlotOpenSelectedFolder(itemOf(QStringLiteral("Mixed/Sky")));
    QCOMPARE(viewer.currentFolder(),
             QFileInfo(raster(QStringLiteral("Mixed/Sky"))).absoluteFilePath());
}

void tst_ImageViewer::insertsThePictureActivated_data()
{
    QTest::addColumn<bool>("detailView");
    QTest::newRow("icon view") << false;
    QTest::newRow("detail view") << true;
}

// A menu opened on one picture and left with Escape does not decide what a later double click
// on another picture inserts.
void tst_ImageViewer::insertsThePictureActivated()
{
    QFETCH(bool, detailView);
    writePicture(raster(QStringLiteral("Shapes/Triangle.png")));
    writePicture(raster(QStringLiteral("Shapes/Circle.png")));
    CTImageViewer viewer;
    if (detailView)
        viewer.SlotChangeMode(102);
    viewer.openFolder(QStringLiteral("Shapes"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The menu is closed as soon as it is up, as Escape does.
    QTimer::singleShot(0, &viewer, [] {
        // The timer is started before the slot that opens the menu, so that a menu which holds up
        // its caller is still closed. If no popup is up when it fires, it does nothing.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    QAbstractItemView *view = detailView ? static_cast<QAbstractItemView *>(viewer.detailView())
                                         : viewer.iconView();
    // The name is in column 1 of the detail view and in column 0 of the icon view. One exact match
    // is asked for, and value(0) gives an invalid index when there is none, which the QVERIFY
    // below catches.
    auto indexOf = [view, detailView](const QString &name) {
        const QModelIndexList found
                = view->model()->match(view->model()->index(0, detailView ? 1 : 0), Qt::DisplayRole,
                                       name, 1, Qt::MatchExactly);
        return found.value(0);
    };
    const QModelIndex triangle = indexOf(QStringLiteral("Triangle"));
    const QModelIndex circle = indexOf(QStringLiteral("Circle"));
    QVERIFY(triangle.isValid() && circle.isValid());
    // The menu is opened on Triangle while the double click further down goes to Circle. Were the
    // picture under the menu remembered as the one to insert, the final comparison would see
    // Triangle.png.
    if (detailView)
        viewer.SlotPopupListViewItem(viewer.detailView()->itemFromIndex(triangle), QPoint(), 1);
    else
        viewer.SlotPopupIconViewItem(viewer.iconView()->itemFromIndex(triangle), QPoint());
    // Leaving the menu must not close the viewer, or the clicks that follow would reach a hidden
    // window.
    QVERIFY(viewer.isVisible());
    // A double click: the first click's press and release, then the second press.
    const QPoint at = view->visualRect(circle).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(viewer.result(), int(QDialog::Accepted));
    QCOMPARE(viewer.selectedFile(),
             QFileInfo(raster(QStringLiteral("Shapes/Circle.png"))).absoluteFilePath());
}

void tst_ImageViewer::removesAPicture()
{
    writePicture(raster(QStringLiteral("Sky/Sunset.png")));
    CTImageViewer viewer;
    viewer.openFolder(QStringLiteral("Sky"));
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sunset")));
    m_answer = 1; // Cancel
    viewer.SlotItemRemove();
    QVERIFY(QFileInfo::exists(raster(QStringLiteral("Sky/Sunset.png"))));
    // Only the beginning is compared. The size of the file comes after it and depends on how the
    // PNG was compressed.
    QVERIFY(m_boxes[0].text.startsWith(
            QStringLiteral("Image %1 is going to be removed from the Image Library. \n The file "
                           "has a size of ")
                    .arg(QFileInfo(raster(QStringLiteral("Sky/Sunset.png"))).absoluteFilePath())));
    // The item is still the current one after the refusal, so the second attempt needs no new
    // selection.
    m_answer = 0;
    viewer.SlotItemRemove();
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Sky/Sunset.png"))));
    QCOMPARE(viewer.iconView()->count(), 0);
    QCOMPARE(viewer.pageText(), QStringLiteral("Empty Folder"));
}

void tst_ImageViewer::removesAFolder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("question");
    // The three rows cover the three wordings: no file, exactly one, and several with their number
    // put in. The line breaks and blanks differ between them and are compared to the letter.
    QTest::newRow("empty") << 0 << " Empty Folder is going to be removed!";
    QTest::newRow("one file") << 1
                              << "There is only one file in the Folder.\nTo remove a Folder "
                                 "choose OK, otherwise\npress Cancel button.";
    QTest::newRow("three files") << 3
                                 << "There are 3 files in the Folder. \n To remove a Folder "
                                    "choose OK, otherwise\n press Cancel button.";
}

void tst_ImageViewer::removesAFolder()
{
    QFETCH(int, files);
    QFETCH(QString, question);
    // A folder's label is also cut at the first dot, so "Sky.old" is selected as "Sky" below. Its
    // path must keep the full name, or the wrong folder would be removed.
    QDir().mkpath(raster(QStringLiteral("Sky.old")));
    for (int k = 0; k < files; ++k)
        writePicture(raster(QStringLiteral("Sky.old/p%1.png").arg(k)));
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    viewer.SlotRemoveFolder();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, question);
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Sky.old"))));
    // The icon file lies beside the folder, not in it, and has to be removed separately. Its name
    // is a dot, the folder's whole name and .BMP, here .Sky.old.BMP.
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral(".Sky.old.BMP"))));
    QCOMPARE(iconTexts(viewer), QStringList({"NewFolder"}));
}

void tst_ImageViewer::sharedFoldersAreReadOnly()
{
    writePicture(m_shared + QStringLiteral("raster/Animals/cat.png"));
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Animals")));
    viewer.SlotRemoveFolder();
    // The boxes add up over the four attempts, so each check looks at the last one. The wording
    // differs between folders and pictures by a comma, and in one case by a blank at the end, and
    // is compared exactly.
    QCOMPARE(m_boxes.last().text, QStringLiteral("You can't remove an item provided by Brevoxa."));
    viewer.SlotRenameFolder();
    QCOMPARE(m_boxes.last().text, QStringLiteral("You can't rename an item provided by Brevoxa."));
    viewer.openFolder(QStringLiteral("Animals"));
    QVERIFY(viewer.setCurrentItem(QStringLiteral("cat")));
    viewer.SlotItemRemove();
    QCOMPARE(m_boxes.last().text, QStringLiteral("You can't remove an item, provided by Brevoxa."));
    viewer.SlotItemRename();
    QCOMPARE(m_boxes.last().text,
             QStringLiteral("You can't rename an item, provided by Brevoxa. "));
    QCOMPARE(m_boxes.last().caption, QStringLiteral("Image Library - Warning"));
    // The viewer reaches this file through a link in the user's folder, so a removal that went
    // ahead would delete the shared original.
    QVERIFY(QFileInfo::exists(m_shared + QStringLiteral("raster/Animals/cat.png")));
}

void tst_ImageViewer::folderIconFiles()
{
    writePicture(raster(QStringLiteral("Sky/a.png")), QSize(122, 61));
    QDir().mkpath(raster(QStringLiteral("Nested/Inner")));
    QDir().mkpath(raster(QStringLiteral("Empty")));
    {
        // Built only for the icon files it writes while listing the root, then closed before they
        // are examined.
        CTImageViewer viewer;
    }
    // At most 61 pixels on the longer side; a folder without pictures gets a white square.
    const QImage sky(raster(QStringLiteral(".Sky.BMP")));
    QCOMPARE(sky.width(), 61);
    // 122 by 61 is halved to 61 by 30.5, and the odd half may be rounded either way.
    QVERIFY(sky.height() == 30 || sky.height() == 31);
    // "Nested" holds a folder but no picture, so it gets the plain white icon. "Empty" holds
    // nothing at all and gets no icon file, as checked further down.
    const QImage white(raster(QStringLiteral(".Nested.BMP")));
    QCOMPARE(white.size(), QSize(61, 61));
    QCOMPARE(white.pixel(30, 30), qRgb(255, 255, 255));
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral(".Empty.BMP"))));
    // It stays as made when the folder changes.
    const QDateTime made = QFileInfo(raster(QStringLiteral(".Sky.BMP"))).lastModified();
    writePicture(raster(QStringLiteral("Sky/b.png")), QSize(5, 50));
    CTImageViewer again;
    QCOMPARE(QImage(raster(QStringLiteral(".Sky.BMP"))).size(), sky.size());
    // The size alone would not tell an untouched file from one written again with the same
    // picture; the time of the last change does.
    QCOMPARE(QFileInfo(raster(QStringLiteral(".Sky.BMP"))).lastModified(), made);
}

void tst_ImageViewer::changesAFolderIcon()
{
    writePicture(raster(QStringLiteral("Sky/a.png")), QSize(10, 10));
    const QString icon = m_dir->filePath(QStringLiteral("icon.png"));
    writePicture(icon, QSize(200, 100));
    CTImageViewer viewer;
    // The picture of 10 by 10 was enlarged to 61 by 61, so icons are scaled up as well as down.
    // The square shape also makes the change visible below, where 200 by 100 gives a height of 30
    // or 31.
    QCOMPARE(QImage(raster(QStringLiteral(".Sky.BMP"))).size(), QSize(61, 61));
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    m_chosenFiles = {icon};
    viewer.SlotChangeFolderIcon();
    const QImage made(raster(QStringLiteral(".Sky.BMP")));
    QCOMPARE(made.width(), 61);
    QVERIFY(made.height() == 30 || made.height() == 31);
}

void tst_ImageViewer::removesFilesFromAFolder()
{
    QDir().mkpath(raster(QStringLiteral("Empty")));
    writePicture(raster(QStringLiteral("Sky/a.png")));
    writePicture(raster(QStringLiteral("Sky/b.png")));
    CTImageViewer viewer;
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Empty")));
    viewer.SlotRemoveFilesFromFolder();
    // For an empty folder the user gets this message; in the second half of the test a folder with
    // files leads on to the chooser.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Directory is empty!"));
    QVERIFY(viewer.setCurrentItem(QStringLiteral("Sky")));
    // The chooser's answer names the file to delete, in the folder itself. The check on b.png
    // shows that the rest of the folder is left alone.
    m_chosenFiles = {raster(QStringLiteral("Sky/a.png"))};
    viewer.SlotRemoveFilesFromFolder();
    QVERIFY(!QFileInfo::exists(raster(QStringLiteral("Sky/a.png"))));
    QVERIFY(QFileInfo::exists(raster(QStringLiteral("Sky/b.png"))));
}

void tst_ImageViewer::previewWindowIsReusedUntilClosed()
{
    writePicture(raster(QStringLiteral("Sky/a.png")), QSize(40, 20));
    writePicture(raster(QStringLiteral("Sky/b.png")), QSize(30, 30));
    CTImageViewer viewer;
    viewer.openFolder(QStringLiteral("Sky"));
    QVERIFY(viewer.setCurrentItem(QStringLiteral("a")));
    viewer.SlotItemPreview();
    // Guarded, because closing the window deletes it, and the test waits for exactly that.
    QPointer<CTPreviewViewer> first = viewer.previewWindow();
    QVERIFY(first);
    QCOMPARE(first->geometry().topLeft(), QPoint(300, 300));
    QCOMPARE(first->path(), QFileInfo(raster(QStringLiteral("Sky/a.png"))).absoluteFilePath());
    QVERIFY(viewer.setCurrentItem(QStringLiteral("b")));
    viewer.SlotItemPreview();
    // The same window now shows the other picture; a second preview does not open beside the
    // first.
    QCOMPARE(viewer.previewWindow(), first.data());
    QCOMPARE(first->path(), QFileInfo(raster(QStringLiteral("Sky/b.png"))).absoluteFilePath());
    first->close();
    // The deletion may wait for the event loop, hence the waiting check. The viewer must then
    // report no window, so that the next preview makes a new one and does not use a deleted one.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!viewer.previewWindow());
    viewer.SlotItemPreview();
    QVERIFY(viewer.previewWindow());
}

void tst_ImageViewer::switchesImageTypeAndView()
{
    writeFile(m_vector + QStringLiteral("/Shapes/box.wmf"), MetafileWriter().eof().bytes());
    // The suffix is right but the content is not. This file must not be listed below, which shows
    // that the viewer looks into a file before giving it an item.
    writeFile(m_vector + QStringLiteral("/Shapes/fake.wmf"), "not a metafile");
    CTImageViewer viewer;
    // Type 1 is the vector library. The viewer must turn to its root and list it anew, even though
    // it was built on the raster one.
    viewer.SlotChangeImageType(1);
    QVERIFY(!viewer.isRaster());
    QCOMPARE(viewer.rootFolder(), QDir(m_vector).absolutePath());
    QCOMPARE(iconTexts(viewer), QStringList({"NewFolder", "Shapes"}));
    QVERIFY(!viewer.upButton()->isVisibleTo(&viewer));
    viewer.openFolder(QStringLiteral("Shapes"));
    QCOMPARE(iconTexts(viewer), QStringList({"box"}));

    // The argument tells the icon view, true, from the detail view, false. The two menus differ in
    // that renaming is offered for the icon view alone.
    QCOMPARE(actionTexts(viewer.fillPictureMenu(true)),
             QStringList({"&insert", "re&name", "&preview", "&remove"}));
    QCOMPARE(actionTexts(viewer.fillFolderMenu(true)),
             QStringList({"&Add File(s) to Folder", "Re&name Folder", "&Change Folder Icon",
                          "&Delete Folder", "Delete &File(s) from Folder"}));
    viewer.SlotChangeMode(102);
    // The change of view keeps the folder that was open: its one valid picture is listed again,
    // with name and size in columns 1 and 2.
    QCOMPARE(viewer.detailView()->topLevelItemCount(), 1);
    QCOMPARE(viewer.detailView()->topLevelItem(0)->text(1), QStringLiteral("box"));
    QVERIFY(viewer.detailView()->topLevelItem(0)->text(2).endsWith(QLatin1String(" Kb")));
    QCOMPARE(actionTexts(viewer.fillPictureMenu(false)),
             QStringList({"&insert", "&preview", "&remove"}));
    QVERIFY(!actionTexts(viewer.fillFolderMenu(false)).contains(QStringLiteral("Re&name Folder")));
    // The menu of the detail view has no such entry, but the slot can still be called, and then it
    // explains itself and renames nothing.
    viewer.SlotRenameFolder();
    QCOMPARE(m_boxes.last().text,
             QStringLiteral("Renaming of the item is not implimented for the Detail View."));
}

void tst_ImageViewer::namingRuleAndFilters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters, digits, underscore") << "Trip_2024" << true;
    // Letters are not limited to ASCII: the n with a tilde is accepted like any other.
    QTest::newRow("non-ASCII letters") << QStringLiteral("Ba\u00f1os") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("slash") << "a/b" << false;
}

void tst_ImageViewer::namingRuleAndFilters()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(CTImageViewer::isValidName(name), valid);
    QCOMPARE(CTImageViewer::vectorFilter(),
             QStringLiteral("All types (*.wmf *.WMF ) ;; WMF type (*.wmf *.WMF);;"));
    // Only the start is fixed here. The formats that follow can differ between installations, and
    // the next test checks them against those the toolkit reports.
    QVERIFY(CTImageViewer::rasterFilter().startsWith(
            QStringLiteral("All types (*.bmp *.BMP *.png *.PNG *.xbm *.XBM *.xpm *.XPM *.pnm "
                           "*.PNM ")));
}

void tst_ImageViewer::filterShowsEveryReadableFormat_data()
{
    QTest::addColumn<QString>("suffix");
    // The rows come from the image formats available at run time, so their number depends on the
    // plugins installed.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        QTest::newRow(format.constData()) << QString::fromLatin1(format);
}

// A file of every kind the toolkit reads is shown by the choosers' "All types" entry, under
// its suffix in either case.
void tst_ImageViewer::filterShowsEveryReadableFormat()
{
    QFETCH(QString, suffix);
    const QString filter = CTImageViewer::rasterFilter();
    // Takes the patterns between the first pair of parentheses, which belong to the "All types"
    // entry, and splits them at the blanks. From "All types (*.bmp *.BMP" onwards this gives
    // "*.bmp", "*.BMP" and so on, without the entries for single types.
    const qsizetype open = filter.indexOf(u'(');
    const qsizetype close = filter.indexOf(u')', open);
    QVERIFY(filter.startsWith(QStringLiteral("All types (")) && close > open);
    const QStringList patterns
            = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    QVERIFY(QDir::match(patterns, QStringLiteral("picture.") + suffix.toLower()));
    QVERIFY(QDir::match(patterns, QStringLiteral("PICTURE.") + suffix.toUpper()));
}

void tst_ImageViewer::insertsThroughTheLibrary()
{
    writePicture(raster(QStringLiteral("Sky/Sunset.png")));
    CTItemList items;
    CTImageResourceList images;
    // Inserting a picture works on the current lists, so local ones are put in place first and the
    // test can count what was added to them.
    CTItemList::setCurrent(&items);
    CTImageResourceList::setCurrent(&images);
    Paths::setVarTmp(m_dir->filePath(QStringLiteral("var")));
    QDir().mkpath(CTPixmap::temporaryFolder());
    ImageLibraryHost library;
    PictureLibraryHost::setCurrent(&library);
    // The user opens Sky and double-clicks Sunset.
    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *viewer = qobject_cast<CTImageViewer *>(dialog);
        if (!viewer)
            return int(QDialog::Rejected);
        // The first call enters the folder, after which the view lists its contents and item 0 is
        // Sunset. "NewFolder" takes the first place only at the root.
        viewer->SlotOpenSelectedFolder(
                viewer->iconView()->findItems(QStringLiteral("Sky"), Qt::MatchExactly).value(0));
        viewer->SlotOpenSelectedFolder(viewer->iconView()->item(0));
        return viewer->result();
    });
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture);
    QCOMPARE(picture->aliasName(), QStringLiteral("Timage%1_PNG").arg(picture->id()));
    // The hook inserts the same file a second time. The picture must be shared, so the same object
    // comes back, and the list keeps one entry whose use count has gone from 1 to 2.
    QCOMPARE(CTPixmap::insertFromLibrary(), picture);
    QCOMPARE(images.entries().size(), size_t(1));
    QCOMPARE(images.entries()[0]->useCount, 2u);
    // The host and the lists are local, so the pointers to the host and the item list are
    // withdrawn before these go out of scope. The images are cleared while the item list is still
    // the current one.
    PictureLibraryHost::setCurrent(nullptr);
    images.clear();
    CTItemList::setCurrent(nullptr);
}

QTEST_MAIN(tst_ImageViewer)
#include "tst_imageviewer.moc"
