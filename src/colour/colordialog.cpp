/*
 * Wraps the toolkit's colour chooser in a modal dialog, next to a check box that stands for the
 * no-colour value. The constructor sets both from the given colour, color() folds them back into
 * one value, and getColor() runs the exchange and overwrites its reference argument with the
 * result.
 */
#include "colour/colordialog.h"

#include "app/messagebox.h"
#include "document/colorvalue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CTColorDialog::CTColorDialog(int model, const QColor &color, QWidget *parent, bool allowTransparent)
    : QDialog(parent)
{
    Q_UNUSED(model)
    setWindowTitle(QStringLiteral("Color Dialog"));
    setModal(true);

    m_chooser = new QColorDialog(this);
    // A QColorDialog is a window of its own by default; Qt::Widget makes it a plain child that the
    // layout below can place.
    m_chooser->setWindowFlags(Qt::Widget);
    m_chooser->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    // The no-colour value is transparent; the chooser shows its colour part.
    m_chooser->setCurrentColor(color.isValid() ? QColor(color.rgb()) : color);

    // Checked for a no-colour start even when hidden, so that OK gives no colour back again.
    m_transparent = new QCheckBox(QStringLiteral("Transparent"), this);
    m_transparent->setChecked(isNoColor(color));
    m_transparent->setVisible(allowTransparent);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser);
    layout->addWidget(m_transparent);
    layout->addWidget(buttons);
}

QColor CTColorDialog::color() const
{
    // A checked box wins, whatever colour the chooser shows.
    return m_transparent->isChecked() ? noColor() : m_chooser->currentColor();
}

QColor CTColorDialog::getColor(int model, QColor &color, QWidget *parent, bool allowTransparent)
{
    CTColorDialog dialog(model, color, parent, allowTransparent);
    // After Cancel the caller's old colour is gone, so a caller that still needs it must keep a
    // copy.
    color = MessageBox::exec(&dialog) == QDialog::Accepted ? dialog.color() : QColor();
    return color;
}
