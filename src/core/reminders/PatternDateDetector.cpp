#include "reminders/PatternDateDetector.h"

#include "reminders/CompiledGrammar.h"
#include "reminders/ComposedText.h"
#include "reminders/DateSpanReading.h"
#include "reminders/DateTimeJoining.h"
#include "reminders/ReminderLanguage.h"
#include "reminders/ReminderText.h"
#include "reminders/TimeSpanReading.h"
#include "reminders/languages/LanguageRules.h"
#include "text/IcuRegex.h"

#include <algorithm>

using namespace PatternDetection;

namespace {

// The phrases of one grammar in `text` (lower-cased); `original` is the same text as written,
// for the time pattern `timeSeen`.
void detectWith(const CompiledGrammar &c, const QString &text, const QString &original,
                const IcuRegex::Regex &timeSeen, const QDateTime &today, const Calendar &calendar,
                QList<Found> &found)
{
    const bool latin = c.grammar->latin;
    qsizetype from = 0;
    while (from < text.size()) {
        // A phrase begins where a number or one of the grammar's words begins.
        const qsizetype at = from;
        qsizetype width = 1;
        const char32_t first = ReminderText::codePointAt(text, at, &width);
        from += width;
        const char32_t previous = ReminderText::codePointBefore(text, at);
        if (ReminderText::isDecimalDigit(first)) {
            if (ReminderText::isDecimalDigit(previous)
                || (latin && ReminderText::isLetterOrMark(previous)))
                continue;
        } else if (!phraseMayStartAt(c, text, at, previous)) {
            continue;
        }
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
        if (time.isSet() && timeSeen.firstMatch(original, time.start, time.end))
            clock = readTime(c, text, time.start, time.end);
        if (const auto phrase = joined({ m.start(), m.end() }, date, day, time, clock, today,
                                       calendar))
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
    detectWith(own, searched, composed.text(), timeSeen, today, m_calendar, found);
    const CompiledGrammar &english = compiledGrammar(ReminderLanguage::english);
    if (&english != &own)
        detectWith(english, searched, composed.text(), timeSeen, today, m_calendar, found);

    QList<DateDetection> detections;
    for (const Found &f : withoutOverlaps(std::move(found))) {
        const qsizetype location = composed.originalStart(f.start);
        const qsizetype length = composed.originalEnd(f.end) - location;
        detections.append({ f.fireAt, { location, length }, text.mid(location, length) });
    }
    return detections;
}
