#ifndef PARVANE_WRAPPER_H
#define PARVANE_WRAPPER_H

#include <QList>
#include <QObject>

class CTBlock;
class CTTextBlock;

// The line-layout engine shared by every text block. Until the text engine lays text out, it
// keeps the layout requests it was given, in order.
class CTWrapper : public QObject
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

    // Lays out the chain of the block in the mode; a null block does nothing.
    void wrap(CTTextBlock *block, int arg, int mode);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

signals:
    void wrapped(CTBlock *block);

private:
    template<typename T>
    friend T *runInstance();
    explicit CTWrapper(QObject *parent);

    QList<Request> m_requests;
};

#endif
