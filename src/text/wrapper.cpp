/*
 * Queues layout requests in call order without laying anything out; a request without a block is
 * dropped.
 */
#include "text/wrapper.h"

#include "text/runinstance.h"

CTWrapper::CTWrapper(QObject *parent) : LayoutHost(parent) { setCurrent(this); }

CTWrapper *CTWrapper::instance() { return runInstance<CTWrapper>(); }

void CTWrapper::wrap(CTTextBlock *block, int arg, int mode)
{
    if (block)
        m_requests.append({block, arg, mode});
}
