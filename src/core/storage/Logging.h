#pragma once
// The log category of the storage library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(storageLog)
