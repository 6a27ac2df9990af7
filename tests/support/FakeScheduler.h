/*
 * Stands in for the notification service by keeping a log of calls and handing out preset answers.
 * Tests set the answers first, run the code, let the event loop turn so that the completions
 * arrive, and then read the log. Requests are only recorded: adding ignores the permission, and
 * removing leaves the added list as it was.
 */
#pragma once
// A notification scheduler for tests: records every call and answers on a later turn of the
// event loop, as the desktop service does.

#include "reminders/NotificationScheduling.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>

class FakeScheduler : public NotificationScheduling {
public:
    struct Call {
        QString what; // "authorize", "add", "remove", "status"
        QString detail;
    };

    bool granted = true;
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::authorized;
    // Every call in the order it came, across all four kinds; the two lists below keep only their
    // own kind.
    QList<Call> calls;
    QList<NotificationRequest> added;
    QStringList removed;

    void requestAuthorization(unsigned options,
                              std::function<void(bool, std::optional<QString>)> completion) override
    {
        calls.append({QStringLiteral("authorize"), QString::number(options)});
        // Copied at the time of the call, so changing the preset later does not alter an answer
        // already on its way. The lambda holds no pointer to this object and can outlive it.
        const bool answer = granted;
        QTimer::singleShot(0, [completion, answer] { completion(answer, std::nullopt); });
    }
    void add(const NotificationRequest &request) override
    {
        calls.append({QStringLiteral("add"), request.identifier});
        added.append(request);
    }
    void removePendingNotificationRequests(const QStringList &identifiers) override
    {
        // One log entry for each call, however many identifiers it names; the list of removed ones
        // grows by each.
        calls.append({QStringLiteral("remove"), identifiers.join(u',')});
        removed.append(identifiers);
    }
    void notificationAuthorizationStatus(
        std::function<void(NotificationAuthorizationStatus)> completion) override
    {
        calls.append({QStringLiteral("status"), QString()});
        const auto answer = status;
        QTimer::singleShot(0, [completion, answer] { completion(answer); });
    }

    int count(const QString &what) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.what == what;
        return n;
    }
};
