#pragma once
// What the reminder store needs of the desktop's notification service. Completions may run on any
// thread; the store moves what it publishes onto its own thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

enum NotificationAuthorizationOption : unsigned {
    NotificationAlert = 1u << 0,
    NotificationSound = 1u << 1,
};

// A local notification fired once at a wall-clock minute (seconds and time zone are not part of
// the match).
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    bool defaultSound = true;
    QString noteID; // user info "noteID", the note's id in its standard string form
    struct Trigger {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        friend bool operator==(const Trigger &, const Trigger &) = default;
    } trigger;

    friend bool operator==(const NotificationRequest &, const NotificationRequest &) = default;
};

class NotificationScheduling {
public:
    virtual ~NotificationScheduling() = default;
    virtual void requestAuthorization(
        unsigned options,
        std::function<void(bool granted, std::optional<QString> error)> completion) = 0;
    virtual void add(const NotificationRequest &request) = 0;
    virtual void removePendingNotificationRequests(const QStringList &identifiers) = 0;
    virtual void notificationAuthorizationStatus(
        std::function<void(NotificationAuthorizationStatus)> completion) = 0;
};
