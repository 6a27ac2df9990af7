/*
 * Turns save results into log lines by comparing each with the last error kept, so an error that
 * changes during a run of failures is logged too.
 */
#include "storage/SaveLog.h"

#include "text/Log.h"

// The category is held by reference and must outlive this object.
SaveLog::SaveLog(const QLoggingCategory &category, QString failurePrefix, QString recovered)
    : m_category(category)
    , m_failurePrefix(std::move(failurePrefix))
    , m_recovered(std::move(recovered))
{
}

void SaveLog::report(const std::optional<QString> &error)
{
    if (error) {
        if (m_lastError != error)
            Log::warning(m_category, m_failurePrefix + *error);
        m_lastError = error;
        return;
    }
    if (m_lastError)
        Log::info(m_category, m_recovered);
    m_lastError.reset();
}
