#pragma once
// Reads the day that a date the pattern date detector matched names: a relative day, a weekday
// with or without a week marker, a date written with digits, or a month and day. Pure apart from
// the calendar.

#include "reminders/CompiledGrammar.h"
#include "text/Calendar.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace PatternDetection {

// The day (its start) that text[from, to) names in the grammar `c`, counted from `today` (a
// start of day); nothing when the calendar has no such day.
std::optional<QDateTime> readDate(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to, const QDateTime &today, const Calendar &calendar);

} // namespace PatternDetection
