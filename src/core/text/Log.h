#pragma once
// The app's one-line log: each failure is one line on stderr through Qt's logging. The text is
// always passed as an argument, never as a format string.

#include <QString>

namespace Log {
void line(const QString &text);
}
