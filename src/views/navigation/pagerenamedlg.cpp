#include "views/navigation/pagerenamedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
template<typename W>
W *placed(W *widget, int x, int y, int w, int h)
{
    widget->setObjectName(QStringLiteral("NoName"));
    widget->setGeometry(x, y, w, h);
    return widget;
}
} // namespace

CTPageRenameDlg::CTPageRenameDlg(const QString &before, const QString &after, QWidget *parent,
                                 const char *name)
    : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setFixedSize(250, 150);

    m_beforeField = placed(new QLineEdit(before, this), 140, 20, 100, 20);
    placed(new QLabel(QStringLiteral("Before Number Text :"), this), 10, 20, 130, 20);
    m_afterField = placed(new QLineEdit(after, this), 140, 50, 100, 20);
    placed(new QLabel(QStringLiteral("After Number Text :"), this), 10, 50, 120, 20);
    m_preview = placed(new QLabel(this), 140, 80, 160, 20);
    auto *ok = placed(new QPushButton(QStringLiteral("OK"), this), 70, 110, 80, 25);
    ok->setDefault(true);
    auto *cancel = placed(new QPushButton(QStringLiteral("Cancel"), this), 160, 110, 80, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_beforeField, &QLineEdit::textChanged, this, &CTPageRenameDlg::slotTextChanged);
    connect(m_afterField, &QLineEdit::textChanged, this, &CTPageRenameDlg::slotTextChanged);
    slotTextChanged();
}

QString CTPageRenameDlg::beforeText() const { return m_beforeField->text(); }

QString CTPageRenameDlg::afterText() const { return m_afterField->text(); }

void CTPageRenameDlg::slotTextChanged()
{
    m_preview->setText(m_beforeField->text() + QLatin1Char('1') + m_afterField->text());
}
