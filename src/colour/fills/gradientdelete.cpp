/*
 * Builds a fixed-size modal question whose buttons run accept and reject, so the caller reads the
 * answer from the dialog's result and does the deleting itself.
 */
#include "colour/fills/gradientdelete.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

CTGradientDelete::CTGradientDelete(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setFixedSize(260, 120);

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(5, 5, 250, 60);

    auto *question = new QLabel(QStringLiteral("Are you sure to delete "), this);
    question->setGeometry(10, 10, 240, 22);
    // Kept in a member because slotDeleteLib rewrites this line through label(); the gradient
    // question uses it as it stands.
    m_label = new QLabel(QStringLiteral("this gradient from the list and from disk?"), this);
    m_label->setGeometry(10, 36, 240, 22);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(25, 80, 95, 28);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setGeometry(140, 80, 95, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
