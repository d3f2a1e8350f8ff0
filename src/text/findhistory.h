#ifndef PARVANE_FINDHISTORY_H
#define PARVANE_FINDHISTORY_H

#include <QStringList>

#include <optional>

// The texts searched for and replaced with in one document, newest first. It lives as long as
// the document and is not stored in the document file.
class CTFindHistory
{
public:
    // A copy goes in front; no limit and no duplicate check of its own.
    void addFindText(const QString &text) { m_findTexts.prepend(text); }
    void addReplaceText(const QString &text) { m_replaceTexts.prepend(text); }
    // The text at the index, newest first; none past the end.
    std::optional<QString> findText(int index) const { return at(m_findTexts, index); }
    std::optional<QString> replaceText(int index) const { return at(m_replaceTexts, index); }
    int findCount() const { return int(m_findTexts.size()); }
    int replaceCount() const { return int(m_replaceTexts.size()); }
    // Both lists keep only their newest entries.
    void keepNewest(int count);

private:
    static std::optional<QString> at(const QStringList &list, int index);

    QStringList m_findTexts;
    QStringList m_replaceTexts;
};

#endif
