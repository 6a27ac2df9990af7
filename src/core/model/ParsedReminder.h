#pragma once
// The result of reminder detection: the moment a date/time phrase means and what is left of
// the draft once the phrase is taken out.

#include <QDateTime>
#include <QString>

struct ParsedReminder {
    QDateTime fireAt;
    QString content;

    friend bool operator==(const ParsedReminder &a, const ParsedReminder &b)
    {
        return a.fireAt == b.fireAt && a.content == b.content;
    }
};
