/*
 * Takes one typed file name literally, quotes included, and checks it before the dialog may close.
 * accept() either stores the path in m_chosen and closes through QDialog, past the toolkit's
 * reading of the name, or leaves the decision to QFileDialog. An accepted dialog then passes
 * through done(), where a save over an existing file is confirmed. chosenFile() gives m_chosen
 * precedence over the toolkit's selection, so m_chosen must be emptied whenever a choice is
 * dropped.
 */
#include "app/widgets/typednamefiledialog.h"

#include "app/widgets/fittingmessagebox.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

bool namesSomething(const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); }

// The longest file name the folder takes, in the bytes the system counts; -1 when it says none.
long longestName(const QString &folder)
{
    // A folder that cannot be examined gives -1 too, and the callers take a negative result as no
    // limit.
    return ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
}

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
    // Without the toolkit's own name field the typed text stays empty, and QFileDialog::accept()
    // decides alone.
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    // Must come before chosenFile() is asked below, which would otherwise answer with the name of
    // an earlier try.
    m_chosen.clear();
    if (acceptMode() == AcceptSave && !typed.isEmpty() && refusedTooLong(savedPath(typed)))
        return;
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
    if (acceptMode() == AcceptSave) {
        const QString path = savedPath(typed);
        // A folder cannot be written as a file, so the dialog stays open.
        if (QFileInfo(path).isDir())
            return;
        m_chosen = path;
        // QDialog::accept() skips the toolkit's splitting at the quotes but still ends in done(),
        // so the question about replacing is asked here too.
        QDialog::accept();
        return;
    }
    // A name that names no file as typed may still be a list of quoted names.
    const QString path = directory().absoluteFilePath(typed);
    if (!QFileInfo(path).isFile()) {
        QFileDialog::accept();
        return;
    }
    m_chosen = path;
    QDialog::accept();
}

QString TypedNameFileDialog::savedPath(const QString &typed) const
{
    QString path = directory().absoluteFilePath(typed);
    // With the default suffix "txt", "notes" becomes "notes.txt", while "v1.2" stays as it is
    // because "2" already counts as a suffix.
    if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix();
    return path;
}

bool TypedNameFileDialog::refusedTooLong(const QString &path)
{
    const QFileInfo info(path);
    const long longest = longestName(info.absolutePath());
    // The limit counts encoded bytes, not characters: 128 letters of two bytes each make 256 and
    // exceed a limit of 255.
    const qsizetype length = QFile::encodeName(info.fileName()).size();
    if (longest < 0 || length <= longest)
        return false;
    FittingMessageBox box(QMessageBox::Warning, windowTitle(),
                          QStringLiteral("The name is too long: a file name in the folder %1 may "
                                         "have at most %2 bytes, and this one has %3. Please "
                                         "choose a shorter name.")
                                  .arg(info.absolutePath())
                                  .arg(longest)
                                  .arg(length),
                          this);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return true;
}

void TypedNameFileDialog::done(int result)
{
    // Returning without the base call keeps the dialog open for another name. Cancelling and
    // opening go straight through.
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
    // A dialog can be shown more than once; the flag keeps the connection single.
    if (m_watchingName || !edit)
        return;
    m_watchingName = true;
    // Connected after the toolkit's own check, so that it has the last word.
    connect(edit, &QLineEdit::textChanged, this, &TypedNameFileDialog::enableForTypedName);
    // The field may hold a name before the first change is reported.
    enableForTypedName(edit->text());
}

void TypedNameFileDialog::enableForTypedName(const QString &typed)
{
    // This method only ever enables a button; greying stays with the toolkit, whose check has
    // already run for the same text.
    const QString name = typed.trimmed();
    const auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!buttons)
        return;
    const bool opening = acceptMode() == AcceptOpen;
    if (!opening && !name.isEmpty()) {
        // Pressed, Save says why the name cannot be taken.
        const QString path = savedPath(name);
        const long longest = longestName(QFileInfo(path).absolutePath());
        if (QPushButton *save = buttons->button(QDialogButtonBox::Save);
            save && longest >= 0 && QFile::encodeName(QFileInfo(path).fileName()).size() > longest)
            save->setEnabled(true);
    }
    if (!name.contains(QLatin1Char('"')))
        return;
    QPushButton *button
            = buttons->button(opening ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    // Only a file that exists under the whole quoted name enables Open, the same test by which
    // accept() takes it.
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
    // Closing the box in some other way than Yes counts as a refusal, and No is the default so
    // that Enter alone replaces nothing.
    return box.exec() == QMessageBox::Yes;
}
