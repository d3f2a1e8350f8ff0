#ifndef PARVANE_TEXTENTRYVALIDATOR_H
#define PARVANE_TEXTENTRYVALIDATOR_H

#include <QValidator>

class QLineEdit;

// Makes a line edit whose text goes into a document take text as the document's own text does
// (TextEntry): a character it cannot hold is not put into the field, typed or pasted.
class TextEntryValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TextEntryValidator(QObject *parent);

    State validate(QString &input, int &pos) const override;

    // Installs one on the line edit, owned by it.
    static void install(QLineEdit *edit);
};

#endif
