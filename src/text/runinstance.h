#ifndef PARVANE_RUNINSTANCE_H
#define PARVANE_RUNINSTANCE_H

#include <QCoreApplication>
#include <QPointer>

// The one object of its class for the whole run, made on first use and owned by the application
// object, so that it goes before the application does. Null while no application object exists.
template<typename T>
T *runInstance()
{
    static QPointer<T> instance;
    if (!instance && QCoreApplication::instance())
        instance = new T(QCoreApplication::instance());
    return instance;
}

#endif
