#pragma once
// Turns the time and part-of-day texts of a reminder phrase into an hour, a minute and a day
// offset, by the rules of the phrase's language.

#include "reminders/ReminderLanguage.h"
#include "reminders/languages/LanguageRules.h"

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

// What a part-of-day word's rule makes of an hour, whatever the hour.
ResolvedTime applyPeriodRule(LanguageRules::PeriodRule rule, qint64 hour, qint64 minute);

// The rule of the part-of-day word that stands with a time, or without one (`rule` empty): a
// time written with a colon stays as written, any other hour takes the bare-hour rule. An hour
// off the clock stays as read. The pattern date detector reads its times with this too.
ResolvedTime withPeriod(std::optional<LanguageRules::PeriodRule> rule, bool writtenWithColon,
                        qint64 hour, qint64 minute);

// An hour with "pm" (`afternoon`) or "am" (`morning`) after it, in 24-hour time.
qint64 meridiemHour(qint64 hour, bool afternoon, bool morning);

// The hour and minute come back unchecked (an hour outside 0–23, a minute outside 0–59 are for
// the caller to refuse); a part-of-day word never moves an hour that is off the clock.
ResolvedTime resolveTime(const QString &timeToken, const std::optional<QString> &periodToken,
                         ReminderLanguage language);

} // namespace ReminderParser
