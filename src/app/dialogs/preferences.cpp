/*
 * Edits the undo level and a list of browsers, one of which can be the default. The caller fills
 * the dialog through the setters and reads the getters afterwards; the list goes in before the
 * default, which is looked up in it. The undo level and default browser change only when OK passes
 * its check, while browserList reads the combo box directly and so reflects additions and removals
 * at once.
 */
#include "app/dialogs/preferences.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/widgets/spinbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

CTPreferences::CTPreferences(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    // Comes first: the combo box below is created inside m_browserGroup, and the connections need
    // the buttons.
    layoutControls();
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(430, 270);

    // The undo level takes any typed number: checking is off; OK judges it.
    m_undoSpin = new CTSpinBox(1, 1000, 1, 0, true, this, "UndoLevel");
    m_undoSpin->setGeometry(85, 15, 60, 25);
    m_undoSpin->setCheckInput(false);

    m_browserCombo = new QComboBox(m_browserGroup);
    m_browserCombo->setObjectName(QStringLiteral("Browser"));
    m_browserCombo->setEditable(true);
    // This stops only typed duplicates; addItem can still insert one, so the browse slot checks
    // for itself.
    m_browserCombo->setDuplicatesEnabled(false);
    m_browserCombo->setGeometry(10, 25, 260, 30);
    m_browserGroup->setTitle(QStringLiteral("Select default web browser"));
    setTabOrder(m_undoSpin, m_browserCombo);

    connect(m_ok, &QPushButton::clicked, this, &CTPreferences::slotOnOk);
    connect(m_cancel, &QPushButton::clicked, this, &CTPreferences::reject);
    connect(m_help, &QPushButton::clicked, this, &CTPreferences::slotOnHelp);
    connect(m_add, &QPushButton::clicked, this, &CTPreferences::slotOnBrouseDefBrouser);
    connect(m_remove, &QPushButton::clicked, this, &CTPreferences::slotOnRemoveBrouser);
    connect(m_browserCombo, &QComboBox::activated, this, &CTPreferences::slotDefBrouserActivated);
}

void CTPreferences::layoutControls()
{
    resize(430, 270);
    auto button = [](QWidget *parent, const QString &text, const char *name, QRect at) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QLatin1StringView(name));
        b->setGeometry(at);
        // Buttons in a dialog are auto-default at first and would take over Enter when focused;
        // with this off, OK remains the default.
        b->setAutoDefault(false);
        return b;
    };
    m_undoLabel = new QLabel(QStringLiteral("Undo level:"), this);
    m_undoLabel->setObjectName(QStringLiteral("UndoLevel"));
    m_undoLabel->setGeometry(15, 20, 64, 15);

    m_ok = button(this, QStringLiteral("OK"), "OK", QRect(30, 230, 100, 30));
    m_ok->setDefault(true);
    m_cancel = button(this, QStringLiteral("Cancel"), "Cancel", QRect(165, 230, 100, 30));
    m_help = button(this, QStringLiteral("Help"), "Help", QRect(300, 230, 100, 30));

    m_browserGroup = new QGroupBox(this);
    m_browserGroup->setObjectName(QStringLiteral("Default Brouser"));
    m_browserGroup->setGeometry(15, 55, 400, 130);
    m_add = button(m_browserGroup, QStringLiteral("Add..."), "Add", QRect(30, 80, 95, 30));
    m_remove = button(m_browserGroup, QStringLiteral("Remove"), "Remove", QRect(145, 80, 95, 30));
    m_setAsDefault = new QCheckBox(QStringLiteral("Set as default"), m_browserGroup);
    m_setAsDefault->setObjectName(QStringLiteral("SetAsDefault"));
    m_setAsDefault->setGeometry(295, 25, 100, 30);
}

void CTPreferences::setBrowserList(const QStringList &browsers)
{
    m_browserCombo->clear();
    m_browserCombo->addItems(browsers);
}

QStringList CTPreferences::browserList() const
{
    QStringList browsers;
    for (int i = 0; i < m_browserCombo->count(); ++i)
        browsers.append(m_browserCombo->itemText(i));
    return browsers;
}

int CTPreferences::findEntry(const QString &text) const
{
    const int count = m_browserCombo->count();
    // With no current entry the index is -1 and the search starts at 0. With four entries and the
    // third current, the order is 2, 3, 0, 1. An empty list skips the loop, so the modulo never
    // sees a zero count.
    const int start = qMax(0, m_browserCombo->currentIndex());
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        if (m_browserCombo->itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void CTPreferences::setDefaultBrowser(const QString &name)
{
    m_defaultBrowser = name;
    const int found = findEntry(name);
    // When no entry matches, the current one stays, and the check box is then set for that entry.
    if (found >= 0)
        m_browserCombo->setCurrentIndex(found);
    slotDefBrouserActivated(m_browserCombo->currentIndex());
}

void CTPreferences::setUndoLevel(int level)
{
    m_undoLevel = level;
    m_undoSpin->setValue(level);
}

void CTPreferences::slotOnOk()
{
    // Checking is off: any whole number a level can be is taken, 0 switching undo off. An
    // empty field, no number or one no level can be is refused.
    const double level = m_undoSpin->value();
    // The limit is tested while the level is still a double, so only a value that fits an int is
    // converted: 2147483647 passes, 2147483648 is refused.
    if (m_undoSpin->text().trimmed().isEmpty() || m_undoSpin->state() == CTSpinBox::Invalid
        || level < 0 || level >= double(std::numeric_limits<int>::max()) + 1) {
        QApplication::beep();
        MessageBox::critical(this, QStringLiteral("Error"), QStringLiteral("Bad values"));
        // The dialog stays open with nothing stored, and the selected text is replaced by the next
        // typing.
        m_undoSpin->setFocus();
        m_undoSpin->editor()->selectAll();
        return;
    }
    m_undoLevel = CTSpinBox::truncated(level);
    // Unchecked, the earlier default stays. The text comes from the edit field, so a typed path
    // need not be in the list.
    if (m_setAsDefault->isChecked())
        // Blanks typed around a path belong to no file name.
        m_defaultBrowser = m_browserCombo->currentText().trimmed();
    accept();
}

void CTPreferences::slotOnHelp() { showHelpPage(QString()); }

void CTPreferences::slotOnBrouseDefBrouser()
{
    MessageBox::FileRequest request;
    request.parent = this;
    const QString path = MessageBox::openFileName(request);
    if (path.isEmpty() || findEntry(path) >= 0)
        return;
    m_browserCombo->addItem(path);
    const int added = m_browserCombo->count() - 1;
    // Setting the index in code does not emit activated, so the slot that updates the check box is
    // called by hand.
    m_browserCombo->setCurrentIndex(added);
    slotDefBrouserActivated(added);
}

void CTPreferences::slotOnRemoveBrouser()
{
    const int current = m_browserCombo->currentIndex();
    if (current >= 0)
        m_browserCombo->removeItem(current);
}

void CTPreferences::slotDefBrouserActivated(int index)
{
    if (index < 0 || index >= m_browserCombo->count())
        return;
    // The comparison is exact, case included, unlike the prefix match in findEntry.
    m_setAsDefault->setChecked(m_browserCombo->itemText(index) == m_defaultBrowser);
}
