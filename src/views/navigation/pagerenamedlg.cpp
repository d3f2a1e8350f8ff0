/*
 * Lays out a fixed-size modal dialog with two text fields and a live preview of the resulting
 * name. An edit of either field runs slotTextChanged, which rebuilds the sample name and fits it
 * into the label. The caller reads the texts back through beforeText and afterText; the dialog
 * itself renames nothing.
 */
#include "views/navigation/pagerenamedlg.h"

#include "text/editing/textentryvalidator.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// Hands back the widget it was given, so a member can be created, positioned and stored in one
// expression.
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
    TextEntryValidator::install(m_beforeField);
    TextEntryValidator::install(m_afterField);
    m_preview = placed(new QLabel(this), 140, 80, 160, 20);
    auto *ok = placed(new QPushButton(QStringLiteral("OK"), this), 70, 110, 80, 25);
    ok->setDefault(true);
    auto *cancel = placed(new QPushButton(QStringLiteral("Cancel"), this), 160, 110, 80, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_beforeField, &QLineEdit::textChanged, this, &CTPageRenameDlg::slotTextChanged);
    connect(m_afterField, &QLineEdit::textChanged, this, &CTPageRenameDlg::slotTextChanged);
    // The fields got their texts before the connections existed, so the first preview has to be
    // filled by a direct call.
    slotTextChanged();
}

QString CTPageRenameDlg::beforeText() const { return m_beforeField->text(); }

QString CTPageRenameDlg::afterText() const { return m_afterField->text(); }

void CTPageRenameDlg::slotTextChanged()
{
    const QString name = m_beforeField->text() + QLatin1Char('1') + m_afterField->text();
    // The label reaches past the dialog's right edge: a long name is shortened to what shows,
    // ending in "...", instead of being cut through a letter; the tip holds it whole.
    const int room = std::min(m_preview->width(), width() - m_preview->x()) - 2;
    const QFontMetrics metrics = m_preview->fontMetrics();
    QString shown = name;
    // Room is 108 here: the smaller of the label's 160 and the 250 - 140 left in the dialog, minus
    // 2.
    if (metrics.horizontalAdvance(name) > room) {
        const QString dots = QStringLiteral("...");
        qsizetype keep = name.size();
        // Drops one character at a time, with the dots counted in; at worst only the dots remain.
        while (keep > 0 && metrics.horizontalAdvance(name.left(keep) + dots) > room)
            --keep;
        shown = name.left(keep) + dots;
    }
    m_preview->setText(shown);
    m_preview->setToolTip(shown == name ? QString() : name);
}
