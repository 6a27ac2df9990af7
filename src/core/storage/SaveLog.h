#pragma once
// What one store says about its saving. A run of identical failures (a full disk fails every
// change the same way) is logged once, with the system's reason; the first save that works after
// a failure says so, once.

#include <QLoggingCategory>
#include <QString>

#include <optional>

class SaveLog {
public:
    // `failurePrefix` is the store's line, e.g. "Nimbrel: failed to save notes: "; `recovered`
    // the line for a save that works again.
    SaveLog(const QLoggingCategory &category, QString failurePrefix, QString recovered);

    void report(const std::optional<QString> &error);
    bool failing() const { return m_lastError.has_value(); }

private:
    const QLoggingCategory &m_category;
    QString m_failurePrefix;
    QString m_recovered;
    std::optional<QString> m_lastError;
};
