#include "app/widgets/typednamefiledialog.h"

#include "app/widgets/fittingmessagebox.h"

#include <QFileInfo>
#include <QLineEdit>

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
