/*
 * Lets the user pick a pattern from a grid of styles or from a page of the current library, edit
 * it in `pattern`, and keep libraries on disk. Clicks and edits change `pattern` or m_library and
 * then call repaintArea, which first brings sliders and buttons in line through applyRepaintRules
 * and then queues a paint. Library edits stay in memory until slotSaveChange writes them. Two
 * flags guard against signals set off by code: m_loading silences slotScroll while a library is
 * loaded, and m_applyingRules stops the sliders from re-entering the rules.
 */
#include "colour/fills/patterndlg.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "colour/fills/gradientdelete.h"
#include "colour/fills/gradientnewdlg.h"
#include "colour/fills/librarystream.h"
#include "colour/pickers/colordialog.h"
#include "document/file/wholefile.h"
#include "document/paths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>

namespace {

// The shared library is recognised by this text alone, in isDefaultLibrary and in libraryFile, so
// the list entry must be exactly this string.
const QString defaultLibraryName = QStringLiteral("default");
const QString patternFileSuffix = QStringLiteral(".bxptt");
// Has to match the grid of 4 rows by 8 columns that paintEvent and mousePressEvent walk; the last
// style is therefore 31.
constexpr int patternStyleCount = 32;

QString userPatternsFolder() { return Paths::userPath(QStringLiteral("patterns")); }

// User libraries are read, written and removed only where their folder exists; it is never
// created here.
bool userPatternsFolderExists() { return QFileInfo(userPatternsFolder()).isDir(); }

QPushButton *patternButton(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    return button;
}

QSlider *patternSlider(int minimum, int maximum, const QRect &geometry, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    // Qt's default page step of 10 would cross a range such as 1 to 3 in one go.
    slider->setPageStep(1);
    slider->setGeometry(geometry);
    return slider;
}

QGroupBox *patternFrame(const QString &title, const QRect &geometry, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setGeometry(geometry);
    return frame;
}

// Black above and left, white below and right of r.
void drawSunkenFrame(QPainter &painter, const QRect &r)
{
    // A pen of width 0 is cosmetic: it stays one pixel wide under any transform.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(QPen(Qt::white, 0));
    // The white lines start one pixel in, which leaves the bottom-left and top-right corner pixels
    // black.
    painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
}

} // namespace

CTPatternDlg::CTPatternDlg(QWidget *parent, bool pick, const char *name, bool modal)
    : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(modal);
    setWindowTitle(QStringLiteral("Pattern Editor"));
    setFixedSize(600, 465);

    // 1. The form and its connections; the cells are placed by their rectangles.
    buildForm();
    for (std::size_t style = 0; style < m_styles.size(); ++style)
        m_styles[style].setPatternStyle(int(style));

    // 2. Nothing but the background can be edited before a pattern is picked.
    m_deleteItem->setEnabled(false);
    m_addToCustom->setEnabled(false);
    m_ok->setEnabled(false);
    m_saveChanges->setEnabled(false);
    setPenControlsEnabled(false);

    // 3. The library view starts on its last page.
    m_showLastPage = true;
    m_loading = false;
    m_selection = QRect();
    m_selected = 0;

    // 4. Editing libraries only: nothing to hand back.
    if (!pick) {
        m_ok->hide();
        // Return then presses Close and not the hidden button.
        m_ok->setDefault(false);
        m_cancel->setText(QStringLiteral("&Close"));
        m_cancel->setDefault(true);
    }

    // 5. pattern is a default value already; 6. the shared library.
    fillLibraryList();
    // Needs the filled list, since the library to load is the combo box's current text. The first
    // item added to an empty combo box becomes current, so this loads the shared library.
    loadCurrentLibrary();
}

CTPatternDlg::~CTPatternDlg() = default;

void CTPatternDlg::buildForm()
{
    // The frames are siblings of the controls they surround, not their parents, and are created
    // first so that the controls stack above them. Disabling a frame therefore does not disable
    // what appears inside it, and setPenControlsEnabled has to go through the widgets one by one.
    m_optionsFrame = patternFrame(QStringLiteral("Options"), QRect(396, 180, 196, 145), this);
    auto *colorFrame = patternFrame(QStringLiteral("Color"), QRect(5, 343, 185, 117), this);
    auto *libraryFrame = patternFrame(QStringLiteral("Library"), QRect(195, 343, 196, 117), this);
    m_customFrame = patternFrame(QStringLiteral("Custom"), QRect(396, 328, 196, 100), this);
    Q_UNUSED(colorFrame);
    Q_UNUSED(libraryFrame);

    const QStringList labelTexts {QStringLiteral("&Width (Pen 1)"),
                                  QStringLiteral("Width (&Pen 2)"), QStringLiteral("O&ffset")};
    m_sliderPen1 = patternSlider(1, 3, QRect(406, 216, 176, 18), this);
    m_sliderPen2 = patternSlider(1, 3, QRect(406, 256, 176, 18), this);
    m_sliderWidth = patternSlider(4, 12, QRect(406, 296, 176, 18), this);
    const std::array<QSlider *, 3> sliders {m_sliderPen1, m_sliderPen2, m_sliderWidth};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(labelTexts.at(i), this);
        // The labels land at 198, 238 and 278, each 18 pixels above its slider at 216, 256 and
        // 296. The order of labelTexts and of sliders must therefore agree.
        label->setGeometry(406, 198 + 40 * i, 176, 18);
        label->setBuddy(sliders[std::size_t(i)]);
        m_sliderLabels[std::size_t(i)] = label;
    }

    m_pen1 = patternButton(QStringLiteral("Pen &1"), QRect(15, 362, 165, 26), this);
    m_pen2 = patternButton(QStringLiteral("Pen &2"), QRect(15, 394, 165, 26), this);
    m_background = patternButton(QStringLiteral("&Background"), QRect(15, 426, 165, 26), this);

    m_libraries = new QComboBox(this);
    m_libraries->setGeometry(205, 362, 176, 26);
    m_newLibrary = patternButton(QStringLiteral("&New.."), QRect(205, 394, 85, 26), this);
    m_deleteLibrary = patternButton(QStringLiteral("D&elete"), QRect(296, 394, 85, 26), this);

    m_deleteItem = patternButton(QStringLiteral("&Delete Item"), QRect(406, 346, 176, 24), this);
    m_saveChanges = patternButton(QStringLiteral("&Save Changes"), QRect(406, 372, 176, 24), this);
    m_addToCustom = patternButton(QStringLiteral("&Add to Custom"), QRect(406, 398, 176, 24), this);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setGeometry(371, 209, 16, 129);
    m_scrollBar->setRange(0, 0);
    // The bar counts rows of eight patterns, three of which show at once.
    m_scrollBar->setPageStep(3);

    m_ok = patternButton(QStringLiteral("&OK"), QRect(396, 434, 62, 26), this);
    m_ok->setDefault(true);
    m_cancel = patternButton(QStringLiteral("&Cancel"), QRect(463, 434, 62, 26), this);
    m_help = patternButton(QStringLiteral("&Help"), QRect(530, 434, 62, 26), this);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTPatternDlg::slotCancel);
    connect(m_background, &QPushButton::clicked, this, &CTPatternDlg::slotBkgColor);
    connect(m_pen1, &QPushButton::clicked, this, &CTPatternDlg::slotColorPen_1);
    connect(m_pen2, &QPushButton::clicked, this, &CTPatternDlg::slotColorPen_2);
    connect(m_addToCustom, &QPushButton::clicked, this, &CTPatternDlg::slotAddToCustom);
    connect(m_deleteItem, &QPushButton::clicked, this, &CTPatternDlg::slotDeleteItem);
    connect(m_saveChanges, &QPushButton::clicked, this, &CTPatternDlg::slotSaveChange);
    connect(m_newLibrary, &QPushButton::clicked, this, &CTPatternDlg::slotNewLib);
    connect(m_deleteLibrary, &QPushButton::clicked, this, &CTPatternDlg::slotDeleteLib);
    connect(m_help, &QPushButton::clicked, this, &CTPatternDlg::slotHelp);
    // valueChanged also fires when code moves a slider, so these slots run from showOnSliders and
    // mousePressEvent as well as from the user's drag.
    connect(m_sliderPen1, &QSlider::valueChanged, this, &CTPatternDlg::slotSliderPen_1);
    connect(m_sliderPen2, &QSlider::valueChanged, this, &CTPatternDlg::slotSliderPen_2);
    connect(m_sliderWidth, &QSlider::valueChanged, this, &CTPatternDlg::slotSliderW);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CTPatternDlg::slotScroll);
    // activated fires only for the user's choice, so filling the list or calling setCurrentIndex
    // does not load a library; code that changes the entry has to call loadCurrentLibrary itself.
    connect(m_libraries, &QComboBox::activated, this, &CTPatternDlg::slotComboLib);
}

QRect CTPatternDlg::styleCellRect(int column, int row)
{
    // Painting and hit testing both take their cells from here and from libraryCellRect, so a cell
    // that moves stays clickable where it is drawn.
    return QRect(10 + cellPitch * column, 10 + cellPitch * row, cellSize, cellSize);
}

QRect CTPatternDlg::libraryCellRect(int column, int row)
{
    return QRect(10 + cellPitch * column, 210 + cellPitch * row, cellSize, cellSize);
}

QString CTPatternDlg::libraryFile(const QString &library)
{
    // The shared library has a path of its own; a user library named "abc" is abc.bxptt in the
    // patterns folder.
    if (library == defaultLibraryName)
        return Paths::defaultPatternFile();
    return userPatternsFolder() + QLatin1Char('/') + library + patternFileSuffix;
}

bool CTPatternDlg::unfitLibraryName(const QString &name)
{
    return LibraryStream::unfitLibraryName(name);
}

// Two top rows are kept. maxTop, the first row of the last page, counts until the scroll bar moves
// and slotScroll clears m_showLastPage; after that scrollTop does.
int CTPatternDlg::topRow() const { return m_showLastPage ? m_library.maxTop : m_library.scrollTop; }

bool CTPatternDlg::isDefaultLibrary() const
{
    return m_libraries->currentText() == defaultLibraryName;
}

void CTPatternDlg::setPenControlsEnabled(bool enabled)
{
    m_pen1->setEnabled(enabled);
    m_pen2->setEnabled(enabled);
    for (QLabel *label : m_sliderLabels)
        label->setEnabled(enabled);
    m_sliderPen1->setEnabled(enabled);
    m_sliderPen2->setEnabled(enabled);
    m_sliderWidth->setEnabled(enabled);
    m_optionsFrame->setEnabled(enabled);
}

void CTPatternDlg::setScrollBar(int maximum, int value)
{
    // The maximum goes first because setValue holds the value to the current range, and a larger
    // value would be cut to the old maximum. Either call can emit valueChanged and so reach
    // slotScroll.
    m_scrollBar->setMaximum(maximum);
    m_scrollBar->setValue(value);
}

// ---- Library files

bool CTPatternDlg::readLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A library that ends early still counts as opened, and what was read of it is shown.
    if (!m_library.read(file.readAll()))
        qDebug("Pattern library %s ends early", qPrintable(path));
    // Without the flag, moving the bar would run slotScroll, which clears m_showLastPage and asks
    // for a repaint in the middle of loading.
    m_loading = true;
    setScrollBar(m_library.maxTop, m_library.maxTop);
    m_loading = false;
    return true;
}

bool CTPatternDlg::writeLibrary(const QString &path)
{
    return WholeFile::write(path, m_library.write());
}

void CTPatternDlg::showWriteError(const QString &path)
{
    MessageBox::critical(this, QStringLiteral("Error"),
                         QStringLiteral("Could not write the pattern library\n%1").arg(path));
}

void CTPatternDlg::fillLibraryList()
{
    m_libraries->clear();
    m_libraries->addItem(defaultLibraryName);
    // A file default.bxptt in the user folder is left out, because its entry would read "default"
    // and be taken for the shared library.
    m_libraries->addItems(LibraryStream::userLibraryNames(userPatternsFolder(),
                                                          defaultLibraryName + patternFileSuffix));
}

bool CTPatternDlg::nameInList(const QString &name, int count, QComboBox *combo)
{
    // A name that cannot name a file of its own in the patterns folder counts as taken.
    bool taken = unfitLibraryName(name);
    for (int i = 0; i < count && !taken; ++i)
        taken = combo->itemText(i) == name;
    // The message is shown here, so a caller only has to ask for a name again.
    if (taken)
        MessageBox::information(this, QStringLiteral("Message"),
                                QStringLiteral("Enter other name, please!"));
    return taken;
}

void CTPatternDlg::forgetLibrarySelection()
{
    // Both rows stay 0 when no file is read afterwards, so an empty library does not keep the page
    // of the one before.
    m_library.maxTop = 0;
    m_library.scrollTop = 0;
    m_loading = true;
    setScrollBar(0, 0);
    m_loading = false;
    // The picked index belonged to the library before.
    m_selected = -1;
    m_deleteItem->setEnabled(false);
    // Only a mark in the library area is dropped; a picked style does not belong to a library and
    // stays marked.
    if (libraryArea().contains(m_selection))
        m_selection = QRect();
}

void CTPatternDlg::loadCurrentLibrary()
{
    // Emptied first, because nothing is read when the folder is missing or the file does not open,
    // and the old patterns would then show under the new name. `pattern` is not reset, so a
    // pattern picked in one library can be added to another.
    m_library.patterns.clear();
    m_showLastPage = true;
    forgetLibrarySelection();
    if (isDefaultLibrary())
        readLibrary(Paths::defaultPatternFile());
    else if (userPatternsFolderExists())
        readLibrary(libraryFile(m_libraries->currentText()));
    repaintArea(libraryArea());
}

// ---- Painting

void CTPatternDlg::applyRepaintRules()
{
    // Setting a slider stores its value and repaints, which comes back here.
    if (m_applyingRules)
        return;
    // The flag falls back by itself when the function is left.
    const QScopedValueRollback applying(m_applyingRules, true);
    // For style 0 this block is skipped, and the buttons keep the state that a click or
    // slotBkgColor gave them.
    if (pattern.patternStyle() > 0) {
        showOnSliders();
        setPenControlsEnabled(true);
        m_addToCustom->setEnabled(true);
        m_ok->setEnabled(true);
    }
    // Last, so that the shared library never offers to change.
    const bool shared = isDefaultLibrary();
    if (shared) {
        m_addToCustom->setEnabled(false);
        m_deleteItem->setEnabled(false);
        m_saveChanges->setEnabled(false);
    }
    // These two are set both ways on each run. Delete Item and Save Changes are only ever switched
    // off above; a pick or an edit switches them on.
    m_deleteLibrary->setEnabled(!shared);
    m_customFrame->setEnabled(!shared);
}

void CTPatternDlg::showOnSliders()
{
    // A file may hold any number: a style past the last is the last, and each slider holds
    // its value to its range. The pattern takes what the sliders show, also when a slider had
    // that bound already and so reports no change.
    pattern.setPatternStyle(std::clamp(pattern.patternStyle(), 0, patternStyleCount - 1));
    m_sliderWidth->setValue(pattern.patternWidth());
    m_sliderPen1->setValue(pattern.thickF());
    m_sliderPen2->setValue(pattern.thickS());
    // A stored width of 20 becomes 12 here, the top of the 4 to 12 range, and a pen of 0 becomes
    // 1.
    pattern.setPatternWidth(m_sliderWidth->value());
    pattern.setThickF(m_sliderPen1->value());
    pattern.setThickS(m_sliderPen2->value());
}

void CTPatternDlg::repaintArea(const QRect &area)
{
    applyRepaintRules();
    // Grown by a pixel on each side, because the frames of the preview and the cells lie just
    // outside their rectangles. update only queues the paint, so state set later in the same
    // handler is still seen by paintEvent.
    update(area.adjusted(-1, -1, 1, 1));
}

void CTPatternDlg::drawCellFrame(QPainter &painter, const QRect &cell) const
{
    drawSunkenFrame(painter, cell.adjusted(-1, -1, 1, 1));
}

void CTPatternDlg::paintEvent(QPaintEvent *)
{
    // Applied here too, since a plain update() or a paint asked for by the window system does not
    // pass through repaintArea.
    applyRepaintRules();
    QPainter painter(this);

    // 1. The current pattern.
    painter.save();
    const QRect preview = previewRect();
    pattern.fillRect(&painter, preview.x(), preview.y(), preview.width(), preview.height());
    painter.restore();

    // 2. The 32 styles.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Styles are numbered row by row: column 3 of row 2 is style 19.
            CTPatternEdit &style = m_styles[std::size_t(column + 8 * row)];
            style.setPatternStyle(column + 8 * row);
            // Painter state changed while one cell is drawn, such as its pen or clip, must not
            // carry over to the next.
            painter.save();
            style.drawPattern(&painter, styleCellRect(column, row), true);
            painter.restore();
        }
    }

    // 3. One page of the library; the stored top row may be anything a file held.
    const qint64 top = topRow();
    const qint64 count = m_library.patterns.size();
    // With top = 2 the page covers patterns 16 to 39, and a library of 30 ends it after pattern
    // 29. The 64-bit type keeps top * 8 from overflowing for a large stored row, and a negative
    // one starts at pattern 0.
    const qint64 first = qMax<qint64>(0, top * 8);
    const qint64 end = qMin<qint64>(top * 8 + 24, count);
    for (qint64 i = first; i < end; ++i) {
        painter.save();
        // The row on the page is the library row less the top row: with top = 2, pattern 21 goes
        // to column 5 of row 0.
        m_library.patterns.at(i).drawPattern(&painter,
                                             libraryCellRect(int(i % 8), int(i / 8 - top)), true);
        painter.restore();
    }

    // 4. Frames, and the picked cell in blue.
    painter.setClipping(false);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column)
            drawCellFrame(painter, styleCellRect(column, row));
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 8; ++column)
            drawCellFrame(painter, libraryCellRect(column, row));
    }
    drawSunkenFrame(painter, preview.adjusted(-1, -1, 1, 1));
    drawSunkenFrame(painter, libraryArea());
    // An empty QRect is not valid and stands for no picked cell.
    if (m_selection.isValid()) {
        painter.setPen(QPen(Qt::blue, 0));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, so growing the cell only to the left and top puts the blue line exactly on its
        // sunken frame.
        painter.drawRect(m_selection.adjusted(-1, -1, 0, 0));
    }
}

// ---- Picking

void CTPatternDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool shared = isDefaultLibrary();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            const QRect cell = styleCellRect(column, row);
            if (!cell.contains(at))
                continue;
            m_addToCustom->setEnabled(!shared);
            m_background->setEnabled(true);
            // The first cell is style 0, the one style for which the pen controls are switched
            // off.
            setPenControlsEnabled(column != 0 || row != 0);
            m_ok->setEnabled(true);
            m_deleteItem->setEnabled(false);
            m_selection = cell;
            update();
            // The colours chosen so far go with the old pattern.
            pattern = m_styles[std::size_t(column + 8 * row)];
            m_sliderWidth->setValue(4);
            m_sliderPen1->setValue(1);
            m_sliderPen2->setValue(1);
            repaintArea(previewRect());
            return;
        }
    }

    const qint64 count = m_library.patterns.size();
    if (count >= 1) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 8; ++column) {
                const QRect cell = libraryCellRect(column, row);
                if (!cell.contains(at))
                    continue;
                m_addToCustom->setEnabled(!shared);
                m_background->setEnabled(true);
                setPenControlsEnabled(true);
                m_ok->setEnabled(true);
                // Column 2 of row 1 with top row 3 is pattern 2 + 4 * 8 = 34. An index past the
                // end is a blank cell of the page and picks nothing, and a negative one can come
                // from a top row below 0.
                const qint64 index = column + (row + qint64(topRow())) * 8;
                if (index >= 0 && index < count) {
                    m_deleteItem->setEnabled(!shared);
                    m_selected = int(index);
                    pattern = m_library.patterns.at(index);
                    // Called directly because applyRepaintRules leaves the sliders alone for a
                    // pattern of style 0.
                    showOnSliders();
                    m_selection = cell;
                    update();
                }
                break;
            }
        }
    }
    repaintArea(previewRect());
}

// ---- Editing the current pattern

void CTPatternDlg::editColor(QColor (CTPatternEdit::*get)() const,
                             void (CTPatternEdit::*set)(const QColor &))
{
    // The member pointers let one routine serve all three colours. The current colour is handed to
    // the dialog, and an invalid result leaves the pattern as it was.
    QColor color = (pattern.*get)();
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    if (chosen.isValid())
        (pattern.*set)(chosen);
}

void CTPatternDlg::slotBkgColor()
{
    editColor(&CTPatternEdit::bkgColor, &CTPatternEdit::setBkgColor);
    // The background can be edited while the style is still 0, a case in which applyRepaintRules
    // does not enable OK.
    m_ok->setEnabled(true);
    // Must come before repaintArea, whose rules switch this button off again for the shared
    // library.
    m_addToCustom->setEnabled(true);
    repaintArea(previewRect());
}

void CTPatternDlg::slotColorPen_1()
{
    editColor(&CTPatternEdit::penFColor, &CTPatternEdit::setPenFColor);
    repaintArea(previewRect());
}

void CTPatternDlg::slotColorPen_2()
{
    editColor(&CTPatternEdit::penSColor, &CTPatternEdit::setPenSColor);
    repaintArea(previewRect());
}

void CTPatternDlg::slotSliderPen_1()
{
    pattern.setThickF(m_sliderPen1->value());
    repaintArea(previewRect());
}

void CTPatternDlg::slotSliderPen_2()
{
    pattern.setThickS(m_sliderPen2->value());
    repaintArea(previewRect());
}

void CTPatternDlg::slotSliderW()
{
    pattern.setPatternWidth(m_sliderWidth->value());
    repaintArea(previewRect());
}

// ---- Editing the library

void CTPatternDlg::slotAddToCustom()
{
    if (isDefaultLibrary())
        return;
    // 1.
    m_library.patterns.append(pattern);
    m_saveChanges->setEnabled(true);
    m_showLastPage = true;
    const qsizetype count = m_library.patterns.size();
    // scrollTop takes the last page as well, so the view does not jump back when m_showLastPage is
    // cleared.
    m_library.scrollTop = m_library.maxTop;
    // 2. A ninth row (and every further one) moves the last page down.
    const qsizetype last = count - 1;
    const qsizetype column = last % 8;
    const qsizetype row = last / 8;
    // Only queues the paint, which therefore sees the maxTop set below.
    repaintArea(libraryArea());
    // The 25th pattern has last = 24, so column 0 and row 3; maxTop becomes 1 and rows 1 to 3
    // show. Up to 24 patterns fit on one page and leave maxTop alone.
    if (column == 0 && row > 2)
        m_library.maxTop = int(row - 2);
    // 3. The scroll bar follows to the last page.
    setScrollBar(m_library.maxTop, m_library.maxTop);
}

void CTPatternDlg::slotDeleteItem()
{
    // 1.
    if (isDefaultLibrary() || m_selected < 0 || m_selected >= m_library.patterns.size()) {
        m_deleteItem->setEnabled(false);
        return;
    }
    m_library.patterns.removeAt(m_selected);
    m_saveChanges->setEnabled(true);
    // The patterns behind the removed one have moved down by one, so m_selected now names a
    // different pattern and a new pick is needed before the next removal.
    m_deleteItem->setEnabled(false);
    const qsizetype count = m_library.patterns.size();
    // 2. Emptying the last row moves the last page up.
    const qsizetype last = count - 1;
    // Going from 25 patterns to 24 leaves last = 23, the end of row 2, and maxTop falls from 1 to
    // 0. The test on the row keeps maxTop from going negative: at 16 patterns last / 8 is 1, and
    // the result would be -1.
    if (last >= 0 && last % 8 == 7 && last / 8 > 1)
        m_library.maxTop = int(last / 8 - 2);
    // 3.
    repaintArea(libraryArea());
    setScrollBar(m_library.maxTop, m_library.maxTop);
    // Set after the scroll bar, because a lower maximum can move the bar and run slotScroll, which
    // clears this flag.
    m_showLastPage = true;
}

void CTPatternDlg::slotScroll(int value)
{
    if (m_loading)
        return;
    m_showLastPage = false;
    m_library.scrollTop = value;
    repaintArea(libraryArea());
}

void CTPatternDlg::slotSaveChange()
{
    if (isDefaultLibrary()) {
        m_saveChanges->setEnabled(false);
        return;
    }
    const QString path = libraryFile(m_libraries->currentText());
    // Changes that could not be kept stay savable.
    if (!userPatternsFolderExists() || !writeLibrary(path)) {
        showWriteError(path);
        return;
    }
    m_saveChanges->setEnabled(false);
}

void CTPatternDlg::slotComboLib()
{
    // Unsaved changes of the library before are dropped.
    loadCurrentLibrary();
}

void CTPatternDlg::slotNewLib()
{
    // 1.
    CTGradientNewDlg prompt(this);
    prompt.setWindowTitle(QStringLiteral("New Library"));
    prompt.label()->setText(QStringLiteral("Enter a name for a new library"));
    // 2., 3. A refused name asks again, with the text still there.
    QString name;
    do {
        // No name is no answer, as in the Palette Editor: "" would write the hidden ".bxptt".
        if (MessageBox::exec(&prompt) != QDialog::Accepted || prompt.text().isEmpty())
            return;
        name = prompt.text();
    } while (nameInList(name, m_libraries->count(), m_libraries));
    // 4.
    const int before = m_libraries->currentIndex();
    m_libraries->addItem(name);
    // Does not emit activated, so slotComboLib does not run and m_library still holds the patterns
    // of the library before.
    m_libraries->setCurrentIndex(m_libraries->count() - 1);
    // 5. The new library exists on disk at once, empty.
    if (userPatternsFolderExists()) {
        // Emptied before the write, since writeLibrary stores whatever m_library holds and the new
        // file would otherwise be a copy of the old library.
        m_library.patterns.clear();
        m_showLastPage = true;
        forgetLibrarySelection();
        const QString path = libraryFile(name);
        if (!writeLibrary(path)) {
            showWriteError(path);
            // A library that could not be made is not listed: back to the one shown before.
            m_libraries->removeItem(m_libraries->count() - 1);
            // currentIndex is -1 when nothing was selected; that falls back to the shared library
            // at index 0.
            m_libraries->setCurrentIndex(std::max(before, 0));
            // The patterns were cleared above, so the earlier library has to be read from disk
            // again.
            loadCurrentLibrary();
        }
    }
    // 6.
    repaintArea(libraryArea());
}

void CTPatternDlg::slotDeleteLib()
{
    if (isDefaultLibrary())
        return;
    // 1.
    CTGradientDelete confirm(nullptr);
    confirm.setWindowTitle(QStringLiteral("Delete Library"));
    confirm.label()->setText(QStringLiteral("  this library from the list and from disk?"));
    // 2.
    if (MessageBox::exec(&confirm) == QDialog::Accepted && userPatternsFolderExists()) {
        // The file goes first, because its path is built from the current entry, and removeItem
        // makes another entry current. The load below then reads that one.
        QFile::remove(libraryFile(m_libraries->currentText()));
        m_libraries->removeItem(m_libraries->currentIndex());
    }
    // 3.
    loadCurrentLibrary();
}

void CTPatternDlg::slotHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/pattern_editor.html"));
}

// The same button reads "&Close" when only libraries are edited, so closing the dialog with it
// then ends in Rejected too.
void CTPatternDlg::slotCancel() { reject(); }
