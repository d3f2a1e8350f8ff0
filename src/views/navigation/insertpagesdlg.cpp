/*
 * Asks for two numbers in a small fixed-size modal dialog and keeps them for the caller to read.
 * The mode given to the constructor sets the title and the button row. OK and Cancel both end in
 * done(), which reads the fields only for an accepted close and may keep the dialog open, so the
 * numbers are the user's answer only once the dialog has returned Accepted.
 */
#include "views/navigation/insertpagesdlg.h"

#include "app/helplauncher.h"
#include "app/widgets/numberentry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

// maximum bounds the position only; the count is held to 0 to 100 whatever maximum is.
CTInsertPagesDlg::CTInsertPagesDlg(int maximum, int after, int count, bool insertMode,
                                   QWidget *parent, const char *name)
    : QDialog(parent), m_maximum(maximum), m_after(after), m_count(count), m_insertMode(insertMode)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setFixedSize(220, 100);
    setWindowTitle(insertMode ? QStringLiteral("Insert Pages") : QStringLiteral("Delete Pages"));

    (new QLabel(QStringLiteral("After :"), this))->setGeometry(10, 10, 50, 20);
    (new QLabel(QStringLiteral("Count :"), this))->setGeometry(10, 40, 50, 20);
    m_afterField = new QLineEdit(QString::number(after), this);
    m_afterField->setGeometry(70, 10, 140, 20);
    NumberEntry::attach(m_afterField, 0, maximum);
    m_countField = new QLineEdit(QString::number(count), this);
    m_countField->setGeometry(70, 40, 140, 20);
    NumberEntry::attach(m_countField, 0, 100);

    // Without Help the other two buttons move right by 65, to x 85 and 150, so the row still ends
    // 10 pixels from the right edge.
    const int shift = insertMode ? 0 : 65;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(20 + shift, 65, 60, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(85 + shift, 65, 60, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (insertMode) {
        auto *help = new QPushButton(QStringLiteral("Help"), this);
        help->setGeometry(150, 65, 60, 25);
        connect(help, &QPushButton::clicked, this, &CTInsertPagesDlg::slotHelpClicked);
    }
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setObjectName(QStringLiteral("NoName"));
}

void CTInsertPagesDlg::done(int result)
{
    // An entry refused or held to its range keeps the dialog open, the field showing the
    // number standing and saying why; an empty field is 0.
    if (result == QDialog::Accepted) {
        bool refused = false;
        const std::pair<QLineEdit *, int *> fields[]
                = {{m_afterField, &m_after}, {m_countField, &m_count}};
        // Both fields are gone through even when the first is refused, so one press of OK corrects
        // both.
        for (auto [field, value] : fields) {
            NumberEntry *entry = NumberEntry::of(field);
            if (field->text().trimmed().isEmpty())
                *value = 0;
            else if (!entry->takeWhole(field, value)) {
                refused = true;
                *value = int(entry->read(field->text()).value);
            }
        }
        // Returning without QDialog::done() is what keeps the dialog open.
        if (refused)
            return;
    }
    QDialog::done(result);
}

void CTInsertPagesDlg::slotHelpClicked()
{
    emit signalHelpClicked();
    // The title picks the page, not m_insertMode, so a dialog given another title opens the
    // section page.
    showHelpPage(windowTitle() == QLatin1String("Insert Pages")
                         ? QStringLiteral("Getting_Started/insert_page.html")
                         : QStringLiteral("Getting_Started/insert_section.html"));
}
