/*
 * Holds notification requests until their minute begins, then sends them to the desktop's
 * notification server over D-Bus. Requests wait in m_pending under their identifier, and a single
 * timer, set again by rearm after changes and checks, leads to checkPending, which takes out what
 * is due and delivers it. The server's reply gives the number under which the note is remembered,
 * so that a later click can be reported as a tap on that note. Calls to the server are
 * asynchronous, so results arrive through callbacks and signals.
 */
#include "platform/DesktopNotificationScheduler.h"

#include "text/Calendar.h"

#include "NotificationsProxy.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kCallTimeout = 5000;
constexpr qint64 kMaxCheckInterval = 30 * 1000;

QString escapeMarkup(QString text)
{
    // The ampersand has to go first, or it would escape the entities made below: "a<b" becomes
    // "a&lt;b", but would end as "a&amp;lt;b" if this ran last.
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}
} // namespace

DesktopNotificationScheduler::DesktopNotificationScheduler(QDBusConnection bus, Clock clock,
                                                           QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotificationScheduler::checkPending);
    // Without a connected bus m_service stays null, which withCapabilities and deliver test;
    // requests are still kept and timed.
    if (m_bus.isConnected()) {
        m_service = std::make_unique<OrgFreedesktopNotificationsInterface>(kService, kPath, m_bus);
        m_service->setTimeout(kCallTimeout);
        connect(m_service.get(), &OrgFreedesktopNotificationsInterface::ActionInvoked, this,
                &DesktopNotificationScheduler::onActionInvoked);
        connect(m_service.get(), &OrgFreedesktopNotificationsInterface::NotificationClosed, this,
                &DesktopNotificationScheduler::onNotificationClosed);
    }
}

DesktopNotificationScheduler::~DesktopNotificationScheduler() = default;

void DesktopNotificationScheduler::withCapabilities(
    std::function<void(std::optional<QStringList>, QString error)> done)
{
    if (!m_service) {
        const QString error = QStringLiteral("no session bus");
        // Deferred by one event-loop turn so that the callback never runs inside the caller's own
        // call, just as with a real reply. Using this as context drops the callback if the
        // scheduler is destroyed first.
        QTimer::singleShot(0, this, [done, error] { done(std::nullopt, error); });
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_service->GetCapabilities(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<QStringList> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    done(std::nullopt, reply.error().message());
                    return;
                }
                const QStringList capabilities = reply.value();
                // Stored before the callback runs, so a notification delivered from there already
                // has its body escaped, or left plain, to suit the server.
                m_bodyMarkup = capabilities.contains(QStringLiteral("body-markup"));
                done(capabilities, QString());
            });
}

void DesktopNotificationScheduler::requestAuthorization(
    unsigned, std::function<void(bool, std::optional<QString>)> completion)
{
    // A notification server that answers is all the permission the desktop has.
    withCapabilities([completion](std::optional<QStringList> capabilities, QString error) {
        // The optional is tested, not the list, so a server that answers with no capabilities
        // still counts as permission; an error or a timeout does not.
        if (capabilities)
            completion(true, std::nullopt);
        else
            completion(false, error);
    });
}

void DesktopNotificationScheduler::notificationAuthorizationStatus(
    std::function<void(NotificationAuthorizationStatus)> completion)
{
    withCapabilities([completion](std::optional<QStringList> capabilities, QString) {
        completion(capabilities ? NotificationAuthorizationStatus::authorized
                                : NotificationAuthorizationStatus::denied);
    });
}

void DesktopNotificationScheduler::add(const NotificationRequest &request)
{
    const auto &t = request.trigger;
    const auto minuteStart
        = Calendar::current().fromComponents(t.year, t.month, t.day, t.hour, t.minute);
    // Removed before the new time is judged, so adding an identifier again cancels its earlier
    // request even when the new one is not kept.
    m_pending.remove(request.identifier);
    // A minute that is already over never fires; one that has begun fires at once.
    if (!minuteStart || m_clock() >= minuteStart->addSecs(60)) {
        // For a 09:30 trigger this branch is taken from 09:31:00 on; at 09:30:40 the request is
        // stored and checkPending delivers it immediately.
        rearm();
        return;
    }
    m_pending.insert(request.identifier, Pending { request, *minuteStart });
    if (m_clock() >= *minuteStart)
        checkPending();
    else
        rearm();
}

void DesktopNotificationScheduler::removePendingNotificationRequests(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers)
        m_pending.remove(identifier);
    rearm();
}

QStringList DesktopNotificationScheduler::pendingIdentifiers() const
{
    QStringList ids = m_pending.keys();
    ids.sort();
    return ids;
}

void DesktopNotificationScheduler::checkPending()
{
    const QDateTime now = m_clock();
    QList<Pending> due;
    // Due requests leave m_pending before any is delivered. A slot connected to aboutToPresent may
    // therefore add or remove requests without disturbing this loop, and nothing is delivered
    // twice. There is no upper limit on lateness here: a request that was stored in time is
    // delivered even if its minute has since passed.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (now >= it->minuteStart) {
            due.append(*it);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Several minutes can fall due together, for instance after the computer slept, and are then
    // shown oldest first.
    std::stable_sort(due.begin(), due.end(), [](const Pending &a, const Pending &b) {
        return a.minuteStart < b.minuteStart;
    });
    for (const Pending &p : due)
        deliver(p.request);
    rearm();
}

void DesktopNotificationScheduler::rearm()
{
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    QDateTime next;
    for (const Pending &p : std::as_const(m_pending))
        if (!next.isValid() || p.minuteStart < next)
            next = p.minuteStart;
    // The extra 50 ms aim just past the start of the minute, so the check finds the request due.
    // The upper bound makes the wall clock be read at least about every 30 seconds, so a changed
    // clock is noticed: 12 s ahead waits 12050 ms, 10 minutes ahead waits 30000 ms and is then
    // worked out again. A start already past gives 0 at the least.
    const qint64 wait = std::clamp<qint64>(m_clock().msecsTo(next) + 50, 0, kMaxCheckInterval);
    m_timer.start(int(wait));
}

void DesktopNotificationScheduler::deliver(const NotificationRequest &request)
{
    if (!m_service)
        return;
    emit aboutToPresent(request.identifier);
    QVariantMap hints;
    if (request.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the display time
    // to the server. Actions are pairs of key and label, and "default" is the key onActionInvoked
    // looks for.
    const QDBusPendingReply<uint> call
        = m_service->Notify(QStringLiteral("Nimbrel"), 0, QString(), request.title,
                            m_bodyMarkup ? escapeMarkup(request.body) : request.body,
                            { QStringLiteral("default"), QStringLiteral("打开") }, hints, -1);
    // Copied because the reply arrives after checkPending's list, which holds the request, is
    // gone.
    const QString noteID = request.noteID;
    const QString identifier = request.identifier;
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, noteID, identifier](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError())
                    return;
                // The server's number is known only now; a failed call records nothing and emits
                // no notificationDelivered.
                m_noteOfNotification.insert(reply.value(), noteID);
                emit notificationDelivered(identifier, reply.value());
            });
}

void DesktopNotificationScheduler::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_noteOfNotification.constFind(id);
    // Numbers not in the map, such as those of other programs' notifications, are ignored.
    if (it == m_noteOfNotification.constEnd() || actionKey != QStringLiteral("default"))
        return;
    emit notificationTapped(*it);
}

void DesktopNotificationScheduler::onNotificationClosed(uint id, uint)
{
    // The server may report the close before or after the action: keep the id until then only.
    m_noteOfNotification.remove(id);
}
