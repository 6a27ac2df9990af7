/*
 * Turns the date part of a reminder phrase into the start of a day. resolveDay tries relative day
 * words first, then written dates, then weekdays, and the first reading that gives a day wins. A
 * helper that cannot read the token returns nothing, which sends control on to the next one. When
 * all fail the result is today, so a caller cannot tell an unread token from one that means today.
 */
#include "reminders/DayResolution.h"

#include "reminders/DayArithmetic.h"
#include "reminders/NumericDates.h"
#include "reminders/languages/LanguageRules.h"
#include "text/TextUtil.h"

namespace ReminderParser {

namespace {

using LanguageRules::PhraseRules;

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

// Takes the first table entry whose name occurs anywhere in the text, so table order decides when
// several fit. The search is case-sensitive, which is why the caller lowercases the token first.
std::optional<int> monthNumber(const PhraseRules &tables, const QString &folded)
{
    for (const auto &month : tables.months) {
        if (folded.contains(month.name))
            return month.number;
    }
    return std::nullopt;
}

std::optional<QDateTime> resolveAbsoluteDate(const PhraseRules &tables, const QString &token,
                                             const QDateTime &today, const Calendar &calendar)
{
    if (const auto match = tables.yearMonthDay.firstMatch(token)) {
        const auto y = capturedNumber(*match, token, 1);
        const auto m = capturedNumber(*match, token, 2);
        const auto d = capturedNumber(*match, token, 3);
        // A written year is taken as it is, however far in the past.
        if (y && m && d)
            return calendar.fromComponents(*y, *m, *d);
    }

    if (tables.numericDateRegex.isValid()) {
        const auto numeric = tables.numericDateRegex.firstMatch(token);
        // The match has to reach the end of the token; with text left over, the token goes on to
        // the month forms below.
        if (numeric && numeric->end() == token.size())
            return NumericDates::read(token, tables.numericOrder, today, calendar);
    }

    std::optional<int> month;
    std::optional<int> day;
    // With a monthDay pattern both month and day are read as numbers from its groups. Without one,
    // the month comes from a name and the day from the first digits, as in "march 5".
    if (tables.monthDay.isValid()) {
        if (const auto match = tables.monthDay.firstMatch(token)) {
            month = capturedNumber(*match, token, 1);
            day = capturedNumber(*match, token, 2);
        }
    } else {
        month = monthNumber(tables, TextUtil::lowercasedNfc(token));
        day = firstNumber(token);
    }
    if (!month || !day)
        return std::nullopt;
    // 29 February once this year's has passed: the next one, like the date detector.
    return DayArithmetic::comingMonthDay(*month, *day, today, calendar,
                                         DayArithmetic::LeapDayNextYear::nextLeapYear);
}

std::optional<QDateTime> resolveWeekday(const PhraseRules &tables, QString token,
                                        const QDateTime &today, const Calendar &calendar)
{
    if (tables.weekdays.isEmpty())
        return std::nullopt;
    WeekMarker week = WeekMarker::none;
    // The first marker that fits is cut off and ends the search, leaving the weekday name at the
    // front. Where one marker begins with another, the longer has to come first in nextMarkers, or
    // part of it stays in the token.
    for (const auto &marker : tables.nextMarkers) {
        const bool found = marker.atEnd ? TextUtil::hasSuffix(token, marker.marker)
                                        : TextUtil::hasPrefix(token, marker.marker);
        if (!found)
            continue;
        const qsizetype characters = TextUtil::characterCount(marker.marker);
        token = marker.atEnd ? token.left(TextUtil::offsetOfLastCharacters(token, characters))
                             : token.mid(TextUtil::offsetAfterCharacters(token, characters));
        if (marker.trimsRest)
            token = TextUtil::blankTrimmed(token);
        week = marker.week;
        break;
    }
    for (const auto &weekday : tables.weekdays) {
        // Only the start has to fit, so an entry "fri" also takes "friday".
        if (!TextUtil::hasPrefix(token, weekday.name))
            continue;
        return DayArithmetic::weekday(weekday.number, week, today, calendar);
    }
    return std::nullopt;
}

} // namespace

QDateTime resolveDay(const std::optional<QString> &dateToken, const QDateTime &now,
                     const Calendar &calendar, ReminderLanguage language)
{
    // Cut to the start of the day because DayArithmetic compares candidates with it: measured
    // against the present hour, today's own date would count as past.
    const QDateTime today = calendar.startOfDay(now);
    if (!dateToken)
        return today;
    const PhraseRules &tables = LanguageRules::of(language).phrase;
    const QString folded
        = tables.foldsCase ? TextUtil::lowercasedNfc(*dateToken) : TextUtil::nfc(*dateToken);

    // The whole token must equal the word; one that merely contains it goes on to the readings
    // below.
    for (const auto &word : tables.relativeDays) {
        if (folded == word.name)
            return DayArithmetic::daysFrom(word.number, today, calendar).value_or(today);
    }
    // Gets the token unfolded and lowercases it itself where month names are looked up.
    if (const auto date = resolveAbsoluteDate(tables, *dateToken, today, calendar))
        return *date;
    if (const auto date = resolveWeekday(tables, folded, today, calendar))
        return *date;
    return today;
}

} // namespace ReminderParser
