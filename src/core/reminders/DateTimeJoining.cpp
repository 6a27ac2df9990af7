/*
 * Turns a day and a time of day read from one phrase into a single moment with its span, and thins
 * a list of such finds until none overlap. Neither function keeps state between calls.
 */
#include "reminders/DateTimeJoining.h"

#include <algorithm>

namespace PatternDetection {

std::optional<Found> joined(Span phrase, Span date, const std::optional<QDateTime> &day, Span time,
                            const std::optional<TimeOfDay> &clock, const QDateTime &today,
                            const Calendar &calendar)
{
    if (clock) {
        const QDateTime base = day.value_or(today);
        auto moment = calendar.bySettingTime(clock->hour, clock->minute, 0, base);
        // The clock time is set first and the day moved afterwards: 0:00 on 5 May with an offset
        // of 1 becomes 0:00 on 6 May.
        if (moment && clock->dayOffset != 0)
            moment = calendar.addingDays(clock->dayOffset, *moment);
        if (!moment)
            return std::nullopt;
        const Span span = day ? phrase : time;
        return Found { span.start, span.end, *moment };
    }
    if (day) {
        const QDateTime moment = calendar.bySettingTime(9, 0, 0, *day).value_or(*day);
        return Found { date.start, date.end, moment };
    }
    return std::nullopt;
}

QList<Found> withoutOverlaps(QList<Found> found)
{
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.end - a.start > b.end - b.start;
    });
    QList<Found> kept;
    qsizetype taken = 0;
    for (const Found &f : std::as_const(found)) {
        // Ends are exclusive: of [0, 10), [5, 12) and [10, 14) the second goes, since 5 < 10, and
        // the third stays.
        if (f.start < taken || f.end <= f.start)
            continue;
        taken = f.end;
        kept.append(f);
    }
    return kept;
}

} // namespace PatternDetection
