/*
 * Reads a time in two stages: a reader for the language's way of writing times pulls out the
 * numbers, then the part-of-day rule moves the hour. resolveTime first turns a dotted time into a
 * colon time, then picks the reader by the timeReading of the language's tables. The English
 * reader settles the hour with meridiemHour and takes no part-of-day word; the others end in
 * withPeriod, by way of periodApplied. A number that cannot be read becomes a default instead of
 * an error, so range checks are left to the caller.
 */
#include "reminders/TimeResolution.h"

#include "reminders/ReminderText.h"
#include "reminders/languages/LanguageRules.h"
#include "text/TextUtil.h"

namespace ReminderParser {

namespace {

using LanguageRules::PeriodRule;
using LanguageRules::PhraseRules;
using LanguageRules::TimeReading;

// The rule of the part-of-day word, keep for a word the language does not know.
std::optional<PeriodRule> ruleFor(const PhraseRules &tables, const std::optional<QString> &period)
{
    if (!period)
        return std::nullopt;
    // The word is brought to the same form as the table entries before the exact comparison; case
    // is folded only where the tables ask for it.
    const QString word
        = tables.foldsCase ? TextUtil::lowercasedNfc(*period) : TextUtil::nfc(*period);
    for (const auto &entry : tables.periods) {
        if (entry.word == word)
            return entry.rule;
    }
    // Not the same as having no word: keep leaves a 5 at 5, while an empty rule lets withPeriod
    // make a bare 5 into 17.
    return PeriodRule::keep;
}

ResolvedTime periodApplied(const PhraseRules &tables, qint64 hour, qint64 minute,
                           const std::optional<QString> &period, bool writtenWithColon = false)
{
    return withPeriod(ruleFor(tables, period), writtenWithColon, hour, minute);
}

// An empty text or one with a non-decimal character gives the fallback, so a missing minute reads
// as 0. A very long number comes back saturated, which is still off the clock.
qint64 read(const QString &digits, qint64 fallback = 0)
{
    return ReminderText::decimalValue(digits).value_or(fallback);
}

// The number characters of `text`, in order; with `colons`, the colons too.
QString numberCharacters(QStringView text, bool colons = false)
{
    QString result;
    const QString s = text.toString();
    for (qsizetype i = 0; i < s.size();) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(s, i, &width);
        if (TextUtil::isNumberCharacter(c) || (colons && c == ':'))
            result.append(s.mid(i, width));
        i += width;
    }
    return result;
}

// The unbroken run of number characters starting exactly at `from`; empty when another character
// stands there, which `read` then turns into 0.
QString leadingNumberRun(const QString &text, qsizetype from = 0)
{
    qsizetype end = from;
    while (end < text.size()) {
        qsizetype width = 1;
        if (!TextUtil::isNumberCharacter(TextUtil::codePointAt(text, end, &width)))
            break;
        end += width;
    }
    return text.mid(from, end - from);
}

// Hour and minute from the number characters and colons: "12:30 a.m." gives 12 and 30.
std::pair<qint64, qint64> hourAndMinute(const QString &token)
{
    // Without a colon there is a single part, so "15 uur" gives 15 and minute 0.
    const QStringList parts = numberCharacters(token, true).split(u':', Qt::SkipEmptyParts);
    const qint64 hour = parts.isEmpty() ? 0 : read(parts[0]);
    const qint64 minute = parts.size() < 2 ? 0 : read(parts[1]);
    return { hour, minute };
}

// "15:30": the number characters before the first colon, and the run right after it.
std::pair<qint64, qint64> aroundColon(const QString &token)
{
    // Words before the hour drop out on the left. On the right the run ends at the first other
    // character, so digits later in the token cannot join the minute.
    const qsizetype colon = token.indexOf(u':');
    return { read(numberCharacters(QStringView(token).left(colon))),
             read(leadingNumberRun(token, colon + 1)) };
}

// "15:30" in the languages whose other forms have no colon; nothing for those other forms.
std::optional<ResolvedTime> colonForm(const PhraseRules &tables, const QString &lower,
                                      const std::optional<QString> &period)
{
    // The colon form has to be told apart first, because it alone passes `true` on: with no
    // part-of-day word "3:30" stays 3:30, where a bare 3 would become 15.
    if (!lower.contains(u':'))
        return std::nullopt;
    const auto [hour, minute] = aroundColon(lower);
    return periodApplied(tables, hour, minute, period, true);
}

ResolvedTime resolveCjkTime(const PhraseRules &tables, const QString &token,
                            const std::optional<QString> &period)
{
    static const IcuRegex::Regex colonMinutes(uR"([:：]\d{1,2})"_qs);
    // The hour is the run at the very start, so the token has to begin with it.
    const qint64 hour = read(leadingNumberRun(token));
    qint64 minute = 0;
    // Minutes come from the first form that fits: "3:15" by its colon, "3点半" by the half word,
    // "3点15分" by the unit pattern, whose match "点15分" is stripped to 15. "3点" fits none and keeps
    // 0.
    if (const auto match = colonMinutes.firstMatch(token))
        minute = read(token.mid(match->start() + 1, match->length() - 1));
    else if (token.contains(tables.halfWord))
        minute = 30;
    else if (const auto unit = tables.unitPattern.firstMatch(token))
        minute = read(numberCharacters(QStringView(token).mid(unit->start(), unit->length())));
    return periodApplied(tables, hour, minute, period,
                         token.contains(u':') || token.contains(u'：'));
}

ResolvedTime resolveEnglishTime(const QString &token)
{
    const QString lower = TextUtil::lowercased(token);
    const bool afternoon = lower.contains(u"pm"_qs) || lower.contains(u"p.m"_qs);
    const bool morning = lower.contains(u"am"_qs) || lower.contains(u"a.m"_qs);
    const auto [hour, minute] = hourAndMinute(lower);
    // No bare-hour rule applies here: "5" stays 5, and only "5 pm" becomes 17.
    return { meridiemHour(hour, afternoon, morning), minute, 0 };
}

// German, Scandinavian and Dutch: "halb 3" is half past two.
ResolvedTime resolveGermanTime(const PhraseRules &tables, const QString &token,
                               const std::optional<QString> &period)
{
    const QString lower = TextUtil::lowercasedNfc(token);
    if (lower.startsWith(tables.halfWord)) {
        const QString rest = TextUtil::blankTrimmed(lower.mid(tables.halfWord.size()));
        // The half hour counts back from the named hour, and the rule is applied after the
        // subtraction: "halb 3" gives 2, then 14:30 with no part-of-day word. "halb 1" gives 0:30,
        // which the afternoon rule makes 12:30. The fallback of 1 makes an unreadable hour 0
        // instead of -1.
        return periodApplied(tables, read(rest, 1) - 1, 30, period);
    }
    const auto [hour, minute] = hourAndMinute(lower);
    return periodApplied(tables, hour, minute, period, lower.contains(u':'));
}

ResolvedTime resolveFrenchTime(const PhraseRules &tables, const QString &token,
                               const std::optional<QString> &period)
{
    const QString lower = TextUtil::lowercasedNfc(token);
    if (const auto colon = colonForm(tables, lower, period))
        return *colon;
    qint64 hour = 0;
    qint64 minute = 0;
    const qsizetype h = lower.indexOf(u'h');
    if (h >= 0) {
        hour = read(numberCharacters(QStringView(lower).left(h)));
        // "15h30" takes the run right after the h; "15h" has an empty run there and gets minute 0.
        minute = lower.contains(tables.halfWord) ? 30 : read(leadingNumberRun(lower, h + 1));
    } else {
        hour = read(numberCharacters(lower));
    }
    return periodApplied(tables, hour, minute, period);
}

// Spanish and Portuguese, which differ only in the half phrase.
ResolvedTime resolveSpanishTime(const PhraseRules &tables, const QString &token,
                                const std::optional<QString> &period)
{
    const QString lower = TextUtil::lowercasedNfc(token);
    if (const auto colon = colonForm(tables, lower, period))
        return *colon;
    qint64 hour = 0;
    qint64 minute = 0;
    const qsizetype h = lower.indexOf(u'h');
    // Tested before the h, since the half phrase settles the minute whatever else the token holds;
    // the hour is then the run at the start.
    if (lower.contains(tables.halfWord)) {
        hour = read(leadingNumberRun(lower));
        minute = 30;
    } else if (h >= 0) {
        hour = read(numberCharacters(QStringView(lower).left(h)));
    } else {
        hour = read(leadingNumberRun(lower));
    }
    return periodApplied(tables, hour, minute, period);
}

ResolvedTime resolveItalianTime(const PhraseRules &tables, const QString &token,
                                const std::optional<QString> &period)
{
    const QString lower = TextUtil::lowercasedNfc(token);
    if (const auto colon = colonForm(tables, lower, period))
        return *colon;
    // The hour has to open the token; without the half phrase the minute is 0.
    const qint64 hour = read(leadingNumberRun(lower));
    const qint64 minute = lower.contains(tables.halfWord) ? 30 : 0;
    return periodApplied(tables, hour, minute, period);
}

} // namespace

// Each rule moves only the hours its word can mean, so an hour already in 24-hour form, such as 15
// in the afternoon, is left alone. The minute passes through unchanged.
ResolvedTime applyPeriodRule(PeriodRule rule, qint64 hour, qint64 minute)
{
    switch (rule) {
    case PeriodRule::keep:
        break;
    case PeriodRule::smallHours:
        // Twelve in the small hours is 0:00 of the same day, without a day offset.
        if (hour == 12)
            hour = 0;
        break;
    case PeriodRule::afternoon:
        if (hour < 12)
            hour += 12;
        break;
    case PeriodRule::evening:
        // Twelve in the evening is the midnight that ends the day, hence hour 0 with day offset 1;
        // 8 becomes 20.
        if (hour == 12)
            return { 0, minute, 1 };
        if (hour < 12)
            hour += 12;
        break;
    case PeriodRule::night:
        if (hour == 12)
            return { 0, minute, 1 };
        // Only 7 to 11 belong to the late evening, so 11 becomes 23 while 2 at night stays 2.
        if (hour >= 7 && hour <= 11)
            hour += 12;
        break;
    case PeriodRule::bareHour:
        // With no word, 1 to 6 are taken as afternoon: 3 becomes 15, but 7 stays 7.
        if (hour >= 1 && hour <= 6)
            hour += 12;
        break;
    }
    return { hour, minute, 0 };
}

ResolvedTime withPeriod(std::optional<PeriodRule> rule, bool writtenWithColon, qint64 hour,
                        qint64 minute)
{
    if (!rule) {
        if (writtenWithColon)
            return { hour, minute, 0 };
        rule = PeriodRule::bareHour;
    }
    // An hour off the clock stays as read, so that the caller refuses it instead of a
    // part-of-day word turning it into a real time.
    if (hour < 0 || hour > 23)
        return { hour, minute, 0 };
    // Without the check above, the afternoon rule would turn the -1 of "halb 0" into 11.
    return applyPeriodRule(*rule, hour, minute);
}

// Noon and midnight are the special cases: 12 pm stays 12 and 12 am becomes 0. If both flags are
// set, `afternoon` wins. An hour from 12 up is never raised, so 15 pm stays 15.
qint64 meridiemHour(qint64 hour, bool afternoon, bool morning)
{
    if (afternoon)
        return hour < 12 ? hour + 12 : hour;
    if (morning && hour == 12)
        return 0;
    return hour;
}

ResolvedTime resolveTime(const QString &timeToken, const std::optional<QString> &periodToken,
                         ReminderLanguage language)
{
    const PhraseRules &tables = LanguageRules::of(language).phrase;
    // A dot between hour and minute is the colon where the patterns let it stand ("kl. 18.45").
    static const IcuRegex::Regex dotTime(uR"((?<=\d)\.(?=\d{2}(?!\d)))"_qs);
    // One character replaces another, so the token keeps its length. The pattern needs a digit
    // before the dot and exactly two after it, which leaves "a.m." alone. "3.30" thereby counts as
    // written with a colon and escapes the bare-hour rule.
    QString token = timeToken;
    if (const auto dot = dotTime.firstMatch(token))
        token[dot->start()] = u':';
    switch (tables.timeReading) {
    case TimeReading::cjk:
        return resolveCjkTime(tables, token, periodToken);
    case TimeReading::english:
        return resolveEnglishTime(token);
    case TimeReading::germanType:
        return resolveGermanTime(tables, token, periodToken);
    case TimeReading::french:
        return resolveFrenchTime(tables, token, periodToken);
    case TimeReading::spanishType:
        return resolveSpanishTime(tables, token, periodToken);
    case TimeReading::italian:
        return resolveItalianTime(tables, token, periodToken);
    }
    // Reached only by a reading without a case above; the result is 0:00 with no day offset.
    return {};
}

} // namespace ReminderParser
