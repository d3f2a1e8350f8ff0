/*
 * Lets the user choose a chart type and one of its seven subtypes, shown with pictures painted in
 * code. A row change in the type list runs ic_selected(), which rebuilds the subtype view from
 * chartStylePicture() and the text tables. The choice is stored nowhere but in the current rows of
 * the two lists, which type() and subtype() read as numbers from 1. accept() can turn a subtype
 * down before the dialog closes.
 */
#include "charts/dialogs/chartstyle.h"

#include "charts/chartobject.h"
#include "charts/dialogs/chartdialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int chartStyleSubtypes = 7;

// Indexed by subtype - 1. Entries 0 to 2 are the flat forms and 3 to 5 the same forms in depth,
// which is why the texts repeat; only the pictures tell them apart.
const char *const chartStyleBarTexts[chartStyleSubtypes] = {"Column with  a bar shape",
                                                            "Staked column  with a bar shape",
                                                            "100% Staked column  with a bar shape",
                                                            "Column with  a bar shape",
                                                            "Staked column with a bar shape",
                                                            "100% Staked column  with a bar shape",
                                                            "3D Column with a bar shape"};
const char *const chartStylePyramidTexts[chartStyleSubtypes]
        = {"Column with a pyramid shape",
           "Staked column with a pyramid shape",
           "100% Staked column with a pyramid shape",
           "Column with a pyramid shape",
           "Staked column with a pyramid shape",
           "100% Staked column with a pyramid shape",
           "3D Column with a pyramid shape"};

const QColor chartStylePurple(0x80, 0x00, 0x80);

// One column of a subtype picture standing on the base line `base`, x to x + w wide and h
// high; a 3-D column gets a top and a side of depth d.
void drawChartStyleShape(QPainter &p, bool pyramid, int x, int base, int w, int h, int d,
                         const QColor &colour)
{
    p.setPen(QPen(Qt::black, 0));
    if (pyramid) {
        // The tip lies over the middle of the base, moved right by half the depth: with x = 8, w =
        // 10 and d = 4 it is at 8 + 5 + 2 = 15.
        const QPolygon front(
                {QPoint(x, base), QPoint(x + w, base), QPoint(x + w / 2 + d / 2, base - h)});
        p.setBrush(colour);
        p.drawPolygon(front);
        if (d > 0) {
            p.setBrush(colour.darker(150));
            // The side face runs from the front right corner to the back right corner and up to
            // the same tip, darker to look shaded.
            p.drawPolygon(QPolygon({QPoint(x + w, base), QPoint(x + w + d, base - d),
                                    QPoint(x + w / 2 + d / 2, base - h)}));
        }
        return;
    }
    p.setBrush(colour);
    // An outlined drawRect() covers one pixel more than its width and height, so taking 1 off
    // makes the column exactly w by h. Its lowest pixel row is then just above the base line.
    p.drawRect(x, base - h, w - 1, h - 1);
    if (d > 0) {
        p.setBrush(colour.lighter(140));
        // The back edges are the front ones moved d to the right and d up; the top is drawn
        // lighter and the side darker.
        p.drawPolygon(QPolygon({QPoint(x, base - h), QPoint(x + d, base - h - d),
                                QPoint(x + w + d, base - h - d), QPoint(x + w, base - h)}));
        p.setBrush(colour.darker(150));
        p.drawPolygon(QPolygon({QPoint(x + w, base - h), QPoint(x + w + d, base - h - d),
                                QPoint(x + w + d, base - d), QPoint(x + w, base)}));
    }
}

// The 60 x 60 picture of a subtype (1 to 7): columns side by side, stacked, stacked to the
// top, flat or in depth, and for 7 two rows one behind the other.
QPixmap chartStylePicture(bool pyramid, int subtype)
{
    QPixmap picture(60, 60);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const bool deep = subtype >= 4;
    const int d = deep ? 4 : 0;
    // Subtypes 4 to 6 repeat the kinds of 1 to 3: subtype 5 gives 4 % 3 = 1, stacked. Subtype 7
    // would give 0 but returns before kind is used.
    const int kind = (subtype - 1) % 3; // 0 side by side, 1 stacked, 2 stacked to 100 %
    const QColor first = chartStylePurple, second(60, 60, 200);
    const int base = 54;
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(4, base, 56, base);
    p.drawLine(4, base, 4, 6);
    // One pair per column: the height of the first series, then of the second. The stacked forms
    // derive their parts from the same numbers.
    const int heights[3][2] = {{26, 14}, {34, 18}, {20, 24}};
    // The back row is painted first so that the front row covers it. It stands 6 pixels further
    // right and 8 higher; its columns are 20, 24 and 30 high against 26, 34 and 20 in front.
    if (subtype == 7) {
        for (int i = 0; i < 3; ++i)
            drawChartStyleShape(p, pyramid, 14 + 13 * i, base - 8, 10, heights[i][1] + 6, 4,
                                second);
        for (int i = 0; i < 3; ++i)
            drawChartStyleShape(p, pyramid, 8 + 13 * i, base, 10, heights[i][0], 4, first);
        return picture;
    }
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + 16 * i;
        if (kind == 0) {
            drawChartStyleShape(p, pyramid, x, base, 6, heights[i][0], d, first);
            drawChartStyleShape(p, pyramid, x + 6, base, 6, heights[i][1], d, second);
            continue;
        }
        // Halving keeps both parts inside the picture: the first column becomes 26 / 2 + 4 = 17
        // below and 14 / 2 + 4 = 11 above, 28 in all.
        int lower = heights[i][0] / 2 + 4;
        int upper = heights[i][1] / 2 + 4;
        if (kind == 2) {
            const int total = 44;
            // Scales each column to the same height of 44 while keeping its proportions. For parts
            // of 17 and 11 the lower one is 44 * 17 / 28 = 26 and the upper takes the remaining
            // 18, so rounding cannot change the total. Multiplying first matters, as 17 / 28 alone
            // is 0 in whole numbers.
            lower = total * lower / (lower + upper);
            upper = total - lower;
        }
        // The upper series sits on the lower one; a pyramid's upper part is its tip.
        if (pyramid) {
            const int total = lower + upper;
            // The tip is as wide as the full pyramid is at that height. With 17 below and 11 above
            // it is 12 * 11 / 28 = 4 wide and starts (12 - 4) / 2 = 4 pixels in. The whole pyramid
            // is painted in the first colour, then the tip over it in the second, with its depth
            // reduced in the same ratio.
            const int tipWidth = 12 * upper / total;
            drawChartStyleShape(p, true, x, base, 12, total, d, first);
            drawChartStyleShape(p, true, x + (12 - tipWidth) / 2, base - lower, tipWidth, upper,
                                d * upper / total, second);
        } else {
            // The lower part is drawn first, so in the deep forms the upper one covers the top
            // face it stands on.
            drawChartStyleShape(p, false, x, base, 12, lower, d, first);
            drawChartStyleShape(p, false, x, base - lower, 12, upper, d, second);
        }
    }
    return picture;
}

// The 16 x 16 icons of the type list: an upright bar, a pyramid.
QIcon chartStyleTypeIcon(bool pyramid)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QPen(Qt::black, 0));
    if (pyramid) {
        p.setBrush(QColor(192, 192, 192));
        // Two halves meeting at x = 8, grey on the left and purple on the right, make the pyramid
        // look lit from one side.
        p.drawPolygon(QPolygon({QPoint(2, 14), QPoint(8, 1), QPoint(8, 14)}));
        p.setBrush(chartStylePurple);
        p.drawPolygon(QPolygon({QPoint(8, 14), QPoint(8, 1), QPoint(14, 14)}));
    } else {
        p.setBrush(chartStylePurple);
        p.drawRect(5, 2, 6, 12);
    }
    return QIcon(icon);
}

} // namespace

CTChartStyle::CTChartStyle(QWidget *parent, const char *name, bool asDialog) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(asDialog);
    setWindowTitle(QStringLiteral("Chart Style "));
    setFixedSize(340, 290);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto *typeFrame = new QGroupBox(QStringLiteral("Chart Type"), this);
    auto *typeLayout = new QVBoxLayout(typeFrame);
    typeList = new QListWidget(typeFrame);
    typeList->setIconSize(QSize(16, 16));
    typeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typeLayout->addWidget(typeList);
    layout->addWidget(typeFrame);

    auto *subtypeFrame = new QGroupBox(QStringLiteral("Chart Subtype"), this);
    auto *subtypeLayout = new QVBoxLayout(subtypeFrame);
    subtypeView = new QListWidget(subtypeFrame);
    subtypeView->setViewMode(QListView::IconMode);
    subtypeView->setFlow(QListView::LeftToRight);
    subtypeView->setWrapping(true);
    subtypeView->setResizeMode(QListView::Adjust);
    // Static movement, no dragging and no editing keep the entries as fixed choices; the user can
    // only select one.
    subtypeView->setMovement(QListView::Static);
    subtypeView->setIconSize(QSize(60, 60));
    subtypeView->setGridSize(QSize(140, 100));
    subtypeView->setWordWrap(true);
    subtypeView->setDragEnabled(false);
    subtypeView->setAcceptDrops(false);
    subtypeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view takes what its frame leaves, room for a column of pictures at least, and
    // scrolls down through them.
    subtypeView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for one grid cell of 140 pixels plus both frame edges and the scroll bar. Without the
    // last two, the cell would not fit in the visible part.
    subtypeView->setMinimumWidth(subtypeView->gridSize().width() + subtypeView->frameWidth() * 2
                                 + subtypeView->verticalScrollBar()->sizeHint().width());
    subtypeLayout->addWidget(subtypeView);
    layout->addWidget(subtypeFrame, 1);

    typeList->addItem(new QListWidgetItem(chartStyleTypeIcon(false), QStringLiteral("Bar")));
    typeList->addItem(new QListWidgetItem(chartStyleTypeIcon(true), QStringLiteral("Pyramid")));
    // As wide as its longest name, so that no name is cut.
    typeList->setFixedWidth(typeList->sizeHintForColumn(0) + 2 * typeList->frameWidth());
    // Connected before the first row is chosen: the step from no current row to row 0 then runs
    // ic_selected(), which fills the subtype view.
    connect(typeList, &QListWidget::currentRowChanged, this, &CTChartStyle::ic_selected);
    typeList->setCurrentRow(0);

    if (asDialog) {
        auto *buttons = new QHBoxLayout;
        // The buttons get the subtype frame as parent, since they sit in its layout below the
        // view. A wizard page goes without them.
        for (QPushButton *button : ChartDialogs::makeDialogButtons(this, subtypeFrame))
            buttons->addWidget(button);
        subtypeLayout->addLayout(buttons);
    }
}

// 1 is "Bar" and 2 is "Pyramid", following the order in which the constructor adds them. With no
// current row (-1) the result is 0.
int CTChartStyle::type() const { return typeList->currentRow() + 1; }

int CTChartStyle::subtype() const { return subtypeView->currentRow() + 1; }

// Rebuilds the view for the chosen type. For an index that is neither 0 nor 1, such as -1 for no
// row, the view stays empty and subtype() returns 0.
void CTChartStyle::ic_selected(int index)
{
    subtypeView->clear();
    if (index != 0 && index != 1)
        return;
    const bool pyramid = index == 1;
    const char *const *texts = pyramid ? chartStylePyramidTexts : chartStyleBarTexts;
    for (int i = 0; i < chartStyleSubtypes; ++i) {
        auto *item = new QListWidgetItem(QIcon(chartStylePicture(pyramid, i + 1)),
                                         QLatin1String(texts[i]));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        subtypeView->addItem(item);
    }
    // A change of type starts again at subtype 1; the subtype chosen before is not carried over.
    subtypeView->setCurrentRow(0);
}

void CTChartStyle::accept()
{
    // Only the subtype decides, so bars and pyramids are treated alike. On refusal the dialog
    // stays open and the user can choose another subtype.
    if (refusesFullStacks && !CTChartObject::takesNegatives(subtype())) {
        ChartDialogs::warnNegativeValues(this);
        return;
    }
    QDialog::accept();
}

void CTChartStyle::help() { ChartDialogs::showHelp(); }
