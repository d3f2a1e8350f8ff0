/*
 * Edits three values in a modal form: whether objects snap to guides, from what distance, and a
 * colour. The first two live in their controls, while the colour is kept in m_color because no
 * control holds it. setOptions loads all three and the getters read them back; a colour picked
 * here changes only the dialog's own copy until the caller fetches it.
 */
#include "tools/guides/guidelinesopt.h"

#include "app/helplauncher.h"
#include "app/widgets/numberinput.h"
#include "app/widgets/textfit.h"
#include "colour/pickers/colordialog.h"
#include "tools/guides/fixedform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

CTGuideLinesOpt::CTGuideLinesOpt(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Guidelines Options"));
    setFixedSize(240, 225);

    m_snap = placeOnForm<QCheckBox>(this, QRect(25, 15, 195, 30),
                                    QStringLiteral("Snap Object to Guidelines"));
    m_snap->setChecked(true);
    m_label = placeOnForm<QLabel>(this, QRect(55, 55, 100, 20),
                                  QStringLiteral("Snapping Distance"));
    m_distance = placeOnForm<WholeSpinBox>(this, QRect(165, 55, 50, 20));
    // Set before the value, which is clamped to it; a distance of 0 cannot be entered.
    m_distance->setRange(1, 99);
    m_distance->setValue(15);
    auto *colorButton = placeOnForm<QPushButton>(this, QRect(20, 95, 205, 30),
                                                 QStringLiteral("Set Default Color"));
    auto *ok = placeOnForm<QPushButton>(this, QRect(30, 175, 50, 30), QStringLiteral("OK"));
    auto *cancel
            = placeOnForm<QPushButton>(this, QRect(100, 175, 50, 30), QStringLiteral("Cancel"));
    auto *help = placeOnForm<QPushButton>(this, QRect(170, 175, 50, 30), QStringLiteral("Help"));
    ok->setDefault(true);

    connect(m_snap, &QCheckBox::clicked, this, &CTGuideLinesOpt::slotClickedCheckBox);
    connect(colorButton, &QPushButton::clicked, this, &CTGuideLinesOpt::slotClickedColorButton);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CTGuideLinesOpt::slotHelp);
    // Comes after the last control is placed, as it is handed the whole form.
    growControlsToShowText(this);
}

void CTGuideLinesOpt::setOptions(bool snap, int distance, const QColor &color)
{
    setSnap(snap);
    setSnappingDistance(distance);
    setColor(color);
}

int CTGuideLinesOpt::snappingDistance() const { return m_distance->value(); }

bool CTGuideLinesOpt::isSnap() const { return m_snap->isChecked(); }

void CTGuideLinesOpt::setSnap(bool on) { m_snap->setChecked(on); }

// The box clamps the distance: 0 becomes 1 and 150 becomes 99.
void CTGuideLinesOpt::setSnappingDistance(int distance) { m_distance->setValue(distance); }

// The distance has no effect while snapping is off, so its label and box follow the check box.
void CTGuideLinesOpt::slotClickedCheckBox()
{
    const bool on = m_snap->isChecked();
    m_label->setEnabled(on);
    m_distance->setEnabled(on);
}

void CTGuideLinesOpt::slotClickedColorButton()
{
    QColor color = m_color;
    const QColor chosen = CTColorDialog::getColor(0, color, this, false);
    // An invalid result leaves the present colour as it was.
    if (chosen.isValid())
        m_color = chosen;
}

// Opens the same page as the help button of the copy dialog.
void CTGuideLinesOpt::slotHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/guidelines_options.html"));
}
