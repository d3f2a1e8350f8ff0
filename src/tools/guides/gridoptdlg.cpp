/*
 * Lays out the grid form at fixed pixel positions and carries a CTGridSettings record in and out
 * of it. The constructor creates the controls in their starting states and wires clicks to slots
 * that enable or disable dependent fields. setGridSettings loads a record into the controls and
 * gridSettings builds a new one from them. The form keeps no reference to the record it was given,
 * so cancelling changes nothing outside the dialog.
 */
#include "tools/guides/gridoptdlg.h"

#include "app/helplauncher.h"
#include "app/widgets/numberinput.h"
#include "tools/guides/fixedform.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QLabel *label(QWidget *parent, const char *text, const QRect &geometry)
{
    return placeOnForm<QLabel>(parent, geometry, QLatin1String(text));
}

// A thin sunken line that runs on from a section title to the form's right side.
void rule(QWidget *parent, const QRect &geometry)
{
    auto *frame = placeOnForm<QFrame>(parent, geometry);
    frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
}

QSpinBox *spin(QWidget *parent, int minimum, int value, const QRect &geometry)
{
    QSpinBox *box = placeOnForm<WholeSpinBox>(parent, geometry);
    // The range goes in before the value, because setValue clamps to whatever range is in force.
    // Every number on this form tops out at 99; only the minimum varies.
    box->setRange(minimum, 99);
    box->setValue(value);
    return box;
}

} // namespace

CTGridOptDlg::CTGridOptDlg(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Grid Options"));
    setFixedSize(270, 430);

    label(this, "Snap to", QRect(20, 10, 60, 30));
    rule(this, QRect(80, 25, 170, 4));
    m_snap = placeOnForm<QCheckBox>(this, QRect(40, 40, 140, 30),
                                    QStringLiteral("Snap Object to Grid "));
    label(this, "Grid Settings", QRect(20, 80, 100, 30));
    rule(this, QRect(100, 94, 150, 4));
    label(this, "Horizontal spacing:", QRect(34, 105, 120, 20));
    m_horizontalSpacing = spin(this, 1, 1, QRect(170, 107, 50, 21));
    label(this, "Vertical spacing:", QRect(34, 136, 100, 20));
    m_verticalSpacing = spin(this, 0, 1, QRect(170, 136, 50, 21));
    label(this, "Grid Origin", QRect(20, 160, 100, 30));
    rule(this, QRect(100, 174, 150, 4));
    m_useMargins
            = placeOnForm<QCheckBox>(this, QRect(40, 190, 100, 30), QStringLiteral("Use Margins"));
    m_useMargins->setChecked(true);
    m_horizontalOriginLabel = label(this, "Horizontal origin:", QRect(60, 220, 100, 20));
    m_horizontalOrigin = spin(this, 0, 3, QRect(170, 219, 50, 21));
    m_verticalOriginLabel = label(this, "Vertical origin:", QRect(60, 250, 100, 20));
    m_verticalOrigin = spin(this, 0, 2, QRect(170, 250, 50, 21));
    // The origins count only without margins, and Use Margins has just been checked, so they start
    // disabled. slotUseMarg switches the same four controls.
    for (QWidget *w :
         {static_cast<QWidget *>(m_horizontalOriginLabel),
          static_cast<QWidget *>(m_horizontalOrigin), static_cast<QWidget *>(m_verticalOriginLabel),
          static_cast<QWidget *>(m_verticalOrigin)})
        w->setEnabled(false);
    m_display = placeOnForm<QCheckBox>(this, QRect(20, 270, 180, 30),
                                       QStringLiteral("Display Gridlines on Screen"));
    rule(this, QRect(196, 285, 50, 4));
    m_verticalLines = placeOnForm<QCheckBox>(this, QRect(40, 300, 110, 30),
                                             QStringLiteral("Vertical every:"));
    m_verticalLines->setChecked(true);
    m_verticalEvery = spin(this, 0, 1, QRect(170, 305, 50, 21));
    m_horizontalEveryLabel = label(this, "Horizontal every:", QRect(60, 334, 100, 20));
    m_horizontalEvery = spin(this, 0, 1, QRect(170, 335, 50, 21));
    // The display box starts unchecked, so the controls that depend on it start disabled, even
    // though the vertical box among them is already checked.
    for (QWidget *w :
         {static_cast<QWidget *>(m_verticalLines), static_cast<QWidget *>(m_verticalEvery),
          static_cast<QWidget *>(m_horizontalEveryLabel),
          static_cast<QWidget *>(m_horizontalEvery)})
        w->setEnabled(false);

    auto *ok = placeOnForm<QPushButton>(this, QRect(30, 390, 60, 30), QStringLiteral("Ok"));
    auto *cancel
            = placeOnForm<QPushButton>(this, QRect(110, 390, 60, 30), QStringLiteral("Cancel"));
    auto *help = placeOnForm<QPushButton>(this, QRect(190, 390, 60, 30), QStringLiteral("Help"));
    // Enter presses Ok unless another button has the focus.
    ok->setDefault(true);

    connect(m_useMargins, &QCheckBox::clicked, this, &CTGridOptDlg::slotUseMarg);
    connect(m_display, &QCheckBox::clicked, this, &CTGridOptDlg::slotDisplay);
    connect(m_verticalLines, &QCheckBox::clicked, this, &CTGridOptDlg::slotVerEvery);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CTGridOptDlg::slotPushButtonHelp);
}

// The spin boxes clamp what they are given, so a spacing of 120 loaded here comes back from
// gridSettings as 99.
void CTGridOptDlg::setGridSettings(const CTGridSettings &settings)
{
    m_horizontalSpacing->setValue(settings.horizontalSpacing);
    m_verticalSpacing->setValue(settings.verticalSpacing);
    m_horizontalOrigin->setValue(settings.horizontalOrigin);
    m_verticalOrigin->setValue(settings.verticalOrigin);
    m_verticalEvery->setValue(settings.verticalEvery);
    m_horizontalEvery->setValue(settings.horizontalEvery);
    m_snap->setChecked(settings.snap);
    m_useMargins->setChecked(settings.useMargins);
    m_display->setChecked(settings.display);
    m_verticalLines->setChecked(settings.verticalLines);
}

// Disabled controls are read like the others. Origins typed earlier therefore survive in the
// record while margins are in use, and come back when margins are switched off.
CTGridSettings CTGridOptDlg::gridSettings() const
{
    CTGridSettings s;
    s.snap = m_snap->isChecked();
    s.horizontalSpacing = m_horizontalSpacing->value();
    s.verticalSpacing = m_verticalSpacing->value();
    s.useMargins = m_useMargins->isChecked();
    s.horizontalOrigin = m_horizontalOrigin->value();
    s.verticalOrigin = m_verticalOrigin->value();
    s.display = m_display->isChecked();
    s.verticalLines = m_verticalLines->isChecked();
    s.verticalEvery = m_verticalEvery->value();
    s.horizontalEvery = m_horizontalEvery->value();
    return s;
}

void CTGridOptDlg::slotUseMarg()
{
    // Inverted on purpose: drawGrid takes both origins as 0 while margins are used, so the fields
    // have an effect only when the box is off.
    const bool on = !m_useMargins->isChecked();
    m_horizontalOriginLabel->setEnabled(on);
    m_horizontalOrigin->setEnabled(on);
    m_verticalOriginLabel->setEnabled(on);
    m_verticalOrigin->setEnabled(on);
}

void CTGridOptDlg::slotDisplay()
{
    const bool on = m_display->isChecked();
    m_verticalLines->setEnabled(on);
    m_horizontalEveryLabel->setEnabled(on);
    m_verticalEvery->setEnabled(on);
    m_horizontalEvery->setEnabled(on);
    // The vertical count was just enabled with the rest; slotVerEvery disables it again if the
    // vertical box is unchecked. It must not run when display is off, or a checked vertical box
    // would enable the count among disabled controls.
    if (on)
        slotVerEvery();
}

// Looks at the vertical box alone, which the user can click only while display is on.
void CTGridOptDlg::slotVerEvery() { m_verticalEvery->setEnabled(m_verticalLines->isChecked()); }

void CTGridOptDlg::slotPushButtonHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/grid_options.html"));
}
