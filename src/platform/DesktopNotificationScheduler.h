#pragma once
// Reminders as freedesktop notifications (org.freedesktop.Notifications on the session bus).
// The desktop service shows notifications only when asked, so each added request waits here, in
// process, for its wall-clock minute; one coarse timer (at most 30 s between checks) compares the
// wall clock, so a suspended machine or a changed clock still fires at the right minute. Nothing
// fires while the app is not running.

#include "reminders/NotificationScheduling.h"
#include "text/Clock.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class OrgFreedesktopNotificationsInterface;

class DesktopNotificationScheduler : public QObject, public NotificationScheduling {
    Q_OBJECT
public:
    explicit DesktopNotificationScheduler(QDBusConnection bus = QDBusConnection::sessionBus(),
                                          Clock clock = systemNow, QObject *parent = nullptr);
    ~DesktopNotificationScheduler() override;

    void requestAuthorization(
        unsigned options,
        std::function<void(bool granted, std::optional<QString> error)> completion) override;
    void add(const NotificationRequest &request) override;
    void removePendingNotificationRequests(const QStringList &identifiers) override;
    void notificationAuthorizationStatus(
        std::function<void(NotificationAuthorizationStatus)> completion) override;

    QStringList pendingIdentifiers() const;
    // Delivers every pending request whose minute has begun; the timer calls it, tests may too.
    void checkPending();
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    // A due request is about to be handed to the server; connected slots run first (directly).
    void aboutToPresent(const QString &identifier);
    // The user activated (default action) a notification this scheduler delivered; the note id
    // is the request's text as it stands, for the receiver to check.
    void notificationTapped(const QString &noteID);
    // A notification was handed to the server (its server-side id).
    void notificationDelivered(const QString &identifier, uint notificationId);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Pending {
        NotificationRequest request;
        QDateTime minuteStart; // the instant the request's local minute begins
    };
    void deliver(const NotificationRequest &request);
    void rearm();
    void withCapabilities(std::function<void(std::optional<QStringList>, QString error)> done);

    QDBusConnection m_bus;
    // The service's proxy; its signals come only from the service's current owner.
    std::unique_ptr<OrgFreedesktopNotificationsInterface> m_service;
    Clock m_clock;
    QTimer m_timer;
    QHash<QString, Pending> m_pending;
    QHash<uint, QString> m_noteOfNotification;
    bool m_bodyMarkup = false;
};
