#pragma once
// The calendar arithmetic of reminder days, written once for the phrase parser's day resolution
// and the date detector: days from today, the coming or next week's weekday, a month and day
// without a year. Every result is the start of a day in the caller's calendar, and nothing when
// the calendar has no such day. Pure apart from the calendar, which is not for two threads at
// once.

#include "text/Calendar.h"

#include <QDateTime>

#include <optional>

// What a word before or after a weekday name does to the day meant.
enum class WeekMarker {
    none, // only part of the phrase ("on friday"): the coming such day, today included
    coming, // the coming such day, a week on when it is today's weekday ("next friday")
    nextWeek, // that day of the week after this one, weeks starting on Monday ("下周五")
    previousWeek, // that day of the week before this one ("上周五")
};

namespace DayArithmetic {

// Days from a day of weekday `todayWeekday` to the weekday `weekday` that `marker` means
// (weekdays 1 = Sunday … 7 = Saturday).
int daysToWeekday(int weekday, int todayWeekday, WeekMarker marker);

// The weekday that `marker` means, counted from `today` (a start of day).
std::optional<QDateTime> weekday(int weekday, WeekMarker marker, const QDateTime &today,
                                 const Calendar &calendar);

// `days` calendar days from `today` (negative: back); today itself for 0.
std::optional<QDateTime> daysFrom(int days, const QDateTime &today, const Calendar &calendar);

// What a month and day whose date this year has passed mean when next year has no such day
// (29 February): the last day of February, no day at all, or 29 February of the next leap year.
enum class LeapDayNextYear { february28, noDay, nextLeapYear };

// A month and day without a year: this year's, or next year's once this year's has passed.
std::optional<QDateTime> comingMonthDay(int month, int day, const QDateTime &today,
                                        const Calendar &calendar, LeapDayNextYear leapDay);

// A day of the month alone ("the 28th"): this month's when it is today or later, else the next
// month that has such a day.
std::optional<QDateTime> comingDayOfMonth(int day, const QDateTime &today,
                                          const Calendar &calendar);

// The day `day` of the month `months` months after today's ("next month on the 5th").
std::optional<QDateTime> dayOfMonthAhead(int months, int day, const QDateTime &today,
                                         const Calendar &calendar);

} // namespace DayArithmetic
