#pragma once
// A source of dates found anywhere in a text, for the reminder detector's fallback when no
// phrase stands at the start of the draft.

#include "reminders/ReminderLanguage.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One date found in a text.
struct DateDetection {
    // UTF-16 offsets (QString indices) into the searched text.
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;

        friend bool operator==(const Range &a, const Range &b)
        {
            return a.location == b.location && a.length == b.length;
        }
    };

    QDateTime fireAt; // the moment the match means
    Range range; // where the match lies in the searched text
    QString text; // the searched text within `range`

    friend bool operator==(const DateDetection &a, const DateDetection &b)
    {
        return a.fireAt == b.fireAt && a.range == b.range && a.text == b.text;
    }
};

class DateDetecting {
public:
    virtual ~DateDetecting() = default;

    // The dates in `text`, ascending by location and not overlapping. `now` is the caller's
    // current time: relative days ("tomorrow") and times without a date count from its day, so
    // that one call of the caller never sees two different days.
    virtual QList<DateDetection> detectDates(const QString &text, const QDateTime &now) const = 0;

    // The same dates, for a caller that has found the reminder language of `text` already
    // (`ReminderLanguages::detect`): a detector that needs it may take it instead of finding it
    // again.
    virtual QList<DateDetection> detectDatesInLanguage(const QString &text, const QDateTime &now,
                                                       ReminderLanguage /*language*/) const
    {
        return detectDates(text, now);
    }
};
