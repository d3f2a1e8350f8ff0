/*
 * Builds small texts for the tests from plain strings and turns them back into strings for
 * comparison. fillText() does the building and madeText() applies it to a new container; runsOf()
 * and wordsCoverRuns() read a container without changing it, and positionAt() points into one.
 */
#include "textfixture.h"

std::unique_ptr<CTTextContainer> madeText(const QStringList &paragraphs)
{
    auto container = std::make_unique<CTTextContainer>(nullptr, false);
    fillText(*container, paragraphs);
    return container;
}

void fillText(CTTextContainer &container, const QStringList &paragraphs)
{
    for (const QString &text : paragraphs) {
        Paragraph *p = container.paragraphs().append(std::make_unique<Paragraph>(false));
        // The "|" marks a run border and does not enter the text; without one the paragraph is a
        // single run.
        for (const QString &part : text.split(u'|')) {
            auto run = std::make_unique<Titbit>();
            run->text = part.toLatin1();
            run->count = int(run->text.size());
            run->attributes = std::make_unique<FontAttr>();
            p->titbits().append(std::move(run));
        }
        // Words are cut once the runs are in place, and measured last.
        p->rebuildWords();
        CTTextContainer::measureParagraph(p);
    }
}

QString runsOf(const CTTextContainer &container)
{
    QStringList paragraphs;
    for (const Paragraph *p : container.paragraphs()) {
        QStringList runs;
        for (const Titbit *run : p->titbits())
            runs << QString::fromLatin1(run->text);
        paragraphs << runs.join(u'|');
    }
    return paragraphs.join(QStringLiteral(" / "));
}

bool wordsCoverRuns(const CTTextContainer &container)
{
    for (const Paragraph *p : container.paragraphs()) {
        int words = 0;
        for (const Word *w : p->words())
            words += w->count;
        if (words != p->length())
            return false;
    }
    return true;
}

CTTextPosition positionAt(CTTextContainer &container, int i, int k)
{
    CTTextPosition position;
    position.paragraphList = &container.paragraphs();
    position.paragraph = container.paragraphs().at(i);
    // Needs the paragraph set above; the indexes are refreshed after the move.
    position.toParagraphStart();
    position.forward(k);
    position.updateIndexes();
    return position;
}
