#ifndef PARVANE_FINDHISTORY_H
#define PARVANE_FINDHISTORY_H

#include <QStringList>

// The texts searched for and replaced with in one document, newest first. Not stored in the
// document file.
class CTFindHistory
{
public:
    QStringList &findTexts() { return m_findTexts; }
    QStringList &replaceTexts() { return m_replaceTexts; }

private:
    QStringList m_findTexts;
    QStringList m_replaceTexts;
};

#endif
