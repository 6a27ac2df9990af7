#pragma once
// The log category of the reminders library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(remindersLog)
