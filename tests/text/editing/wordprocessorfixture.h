#ifndef PARVANE_TESTS_WORDPROCESSORFIXTURE_H
#define PARVANE_TESTS_WORDPROCESSORFIXTURE_H

#include "../../document/blocks/recordingview.h"
#include "text/model/metricssource.h"

#include <QString>

#include <memory>

class CTDocument;
class CTTextBlock;
class CTUndoStack;
class CTWordProcessor;

// A text document with its word processor, laid out in fixed metrics: glyphs 10 wide, blanks 5,
// ascent 10, descent 3. open() in init(), close() in cleanup(). Its pages' default blocks run as
// one chain; block() is the first page's.
class WordProcessorFixture
{
public:
    WordProcessorFixture();
    ~WordProcessorFixture();

    void open(int pages = 1);
    void close();

    // The block's text: paragraphs as given (one default paragraph for an empty text), the
    // block activated and caret and anchor before character k of the text. False when the
    // block could not be activated.
    bool start(const QString &text, int k);
    // Anchor before character from, caret before character to, the selection on.
    void select(int from, int to);

    CTTextBlock *block() const;
    // The chain's text, paragraph ends as 13.
    QString text() const;
    CTDocument *document() const { return m_document.get(); }
    CTUndoStack *undoStack() const;
    CTWordProcessor *wp() const { return m_wp; }
    RecordingView *view() const { return m_view.get(); }

private:
    CTFixedMetricsSource m_fixed;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<CTDocument> m_document;
    CTWordProcessor *m_wp = nullptr;
};

#endif
