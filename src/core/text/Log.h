#pragma once
// The app's log: one line on stderr through Qt's logging, in the category of the library that
// speaks ("nimbrel.notes", "nimbrel.reminders" …; each library declares its own in its Logging.h).
// The text is always passed as an argument, never as a format string. Failures are warnings;
// anything else (a save that works again) is information.

#include <QLoggingCategory>
#include <QString>

namespace Log {
void warning(const QLoggingCategory &category, const QString &text);
void info(const QLoggingCategory &category, const QString &text);
} // namespace Log
