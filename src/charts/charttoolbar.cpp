/*
 * Fills the Object Bar with the spin boxes and buttons of one chart, and reads, sets and removes
 * them on request. build() gets the bar from the main window, adds the items in display order,
 * then connects the boxes to the chart's slots. The boxes are kept in m_fields as QPointers, so a
 * box deleted with its bar reads as null, and value(), setValue() and setEnabled() can be called
 * while no chart tool bar exists. A user's edit reaches the chart through signals, while
 * setValue() works silently in the other direction.
 */
#include "charts/charttoolbar.h"

#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/numberinput.h"
#include "charts/chartobject.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Small pictures of the dialogs' subjects: axes, a grid of values, bars, a filled bar.
QPixmap buttonPicture(int id)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 0));
    switch (id) {
    case CTChartToolBar::PropertiesButton:
        p.drawLine(3, 1, 3, 14);
        p.drawLine(3, 14, 15, 14);
        for (int y = 3; y < 14; y += 3)
            p.drawLine(1, y, 3, y);
        break;
    case CTChartToolBar::DataButton:
        // Lines at 1, 8 and 15 in both directions make a grid of two by two cells.
        for (int i = 1; i <= 15; i += 7)
            p.drawLine(1, i, 15, i);
        for (int i = 1; i <= 15; i += 7)
            p.drawLine(i, 1, i, 15);
        break;
    case CTChartToolBar::StyleButton:
        p.setBrush(QColor(0x80, 0x00, 0x80));
        // Top and height of each bar add up to 14 (8 + 6, 3 + 11, 6 + 8), so the three stand on
        // one base line.
        p.drawRect(2, 8, 3, 6);
        p.drawRect(6, 3, 3, 11);
        p.drawRect(10, 6, 3, 8);
        break;
    default:
        p.setBrush(QBrush(Qt::black, Qt::Dense5Pattern));
        p.drawRect(3, 2, 9, 12);
        break;
    }
    return pixmap;
}

void addLabel(CTDockBar *bar, const char *name, const char *text, int width, int id)
{
    auto *label = new QLabel(QString::fromLatin1(text), bar->contentWidget());
    label->setObjectName(QLatin1String(name));
    bar->addWidget(label, width, 20, id);
}

} // namespace

CTDockBar *CTChartToolBar::objectBar() const
{
    CTParvane *window = CTParvane::instance();
    return window ? window->objectBar() : nullptr;
}

bool CTChartToolBar::objectBarEmpty() const
{
    const CTDockBar *bar = objectBar();
    if (!bar)
        return true;
    // The plain placeholder that keeps an empty bar's size is no tool's widget.
    for (const DockItem &item : bar->items()) {
        // The exact class is compared: a bare QWidget is passed over, while a subclass with its
        // own meta-object, such as QLabel, makes the bar count as used.
        if (!item.separator && item.widget
            && item.widget->metaObject() != &QWidget::staticMetaObject)
            return false;
    }
    return true;
}

QSpinBox *CTChartToolBar::addField(CTDockBar *bar, int id, int width, int maximum,
                                   const char *suffix)
{
    auto *field = new WholeSpinBox(bar->contentWidget());
    // Width and depth start at 30 per cent, angles at 0.
    field->setRange(id == WidthField || id == DepthField ? 30 : 0, maximum);
    field->setSingleStep(1);
    field->setSuffix(QLatin1String(suffix));
    field->setFocusPolicy(Qt::ClickFocus);
    // A typed value is one change, taken on Return or when the field is left; a Return that
    // changes nothing is none.
    field->setKeyboardTracking(false);
    bar->addWidget(field, width, 20, id);
    return field;
}

CTDockToolButton *CTChartToolBar::addButton(CTDockBar *bar, CTChartObject *chart, int id,
                                            const char *tip, const char *slot)
{
    auto *button = new CTDockToolButton(buttonPicture(id), QString::fromLatin1(tip), chart, slot,
                                        bar->contentWidget());
    button->setTextLabel(QString::fromLatin1(tip), true);
    bar->addWidget(button, 20, 20, id);
    return button;
}

void CTChartToolBar::build(CTChartObject *chart)
{
    CTParvane *window = CTParvane::instance();
    if (!window || !chart)
        return;
    CTDockBar *bar = window->getObjectBar(true, true);
    addLabel(bar, "Width", "Width:", 50, WidthLabel);
    m_fields[WidthBox] = addField(bar, WidthField, 60, 100, " %");
    addLabel(bar, "Depth", "Depth:", 50, DepthLabel);
    m_fields[DepthBox] = addField(bar, DepthField, 60, 100, " %");
    bar->addSeparator();
    addLabel(bar, "X", "X:", 20, XLabel);
    m_fields[XBox] = addField(bar, XField, 50, 360, "");
    addLabel(bar, "Y", "Y:", 20, YLabel);
    m_fields[YBox] = addField(bar, YField, 50, 360, "");
    addLabel(bar, "Z", "Z:", 20, ZLabel);
    m_fields[ZBox] = addField(bar, ZField, 50, 360, "");
    bar->addSeparator();
    addButton(bar, chart, PropertiesButton, "Chart Properties", SLOT(slotFontline()));
    bar->addSeparator();
    addButton(bar, chart, DataButton, "Chart Data", SLOT(slotDGrid()));
    bar->addSeparator();
    addButton(bar, chart, StyleButton, "Chart Style", SLOT(slotDStyle()));
    addButton(bar, chart, FormattingButton, "Chart Formatting", SLOT(slotDFill()));

    // Connected only after the ranges are set: setRange() lifts a new width or depth box from 0 to
    // 30, and that signal would otherwise reach the chart as an edit.
    QObject::connect(m_fields[WidthBox], &QSpinBox::valueChanged, chart, &CTChartObject::slotWidth);
    QObject::connect(m_fields[DepthBox], &QSpinBox::valueChanged, chart, &CTChartObject::slotDepth);
    // The three angle boxes share one slot, and its argument does not tell which box changed.
    for (Box box : {XBox, YBox, ZBox})
        QObject::connect(m_fields[box], &QSpinBox::valueChanged, chart, &CTChartObject::slotRotate);
    window->updateObjectBar();
}

void CTChartToolBar::clear()
{
    CTParvane *window = CTParvane::instance();
    // Only a chart tool bar is taken down: another tool's bar stays.
    CTDockBar *bar = objectBar();
    // The widget itself is compared, so another widget under the same id does not pass for the box
    // built here. The null test comes first because two nulls would compare equal.
    if (!window || !bar || !m_fields[WidthBox] || bar->findWidget(WidthField) != m_fields[WidthBox])
        return;
    window->getObjectBar(true, true);
    window->updateObjectBar();
}

QSpinBox *CTChartToolBar::field(Box box) const { return m_fields[box]; }

int CTChartToolBar::value(Box box) const { return m_fields[box] ? m_fields[box]->value() : 0; }

void CTChartToolBar::setValue(Box box, int value)
{
    if (QSpinBox *f = m_fields[box]) {
        // Without the blocker, showing a value would run the chart's slot like a user's edit. The
        // range still applies: 20 set in the width box shows as 30.
        const QSignalBlocker blocker(f);
        f->setValue(value);
    }
}

void CTChartToolBar::setEnabled(Box box, bool enabled)
{
    if (QSpinBox *f = m_fields[box])
        f->setEnabled(enabled);
}
