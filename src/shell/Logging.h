#pragma once
// The log category of the shell ("nimbrel.shell"); its debug lines mark start-up and the
// notes a tapped notification opens.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(shellLog)
