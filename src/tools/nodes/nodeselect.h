#ifndef PARVANE_NODESELECT_H
#define PARVANE_NODESELECT_H

#include "tools/agent.h"

class CTDocumentView;

// The node editing tool of the Node Select button. Editing outlines comes later; for now the
// tool takes the view's events and does nothing with them.
class CTNodeSelect : public CTAgent
{
public:
    explicit CTNodeSelect(CTDocumentView *view) : m_view(view) { }

    CTDocumentView *view() const { return m_view; }

private:
    CTDocumentView *m_view;
};

#endif
