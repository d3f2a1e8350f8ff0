#ifndef PARVANE_TYPEDNAMEFILEDIALOG_H
#define PARVANE_TYPEDNAMEFILEDIALOG_H

#include <QFileDialog>

// The toolkit's file dialog reads a typed name with double quotes as a list of quoted names and
// keeps only the first quoted part: 'say "hi" now' is saved as "hi", and opening it reports that
// "hi" is not found. The program asks for one file at a time: a typed name is one name, quotes
// and all, to save to and to open alike. The question before a file is replaced shows its name
// as written, never as markup.
class TypedNameFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The file chosen, or an empty string.
    QString chosenFile() const;

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool replaceConfirmed(const QString &path);
    // The toolkit greys Open for a quoted name whose first quoted part names no file, and Save
    // for a name longer than the folder takes, without a word: those are said when pressed.
    void enableForTypedName(const QString &typed);
    // The path a typed name is saved to: in the dialog's folder, with the default suffix.
    QString savedPath(const QString &typed) const;
    // Says so when the name of the path is longer than its folder takes; true then.
    bool refusedTooLong(const QString &path);

    QString m_chosen;
    bool m_watchingName = false;
};

#endif
