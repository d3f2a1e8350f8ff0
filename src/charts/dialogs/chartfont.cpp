/*
 * Edits a chart's tick marks, axis, pen and label font directly in the public format member, which
 * the slots update as the user works. One form serves as modal dialog and as wizard page; asDialog
 * chooses the positions, and whether OK, Cancel and Help exist. The page loads the default format
 * itself, while a dialog starts with an empty pen and font, so its caller has to copy a format in
 * and call updateControls() to show it.
 */
#include "charts/dialogs/chartfont.h"

#include "app/widgets/numberinput.h"
#include "calendar/calfontchoice.h"
#include "charts/dialogs/chartdialogs.h"
#include "colour/pickers/colordialog.h"
#include "text/model/fontattr.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

// One radio button group of the form, with a position for each of the two layouts: pagePos in the
// wizard, dialogPos in the dialog.
struct ChartFontGroup
{
    const char *title;
    QStringList texts;
    int columns;
    QPoint pagePos;
    QPoint dialogPos;
    QSize size;
};

// The position of a text is the button id and so the number stored in the format: 0 "None", 1
// "Cross", 2 "Outside", 3 "Inside". Reordering the texts would change what existing formats show.
const QStringList chartFontTickTypes {QStringLiteral("None"), QStringLiteral("Cross"),
                                      QStringLiteral("Outside"), QStringLiteral("Inside")};

} // namespace

CTChartFont::CTChartFont(QWidget *parent, const char *name, bool asDialog) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(asDialog);
    setWindowTitle(QStringLiteral("Chart Properties"));

    const ChartFontGroup groups[5] = {
            {"Major tick mark type", chartFontTickTypes, 2, {40, 0}, {0, 0}, {150, 80}},
            {"Minor tick mark type", chartFontTickTypes, 2, {40, 85}, {0, 80}, {150, 80}},
            {"Tick mark label",
             {QStringLiteral("None"), QStringLiteral("Values")},
             2,
             {240, 0},
             {0, 160},
             {150, 50}},
            {"Axis Location ",
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
             4,
             {240, 55},
             {0, 210},
             {150, 50}},
            {"Values Position",
             {QStringLiteral("Right"), QStringLiteral("Left")},
             2,
             {240, 110},
             {0, 260},
             {150, 50}},
    };
    // Runs parallel to the groups table: entry i handles the clicks of group i. The two orders
    // must match each other, and also the order of the values in updateControls().
    void (CTChartFont::*const groupSlots[5])(int)
            = {&CTChartFont::slotBg1, &CTChartFont::slotBg2, &CTChartFont::slotBg3,
               &CTChartFont::slotBg4, &CTChartFont::slotBg5};
    for (int i = 0; i < 5; ++i) {
        const ChartFontGroup &g = groups[i];
        m_groups[i] = ChartDialogs::makeRadioGroup(this, QLatin1String(g.title), g.texts, g.columns,
                                                   asDialog ? g.dialogPos : g.pagePos, g.size);
        connect(m_groups[i], &QButtonGroup::idClicked, this, groupSlots[i]);
    }

    const auto at = [asDialog](QPoint page, QPoint dialog) { return asDialog ? dialog : page; };
    m_major = new WholeSpinBox(this);
    // The range is set before the signal is connected. Raising the minimum to 2 can change the
    // value, and slotMax() would then use m_minor, which is still null here.
    m_major->setRange(2, 100);
    m_major->setGeometry(QRect(at({70, 200}, {160, 5}), QSize(100, 20)));
    connect(m_major, &QSpinBox::valueChanged, this, &CTChartFont::slotMax);
    m_minor = new WholeSpinBox(this);
    m_minor->setRange(0, 100);
    m_minor->setGeometry(QRect(at({70, 230}, {160, 30}), QSize(100, 20)));
    connect(m_minor, &QSpinBox::valueChanged, this, &CTChartFont::slotMid);

    m_penBox = ChartDialogs::makePenStyleBox(this, at({70, 260}, {160, 55}), QSize(100, 30));
    // The style follows the entry the user highlights, as well as the one chosen by key.
    connect(m_penBox, &QComboBox::highlighted, this, &CTChartFont::slotPen);
    connect(m_penBox, &QComboBox::activated, this, &CTChartFont::slotPen);

    m_penColor = new QPushButton(QStringLiteral("Pen Color"), this);
    m_penColor->setGeometry(QRect(at({270, 210}, {160, 90}), QSize(100, 30)));
    connect(m_penColor, &QPushButton::clicked, this, &CTChartFont::slotPenColor);
    m_font = new QPushButton(QStringLiteral("Font"), this);
    m_font->move(at({270, 260}, {160, 125}));
    m_font->resize(m_font->sizeHint());
    connect(m_font, &QPushButton::clicked, this, &CTChartFont::slotFont);

    if (asDialog) {
        const QPoint places[3] = {{160, 170}, {160, 220}, {160, 270}};
        const auto buttons = ChartDialogs::makeDialogButtons(this, this);
        for (int i = 0; i < 3; ++i) {
            buttons[size_t(i)]->move(places[i]);
            buttons[size_t(i)]->resize(buttons[size_t(i)]->sizeHint());
        }
        // The groups reach down to 260 + 50 = 310 and the controls of fixed width reach right to
        // 160 + 100 = 260, so both fit into 270 x 320.
        setFixedSize(270, 320);
        // Empty until the caller copies the chart's format in.
        format.pen = QPen();
        format.font = QFont();
        format.textColor = QColor();
    } else {
        // The controls stand at fixed places: the page reaches as far as the rightmost and
        // lowest of them.
        setMinimumSize(370, 290);
        format = ChartFormat();
        updateControls();
    }
}

void CTChartFont::updateControls()
{
    // Listed in the order of the groups. The flags turn into ids 0 and 1, so valuesOnLeft checks
    // "Left" when true. The axis location is an id as well, counted from 0: location 2 checks the
    // button labelled "3".
    const int checked[5] = {format.majorTickType, format.minorTickType, format.showTickLabels,
                            format.axisLocation, format.valuesOnLeft};
    for (int i = 0; i < 5; ++i) {
        // A number without a button gives null, and the group then keeps the button it had.
        if (QAbstractButton *button = m_groups[i]->button(checked[i]))
            button->setChecked(true);
    }
    // The major count goes first, because a change of it resets the maximum of the minor box
    // through slotMax(). Set the other way round, a minor count of 4 would be cut to 3 if the box
    // still had a maximum of 3 from before.
    m_major->setValue(format.majorCount);
    m_minor->setValue(format.minorCount);
    ChartDialogs::showPenStyle(m_penBox, int(format.pen.style()));
}

// The minor count may go up to half the major count, rounded down: a major count of 7 allows 3.
// Raising the major count only widens the range and leaves the minor count alone.
void CTChartFont::slotMax(int value)
{
    format.majorCount = value;
    // Lowering the maximum may lower the minor count, which then reaches slotMid.
    m_minor->setMaximum(value / 2);
}

void CTChartFont::slotMid(int value) { format.minorCount = value; }

void CTChartFont::slotPen(int index)
{
    if (ChartDialogs::isPenStyleIndex(index))
        format.pen.setStyle(Qt::PenStyle(index));
}

void CTChartFont::slotBg1(int id) { format.majorTickType = id; }

void CTChartFont::slotBg2(int id) { format.minorTickType = id; }

// Id 0 is "None", so any other button turns the labels on.
void CTChartFont::slotBg3(int id) { format.showTickLabels = id != 0; }

void CTChartFont::slotBg4(int id) { format.axisLocation = id; }

void CTChartFont::slotBg5(int id) { format.valuesOnLeft = id != 0; }

void CTChartFont::slotPenColor()
{
    QColor color = format.pen.color();
    // A cancelled colour dialog answers an invalid colour: the pen keeps its own.
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    if (chosen.isValid())
        format.pen.setColor(chosen);
}

// Carries the font through a FontAttr, the form the font chooser works on, and back. Fields are
// copied one by one in both directions, so a new font property needs a line in each half.
void CTChartFont::slotFont()
{
    FontAttr attributes;
    attributes.family = format.font.family();
    // A QFont sized in pixels reports a point size of -1; the attributes then keep their own
    // default size.
    if (format.font.pointSize() > 0)
        attributes.pointSize = format.font.pointSize();
    attributes.italic = format.font.italic();
    // Only two weights survive the trip: a font heavier than Normal, such as DemiBold, goes in as
    // bold and comes back as QFont::Bold.
    attributes.weight
            = format.font.weight() > QFont::Normal ? FontAttr::boldWeight : FontAttr::normalWeight;
    attributes.underline = format.font.underline();
    attributes.strikeOut = format.font.strikeOut();
    attributes.color = format.textColor;
    attributes.Inherited &= ~quint16(0x1000 | BaseAttr::ColorBit);
    // Leaving here when the chooser returns false keeps the format as it was, since nothing has
    // been copied back yet.
    if (!chooseCalendarFont(this, &attributes))
        return;
    // The existing font is changed in place, so properties that FontAttr does not carry here, such
    // as letter spacing, stay as they are.
    format.font.setFamily(attributes.family);
    // QFont takes only point sizes above 0, so without one the font keeps its size.
    if (attributes.pointSize > 0)
        format.font.setPointSize(attributes.pointSize);
    format.font.setItalic(attributes.italic);
    format.font.setWeight(attributes.isBold() ? QFont::Bold : QFont::Normal);
    format.font.setUnderline(attributes.underline);
    format.font.setStrikeOut(attributes.strikeOut);
    format.textColor = attributes.color;
}

void CTChartFont::help() { ChartDialogs::showHelp(); }
