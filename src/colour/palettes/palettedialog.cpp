/*
 * Edits one palette at a time in memory: m_cells holds the colours, m_path the file they belong to
 * and m_modified whether they were changed since. The grid works on the same list through a
 * pointer, so both sides change it directly, and the dialog then calls showSelected() for the
 * labels and setModified() for the state. Changing files, starting a new one and closing by other
 * means than Cancel go through askToSave() when there are changes, and stop if it returns false.
 * Loading ends in resetEditor(), which uses the grid, labels and buttons, so the constructor
 * builds those before it reads a palette.
 */
#include "colour/palettes/palettedialog.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "colour/palettes/newpalfile.h"
#include "colour/palettes/palettefile.h"
#include "colour/palettes/palettewidget.h"
#include "colour/pickers/colordialog.h"
#include "document/paths.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

namespace {

// Position of Yes in the button list of askYesNo(); callers compare the result with it, so the two
// must change together.
constexpr int paletteYes = 0;

// The tool bar's pictures: a blank page, and a page with a bar across its foot.
QIcon paletteToolPicture(bool save)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined pixels, so it is cleared before the page is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // The sheet's upper right corner is cut from (10, 1) to (13, 4). The plain page gets a fold
    // drawn into that cut, the save picture a bar instead.
    p.drawPolygon(
            QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    if (save)
        p.fillRect(5, 10, 7, 3, QColor(0, 0, 128));
    else
        p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    return QIcon(picture);
}

int askYesNo(QWidget *parent, const QString &text)
{
    MessageBox::Request request;
    request.icon = MessageBox::Icon::Warning;
    request.parent = parent;
    request.caption = QStringLiteral("Warning");
    request.text = text;
    request.buttons = QStringList {QStringLiteral("Yes"), QStringLiteral("No")};
    // Default and Escape both stand on index 1, No, so leaving the question by Escape neither
    // saves nor replaces a file.
    request.defaultButton = 1;
    request.escapeButton = 1;
    return MessageBox::ask(request);
}

} // namespace

QString CTPaletteDialog::defaultEntry() { return QStringLiteral("...default.bxpal"); }

CTPaletteDialog::CTPaletteDialog(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(false);

    // 1. The form.
    setFixedSize(400, 400);
    setWindowTitle(QStringLiteral("Palette Editor"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setGeometry(210, 10, 120, 25);
    m_newFile = m_toolBar->addAction(paletteToolPicture(false), QStringLiteral("New File"), this,
                                     &CTPaletteDialog::slotFileNew);
    m_saveFile = m_toolBar->addAction(paletteToolPicture(true), QStringLiteral("Save File"), this,
                                      &CTPaletteDialog::slotFileSave);
    // The grid keeps the address of m_cells: what the dialog appends appears at the next paint,
    // and what the grid deletes is gone here too.
    m_grid = new CTPaletteWidget(this, CTPaletteWidget::EditorGrid, &m_cells, nullptr);
    m_style.reset(QStyleFactory::create(QStringLiteral("Windows")));
    m_files = new QComboBox(this);
    m_files->setObjectName(QStringLiteral("PaletteFile"));
    m_files->setGeometry(10, 10, 200, 25);
    m_files->setStyle(m_style.get());
    // Same order as the Button enum, which indexes m_buttons; moving a caption without its
    // enumerator would put it on the wrong button.
    const char *const captions[] = {"Edit Color", "Add Color", "Delete Color", "Help", "Cancel"};
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QPushButton(QLatin1String(captions[i]), this);
        m_buttons[i]->setGeometry(290, 50 + 35 * i, 90, 25);
    }
    // Name and value sit side by side, 45 pixels each, so pair i starts at 20 + 90 * i and the
    // fourth covers 290 to 380 of the 400 pixel form. That pair is for K and stays hidden until
    // showSelected() meets a CMYK cell.
    for (int i = 0; i < 4; ++i) {
        m_names[i] = new QLabel(this);
        m_names[i]->setGeometry(20 + 90 * i, 350, 45, 30);
        m_names[i]->setFrameStyle(QFrame::Box | QFrame::Raised);
        m_names[i]->setAlignment(Qt::AlignCenter);
        m_values[i] = new QLabel(this);
        m_values[i]->setGeometry(65 + 90 * i, 350, 45, 30);
        m_values[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_values[i]->setAlignment(Qt::AlignCenter);
    }
    m_names[3]->setText(QStringLiteral("K"));
    m_names[3]->hide();
    m_values[3]->hide();
    m_buttons[EditButton]->setEnabled(false);
    m_buttons[DeleteButton]->setEnabled(false);

    // 2. The per-user palettes, or their folder made.
    const QDir folder(paletteFolder());
    // Filling the empty combo box makes its first entry current. A missing folder is made now so
    // that createFile() can later open files in it.
    if (folder.exists())
        m_files->addItems(folder.entryList({QStringLiteral("*.bxpal")}, QDir::Files,
                                           QDir::Name | QDir::IgnoreCase));
    else
        QDir().mkpath(folder.path());

    // 3. The shared default palette first, when there is one.
    if (QFile::exists(Paths::defaultPaletteFile())) {
        readPalette(Paths::defaultPaletteFile());
        // Inserting at the current index pushes the current entry down, so the index is set back
        // to the new one. An empty list has index -1, which qMax() turns into 0.
        const int at = qMax(0, m_files->currentIndex());
        m_files->insertItem(at, defaultEntry());
        m_files->setCurrentIndex(at);
    } else if (m_files->count() > 0) {
        readPalette(pathOf(m_files->currentText()));
    }

    // 4.
    connect(m_buttons[EditButton], &QPushButton::clicked, this, &CTPaletteDialog::slotEditColor);
    connect(m_buttons[AddButton], &QPushButton::clicked, this, &CTPaletteDialog::slotAddColor);
    connect(m_buttons[DeleteButton], &QPushButton::clicked, this,
            &CTPaletteDialog::slotDeleteColor);
    connect(m_buttons[HelpButton], &QPushButton::clicked, this, &CTPaletteDialog::slotHelpButton);
    // Cancel closes without the save question.
    connect(m_buttons[CancelButton], &QPushButton::clicked, this, [this] {
        // The flag is up only while reject() runs, so a close event sent in that time passes
        // closeEvent() without the question.
        m_closingUnasked = true;
        reject();
        m_closingUnasked = false;
    });
    // textActivated is sent for the user's choice only, so the setCurrentIndex() calls in this
    // class do not load a palette again.
    connect(m_files, &QComboBox::textActivated, this, &CTPaletteDialog::slotChangeFile);
}

CTPaletteDialog::~CTPaletteDialog()
{
    // m_style is a member and is destroyed before QWidget deletes its children, so the combo box
    // has to go by hand first.
    delete m_files; // before the style it uses
}

QString CTPaletteDialog::paletteFolder() const
{
    return Paths::userPath(QStringLiteral("palettes"));
}

QString CTPaletteDialog::pathOf(const QString &entry) const
{
    if (entry == defaultEntry())
        return Paths::defaultPaletteFile();
    return paletteFolder() + QLatin1Char('/') + entry;
}

QString CTPaletteDialog::entryOf(const QString &path) const
{
    if (path == Paths::defaultPaletteFile())
        return defaultEntry();
    return QFileInfo(path).fileName();
}

void CTPaletteDialog::showCurrentEntry()
{
    const int at = m_files->findText(entryOf(m_path));
    if (at >= 0)
        m_files->setCurrentIndex(at);
}

bool CTPaletteDialog::readPalette(const QString &path)
{
    // Read into a local list, so that m_cells and m_path change together and only after a
    // successful read.
    QList<Cell> cells;
    if (!PaletteFile::read(path, &cells)) {
        MessageBox::information(this, QStringLiteral("Error"),
                                QStringLiteral("Can not open file. \n"));
        return false;
    }
    m_cells = cells;
    m_path = path;
    resetEditor();
    return true;
}

void CTPaletteDialog::resetEditor()
{
    // The selection goes first, so that showSelected() finds no current cell and clears the
    // labels. It leaves the buttons alone in that case, hence they are set below.
    m_grid->resetSelection();
    m_modified = false;
    showSelected();
    update();
    m_buttons[EditButton]->setEnabled(false);
    m_buttons[AddButton]->setEnabled(true);
    m_buttons[DeleteButton]->setEnabled(false);
}

void CTPaletteDialog::setModified()
{
    m_modified = true;
    m_grid->update();
}

void CTPaletteDialog::showSelected()
{
    const int current = m_grid->current();
    if (current < 0 || current >= m_cells.size()) {
        for (int i = 0; i < 3; ++i) {
            m_names[i]->clear();
            m_values[i]->clear();
        }
        m_names[3]->hide();
        m_values[3]->hide();
        return;
    }
    const Cell &cell = m_cells.at(current);
    const int values[3] = {cell.value1, cell.value2, cell.value3};
    // Models from RGB to HSB have their own letters; other numbers, CMYK cells among them, take
    // the CMYK letters.
    const int lettersOf = cell.model >= ColorModel::RGB && cell.model <= ColorModel::HSB
            ? cell.model
            : ColorModel::CMYK;
    for (int i = 0; i < 3; ++i) {
        m_values[i]->setText(QString::number(values[i]));
        m_names[i]->setText(componentLetter(lettersOf, i));
    }
    // K has no field of its own: models above 99 carry it as an offset from cmykCellBase, so a
    // model of cmykCellBase + 30 shows 30.
    const bool black = cell.model > 99;
    m_names[3]->setVisible(black);
    m_values[3]->setVisible(black);
    if (black)
        m_values[3]->setText(QString::number(cell.model - ColorModel::cmykCellBase));
    m_buttons[EditButton]->setEnabled(true);
    m_buttons[DeleteButton]->setEnabled(true);
}

void CTPaletteDialog::addColor(int model, const QColor &color)
{
    m_cells.append(cellFromColor(model, color));
    m_grid->setCurrent(int(m_cells.size()) - 1);
    showSelected();
    setModified();
}

void CTPaletteDialog::slotAddColor()
{
    // The returned cell is owned here. A null pointer or an unset model leaves the palette as it
    // was, without marking it modified.
    const std::unique_ptr<Cell> cell(
            CTColorDialog::getPaletteColor(0, QColor(100, 150, 120), this, true));
    if (!cell || cell->model == ColorModel::unsetCell)
        return;
    m_cells.append(*cell);
    m_grid->setCurrent(int(m_cells.size()) - 1);
    showSelected();
    setModified();
}

void CTPaletteDialog::slotEditColor()
{
    const int current = m_grid->current();
    if (current < 0 || current >= m_cells.size())
        return;
    const Cell old = m_cells.at(current);
    const std::unique_ptr<Cell> cell(
            CTColorDialog::getPaletteColor(old.model, cellColor(old), this, false));
    if (!cell || cell->model == ColorModel::unsetCell)
        return;
    // The cell is replaced in place, so the current index and the marks stay valid and only the
    // labels need refreshing.
    m_cells[current] = *cell;
    showSelected();
    setModified();
}

void CTPaletteDialog::slotDeleteColor()
{
    // This edits m_cells and corrects the current index, so the labels are refreshed afterwards.
    // With no cells left the two buttons are disabled here, as showSelected() does not do it.
    m_grid->deleteSelected();
    showSelected();
    if (m_cells.isEmpty()) {
        m_buttons[EditButton]->setEnabled(false);
        m_buttons[DeleteButton]->setEnabled(false);
    }
    setModified();
}

bool CTPaletteDialog::askToSave()
{
    // No returns true with m_modified still set: the caller goes on, and the changes are dropped
    // only when another palette really takes their place.
    if (askYesNo(this, m_path + QStringLiteral(" is modified. \n Do you want save it?"))
        != paletteYes)
        return true;
    slotFileSave();
    // slotFileSave() returns nothing, but it clears m_modified only after a complete write; a
    // cancelled name or a write error therefore gives false here.
    return !m_modified;
}

void CTPaletteDialog::slotChangeFile(const QString &name)
{
    if (m_modified && !askToSave()) {
        showCurrentEntry();
        return;
    }
    readPalette(pathOf(name));
    // The combo box already displays the user's choice. After a failed read m_path is still the
    // old file, so this puts the old entry back; after a good read it changes nothing.
    showCurrentEntry();
}

void CTPaletteDialog::warnCannotWrite(const QString &path)
{
    MessageBox::information(this, QStringLiteral("Error"),
                            QStringLiteral("Can not write file %1. \n").arg(path));
}

bool CTPaletteDialog::createFile()
{
    // A refused name asks again, so that the user can give another one.
    for (;;) {
        QString name = CTNewPalFile::getName();
        if (name.isEmpty() || name == QLatin1String("...default"))
            return false;
        // Only names of files inside the per-user folder.
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String(".."))
            continue;
        QString path = paletteFolder() + QLatin1Char('/') + name;
        // The name "reds" becomes "reds.bxpal", while "reds.bxpal" is kept. Path and list entry
        // are extended together, because pathOf() later rebuilds the path from the entry.
        if (QFileInfo(path).completeSuffix() != QLatin1String(PaletteFile::extension)) {
            path += QStringLiteral(".bxpal");
            name += QStringLiteral(".bxpal");
        }
        if (QFileInfo::exists(path)
            && askYesNo(this, path + QStringLiteral(" already exists. \n Do you want replace it?"))
                    != paletteYes)
            continue;
        QFile file(path);
        // Opening for writing creates the file or empties an existing one, and shows that it can
        // be written before m_path changes. An empty file is a valid palette without cells.
        if (!file.open(QIODevice::WriteOnly)) {
            warnCannotWrite(path);
            return false;
        }
        file.close();
        // A replaced file may be listed already; it is then selected instead of being listed
        // twice.
        const int listed = m_files->findText(name);
        if (listed >= 0) {
            m_files->setCurrentIndex(listed);
        } else {
            const int at = qMax(0, m_files->currentIndex());
            m_files->insertItem(at, name);
            m_files->setCurrentIndex(at);
        }
        m_path = path;
        return true;
    }
}

void CTPaletteDialog::slotFileSave()
{
    // An empty path means that no palette has been read yet. createFile() sets m_path, so the
    // write below goes to the new file.
    if ((m_path.isEmpty() || m_path == Paths::defaultPaletteFile()) && !createFile())
        return;
    if (!PaletteFile::write(m_path, m_cells)) {
        warnCannotWrite(m_path);
        return;
    }
    m_modified = false;
}

void CTPaletteDialog::slotFileNew()
{
    if (m_modified && !askToSave())
        return;
    // The cells are cleared only once the new file exists; cancelling the name leaves the current
    // palette and its modified state alone.
    if (!createFile())
        return;
    m_cells.clear();
    resetEditor();
}

void CTPaletteDialog::slotHelpButton()
{
    showHelpPage(QStringLiteral("Using_Palette/palette_editor.html"));
}

void CTPaletteDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    m_grid->update();
}

void CTPaletteDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closingUnasked && m_modified && !askToSave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
