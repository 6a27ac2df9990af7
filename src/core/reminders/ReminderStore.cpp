/*
 * Keeps the list of pending reminders, saves it as JSON and hands each reminder to the
 * notification scheduler. The constructor loads the file, submits what still lies ahead and asks
 * for the permission status. Later changes follow one pattern: a changed copy of the list replaces
 * m_reminders through setReminders, which signals it, and save submits the new list to DataCommit.
 * Answers from the scheduler and from saving may come late, so their callbacks hold the store
 * through a QPointer and do nothing to it once it is gone.
 */
#include "reminders/ReminderStore.h"

#include "reminders/Logging.h"
#include "storage/AppPaths.h"
#include "storage/DataCommit.h"
#include "storage/DataFile.h"
#include "storage/JsonCoding.h"
#include "text/Calendar.h"
#include "text/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// Points to the store constructed last and turns null by itself when that store is destroyed.
QPointer<ReminderStore> activeStore;

void sortByMoment(QList<Reminder> &reminders)
{
    // The stable sort keeps reminders with equal moments in their old order, so a newly appended
    // one goes behind those already there.
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const Reminder &a, const Reminder &b) { return a.fireAt < b.fireAt; });
}
} // namespace

ReminderStore::ReminderStore(const QString &fileURL,
                             std::shared_ptr<NotificationScheduling> scheduler, Clock clock,
                             QObject *parent)
    : QObject(parent)
    , m_fileURL(fileURL)
    , m_scheduler(std::move(scheduler))
    , m_clock(std::move(clock))
    , m_saveLog(remindersLog(), QStringLiteral("Nimbrel: failed to save reminders: "),
                QStringLiteral("Nimbrel: saved reminders again"))
{
    activeStore = this;
    // Loading has to come first, since reconcile goes through the loaded list.
    load();
    reconcile();
    refreshAuthorizationStatus();
    // A change that could not be written gets one more try before the process ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_saveLog.failing())
                save();
        });
}

ReminderStore::~ReminderStore() = default;

ReminderStore *ReminderStore::active()
{
    return activeStore.data();
}

QString ReminderStore::defaultFileURL()
{
    const QString base = AppPaths::applicationSupportDirectory();
    // Runs before the path is returned, and so before a caller can read the file at it.
    AppPaths::migrateLegacyDataIfNeeded(base);
    return QDir(base).filePath(QStringLiteral("Nimbrel/reminders.json"));
}

void ReminderStore::load()
{
    // A missing file is a normal start with an empty list. A file that cannot be read or decoded
    // also leaves the list empty, but sets m_fileUnreadable, whose address goes along with every
    // save.
    const DataFile::ReadResult file = DataFile::read(m_fileURL);
    if (file.status == DataFile::ReadStatus::Missing)
        return;
    if (file.status == DataFile::ReadStatus::Read) {
        if (auto reminders = ReminderJson::decode(file.bytes)) {
            sortByMoment(*reminders);
            m_reminders = std::move(*reminders);
            return;
        }
    }
    m_fileUnreadable = true;
}

void ReminderStore::reconcile()
{
    for (const Reminder &r : std::as_const(m_reminders)) {
        // Reminders whose moment has passed are not submitted again; they stay in the list until
        // pruneExpired removes them.
        if (r.fireAt > m_clock())
            submitNotification(r);
    }
}

void ReminderStore::refreshAuthorizationStatus()
{
    QPointer<ReminderStore> self(this);
    m_scheduler->notificationAuthorizationStatus([self](NotificationAuthorizationStatus status) {
        // Published later, on the store's own thread, if the store still exists.
        QObject *context = self.data();
        // The first check covers a store that is gone when the answer arrives. The queued call
        // runs later still, so it checks again before touching members.
        if (!context)
            return;
        QMetaObject::invokeMethod(
            context,
            [self, status] {
                // An unchanged status emits no signal, so repeated refreshes stay quiet for
                // listeners.
                if (!self || self->m_authorizationStatus == status)
                    return;
                self->m_authorizationStatus = status;
                emit self->authorizationStatusChanged();
            },
            Qt::QueuedConnection);
    });
}

void ReminderStore::save()
{
    QPointer<ReminderStore> self(this);
    // The list is encoded during this call, so changes made afterwards need a save of their own.
    // The callback passes the outcome to m_saveLog, whose failing() decides on the last try at
    // quitting.
    DataCommit::submit({{m_fileURL, {ReminderJson::encode(m_reminders)}, &m_fileUnreadable}},
                       [self](const std::optional<QString> &error) {
                           if (self)
                               self->m_saveLog.report(error);
                       });
}

// Asks for permission and adds the request right after, without waiting for the answer. Each
// answer also refreshes the stored status, because it may just have changed.
void ReminderStore::submitNotification(const Reminder &reminder)
{
    QPointer<ReminderStore> self(this);
    m_scheduler->requestAuthorization(
        NotificationAlert | NotificationSound, [self](bool granted, std::optional<QString> error) {
            if (error)
                Log::warning(remindersLog(),
                             QStringLiteral("Nimbrel: notification authorization error: ")
                                 + *error);
            // Every answer is logged; only a refusal is a warning.
            const QString answer = QStringLiteral("Nimbrel: notification authorization granted=")
                + (granted ? QStringLiteral("true") : QStringLiteral("false"));
            if (granted)
                Log::info(remindersLog(), answer);
            else
                Log::warning(remindersLog(), answer);
            QObject *context = self.data();
            if (!context)
                return;
            QMetaObject::invokeMethod(
                context,
                [self] {
                    if (self)
                        self->refreshAuthorizationStatus();
                },
                Qt::QueuedConnection);
        });

    const Calendar::Components c = Calendar::current().components(reminder.fireAt);
    NotificationRequest request;
    // The reminder's own id serves as identifier; pruneExpired and cancelReminder must encode it
    // the same way to withdraw the request.
    request.identifier = JsonCoding::encodeUuid(reminder.id);
    request.title = QStringLiteral("Nimbrel 提醒");
    request.body = reminder.text;
    request.defaultSound = true;
    request.noteID = JsonCoding::encodeUuid(reminder.noteID);
    // The trigger carries calendar fields down to the minute, so a fireAt of 14:30:20 is submitted
    // as 14:30.
    request.trigger = { c.year, c.month, c.day, c.hour, c.minute };
    m_scheduler->add(request);
}

void ReminderStore::setReminders(QList<Reminder> reminders)
{
    // The list is replaced before the signal, so listeners already see the new state. Only load
    // sets the list without a signal.
    m_reminders = std::move(reminders);
    emit remindersChanged();
}

std::optional<Reminder> ReminderStore::schedule(const QUuid &noteID, const QDateTime &fireAt,
                                                const QString &text, const QString &fullText)
{
    const QDateTime now = m_clock();
    // A moment equal to now is refused as well, which matches pruneExpired, where such a moment
    // counts as expired.
    if (!(fireAt > now))
        return std::nullopt;
    Reminder reminder { QUuid::createUuid(), noteID, text, fullText, fireAt, now };
    QList<Reminder> reminders = m_reminders;
    reminders.append(reminder);
    sortByMoment(reminders);
    // The reminder is returned without waiting for the write or the permission answer, so a result
    // here says only that it is in the list.
    setReminders(std::move(reminders));
    save();
    submitNotification(reminder);
    return reminder;
}

void ReminderStore::pruneExpired()
{
    // Under any other status nothing is pruned, and expired reminders stay in the list.
    if (m_authorizationStatus != NotificationAuthorizationStatus::authorized
        && m_authorizationStatus != NotificationAuthorizationStatus::provisional)
        return;
    // One clock reading serves the whole pass, so every reminder is measured against the same
    // moment.
    const QDateTime now = m_clock();
    QList<Reminder> kept;
    QList<Reminder> expired;
    for (const Reminder &r : std::as_const(m_reminders))
        (r.fireAt <= now ? expired : kept).append(r);
    // With nothing expired there is no signal and no write.
    if (expired.isEmpty())
        return;
    for (const Reminder &r : std::as_const(expired))
        m_scheduler->removePendingNotificationRequests({ JsonCoding::encodeUuid(r.id) });
    setReminders(std::move(kept));
    save();
}

void ReminderStore::cancelReminder(const QUuid &id)
{
    const auto it = std::find_if(m_reminders.cbegin(), m_reminders.cend(),
                                 [&](const Reminder &r) { return r.id == id; });
    if (it == m_reminders.cend())
        return;
    QList<Reminder> reminders = m_reminders;
    // The copy has the same order as m_reminders, so the iterator's index fits both. It must be
    // computed before setReminders replaces the list.
    reminders.removeAt(it - m_reminders.cbegin());
    setReminders(std::move(reminders));
    // `id` is read again after the old list has been given up, so it must not refer to an element
    // that dies with that list.
    m_scheduler->removePendingNotificationRequests({ JsonCoding::encodeUuid(id) });
    save();
}

void ReminderStore::cancel(const QUuid &noteID)
{
    // cancelReminder replaces m_reminders, so the loop runs over a snapshot, which also keeps each
    // r.id alive during the call. Every match is its own change: three reminders on a note mean
    // three signals and three saves.
    const QList<Reminder> snapshot = m_reminders;
    for (const Reminder &r : snapshot) {
        if (r.noteID == noteID)
            cancelReminder(r.id);
    }
}

bool ReminderStore::hasReminder(const QUuid &noteID) const
{
    return reminder(noteID).has_value();
}

std::optional<Reminder> ReminderStore::reminder(const QUuid &noteID) const
{
    // The list is kept sorted by moment, so the first match is the note's earliest reminder, even
    // if it has already expired.
    for (const Reminder &r : m_reminders) {
        if (r.noteID == noteID)
            return r;
    }
    return std::nullopt;
}
