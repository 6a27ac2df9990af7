#pragma once
// Turns the time and part-of-day texts of a reminder phrase into an hour, a minute and a day
// offset, by the rules of the phrase's language.

#include "reminders/LanguageTables.h"
#include "reminders/ReminderLanguage.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ReminderParser {

struct ResolvedTime {
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 dayOffset = 0; // 0, or 1 when the time falls into the next day ("晚上12点")

    friend bool operator==(const ResolvedTime &, const ResolvedTime &) = default;
};

// What a part-of-day word's rule makes of an hour, whatever the hour; the pattern date detector
// reads its times with it too.
ResolvedTime applyPeriodRule(LanguageTables::PeriodRule rule, qint64 hour, qint64 minute);

// The hour and minute come back unchecked (an hour outside 0–23, a minute outside 0–59 are for
// the caller to refuse); a part-of-day word never moves an hour that is off the clock.
ResolvedTime resolveTime(const QString &timeToken, const std::optional<QString> &periodToken,
                         ReminderLanguage language);

} // namespace ReminderParser
