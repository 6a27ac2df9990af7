#pragma once
// Turns a composer draft into a reminder: first the phrase parser, which knows only a phrase at
// the very start of the draft; then a date detector, whose dates may stand anywhere, decided in
// three passes with the language's time and date patterns. Pure: no state, no errors.

#include "reminders/DateDetecting.h"
#include "model/ParsedReminder.h"
#include "text/Calendar.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ReminderDetector {

// The reminder in `text`, or nothing. `now` goes to the parser and to the date detector alike;
// `calendar` joins a time found apart from its date and sets a date without a time to 09:00.
std::optional<ParsedReminder> detect(const QString &text, const QDateTime &now,
                                     const Calendar &calendar, const DateDetecting &detector);

} // namespace ReminderDetector
