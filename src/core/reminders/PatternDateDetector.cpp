#include "reminders/PatternDateDetector.h"

#include "reminders/CompiledGrammar.h"
#include "reminders/ComposedText.h"
#include "reminders/DateSpanReading.h"
#include "reminders/DateTimeJoining.h"
#include "reminders/DayArithmetic.h"
#include "reminders/ReminderLanguage.h"
#include "reminders/TimeSpanReading.h"
#include "reminders/languages/LanguageRules.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <algorithm>

using namespace PatternDetection;

namespace {

// The end of `word` written at `at`, or -1 when it is not there. A blank in the word stands for
// white space, any amount of it in CJK (none included) and at least one character of it in
// Latin script, where the word must also end where a word ends.
qsizetype wordEndAt(const QString &text, qsizetype at, const QString &word, bool latin)
{
    qsizetype i = at;
    for (const QChar ch : word) {
        if (ch == u' ') {
            const qsizetype blanks = i;
            while (i < text.size() && TextUtil::isWhitespaceOrNewline(text.at(i).unicode()))
                ++i;
            if (latin && i == blanks)
                return -1;
            continue;
        }
        if (i >= text.size() || text.at(i) != ch)
            return -1;
        ++i;
    }
    if (latin && i < text.size() && TextUtil::isLetterOrMark(TextUtil::codePointAt(text, i)))
        return -1;
    return i;
}

// Whether a phrase may begin at `at`, where no digit stands: the phrase expression is tried
// only where this holds, since trying it costs far more than these tests.
bool mayStartAt(const CompiledGrammar &c, const QString &text, qsizetype at, char32_t previous)
{
    // No word begins here: the cheapest test, and the one that fails most often.
    if (!c.firstCharacters.contains(TextUtil::codePointAt(text, at)))
        return false;
    if (c.grammar->latin) {
        if (TextUtil::isLetterOrMark(previous) || TextUtil::isDecimalDigit(previous))
            return false;
        const auto words = c.starts.constFind(startToken(text, at, true));
        if (words == c.starts.constEnd())
            return false;
        return std::any_of(words->begin(), words->end(),
                           [&](const QString &w) { return wordEndAt(text, at, w, true) >= 0; });
    }
    const auto weekdayAt = [&](qsizetype i) {
        return std::any_of(c.weekdayNames.begin(), c.weekdayNames.end(),
                           [&](const QString &w) { return wordEndAt(text, i, w, false) >= 0; });
    };
    // "一周一次" (once a week) holds no Monday.
    if (c.guard.contains(previous) && weekdayAt(at))
        return false;
    for (const QString &word : c.startWords) {
        if (wordEndAt(text, at, word, false) >= 0)
            return true;
    }
    for (const QString &marker : c.weekdayMarkers) {
        qsizetype end = wordEndAt(text, at, marker, false);
        if (end < 0)
            continue;
        while (end < text.size() && TextUtil::isWhitespaceOrNewline(text.at(end).unicode()))
            ++end;
        if (weekdayAt(end))
            return true;
    }
    return false;
}

// A day said with a part of it at `at` ("tonight at 9", "at 8 tomorrow morning", "明早8点"): its
// moment, at the part's own hour when no time goes with it. Returns the end of the match, or -1.
qsizetype detectDayPart(const CompiledGrammar &c, const QString &text, qsizetype at,
                        const QDateTime &today, const Calendar &calendar, QList<Found> &found)
{
    if (!c.dayPartPhrase.isValid())
        return -1;
    const auto match = c.dayPartPhrase.firstMatch(text, at, -1, true);
    if (!match)
        return -1;
    const IcuRegex::Match &m = *match;
    const bool latin = c.grammar->latin;
    const bool partFirst = m.hasGroup(2) || m.hasGroup(3);
    const int dateGroup = partFirst ? 1 : 6;
    const int partGroup = partFirst ? 2 : 7;
    const int wordGroup = partFirst ? 3 : 8;
    const int timeGroup = partFirst ? 4 : 5;

    std::optional<QDateTime> day;
    LanguageRules::DayPart part;
    if (m.hasGroup(wordGroup)) {
        part = c.dayParts.value(foldedKey(m.captured(text, wordGroup), latin));
        day = DayArithmetic::daysFrom(part.days, today, calendar);
    } else {
        part = c.partsAfterDay.value(foldedKey(m.captured(text, partGroup), latin));
        day = readDate(c, text, m.start(dateGroup), m.end(dateGroup), today, calendar);
    }
    if (!day)
        return -1;
    std::optional<TimeOfDay> clock = TimeOfDay { part.hour, 0, 0 };
    if (m.hasGroup(timeGroup))
        clock = readTime(c, text, m.start(timeGroup), m.end(timeGroup), part.rule);
    if (!clock)
        return -1;
    // The small hours of a night are those after its midnight ("esta noche a las 2").
    if (part.rule == LanguageRules::PeriodRule::night && clock->hour < 6 && clock->dayOffset == 0)
        clock->dayOffset = 1;
    auto moment = calendar.bySettingTime(clock->hour, clock->minute, 0, *day);
    if (moment && clock->dayOffset != 0)
        moment = calendar.addingDays(clock->dayOffset, *moment);
    if (!moment)
        return -1;
    found.append({ m.start(), m.end(), *moment });
    return m.end();
}

// The phrases of one grammar in `text` (lower-cased); `original` is the same text as written,
// for the time pattern `timeSeen`, which the times of another language's grammar must pass
// (`own` false).
void detectWith(const CompiledGrammar &c, const QString &text, const QString &original,
                const IcuRegex::Regex &timeSeen, bool own, const QDateTime &today,
                const Calendar &calendar, QList<Found> &found)
{
    const bool latin = c.grammar->latin;
    // Phrases with a part of the day are looked for only where one of its words stands.
    const bool dayParts = c.dayPartPhrase.isValid()
        && std::any_of(c.dayPartStems.begin(), c.dayPartStems.end(),
                       [&](const QString &stem) { return text.contains(stem); });
    qsizetype from = 0;
    while (from < text.size()) {
        // A phrase begins where a number or one of the grammar's words begins.
        const qsizetype at = from;
        qsizetype width = 1;
        const char32_t first = TextUtil::codePointAt(text, at, &width);
        from += width;
        const char32_t previous = TextUtil::codePointBefore(text, at);
        if (TextUtil::isDecimalDigit(first)) {
            if (TextUtil::isDecimalDigit(previous) || (latin && TextUtil::isLetterOrMark(previous)))
                continue;
        } else if (!mayStartAt(c, text, at, previous)) {
            continue;
        }
        if (dayParts)
            from = std::max(from, detectDayPart(c, text, at, today, calendar, found));
        const auto match = c.phrase.firstMatch(text, at, -1, true);
        if (!match)
            continue;
        const IcuRegex::Match &m = *match;
        from = std::max(from, m.end());
        Span date, time;
        if (m.hasGroup(1)) {
            date = { m.start(1), m.end(1) };
            if (m.hasGroup(2))
                time = { m.start(2), m.end(2) };
        } else if (m.hasGroup(3)) {
            time = { m.start(3), m.end(3) };
            if (m.hasGroup(4))
                date = { m.start(4), m.end(4) };
        }

        std::optional<QDateTime> day;
        if (date.isSet())
            day = readDate(c, text, date.start, date.end, today, calendar);
        std::optional<TimeOfDay> clock;
        // Only what the text's own time pattern sees is a time (this matters for the English
        // grammar on texts of other languages).
        // Times in words ("half past four") are read whatever the language, which may not know
        // them ("half" is Dutch too).
        if (time.isSet()
            && (own || timeSeen.firstMatch(original, time.start, time.end)
                || c.everydayCore.firstMatch(text, time.start, time.end)))
            clock = readTime(c, text, time.start, time.end);
        if (const auto phrase
            = joined({ m.start(), m.end() }, date, day, time, clock, today, calendar))
            found.append(*phrase);
    }
}

} // namespace

PatternDateDetector::PatternDateDetector()
    : m_calendar(Calendar::current())
{
}

PatternDateDetector::PatternDateDetector(Calendar calendar)
    : m_calendar(std::move(calendar))
{
}

QList<DateDetection> PatternDateDetector::detectDates(const QString &text,
                                                      const QDateTime &now) const
{
    return detectDatesInLanguage(text, now, ReminderLanguages::detect(text));
}

QList<DateDetection> PatternDateDetector::detectDatesInLanguage(const QString &text,
                                                                const QDateTime &now,
                                                                ReminderLanguage language) const
{
    if (text.isEmpty() || !now.isValid())
        return {};
    const ComposedText composed(text);
    const QString searched = ComposedText::lowercasedKeepingOffsets(composed.text());
    const IcuRegex::Regex &timeSeen = LanguageRules::of(language).phrase.timeRegex;
    const QDateTime today = m_calendar.startOfDay(now);

    // The text's own grammar first, so that it wins where the English one finds the same.
    QList<Found> found;
    const CompiledGrammar &own = compiledGrammar(language);
    detectWith(own, searched, composed.text(), timeSeen, true, today, m_calendar, found);
    const CompiledGrammar &english = compiledGrammar(ReminderLanguage::english);
    if (&english != &own)
        detectWith(english, searched, composed.text(), timeSeen, false, today, m_calendar, found);

    QList<DateDetection> detections;
    for (const Found &f : withoutOverlaps(std::move(found))) {
        const qsizetype location = composed.originalStart(f.start);
        const qsizetype length = composed.originalEnd(f.end) - location;
        detections.append({ f.fireAt, { location, length }, text.mid(location, length) });
    }
    return detections;
}
