/*
 * Works out which day a weekday, an offset or a date without its year or month means, counted from
 * a given today. The functions find the numbers by modular arithmetic and leave it to the calendar
 * to accept or refuse the date. A refusal is passed on as an empty result or makes a search try
 * its next candidate.
 */
#include "reminders/DayArithmetic.h"

namespace DayArithmetic {

int daysToWeekday(int weekday, int todayWeekday, WeekMarker marker)
{
    if (marker == WeekMarker::nextWeek || marker == WeekMarker::previousWeek) {
        // Weeks start on Monday: days since Monday, for today and for the day named.
        const int sinceMonday = (todayWeekday + 5) % 7;
        // Sunday (1) becomes 6 and Monday (2) becomes 0. From a Wednesday (4, so 2), Friday (6, so
        // 4) of next week is 7 - 2 + 4 = 9 days on.
        const int targetSinceMonday = (weekday + 5) % 7;
        return (marker == WeekMarker::nextWeek ? 7 : -7) - sinceMonday + targetSinceMonday;
    }
    // Adding 7 keeps the remainder from going negative: from Friday to Monday is (2 - 6 + 7) % 7 =
    // 3.
    const int days = (weekday - todayWeekday + 7) % 7;
    return days == 0 && marker == WeekMarker::coming ? 7 : days;
}

std::optional<QDateTime> weekday(int weekday, WeekMarker marker, const QDateTime &today,
                                 const Calendar &calendar)
{
    const int todayWeekday = calendar.components(today).weekday;
    return calendar.addingDays(daysToWeekday(weekday, todayWeekday, marker), today);
}

std::optional<QDateTime> daysFrom(int days, const QDateTime &today, const Calendar &calendar)
{
    if (days == 0)
        return today;
    return calendar.addingDays(days, today);
}

std::optional<QDateTime> comingMonthDay(int month, int day, const QDateTime &today,
                                        const Calendar &calendar, LeapDayNextYear leapDay)
{
    const int year = calendar.components(today).year;
    const auto candidate = calendar.fromComponents(year, month, day);
    if (!candidate || *candidate >= today)
        return candidate;
    const auto nextYear = calendar.fromComponents(year + 1, month, day);
    if (!nextYear && leapDay == LeapDayNextYear::february28 && month == 2 && day == 29)
        return calendar.fromComponents(year + 1, 2, 28);
    if (!nextYear && leapDay == LeapDayNextYear::nextLeapYear && month == 2 && day == 29) {
        // A leap year comes within eight years in any calendar that has 29 February.
        for (int later = year + 2; later <= year + 8; ++later) {
            if (const auto leap = calendar.fromComponents(later, 2, 29))
                return leap;
        }
    }
    return nextYear;
}

std::optional<QDateTime> comingDayOfMonth(int day, const QDateTime &today, const Calendar &calendar)
{
    if (day < 1 || day > 31)
        return std::nullopt;
    const Calendar::Components now = calendar.components(today);
    // Within a year every day from 1 to 31 comes in some month.
    for (int ahead = 0; ahead <= 12; ++ahead) {
        // From November, 3 months ahead is (10 + 3) % 12 + 1 = 2, and the division below adds one
        // year. A month without the day, such as February for 30, gives no candidate and is passed
        // over.
        const int month = (now.month - 1 + ahead) % 12 + 1;
        const int year = now.year + (now.month - 1 + ahead) / 12;
        const auto candidate = calendar.fromComponents(year, month, day);
        if (candidate && *candidate >= today)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QDateTime> dayOfMonthAhead(int months, int day, const QDateTime &today,
                                         const Calendar &calendar)
{
    const Calendar::Components now = calendar.components(today);
    const int index = now.month - 1 + months;
    // Integer division rounds toward zero, so a negative index needs the - 11 to round down: one
    // month before January is index -1, which gives (-1 - 11) / 12 = -1 and month 12, December of
    // the year before.
    const int year = now.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = ((index % 12) + 12) % 12 + 1;
    return calendar.fromComponents(year, month, day);
}

} // namespace DayArithmetic
