/*
 * Answers calendar questions in one time zone by driving a mutable ICU calendar: the date methods
 * load an instant or wall-clock fields, change some of them and read the result back. Instants go
 * in as ICU milliseconds and come out as QDateTime in UTC. The ICU object is scratch space even
 * for const methods, so what one call sets stays there until the next call overwrites it.
 * Calendar::current() keeps one process-wide value behind a mutex and hands out copies, each with
 * its own clone.
 */
#include "text/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <QMutex>

#include <memory>
#include <sys/stat.h>

namespace {

// Null when ICU reports an error. An unknown zone name is not an error to ICU: it yields a zone
// that behaves as GMT.
std::unique_ptr<icu::Calendar> makeCalendar(const QByteArray &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone *tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData()));
    // The calendar adopts tz and deletes it, so it must not be freed here.
    auto calendar = std::make_unique<icu::GregorianCalendar>(tz, icu::Locale::getRoot(), status);
    if (U_FAILURE(status))
        return nullptr;
    // Lenient, so a wall time inside a daylight-saving gap resolves (to the next valid time);
    // field ranges are checked by the callers below.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

UDate toUDate(const QDateTime &moment)
{
    return UDate(moment.toMSecsSinceEpoch());
}

QDateTime fromUDate(UDate date)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC);
}

// Fields set on a non-lenient calendar: read back the instant, or nothing when out of range.
std::optional<QDateTime> resolve(icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    // set() only records fields; getTime() turns them into an instant and applies the gap and
    // repeated-hour options.
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUDate(date);
}

} // namespace

Calendar Calendar::current()
{
    // Asking the host for its zone is slow (it reads TZ and /etc/localtime), and this runs on
    // every keystroke: remember the answer until TZ or the zone file changes.
    QByteArray key = qEnvironmentVariableIsSet("TZ") ? "TZ=" + qgetenv("TZ") : QByteArray("-");
    // lstat looks at the link itself, so pointing /etc/localtime at another zone changes the key.
    struct stat info;
    if (::lstat("/etc/localtime", &info) == 0)
        key += ';' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + '.'
            + QByteArray::number(qint64(info.st_ino));
    static QMutex mutex;
    static QByteArray cachedKey;
    static std::optional<Calendar> cached;
    // Held until the returned copy is made, because cloning reads the shared ICU calendar.
    QMutexLocker lock(&mutex);
    if (!cached || cachedKey != key) {
        std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
        icu::UnicodeString id;
        host->getID(id);
        std::string utf8;
        id.toUTF8String(utf8);
        cached.emplace(QByteArray::fromStdString(utf8));
        cachedKey = key;
    }
    return *cached;
}

Calendar::Calendar(const QByteArray &zoneId) : m_zone(zoneId), m_icu(makeCalendar(zoneId)) { }

// Clones the ICU calendar, so the copies never see each other's field changes; a null one stays
// null.
Calendar::Calendar(const Calendar &other)
    : m_zone(other.m_zone), m_icu(other.m_icu ? other.m_icu->clone() : nullptr)
{
}

Calendar &Calendar::operator=(const Calendar &other)
{
    if (this != &other) {
        m_zone = other.m_zone;
        m_icu.reset(other.m_icu ? other.m_icu->clone() : nullptr);
    }
    return *this;
}

// Defaulted here because icu::Calendar is only declared in the header. A moved-from value has lost
// its ICU calendar and must be assigned again before its date methods are used.
Calendar::Calendar(Calendar &&) noexcept = default;
Calendar &Calendar::operator=(Calendar &&) noexcept = default;
Calendar::~Calendar() = default;

// In Berlin, 10 January 15:30 UTC is 16:30 local, so the result is local midnight, 9 January 23:00
// UTC. Where midnight falls in a daylight-saving gap, it is the first valid time after it. If ICU
// fails, the moment comes back unchanged.
QDateTime Calendar::startOfDay(const QDateTime &moment) const
{
    icu::Calendar *calendar = m_icu.get();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(moment), status);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return resolve(*calendar).value_or(moment);
}

std::optional<QDateTime> Calendar::bySettingTime(int hour, int minute, int second,
                                                 const QDateTime &day) const
{
    // The lenient calendar would roll hour 24 into the next day, so ranges are checked first.
    if (!day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    icu::Calendar *calendar = m_icu.get();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(day), status);
    if (U_FAILURE(status))
        return std::nullopt;
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    calendar->set(UCAL_MILLISECOND, 0);
    return resolve(*calendar);
}

std::optional<QDateTime> Calendar::addingDays(int days, const QDateTime &moment) const
{
    if (!moment.isValid())
        return std::nullopt;
    icu::Calendar *calendar = m_icu.get();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(moment), status);
    // Adds calendar days, not 24-hour blocks: in Berlin, noon on 30 March 2024 (11:00 UTC) plus
    // one day is noon on 31 March (10:00 UTC), 23 hours later. Negative values go back.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return resolve(*calendar);
}

std::optional<QDateTime> Calendar::fromComponents(int year, int month, int day, int hour,
                                                  int minute, int second) const
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    icu::Calendar *calendar = m_icu.get();
    // Drops what earlier calls left, milliseconds included, since the set() below does not cover
    // every field.
    calendar->clear();
    calendar->set(year, month - 1, day, hour, minute, second);
    const auto result = resolve(*calendar);
    if (!result)
        return std::nullopt;
    // A day past the month's end would roll over: that is no such day.
    UErrorCode status = U_ZERO_ERROR;
    // 30 February 2023 resolves to 2 March, so ICU's zero-based month reads 2 where 1 was asked
    // for.
    if (calendar->get(UCAL_MONTH, status) != month - 1 || calendar->get(UCAL_DATE, status) != day)
        return std::nullopt;
    return result;
}

Calendar::Components Calendar::components(const QDateTime &moment) const
{
    icu::Calendar *calendar = m_icu.get();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(moment), status);
    Components c;
    c.year = calendar->get(UCAL_YEAR, status);
    // Era 0 is BC. Years become continuous across the eras: 1 BC gives 0 and 2 BC gives -1.
    if (calendar->get(UCAL_ERA, status) == 0)
        c.year = 1 - c.year;
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar->get(UCAL_MINUTE, status);
    c.second = calendar->get(UCAL_SECOND, status);
    c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    return c;
}

// Compares days in this zone, not in UTC: in Berlin, 10 January 22:30 UTC and 23:30 UTC fall on
// different days.
bool Calendar::isSameDay(const QDateTime &a, const QDateTime &b) const
{
    return startOfDay(a) == startOfDay(b);
}
