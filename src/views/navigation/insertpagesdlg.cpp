#include "views/navigation/insertpagesdlg.h"

#include "app/helplauncher.h"
#include "app/widgets/numberinput.h"
#include "app/widgets/spinbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// A whole number from 0 to the top, in the number fields' notation: a typed point or comma
// starts a fraction whose whole part counts, never a thousands separator ("1,5" is 1, not 15).
// The toolkit lets a number above its top stand while it has no more digits than the top, as if
// it could still come into range; from 0 up, more digits only make it larger.
class InsertPagesValidator : public DecimalValidator
{
public:
    InsertPagesValidator(int top, QObject *parent) : DecimalValidator(0, top, 0, parent) { }

    State validate(QString &input, int &position) const override
    {
        const State state = DecimalValidator::validate(input, position);
        bool number = false;
        const double value = CTSpinBox::readNumber(input, &number);
        return state == Intermediate && number && value > top() ? Invalid : state;
    }
};

// The field's whole number; an empty field is 0, and a minus, even one alone, makes it negative:
// the entry is refused, not read as the digits after the sign.
int wholeNumber(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    const int number = CTSpinBox::truncated(CTSpinBox::readNumber(text));
    return text.startsWith(QLatin1Char('-')) ? std::min(number, -1) : number;
}

} // namespace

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
    m_afterField->setValidator(new InsertPagesValidator(maximum, m_afterField));
    m_countField = new QLineEdit(QString::number(count), this);
    m_countField->setGeometry(70, 40, 140, 20);
    m_countField->setValidator(new InsertPagesValidator(100, m_countField));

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
    if (result == QDialog::Accepted) {
        m_after = wholeNumber(m_afterField);
        if (m_after < 0 || m_after > m_maximum)
            return;
        m_count = wholeNumber(m_countField);
        if (m_count < 0)
            return;
    }
    QDialog::done(result);
}

void CTInsertPagesDlg::slotHelpClicked()
{
    emit signalHelpClicked();
    showHelpPage(windowTitle() == QLatin1String("Insert Pages")
                         ? QStringLiteral("Getting_Started/insert_page.html")
                         : QStringLiteral("Getting_Started/insert_section.html"));
}
