#ifndef PARVANE_WRAPPER_H
#define PARVANE_WRAPPER_H

#include "document/layouthost.h"

#include <QList>

class CTTextBlock;

// The line-layout engine shared by every text block; made, it is the current layout host.
// Until the text engine lays text out, it keeps the layout requests it was given, in order.
class CTWrapper : public LayoutHost
{
    Q_OBJECT
public:
    struct Request
    {
        CTTextBlock *block = nullptr;
        int arg = 0;
        int mode = 0; // 0 from the previous block, 1 this block, 2 whole chain, 3 from here on,
                      // 4 from the previous block up to this one
    };

    static CTWrapper *instance();

    // LayoutHost.
    void wrap(CTTextBlock *block, int arg, int mode) override;

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    template<typename T>
    friend T *runInstance();
    explicit CTWrapper(QObject *parent);

    QList<Request> m_requests;
};

#endif
