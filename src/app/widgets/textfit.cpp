/*
 * Measures the text of labels, check boxes, radio buttons and push buttons against the width their
 * frame or style leaves it, and widens those that fall short. growControlsToShowText() asks
 * textShortfall() about the widgets below the parent, and the widget's type decides how the room
 * is measured. Texts, fonts and sizes must be set before the call, since it measures only once.
 */
#include "app/widgets/textfit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

int textWidth(const QWidget *control, const QString &text)
{
    return control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// The width the style leaves a button's text.
int buttonTextRoom(const QAbstractButton *button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    int room = button->style()->subElementRect(contents, &option, button).width();
    // The contents rectangle holds icon and text together, so the icon and a gap of 4 come off: 70
    // with an icon 16 wide leaves 50.
    if (!option.icon.isNull())
        room -= option.iconSize.width() + 4;
    return room;
}

int labelTextRoom(const QLabel *label)
{
    int indent = label->indent();
    // A negative indent lets QLabel choose its own: half an x with a frame, none without.
    if (indent < 0)
        indent = label->frameWidth() > 0
                ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

} // namespace

int textShortfall(const QWidget *control)
{
    int need = 0;
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (!label->wordWrap() && !label->text().isEmpty())
            need = textWidth(label, label->text()) - labelTextRoom(label);
    } else if (auto *box = qobject_cast<const QCheckBox *>(control)) {
        need = textWidth(box, box->text()) - buttonTextRoom(box, QStyle::SE_CheckBoxContents);
    } else if (auto *radio = qobject_cast<const QRadioButton *>(control)) {
        need = textWidth(radio, radio->text())
                - buttonTextRoom(radio, QStyle::SE_RadioButtonContents);
    } else if (auto *button = qobject_cast<const QPushButton *>(control)) {
        if (!button->text().isEmpty())
            need = textWidth(button, button->text())
                    - buttonTextRoom(button, QStyle::SE_PushButtonContents);
    }
    // Spare room comes out negative and counts as 0: a text of 75 lacks 15 in a room of 60 and
    // nothing in 90.
    return std::max(0, need);
}

void growControlsToShowText(QWidget *parent)
{
    for (QWidget *control : parent->findChildren<QWidget *>()) {
        if (const int more = textShortfall(control))
            control->resize(control->width() + more, control->height());
    }
}
