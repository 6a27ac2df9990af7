#include "reminders/TimeSpanReading.h"

#include "reminders/ReminderText.h"
#include "reminders/TimeResolution.h"

#include <algorithm>

namespace PatternDetection {

namespace {

bool containsAny(const QString &text, const QStringList &words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const QString &w) { return text.contains(w); });
}

bool isOnClock(qint64 hour, qint64 minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

} // namespace

std::optional<TimeOfDay> readTime(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to)
{
    const LanguageRules::DetectorGrammar &g = *c.grammar;
    const auto core = c.timeCore.firstMatch(text, from, to);
    if (!core)
        return std::nullopt;
    const QString coreText = foldedKey(core->captured(text), g.latin);
    const QList<int> numbers = ReminderText::decimalNumbersIn(text, core->start(), core->end());
    if (numbers.isEmpty())
        return std::nullopt;

    int hour = numbers[0];
    int minute = numbers.size() > 1 ? numbers[1] : 0;
    const bool halfBefore = std::any_of(c.halfBefore.begin(), c.halfBefore.end(),
                                        [&](const QString &w) { return coreText.startsWith(w); });
    if (halfBefore) {
        hour -= 1;
        minute = 30;
    } else if (numbers.size() < 2 && containsAny(coreText, c.halfAfter)) {
        minute = 30;
    }

    // An hour off the clock ("halb 0" is hour -1) stays off it: no part-of-day word may move
    // it back onto the clock.
    if (!isOnClock(hour, minute))
        return std::nullopt;
    ReminderParser::ResolvedTime result { hour, minute, 0 };
    if (g.meridiem) {
        result.hour
            = ReminderParser::meridiemHour(hour, coreText.contains(u'p'), coreText.contains(u'a'));
    } else {
        std::optional<LanguageRules::PeriodRule> rule;
        if (const auto m = c.periodBefore.firstMatch(text, from, core->start()))
            rule = c.periods.value(foldedKey(m->captured(text), g.latin),
                                   LanguageRules::PeriodRule::keep);
        else if (const auto m = c.periodAfter.firstMatch(text, core->end(), to))
            rule = c.periods.value(foldedKey(m->captured(text), g.latin),
                                   LanguageRules::PeriodRule::keep);
        // A part-of-day word applies to a colon time as well.
        const bool colon = coreText.contains(u':') || coreText.contains(u'：');
        result = ReminderParser::withPeriod(rule, colon, hour, minute);
    }
    if (!isOnClock(result.hour, result.minute))
        return std::nullopt;
    return TimeOfDay { int(result.hour), int(result.minute), int(result.dayOffset) };
}

} // namespace PatternDetection
