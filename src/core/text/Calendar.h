#pragma once
// The current calendar: Gregorian in a time zone (by default the system's, as TZ says when the
// calendar is made). Every day boundary, weekday and wall-clock time of the core goes through it.
// Gaps of a daylight-saving change resolve to the next valid wall time, repeated hours to the
// first of the two. Results are instants (QDateTime in UTC).

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Calendar {
public:
    struct Components {
        int year = 0;
        int month = 0; // 1 … 12
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0; // 1 = Sunday … 7 = Saturday
    };

    // Gregorian in the system time zone (read anew, so a changed TZ is seen).
    static Calendar current();
    // Gregorian in the named IANA zone ("Europe/Berlin").
    explicit Calendar(const QByteArray &zoneId);
    Calendar(const Calendar &other);
    Calendar &operator=(const Calendar &other);
    Calendar(Calendar &&) noexcept;
    Calendar &operator=(Calendar &&) noexcept;
    ~Calendar();

    const QByteArray &zoneId() const { return m_zone; }

    QDateTime startOfDay(const QDateTime &moment) const;
    // The day of `day` at the given wall-clock time; nothing for an hour outside 0–23, a minute
    // or second outside 0–59, or an invalid day.
    std::optional<QDateTime> bySettingTime(int hour, int minute, int second,
                                           const QDateTime &day) const;
    // Adds whole calendar days, keeping the wall-clock time where it exists.
    std::optional<QDateTime> addingDays(int days, const QDateTime &moment) const;
    // A wall-clock moment from its fields; nothing when a field is out of range (month 13,
    // February 30, hour 24 …).
    std::optional<QDateTime> fromComponents(int year, int month, int day, int hour = 0,
                                            int minute = 0, int second = 0) const;
    Components components(const QDateTime &moment) const;
    bool isSameDay(const QDateTime &a, const QDateTime &b) const;

private:
    QByteArray m_zone;
    // One ICU calendar per Calendar value (not shared between copies, so copies may live on
    // different threads); a Calendar itself is not for concurrent use.
    std::unique_ptr<icu::Calendar> m_icu;
};
