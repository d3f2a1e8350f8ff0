#include "app/widgets/typednamefiledialog.h"

#include "app/widgets/fittingmessagebox.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool namesSomething(const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); }

} // namespace

QString TypedNameFileDialog::chosenFile() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

void TypedNameFileDialog::accept()
{
    // Asked here, in done(), for every name alike.
    setOption(DontConfirmOverwrite, acceptMode() == AcceptSave);
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    m_chosen.clear();
    if (!typed.contains(QLatin1Char('"'))) {
        // A name beginning with "$" may be an environment variable, which the toolkit reads.
        if (acceptMode() == AcceptOpen && !typed.isEmpty() && !typed.startsWith(QLatin1Char('$'))
            && !namesSomething(chosenFile())) {
            // Said here rather than by the toolkit, which reads a name holding "<b>" as markup.
            FittingMessageBox box(QMessageBox::Warning, windowTitle(),
                                  QStringLiteral("%1\nFile not found.\nPlease verify the correct "
                                                 "file name was given.")
                                          .arg(QFileInfo(chosenFile()).fileName()),
                                  this);
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return;
        }
        QFileDialog::accept();
        return;
    }
    QString path = directory().absoluteFilePath(typed);
    if (acceptMode() == AcceptOpen) {
        // A name that names no file as typed may still be a list of quoted names.
        if (!QFileInfo(path).isFile()) {
            QFileDialog::accept();
            return;
        }
        m_chosen = path;
        QDialog::accept();
        return;
    }
    if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix();
    if (QFileInfo(path).isDir())
        return;
    m_chosen = path;
    QDialog::accept();
}

void TypedNameFileDialog::done(int result)
{
    if (result == Accepted && acceptMode() == AcceptSave && !replaceConfirmed(chosenFile())) {
        m_chosen.clear();
        return;
    }
    QFileDialog::done(result);
}

void TypedNameFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (m_watchingName || !edit)
        return;
    m_watchingName = true;
    // Connected after the toolkit's own check, so that it has the last word.
    connect(edit, &QLineEdit::textChanged, this, &TypedNameFileDialog::enableForTypedName);
    enableForTypedName(edit->text());
}

void TypedNameFileDialog::enableForTypedName(const QString &typed)
{
    const QString name = typed.trimmed();
    const auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!name.contains(QLatin1Char('"')) || !buttons)
        return;
    const bool opening = acceptMode() == AcceptOpen;
    QPushButton *button
            = buttons->button(opening ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    if (button && opening && QFileInfo(directory().absoluteFilePath(name)).isFile())
        button->setEnabled(true);
}

bool TypedNameFileDialog::replaceConfirmed(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    FittingMessageBox box(
            QMessageBox::Warning, windowTitle(),
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            this);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
