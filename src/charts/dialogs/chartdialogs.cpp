/*
 * Builds the controls the chart dialogs share and connects the OK, Cancel and Help buttons. Box
 * indexes and button ids carry meaning for the callers: an index in the pen style box is a
 * Qt::PenStyle number, and a radio button's id is its place in the list of texts. The widgets
 * belong to their Qt parents, so callers keep plain pointers.
 */
#include "charts/dialogs/chartdialogs.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace ChartDialogs {

void showHelp() { showHelpPage(QLatin1String(helpPage)); }

QComboBox *makePenStyleBox(QWidget *parent, const QPoint &pos, const QSize &size)
{
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    // The order follows Qt::PenStyle from NoPen (0) to DashDotDotLine (5), because callers cast
    // the index to the enum.
    box->addItems({QStringLiteral("NoLine"), QStringLiteral("SolidLine"),
                   QStringLiteral("DashLine"), QStringLiteral("DotLine"),
                   QStringLiteral("DashDotLine"), QStringLiteral("DashDotDotLine")});
    box->setGeometry(QRect(pos, size));
    return box;
}

bool isPenStyleIndex(int index)
{
    // Keeps out -1, a box with no current entry, and Qt::CustomDashLine, which has no entry.
    return index >= int(Qt::NoPen) && index <= int(Qt::DashDotDotLine);
}

void showPenStyle(QComboBox *box, int style)
{
    if (isPenStyleIndex(style))
        box->setCurrentIndex(style);
}

QButtonGroup *makeRadioGroup(QWidget *parent, const QString &title, const QStringList &texts,
                             int columns, const QPoint &pos, const QSize &size)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setGeometry(QRect(pos, size));
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    auto *group = new QButtonGroup(frame);
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QRadioButton(texts.at(i), frame);
        group->addButton(button, i);
        // Fills row by row: with 2 columns, button 3 lands in row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
    }
    // The list of texts must hold at least one entry, or there is no button 0 to check.
    group->button(0)->setChecked(true);
    return group;
}

std::array<QPushButton *, 3> makeDialogButtons(QDialog *dialog, QWidget *parent)
{
    std::array<QPushButton *, 3> buttons {new QPushButton(QStringLiteral("OK"), parent),
                                          new QPushButton(QStringLiteral("Cancel"), parent),
                                          new QPushButton(QStringLiteral("Help"), parent)};
    buttons[0]->setDefault(true);
    // accept() is virtual, so a dialog that overrides it can still refuse to close.
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(buttons[2], &QPushButton::clicked, dialog, &showHelp);
    return buttons;
}

void warnNegativeValues(QWidget *parent)
{
    MessageBox::warning(parent, QStringLiteral("Error"),
                        QStringLiteral("Please Input + numbers \n this diagam not building "
                                       "diagram \n\n"),
                        QStringLiteral("Try again"));
}

} // namespace ChartDialogs
