/*
 * Writes messages to a Qt logging category if it has that level enabled; noquote() keeps the text
 * free of quotes and escapes.
 */
#include "text/Log.h"

namespace Log {

void warning(const QLoggingCategory &category, const QString &text)
{
    if (category.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning().noquote() << text;
}

void info(const QLoggingCategory &category, const QString &text)
{
    if (category.isInfoEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote() << text;
}

} // namespace Log
