#include "reminders/NumericDates.h"

#include "reminders/DayArithmetic.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

namespace NumericDates {

namespace {

// Guards after a date: no further digits, nor a separator going on to them ("1.2.3", "1/2/3/4").
const QString &dateEnd()
{
    static const QString end = uR"((?![/.\-]?\d))"_qs;
    return end;
}

} // namespace

const QString &monthFirstForms()
{
    static const QString forms = uR"((?:\d{1,2}/\d{1,2}(?:/(?:\d{4}|\d{2}))?))"_qs + dateEnd();
    return forms;
}

const QString &dayFirstForms()
{
    static const QString forms
        = uR"((?:\d{1,2}/\d{1,2}(?:/(?:\d{4}|\d{2}))?|\d{1,2}\.\d{1,2}\.(?:\d{4}|\d{2})?|\d{1,2}-\d{1,2}(?:-(?:\d{4}|\d{2}))?))"_qs
        + dateEnd();
    return forms;
}

std::optional<QDateTime> read(const QString &text, Order order, const QDateTime &today,
                              const Calendar &calendar)
{
    // Groups: first number, separator, second number, the separator again (year or the
    // closing dot), year.
    static const IcuRegex::Regex parts(
        uR"(^(\d{1,2})([/.\-])(\d{1,2})(?:(\2)(\d{4}|\d{2})?)?$)"_qs);
    const QString trimmed = TextUtil::trimmed(text);
    const auto m = parts.firstMatch(trimmed);
    if (!m)
        return std::nullopt;
    const QString first = m->captured(trimmed, 1);
    const QString second = m->captured(trimmed, 3);
    const QChar separator = m->captured(trimmed, 2).at(0);
    const int a = first.toInt();
    const int b = second.toInt();
    const int day = order == Order::dayFirst ? a : b;
    const int month = order == Order::dayFirst ? b : a;
    const QString dayDigits = order == Order::dayFirst ? first : second;

    if (m->hasGroup(5)) {
        const QString yearDigits = m->captured(trimmed, 5);
        const int year = yearDigits.size() == 2 ? 2000 + yearDigits.toInt() : yearDigits.toInt();
        return calendar.fromComponents(year, month, day);
    }
    if (separator == u'/') {
        // "24/7" is all the time; halves, quarters and eighths in lowest terms are the fractions
        // of recipes and measures ("1/2 cup", "3/4 l"), whereas "1/3", "2/4" and "6/8" are
        // rather days.
        if ((a == 24 && b == 7) || (a == 7 && b == 24))
            return std::nullopt;
        const bool singleDigits = first.size() == 1 && second.size() == 1;
        const bool fraction = (b == 2 && a == 1) || ((b == 4 || b == 8) && a < b && a % 2 == 1);
        if (singleDigits && fraction)
            return std::nullopt;
    } else if (separator == u'.') {
        // "3.2" is a number; only "3.2." is a date.
        if (!m->hasGroup(4))
            return std::nullopt;
    } else if (separator == u'-') {
        // Scores and ranges ("3-2", "10-12") rather than dates: without a year the day must
        // have two digits and come after the month ("25-6", "12-05").
        if (dayDigits.size() != 2 || day <= month)
            return std::nullopt;
    }
    return DayArithmetic::comingMonthDay(month, day, today, calendar,
                                         DayArithmetic::LeapDayNextYear::nextLeapYear);
}

} // namespace NumericDates
