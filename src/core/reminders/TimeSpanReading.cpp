#include "reminders/TimeSpanReading.h"

#include "reminders/ReminderText.h"
#include "reminders/TimeResolution.h"

#include <algorithm>
#include <utility>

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

// A dot between hour and minute stands for the colon ("kl. 18.45").
bool writtenWithColon(const QString &coreText)
{
    static const IcuRegex::Regex dotTime(uR"(\d\.\d)"_qs);
    return coreText.contains(u':') || coreText.contains(u'：') || dotTime.matches(coreText);
}

// The hour and minute of a word time ("quarter to five", "五点半"); nothing when no form of the
// grammar is the whole text.
std::optional<std::pair<int, int>> wordTime(const CompiledGrammar &c, const QString &coreText)
{
    for (const auto &[form, w] : c.wordTimeForms) {
        if (!form.matches(coreText))
            continue;
        const auto hour = c.hourWord.firstMatch(coreText);
        if (!hour)
            return std::nullopt;
        const QString word = hour->captured(coreText);
        const int value = c.hourWords.value(word, -1);
        const int number = value >= 0 ? value : int(ReminderText::decimalValue(word).value_or(-1));
        if (number < 0)
            return std::nullopt;
        return std::pair { number + w.hourShift, w.minute };
    }
    return std::nullopt;
}

} // namespace

std::optional<TimeOfDay> readTime(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to, std::optional<LanguageRules::PeriodRule> partRule)
{
    const LanguageRules::DetectorGrammar &g = *c.grammar;
    auto core = c.timeCore.firstMatch(text, from, to);
    // A noon word or a word time, unless digits stand apart from it ("mittags 1 Uhr"); where
    // it holds the digits, the longer one ("3点一刻" beside "3点").
    const auto everyday = c.everydayCore.firstMatch(text, from, to);
    const bool inWords = everyday && everyday->length() > 0
        && (!core
            || (everyday->start() <= core->start() && everyday->end() >= core->end()
                && everyday->length() > core->length()));
    if (inWords)
        core = everyday;
    if (!core)
        return std::nullopt;
    const QString coreText = foldedKey(core->captured(text), g.latin);
    if (inWords) {
        if (const auto named = c.namedTimes.constFind(coreText); named != c.namedTimes.constEnd())
            return TimeOfDay { named->hour, named->minute, named->dayOffset };
    }
    const auto spelled = inWords ? wordTime(c, coreText) : std::nullopt;
    const QList<int> numbers
        = inWords ? QList<int>() : ReminderText::decimalNumbersIn(text, core->start(), core->end());
    if (!spelled && numbers.isEmpty())
        return std::nullopt;

    int hour = spelled ? spelled->first : numbers[0];
    int minute = spelled ? spelled->second : numbers.size() > 1 ? numbers[1] : 0;
    const bool halfBefore = !spelled
        && std::any_of(c.halfBefore.begin(), c.halfBefore.end(),
                       [&](const QString &w) { return coreText.startsWith(w); });
    if (halfBefore) {
        hour -= 1;
        minute = 30;
    } else if (!spelled && numbers.size() < 2 && containsAny(coreText, c.halfAfter)) {
        minute = 30;
    }

    // An hour off the clock ("halb 0" is hour -1) stays off it: no part-of-day word may move
    // it back onto the clock.
    if (!isOnClock(hour, minute))
        return std::nullopt;
    ReminderParser::ResolvedTime result { hour, minute, 0 };
    // A bare hour ("at 5") and an hour in words take the rules of part-of-day words even where
    // times carry am/pm.
    const bool meridiem
        = g.meridiem && !spelled && (coreText.contains(u'p') || coreText.contains(u'a'));
    if (meridiem) {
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
        else
            rule = partRule;
        // A part-of-day word applies to a colon time as well.
        result = ReminderParser::withPeriod(rule, writtenWithColon(coreText), hour, minute);
    }
    if (!isOnClock(result.hour, result.minute))
        return std::nullopt;
    return TimeOfDay { int(result.hour), int(result.minute), int(result.dayOffset) };
}

} // namespace PatternDetection
