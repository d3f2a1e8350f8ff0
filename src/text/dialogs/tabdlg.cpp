/*
 * Lets the user edit the tab stops and the default interval of a tab style on a working copy, so
 * the target changes only when OK is accepted and Cancel simply drops the copy. Row i of the list
 * stands for stop i of the copy, and Set and Delete change both together by the index the copy
 * returns. Showing a stop writes its position into the position field, whose text change in turn
 * enables the other controls. Set reads those controls back into a stop.
 */
#include "text/dialogs/tabdlg.h"

#include "app/helplauncher.h"
#include "app/widgets/numberentry.h"
#include "text/dialogs/formwidgets.h"
#include "text/editing/textentryvalidator.h"
#include "text/model/tabstyle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// One character more than 999 needs, so the length alone does not keep an entry within the range.
constexpr int tabFieldLength = 4;
constexpr int tabLeaderCount = 4;

// The NumberEntry attached here is the one the slots fetch again with NumberEntry::of, so a field
// read that way has to be made by this function.
QLineEdit *tabNumberField(QWidget *parent, const QRect &geometry)
{
    auto *field = FormWidgets::placed(new QLineEdit(parent), geometry);
    field->setMaxLength(tabFieldLength);
    NumberEntry::attach(field, 1, 999);
    return field;
}

} // namespace

// The fallback is edited when there is no target. With neither, the dialog still works on a
// default-made style and OK stores nothing.
CTTabDlg::CTTabDlg(QWidget *parent, const char *name, TabStyle *target, TabStyle *fallback)
    : QDialog(parent), m_target(target ? target : fallback), m_working(std::make_unique<TabStyle>())
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    buildForm();
    setWindowTitle(QStringLiteral("Tabs"));
    if (m_target)
        *m_working = *m_target;
    // Rows are added in the order of the stops, because showCurrentStop uses the row number as the
    // stop's index.
    for (int i = 0; i < m_working->count(); ++i)
        m_list->addItem(QString::number(m_working->tabAt(i).Position));
    m_default->setText(QString::number(m_working->DefaultSize));
    // The position field is still empty and has sent no textChanged, so the controls are disabled
    // by hand here.
    enableEditing(false);
    showCurrentStop();
}

CTTabDlg::~CTTabDlg() = default;

void CTTabDlg::buildForm()
{
    setFixedSize(400, 290);

    auto *stops = FormWidgets::placed(new QGroupBox(QStringLiteral("Tab stop position"), this),
                                      QRect(10, 10, 150, 230));
    m_position = tabNumberField(stops, QRect(10, 20, 130, 20));
    m_list = FormWidgets::placed(new QListWidget(stops), QRect(10, 45, 130, 110));
    m_default = tabNumberField(stops, QRect(70, 165, 70, 20));
    FormWidgets::label(stops, QStringLiteral("D&efault"), QRect(10, 165, 55, 20), m_default);
    m_set = FormWidgets::button(stops, QStringLiteral("&Set"), QRect(10, 195, 62, 25));
    m_delete = FormWidgets::button(stops, QStringLiteral("&Delete"), QRect(78, 195, 62, 25));

    m_alignment = FormWidgets::placed(new QComboBox(this), QRect(250, 15, 140, 20));
    m_alignment->addItems(
            {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    m_alignmentLabel = FormWidgets::label(this, QStringLiteral("&Alignment"),
                                          QRect(170, 15, 75, 20), m_alignment);
    m_fill = FormWidgets::placed(new QLineEdit(this), QRect(250, 45, 30, 20));
    // One character at most, as slotSetButton stores only the first.
    m_fill->setMaxLength(1);
    TextEntryValidator::install(m_fill);
    m_fillLabel = FormWidgets::label(this, QStringLiteral("&Fill Char"), QRect(170, 45, 75, 20),
                                     m_fill);

    m_leaders = new QButtonGroup(this);
    const char *const leaderTexts[tabLeaderCount]
            = {"&1 None", "&2 ..............", "&3 _______", "&4 - - - - - -"};
    // The button id is the stop's LineType, so the order of the texts matters: i = 2 is the "&3"
    // option, placed at 75 + 44 = 119.
    for (int i = 0; i < tabLeaderCount; ++i) {
        auto *option
                = FormWidgets::placed(new QRadioButton(QString::fromLatin1(leaderTexts[i]), this),
                                      QRect(170, 75 + 22 * i, 140, 20));
        m_leaders->addButton(option, i);
    }
    leaderButton(0)->setChecked(true);

    auto *bar = FormWidgets::placed(new QGroupBox(QStringLiteral("Bar Style"), this),
                                    QRect(170, 170, 220, 70));
    // Radio buttons exclude their siblings, so having the group box as parent keeps this pair
    // apart from the leader options.
    m_horizontal = FormWidgets::placed(new QRadioButton(QStringLiteral("Ho&rizontal"), bar),
                                       QRect(10, 20, 120, 20));
    m_vertical = FormWidgets::placed(new QRadioButton(QStringLiteral("&Vertical"), bar),
                                     QRect(10, 42, 120, 20));
    m_horizontal->setChecked(true);

    auto *ok = FormWidgets::button(this, QStringLiteral("&OK"), QRect(80, 252, 80, 26));
    ok->setDefault(true);
    auto *cancel = FormWidgets::button(this, QStringLiteral("&Cancel"), QRect(170, 252, 80, 26));
    auto *help = FormWidgets::button(this, QStringLiteral("&Help"), QRect(260, 252, 80, 26));

    // Connected last, so that filling the form above runs no slot.
    connect(m_set, &QPushButton::clicked, this, &CTTabDlg::slotSetButton);
    connect(m_delete, &QPushButton::clicked, this, &CTTabDlg::slotDeleteButton);
    connect(ok, &QPushButton::clicked, this, &CTTabDlg::slotOKButton);
    connect(help, &QPushButton::clicked, this, &CTTabDlg::slotHelpButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemClicked, this, &CTTabDlg::slotListBox);
    connect(m_position, &QLineEdit::textChanged, this, &CTTabDlg::slotTabPsition);
}

// Null for a line type without a button, that is outside 0 to 3. The cast holds because only radio
// buttons are put into the group.
QRadioButton *CTTabDlg::leaderButton(int lineType) const
{
    return static_cast<QRadioButton *>(m_leaders->button(lineType));
}

// The position field and the list are left out: they must stay usable, since a position typed or
// picked there is what enables the rest.
void CTTabDlg::enableEditing(bool on)
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_set), static_cast<QWidget *>(m_delete),
          static_cast<QWidget *>(m_alignmentLabel), static_cast<QWidget *>(m_alignment),
          static_cast<QWidget *>(m_fillLabel), static_cast<QWidget *>(m_fill),
          static_cast<QWidget *>(m_horizontal), static_cast<QWidget *>(m_vertical)})
        w->setEnabled(on);
    for (QAbstractButton *option : m_leaders->buttons())
        option->setEnabled(on);
}

// Without a current row the fields keep what they show.
void CTTabDlg::showCurrentStop()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Selecting comes first, as currentTab is then asked for the stop of this row.
    m_working->selectTab(row);
    const CTTabItem *stop = m_working->currentTab();
    if (!stop)
        return;
    m_position->setText(QString::number(stop->Position));
    m_fill->setText(stop->FillCharacter.isNull() ? QString() : QString(stop->FillCharacter));
    // An alignment the box has no entry for leaves the previous choice standing, as do an unknown
    // line type and line position below.
    if (stop->Alignment >= 0 && stop->Alignment < m_alignment->count())
        m_alignment->setCurrentIndex(stop->Alignment);
    if (QRadioButton *leader = leaderButton(stop->LineType))
        leader->setChecked(true);
    if (stop->LinePosition == 1)
        m_horizontal->setChecked(true);
    else if (stop->LinePosition == 0)
        m_vertical->setChecked(true);
}

// Any text enables the controls, even an unusable number; the value is checked only when Set or
// Delete takes it.
void CTTabDlg::slotTabPsition(const QString &text) { enableEditing(!text.isEmpty()); }

void CTTabDlg::slotSetButton()
{
    // 1.
    int position = 0;
    if (!NumberEntry::of(m_position)->takeWhole(m_position, &position))
        return;
    // 2.
    const QString fill = m_fill->text();
    const QChar fillCharacter = fill.isEmpty() ? QChar() : fill.at(0);
    // An empty field gives a null character with fill type 1, a typed one gives that character
    // with type 0.
    const qint32 fillType = fill.isEmpty() ? 1 : 0;
    // checkedId is -1 when no option is checked, which is stored as 0, the first leader.
    const qint32 lineType = std::max(m_leaders->checkedId(), 0);
    const qint32 linePosition = m_horizontal->isChecked() ? 1 : 0;
    // 3.
    const int index = m_working->addTab(position, m_alignment->currentIndex(), fillCharacter,
                                        fillType, lineType, linePosition, 0);
    // Inserting at the index the working copy returned keeps rows and stops in step; a negative
    // index adds no row.
    if (index >= 0)
        m_list->insertItem(index, QString::number(position));
    // 4.
    showCurrentStop();
    // The next number typed replaces the one shown.
    m_position->selectAll();
}

// The stop is found by the number in the position field, not by the selected row, so a position
// without a stop deletes nothing.
void CTTabDlg::slotDeleteButton()
{
    int position = 0;
    if (!NumberEntry::of(m_position)->takeWhole(m_position, &position))
        return;
    const int index = m_working->removeTab(position);
    if (index < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(index);
    showCurrentStop();
}

void CTTabDlg::slotListBox(QListWidgetItem *item)
{
    if (item)
        m_list->setCurrentItem(item);
    showCurrentStop();
    m_position->selectAll();
    m_position->setFocus();
}

void CTTabDlg::slotOKButton()
{
    // 1., 2. A refused sign, or a number past the top, keeps the dialog open, the field
    // saying why; below 1 is the default interval.
    NumberEntry *entry = NumberEntry::of(m_default);
    const NumberEntry::Reading typed = entry->read(m_default->text());
    int interval = TabStyle::defaultInterval;
    // An out-of-range reading whose value equals the minimum, here 1, is taken as too low. It and
    // an empty field leave interval at the default set above.
    const bool below = typed.verdict == NumberEntry::Verdict::Empty
            || (typed.verdict == NumberEntry::Verdict::OutOfRange
                && typed.value == entry->minimum());
    // takeWhole runs only for entries that are not too low, and writes the accepted number into
    // interval.
    if (!below && !entry->takeWhole(m_default, &interval))
        return;
    // Reached only once the interval is settled, so a refused entry leaves both the working copy
    // and the target as they were.
    m_working->DefaultSize = interval;
    // 3., 4.
    if (m_target)
        *m_target = *m_working;
    // 1 is QDialog::Accepted, while Cancel ends with Rejected, 0.
    done(1);
}

void CTTabDlg::slotHelpButton()
{
    showHelpPage(QStringLiteral("Paragraph_Formatting/paragraph_tabs.html"));
}
