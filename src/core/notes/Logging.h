#pragma once
// The log category of the notes library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(notesLog)
