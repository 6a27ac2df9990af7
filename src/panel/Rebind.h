#pragma once
// Repointing a controller at another store or state: the old object's connections to the
// controller go with it.

#include <QObject>
#include <QPointer>

// Makes `slot` point at `target`, first dropping `receiver`'s connections to the object it pointed
// at. False (and nothing done) when it already points there.
template <class T> bool rebind(QPointer<T> &slot, T *target, QObject *receiver)
{
    if (slot == target)
        return false;
    if (slot)
        QObject::disconnect(slot, nullptr, receiver, nullptr);
    slot = target;
    return true;
}
