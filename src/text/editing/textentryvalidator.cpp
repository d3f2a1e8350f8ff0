#include "text/editing/textentryvalidator.h"

#include "text/editing/textentry.h"

#include <QLineEdit>

#include <algorithm>

TextEntryValidator::TextEntryValidator(QObject *parent) : QValidator(parent) { }

QValidator::State TextEntryValidator::validate(QString &input, int &pos) const
{
    // Typing puts no control character into a field: only a paste or a set text brings one.
    const QString kept = TextEntry::admittedPaste(input);
    if (kept.size() != input.size()) {
        // The cursor stays behind the characters kept before it.
        const auto cursor = input.cbegin() + std::clamp(pos, 0, int(input.size()));
        pos -= int(std::count_if(input.cbegin(), cursor, TextEntry::leftOutOfPaste));
        input = kept;
    }
    return Acceptable;
}

void TextEntryValidator::install(QLineEdit *edit)
{
    edit->setValidator(new TextEntryValidator(edit));
}
