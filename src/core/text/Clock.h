#pragma once
// "Now", injectable: stores and services read the time through a Clock so tests can fix it.

#include <QDateTime>

#include <functional>

using Clock = std::function<QDateTime()>;

inline QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}
