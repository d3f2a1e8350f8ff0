#ifndef PARVANE_TESTS_DOCUMENTFIXTURE_H
#define PARVANE_TESTS_DOCUMENTFIXTURE_H

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CTBlock;
class CTDocument;
class CTPage;
class CTTextBlock;
class CTUndoStack;

// Points the program's paths at the source tree's DTD and at a temporary folder of the test's
// own for the run folder, and puts them back at the end.
class DocumentEnvironment
{
public:
    DocumentEnvironment();
    ~DocumentEnvironment();
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A new text document as File > New makes it: Letter in inches, half-inch margins.
std::unique_ptr<CTDocument> newTextDocument(int pages);

// A rectangular text block drawn on the page and inserted with its undo frame.
CTTextBlock *drawTextBlock(CTPage *page, const QRect &rect);

// The blocks of the chain that starts at the block's first block.
QList<CTTextBlock *> chainOf(CTTextBlock *block);
// The default text blocks of all pages, in page order.
QList<CTTextBlock *> defaultBlocks(const CTDocument &document);
// The frame names, oldest first.
QStringList frameNames(const CTUndoStack *stack);

// Saves the document, closes it and reads the file into a new document through the DTD check,
// as the program does: one document at a time. Null when saving or reading failed.
std::unique_ptr<CTDocument> reopen(std::unique_ptr<CTDocument> document, const QString &fileName);
std::unique_ptr<CTDocument> readDocument(const QString &fileName, const QString &dtd = QString());
QByteArray fileBytes(const QString &fileName);
// Writes a document file of these element lines behind the standard prologue.
bool writeDocumentFile(const QString &fileName, const QStringList &lines);

#endif
