#pragma once
// Turns the date text of a reminder phrase into the day it means: today, a day or two away
// (or back), the coming named weekday, or a date written with digits or a month name.

#include "reminders/ReminderLanguage.h"
#include "text/Calendar.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ReminderParser {

// The start of the day meant, in `calendar`; the start of today when there is no token or it is
// not understood. Never fails.
QDateTime resolveDay(const std::optional<QString> &dateToken, const QDateTime &now,
                     const Calendar &calendar, ReminderLanguage language);

} // namespace ReminderParser
