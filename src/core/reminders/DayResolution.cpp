#include "reminders/DayResolution.h"

#include "reminders/LanguageTables.h"
#include "reminders/ReminderText.h"
#include "text/TextUtil.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace ReminderParser {

namespace {

using LanguageTables::Tables;

// One year on, as the calendar counts it (29 February becomes 28 February).
std::optional<QDateTime> addingOneYear(const Calendar &calendar, const QDateTime &moment)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.zoneId().constData())),
        icu::Locale::getRoot(), status);
    if (U_FAILURE(status))
        return std::nullopt;
    gregorian.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    gregorian.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    gregorian.setTime(UDate(moment.toMSecsSinceEpoch()), status);
    gregorian.add(UCAL_YEAR, 1, status);
    const UDate result = gregorian.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(result), Qt::UTC);
}

std::optional<int> capturedNumber(const IcuRegex::Match &match, const QString &text, int group)
{
    if (!match.hasGroup(group))
        return std::nullopt;
    return TextUtil::asciiDecimalValue(match.captured(text, group));
}

// The first run of one or two digits.
std::optional<int> firstNumber(const QString &text)
{
    static const IcuRegex::Regex number(uR"(\d{1,2})"_qs);
    const auto match = number.firstMatch(text);
    if (!match)
        return std::nullopt;
    return capturedNumber(*match, text, 0);
}

std::optional<int> monthNumber(const Tables &tables, const QString &folded)
{
    for (const auto &month : tables.months) {
        if (folded.contains(month.name))
            return month.number;
    }
    return std::nullopt;
}

std::optional<QDateTime> resolveAbsoluteDate(const Tables &tables, const QString &token,
                                             const QDateTime &today, const Calendar &calendar)
{
    const QDateTime start = calendar.startOfDay(today);
    const int year = calendar.components(today).year;

    if (const auto match = tables.yearMonthDay.firstMatch(token)) {
        const auto y = capturedNumber(*match, token, 1);
        const auto m = capturedNumber(*match, token, 2);
        const auto d = capturedNumber(*match, token, 3);
        // A written year is taken as it is, however far in the past.
        if (y && m && d)
            return calendar.fromComponents(*y, *m, *d);
    }

    std::optional<int> month;
    std::optional<int> day;
    if (tables.monthDay.isValid()) {
        if (const auto match = tables.monthDay.firstMatch(token)) {
            month = capturedNumber(*match, token, 1);
            day = capturedNumber(*match, token, 2);
        }
    } else {
        month = monthNumber(tables, ReminderText::folded(token, true));
        day = firstNumber(token);
    }
    if (!month || !day)
        return std::nullopt;
    const auto candidate = calendar.fromComponents(year, *month, *day);
    if (!candidate)
        return std::nullopt;
    // A month and day already past this year mean next year's.
    if (*candidate < start)
        return addingOneYear(calendar, *candidate);
    return candidate;
}

// Days from `today` (weekday `current`, 1 = Sunday) to weekday `target`.
int daysToWeekday(int target, int current, bool marked, bool nextWeek)
{
    if (nextWeek) {
        // Weeks start on Monday: from today to next week's Monday, then on to the day.
        const int sinceMonday = (current + 5) % 7;
        return 7 - sinceMonday + (target + 5) % 7;
    }
    int days = (target - current + 7) % 7;
    if (days == 0 && marked)
        days = 7;
    return days;
}

std::optional<QDateTime> resolveWeekday(const Tables &tables, QString token, const QDateTime &today,
                                        const Calendar &calendar)
{
    if (tables.weekdays.isEmpty())
        return std::nullopt;
    bool marked = false;
    bool nextWeek = false;
    for (const auto &marker : tables.nextMarkers) {
        const bool found = marker.atEnd ? ReminderText::hasSuffix(token, marker.marker)
                                        : ReminderText::hasPrefix(token, marker.marker);
        if (!found)
            continue;
        const qsizetype characters = ReminderText::characterCount(marker.marker);
        token = marker.atEnd ? token.left(ReminderText::offsetOfLastCharacters(token, characters))
                             : token.mid(ReminderText::offsetAfterCharacters(token, characters));
        if (marker.trimsRest)
            token = TextUtil::blankTrimmed(token);
        marked = true;
        nextWeek = marker.meansNextWeek;
        break;
    }
    for (const auto &weekday : tables.weekdays) {
        if (!ReminderText::hasPrefix(token, weekday.name))
            continue;
        const int current = calendar.components(today).weekday;
        return calendar.addingDays(daysToWeekday(weekday.number, current, marked, nextWeek), today);
    }
    return std::nullopt;
}

} // namespace

QDateTime resolveDay(const std::optional<QString> &dateToken, const QDateTime &now,
                     const Calendar &calendar, ReminderLanguage language)
{
    const QDateTime today = calendar.startOfDay(now);
    if (!dateToken)
        return today;
    const Tables &tables = LanguageTables::of(language);
    const QString folded = ReminderText::folded(*dateToken, tables.foldsCase);

    for (const auto &word : tables.relativeDays) {
        if (folded == word.name)
            return word.number == 0 ? today
                                    : calendar.addingDays(word.number, today).value_or(today);
    }
    if (const auto date = resolveAbsoluteDate(tables, *dateToken, today, calendar))
        return *date;
    if (const auto date = resolveWeekday(tables, folded, today, calendar))
        return *date;
    return today;
}

} // namespace ReminderParser
