#include "reminders/DateSpanReading.h"

#include "reminders/DayArithmetic.h"
#include "reminders/NumericDates.h"
#include "reminders/ReminderText.h"

namespace PatternDetection {

namespace {

// A day and month written with digits, a relative month with a day, or a day of the month
// alone; nothing when `span` is none of them. An inner nothing: it is one, but names no day.
std::optional<std::optional<QDateTime>>
readEverydayDate(const CompiledGrammar &c, const QString &span, const QList<int> &numbers,
                 const QDateTime &today, const Calendar &calendar)
{
    const LanguageRules::DetectorGrammar &g = *c.grammar;
    if (c.numericDate.isValid() && c.numericDate.matches(span))
        return NumericDates::read(span, g.numericOrder, today, calendar);
    if (c.relativeMonthDate.isValid() && c.relativeMonthDate.matches(span)) {
        const auto word = c.relativeMonthWord.firstMatch(span);
        if (!word)
            return std::optional<QDateTime>();
        const int months = c.relativeMonths.value(foldedKey(word->captured(span), g.latin), 0);
        return DayArithmetic::dayOfMonthAhead(months, numbers[0], today, calendar);
    }
    if (c.dayOfMonth.isValid() && c.dayOfMonth.matches(span))
        return DayArithmetic::comingDayOfMonth(numbers[0], today, calendar);
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> readDate(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to, const QDateTime &today, const Calendar &calendar)
{
    const LanguageRules::DetectorGrammar &g = *c.grammar;
    const QString span = text.mid(from, to - from);

    const auto dayWord = c.dayWords.constFind(foldedKey(span, g.latin));
    if (dayWord != c.dayWords.constEnd())
        return DayArithmetic::daysFrom(*dayWord, today, calendar);

    if (const auto m = c.weekday.firstMatch(span)) {
        const int weekday = c.weekdays.value(foldedKey(m->captured(span, 2), g.latin), 0);
        WeekMarker marker = WeekMarker::none;
        if (m->hasGroup(1))
            marker = c.markers.value(foldedKey(m->captured(span, 1), g.latin), WeekMarker::none);
        else if (m->hasGroup(3))
            marker = c.markers.value(foldedKey(m->captured(span, 3), g.latin), WeekMarker::none);
        if (weekday >= 1 && weekday <= 7)
            return DayArithmetic::weekday(weekday, marker, today, calendar);
        return std::nullopt;
    }

    const QList<int> numbers = ReminderText::decimalNumbersIn(span, 0, span.size());
    if (c.yearMonthDay.isValid() && c.yearMonthDay.matches(span)) {
        if (numbers.size() < 3)
            return std::nullopt;
        return calendar.fromComponents(numbers[0], numbers[1], numbers[2]);
    }

    if (numbers.isEmpty())
        return std::nullopt;
    if (const auto everyday = readEverydayDate(c, span, numbers, today, calendar))
        return *everyday;
    // A month and day already past this year mean next year's; a 29 February then is the next
    // one, as in the phrase parser.
    const auto leapDay = DayArithmetic::LeapDayNextYear::nextLeapYear;
    if (g.months.isEmpty()) {
        // Month and day written with digits (CJK).
        if (numbers.size() < 2)
            return std::nullopt;
        return DayArithmetic::comingMonthDay(numbers[0], numbers[1], today, calendar, leapDay);
    }
    const auto name = c.monthName.firstMatch(span);
    if (!name)
        return std::nullopt;
    const int month = c.months.value(foldedKey(name->captured(span), g.latin), 0);
    if (month == 0)
        return std::nullopt;
    return DayArithmetic::comingMonthDay(month, numbers[0], today, calendar, leapDay);
}

} // namespace PatternDetection
