#pragma once
// Shared helpers of the test executables.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QtGlobal>

#include <functional>

// Sets the process time zone (TZ, for Qt's local time and ICU's default) for one scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Collects the lines written through Qt's logging while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
};

// A local date-time in the process time zone.
QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// A UTC date-time.
QDateTime utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int msec = 0);

// Reads a whole file (empty when it cannot be read).
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);
