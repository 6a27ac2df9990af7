#pragma once
// Joins what the pattern date detector read of one matched phrase, a day and a time of day,
// into the moment meant and the span it covers, and chooses among the phrases that the grammars
// found, which may overlap. Pure apart from the calendar.

#include "reminders/TimeSpanReading.h"
#include "text/Calendar.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace PatternDetection {

// A span of the searched text, [start, end); unset when start is negative.
struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
    bool isSet() const { return start >= 0; }
};

struct Found {
    qsizetype start = 0;
    qsizetype end = 0;
    QDateTime fireAt;
};

// The moment of a phrase (`phrase` the whole match, `date` and `time` its parts) from what was
// read of them: a time is on its day, or on today without one; a date alone means 09:00 of that
// day. The span is the whole phrase when both were read, else the part that was. Nothing when
// neither was read or the calendar has no such moment.
std::optional<Found> joined(Span phrase, Span date, const std::optional<QDateTime> &day, Span time,
                            const std::optional<TimeOfDay> &clock, const QDateTime &today,
                            const Calendar &calendar);

// Earliest first, then the longest; a phrase that overlaps one already taken goes. Empty spans
// go too.
QList<Found> withoutOverlaps(QList<Found> found);

} // namespace PatternDetection
