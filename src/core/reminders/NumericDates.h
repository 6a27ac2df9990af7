#pragma once
// Days and months written with digits only ("6/25", "25.6.", "25-6-2026"), for the phrase
// parser and the date detector alike: the forms each order of day and month is written in, and
// the one reading of them, with the guards that keep fractions, scores and the like from being
// taken for dates. Pure apart from the calendar; the forms are built once and read-only after.

#include "text/Calendar.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace NumericDates {

enum class Order {
    monthFirst, // "6/25"
    dayFirst, // "25/6", "25.6.", "25-6"
};

// ICU expressions without capture groups for a day and month with an optional year: with a slash
// only (month first), or with a slash, a dot (which must also end a date without a year: "25.6."
// but never "3.2") or a dash (day first). Neither may run on into further digits.
const QString &monthFirstForms();
const QString &dayFirstForms();

// The day `text` (one whole date of the forms above, nothing else) names, or nothing when it is
// no calendar day or rather a fraction ("1/2", "3/4", "3/8"), a score or range ("3-2", "10-12") or
// "24/7". A date without a year is this year's, or next year's once this year's has passed; a
// written year is taken as it is ("26" is 2026).
std::optional<QDateTime> read(const QString &text, Order order, const QDateTime &today,
                              const Calendar &calendar);

} // namespace NumericDates
