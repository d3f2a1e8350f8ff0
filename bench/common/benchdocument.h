#ifndef PARVANE_BENCH_BENCHDOCUMENT_H
#define PARVANE_BENCH_BENCHDOCUMENT_H

#include <memory>

class CTDocument;

// Blocks on every page of a benchmark document: the page's default block and 19 drawn ones.
constexpr int benchBlocksPerPage = 20;

// A text document of Letter pages built through the model's own operations: on each page the
// default block and 19 drawn text blocks, one of them in a chain running through every page.
std::unique_ptr<CTDocument> buildBenchDocument(int pages);

#endif
