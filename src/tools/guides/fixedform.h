#ifndef PARVANE_FIXEDFORM_H
#define PARVANE_FIXEDFORM_H

#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

// A child of a form laid out at fixed pixel positions; such children are all named "NoName".
template<typename Widget, typename... Args>
Widget *placeOnForm(QWidget *parent, const QRect &geometry, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QStringLiteral("NoName"));
    widget->setGeometry(geometry);
    return widget;
}

#endif
