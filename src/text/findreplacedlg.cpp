/*
 * Builds a modal dialog by hand: an editable search box and a button that closes it.
 */
#include "text/findreplacedlg.h"

#include "text/findhistory.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

CTFindReplaceDlg::CTFindReplaceDlg(QWidget *parent, const char *name, const QString &text,
                                   CTFindHistory *history)
    : QDialog(parent), m_mode(text)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    (new QLabel(QStringLiteral("Find what:"), this))->setGeometry(10, 10, 80, 20);
    m_find = new QComboBox(this);
    m_find->setEditable(true);
    // No layout manages the widgets: box (90 + 200) and button (210 + 80) both end at x 290,
    // leaving 10 of the fixed width 300.
    m_find->setGeometry(90, 10, 200, 22);
    if (history)
        m_find->addItems(history->findTexts());
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setGeometry(210, 45, 80, 25);
    // Ends the dialog as Rejected, just as Escape does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(300, 80);
}
