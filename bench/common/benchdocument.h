#ifndef PARVANE_BENCH_BENCHDOCUMENT_H
#define PARVANE_BENCH_BENCHDOCUMENT_H

#include <memory>

class CTDocument;
class QString;

// Blocks on every page of a benchmark document: the page's default block and 19 drawn ones.
constexpr int benchBlocksPerPage = 20;

// A text document of Letter pages built through the model's own operations: on each page the
// default block and 19 drawn text blocks, one of them in a chain running through every page.
std::unique_ptr<CTDocument> buildBenchDocument(int pages);

// Points the data root at the source tree's data and the temporary folders into `folder`, and
// makes this run's folder there, so a benchmark touches nothing installed.
void useBenchFolders(const QString &folder);

#endif
