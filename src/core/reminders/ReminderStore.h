#pragma once
// The one reminder store: every reminder, ascending by moment, kept in reminders.json, each with a
// pending desktop notification.

#include "model/Reminder.h"
#include "reminders/NotificationScheduling.h"
#include "reminders/ReminderJson.h"
#include "storage/SaveLog.h"
#include "text/Clock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class ReminderStore : public QObject {
    Q_OBJECT
public:
    // Registers itself as the active store, loads the file, re-submits every future reminder
    // and asks for the authorisation status. `clock` is the source of "now".
    ReminderStore(const QString &fileURL, std::shared_ptr<NotificationScheduling> scheduler,
                  Clock clock = systemNow, QObject *parent = nullptr);
    ~ReminderStore() override;

    // The store most recently created, while it lives.
    static ReminderStore *active();
    // reminders.json in the data folder, after the legacy folder has been migrated.
    static QString defaultFileURL();

    const QList<Reminder> &reminders() const { return m_reminders; }
    NotificationAuthorizationStatus authorizationStatus() const { return m_authorizationStatus; }
    const QString &fileURL() const { return m_fileURL; }
    NotificationScheduling &scheduler() const { return *m_scheduler; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    std::optional<Reminder> schedule(const QUuid &noteID, const QDateTime &fireAt,
                                     const QString &text, const QString &fullText);
    void pruneExpired();
    void cancel(const QUuid &noteID);
    void cancelReminder(const QUuid &id);
    bool hasReminder(const QUuid &noteID) const;
    std::optional<Reminder> reminder(const QUuid &noteID) const;

signals:
    void remindersChanged();
    void authorizationStatusChanged();

private:
    void load();
    void reconcile();
    void refreshAuthorizationStatus();
    void save();
    void submitNotification(const Reminder &reminder);
    void setReminders(QList<Reminder> reminders);

    QList<Reminder> m_reminders;
    NotificationAuthorizationStatus m_authorizationStatus
        = NotificationAuthorizationStatus::notDetermined;
    QString m_fileURL;
    std::shared_ptr<NotificationScheduling> m_scheduler;
    Clock m_clock;
    bool m_fileUnreadable = false;
    SaveLog m_saveLog;
};
