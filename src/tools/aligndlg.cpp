/*
 * Asks how to align blocks through three groups of radio buttons placed at fixed positions. A
 * button's id in its group is the alignment code itself, so the getters can hand back the checked
 * id without a translation table. The constructor checks a default in each group, setOptions()
 * then narrows the choices to what the selection permits, and the getters read whatever is checked
 * when they are called.
 */
#include "tools/aligndlg.h"

#include "app/helplauncher.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int referenceSelection = 0;
constexpr int referenceParent = 1;
constexpr int referencePage = 2;
constexpr int distribute = 6;

// The code becomes the button's id in the group, which is what checkedId() later returns. The
// frame owns the button; the group just tracks it and keeps the choice exclusive.
QRadioButton *addRadio(QGroupBox *frame, QButtonGroup *group, const char *text, int code,
                       QRect geometry)
{
    auto *button = new QRadioButton(QString::fromLatin1(text), frame);
    button->setObjectName(QStringLiteral("NoName"));
    button->setGeometry(geometry);
    group->addButton(button, code);
    return button;
}

QGroupBox *addFrame(QWidget *parent, QRect geometry)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QStringLiteral("NoName"));
    frame->setGeometry(geometry);
    return frame;
}

QLabel *addLabel(QWidget *parent, const char *text, QRect geometry, const char *name)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// The five positions of the two direction frames, top to bottom.
constexpr QRect directionSlots[]
        = {QRect(10, 10, 80, 30), QRect(10, 40, 60, 30), QRect(10, 70, 60, 30),
           QRect(10, 100, 70, 30), QRect(10, 130, 80, 30)};

} // namespace

CTAlignDlg::CTAlignDlg(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name ? name : "CTAlignDlg"));
    setModal(true);
    setWindowTitle(QStringLiteral("Alignment"));
    resize(310, 370);

    addLabel(this, "Align to", QRect(30, 10, 100, 30), "m_lbAlignTo");
    QGroupBox *referenceFrame = addFrame(this, QRect(30, 40, 250, 50));
    m_reference = new QButtonGroup(this);
    addRadio(referenceFrame, m_reference, "Page", referencePage, QRect(10, 10, 60, 30))
            ->setChecked(true);
    addRadio(referenceFrame, m_reference, "Parent", referenceParent, QRect(80, 10, 70, 30));
    addRadio(referenceFrame, m_reference, "Selection", referenceSelection, QRect(160, 10, 80, 30));

    addLabel(this, "Horizontal position:", QRect(30, 100, 110, 30), "NoName");
    addLabel(this, "Vertical position:", QRect(180, 100, 100, 30), "NoName");
    QGroupBox *horizontalFrame = addFrame(this, QRect(30, 130, 100, 170));
    m_horizontal = new QButtonGroup(this);
    const char *horizontalTexts[] = {"No change", "Left", "Right", "Center", "Distribute"};
    // Codes 1 and 2 belong to this axis and 3 and 4 to the vertical one, while 0, 5 and 6 mean the
    // same on both.
    const int horizontalCodes[] = {0, 1, 2, 5, distribute};
    QGroupBox *verticalFrame = addFrame(this, QRect(180, 130, 100, 170));
    m_vertical = new QButtonGroup(this);
    const char *verticalTexts[] = {"No change", "Top", "Bottom", "Center", "Distribute"};
    const int verticalCodes[] = {0, 3, 4, 5, distribute};
    // Row i takes its text, code and slot from the same index, so these tables must change
    // together: row 3 is Center with code 5 in both frames.
    for (int i = 0; i < 5; ++i) {
        addRadio(horizontalFrame, m_horizontal, horizontalTexts[i], horizontalCodes[i],
                 directionSlots[i]);
        addRadio(verticalFrame, m_vertical, verticalTexts[i], verticalCodes[i], directionSlots[i]);
    }
    m_horizontal->button(0)->setChecked(true);
    m_vertical->button(0)->setChecked(true);

    auto addPush = [this](const char *text, QRect geometry) {
        auto *button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QStringLiteral("NoName"));
        button->setGeometry(geometry);
        return button;
    };
    QPushButton *ok = addPush("OK", QRect(30, 320, 70, 30));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(addPush("Cancel", QRect(120, 320, 70, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(addPush("Help", QRect(210, 320, 70, 30)), &QPushButton::clicked, this,
            &CTAlignDlg::slotHelp);
}

// Expects a freshly built dialog, because choices are disabled here but not enabled again by a
// later call. With neither flag set, the constructor's choice of Page stands and is the sole
// reference left enabled.
void CTAlignDlg::setOptions(bool severalBlocks, bool hasParent)
{
    if (severalBlocks) {
        m_reference->button(referenceSelection)->setChecked(true);
    } else {
        m_reference->button(referenceSelection)->setEnabled(false);
        m_horizontal->button(distribute)->setEnabled(false);
        m_vertical->button(distribute)->setEnabled(false);
    }
    // Comes after the choice of the selection so that the parent wins when both apply: (true,
    // true) ends on Parent, (true, false) on Selection.
    if (hasParent)
        m_reference->button(referenceParent)->setChecked(true);
    else
        m_reference->button(referenceParent)->setEnabled(false);
}

int CTAlignDlg::horizontalAlignment() const
{
    const int id = m_horizontal->checkedId();
    // checkedId() is -1 when no button is checked.
    return id < 0 ? distribute : id;
}

int CTAlignDlg::verticalAlignment() const
{
    const int id = m_vertical->checkedId();
    return id < 0 ? distribute : id;
}

int CTAlignDlg::alignTo() const
{
    const int id = m_reference->checkedId();
    // Any id other than parent or page, including the -1 for nothing checked, falls back to the
    // selection.
    return id == referenceParent || id == referencePage ? id : referenceSelection;
}

QRadioButton *CTAlignDlg::referenceButton(int code) const
{
    // An unknown code gives a null button, which the cast passes on as null, so callers must check
    // the result. The other two lookups behave alike.
    return qobject_cast<QRadioButton *>(m_reference->button(code));
}

QRadioButton *CTAlignDlg::horizontalButton(int code) const
{
    return qobject_cast<QRadioButton *>(m_horizontal->button(code));
}

QRadioButton *CTAlignDlg::verticalButton(int code) const
{
    return qobject_cast<QRadioButton *>(m_vertical->button(code));
}

void CTAlignDlg::slotHelp()
{
    showHelpPage(QStringLiteral("Blocks_Formatting/blocks_alignment.html"));
}
