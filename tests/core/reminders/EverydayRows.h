#pragma once
// The everyday-phrasing tables' shared parts: the fixed now, a row of a line with the moment and
// content it must give, and the checks that run rows or plain notes through the whole detector.

#include "reminders/PatternDateDetector.h"
#include "reminders/ReminderDetector.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <optional>

namespace EverydayRows {

// Wednesday 18 March 2026, 10:00 in Shanghai (the tests' time zone).
inline QDateTime fixedNow()
{
    return localTime(2026, 3, 18, 10, 0);
}

struct Row {
    QString line;
    const char *moment; // local time, yyyy-MM-dd HH:mm
    QString content;
};

inline std::optional<ParsedReminder> reminderOf(const QString &line,
                                                const QDateTime &now = fixedNow())
{
    const PatternDateDetector detector;
    return ReminderDetector::detect(line, now, Calendar::current(), detector);
}

// Each row's moment and content, compared as one text so that a miss shows both.
inline void expectRows(const QList<Row> &rows)
{
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        const auto result = reminderOf(row.line);
        const QString got = result ? result->fireAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs)
                + u" | "_qs + result->content
                                   : u"no reminder"_qs;
        EXPECT_EQ(got.toStdString(),
                  (QString::fromLatin1(row.moment) + u" | "_qs + row.content).toStdString());
    }
}

// Lines that must stay plain notes.
inline void expectNoReminder(const QStringList &lines)
{
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        const auto result = reminderOf(line);
        EXPECT_FALSE(result) << result->fireAt.toLocalTime().toString(Qt::ISODate).toStdString();
    }
}

} // namespace EverydayRows
