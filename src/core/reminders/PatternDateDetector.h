#pragma once
// Finds dates and times anywhere in a text with the per-language detector grammars (the
// languages/ folder): the grammar of the text's reminder language, and the English one besides.
//
// - A date and a time that stand together, with the language's connectors and part-of-day words
//   between or after them ("morgen um 15 Uhr", "明日の15時", "5pm tomorrow"), are one detection;
//   a date and a time apart are two.
// - A time without a date is on the day of `now`; a date without a time is 09:00 of that day.
// - Only what the language's time pattern sees counts as a time ("noon" and "at 5" do not).
// - Relative days, weekdays and next- or last-week markers count from the day of `now`.

#include "reminders/DateDetecting.h"
#include "text/Calendar.h"

// Stateless apart from its calendar; like the calendar, one detector is not for two threads at
// once.
class PatternDateDetector final : public DateDetecting {
public:
    // Days and times in the current calendar (the system time zone when made).
    PatternDateDetector();
    explicit PatternDateDetector(Calendar calendar);

    QList<DateDetection> detectDates(const QString &text, const QDateTime &now) const override;
    QList<DateDetection> detectDatesInLanguage(const QString &text, const QDateTime &now,
                                               ReminderLanguage language) const override;

private:
    Calendar m_calendar;
};
