#include "reminders/DayArithmetic.h"

namespace DayArithmetic {

int daysToWeekday(int weekday, int todayWeekday, WeekMarker marker)
{
    if (marker == WeekMarker::nextWeek || marker == WeekMarker::previousWeek) {
        // Weeks start on Monday: days since Monday, for today and for the day named.
        const int sinceMonday = (todayWeekday + 5) % 7;
        const int targetSinceMonday = (weekday + 5) % 7;
        return (marker == WeekMarker::nextWeek ? 7 : -7) - sinceMonday + targetSinceMonday;
    }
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
    return nextYear;
}

} // namespace DayArithmetic
