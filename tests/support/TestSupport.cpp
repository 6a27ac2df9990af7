/*
 * Gives test executables a controlled environment and small helpers. The entry point sets the data
 * folder and time zone before any test runs; a scoped zone change then goes through the same
 * refresh step and is undone on destruction. Log capture routes Qt messages through one handler
 * into a mutex-guarded global list, so captures must not overlap.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimeZone>

#include <unicode/timezone.h>

#include <cstdlib>
#include <ctime>

namespace {

void applyZone()
{
    // Changing TZ alone is not enough: the C library rereads it here, and ICU keeps its own
    // default, which takes ownership of the detected zone.
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

QMutex logMutex;
QStringList *capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        if (capturedLines)
            capturedLines->append(message);
    }
    // The lock is already released here, so the forwarded handler runs without holding it.
    if (previousHandler && qEnvironmentVariableIsSet("NIMBREL_TEST_SHOW_LOG"))
        previousHandler(type, context, message);
}

} // namespace

ScopedTimeZone::ScopedTimeZone(const char *zone)
{
    // An unset TZ and an empty one both read as empty bytes; the flag lets the destructor tell
    // them apart.
    m_hadPrevious = qEnvironmentVariableIsSet("TZ");
    m_previous = qgetenv("TZ");
    qputenv("TZ", zone);
    applyZone();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    applyZone();
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&logMutex);
    capturedLines = new QStringList;
    previousHandler = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    // Unhook first, then free the list; a message still inside the handler finds null under the
    // lock.
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&logMutex);
    delete capturedLines;
    capturedLines = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&logMutex);
    return capturedLines ? *capturedLines : QStringList();
}

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    // Under Asia/Shanghai, hour 10 is 02:00 UTC.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QDateTime utcTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so a zero timeout still checks once.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Every test executable runs inside a QCoreApplication, with its data home in a temporary
// folder so no test can touch the user's real files.
int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // A TZ set by the caller wins.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "Asia/Shanghai");
    applyZone();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
