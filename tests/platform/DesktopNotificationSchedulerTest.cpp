#include "platform/DesktopNotificationScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>

namespace {

NotificationRequest requestAt(const QString &id, const QDateTime &local, const QString &body)
{
    NotificationRequest r;
    r.identifier = id;
    r.title = QStringLiteral("Nimbrel 提醒");
    r.body = body;
    r.noteID = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const QDate d = local.date();
    const QTime t = local.time();
    r.trigger = {d.year(), d.month(), d.day(), t.hour(), t.minute()};
    return r;
}

// A connection that never reaches a bus: everything the desktop would answer is "no".
QDBusConnection noBus()
{
    return QDBusConnection(QStringLiteral("nimbrel-test-no-bus"));
}

} // namespace

TEST(DesktopNotificationScheduler, PendingRequestsWaitForTheirMinute)
{
    QDateTime now = localTime(2026, 12, 18, 10, 0, 30);
    DesktopNotificationScheduler scheduler(noBus(), [&] { return now; });

    scheduler.add(requestAt(QStringLiteral("A"), localTime(2026, 12, 18, 10, 5), QStringLiteral("a")));
    scheduler.add(requestAt(QStringLiteral("B"), localTime(2026, 12, 18, 10, 7), QStringLiteral("b")));
    // A minute that is already over is dropped; adding an id again replaces it.
    scheduler.add(requestAt(QStringLiteral("C"), localTime(2026, 12, 18, 9, 59), QStringLiteral("c")));
    scheduler.add(requestAt(QStringLiteral("B"), localTime(2026, 12, 18, 10, 9), QStringLiteral("b2")));
    EXPECT_EQ(scheduler.pendingIdentifiers(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // The minute that has begun fires at once, so it is out of the table straight away.
    scheduler.add(requestAt(QStringLiteral("D"), localTime(2026, 12, 18, 10, 0), QStringLiteral("d")));
    EXPECT_EQ(scheduler.pendingIdentifiers(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    now = localTime(2026, 12, 18, 10, 5, 0);
    scheduler.checkPending();
    EXPECT_EQ(scheduler.pendingIdentifiers(), QStringList{QStringLiteral("B")});
    // A clock set back or a late check still finds the request by its wall-clock minute.
    now = localTime(2026, 12, 18, 11, 30);
    scheduler.checkPending();
    EXPECT_TRUE(scheduler.pendingIdentifiers().isEmpty());

    scheduler.add(requestAt(QStringLiteral("E"), localTime(2026, 12, 18, 12, 0), QStringLiteral("e")));
    scheduler.removePendingNotificationRequests({QStringLiteral("E"), QStringLiteral("unknown")});
    EXPECT_TRUE(scheduler.pendingIdentifiers().isEmpty());
}

TEST(DesktopNotificationScheduler, NoBusMeansDenied)
{
    DesktopNotificationScheduler scheduler(noBus());
    std::optional<bool> granted;
    std::optional<QString> error;
    std::optional<NotificationAuthorizationStatus> status;
    scheduler.requestAuthorization(NotificationAlert | NotificationSound,
                                   [&](bool g, std::optional<QString> e) {
                                       granted = g;
                                       error = e;
                                   });
    scheduler.notificationAuthorizationStatus([&](NotificationAuthorizationStatus s) { status = s; });
    // The answers come on a later turn of the event loop, never inside the call.
    EXPECT_FALSE(granted);
    ASSERT_TRUE(waitUntil([&] { return granted && status; }));
    EXPECT_FALSE(*granted);
    EXPECT_TRUE(error);
    EXPECT_EQ(*status, NotificationAuthorizationStatus::denied);
}

// Runs only inside the desktop rig (a session bus with dunst on Xvfb), which CTest starts.
TEST(DesktopNotificationSchedulerWithDunst, DeliversAndReportsTheTap)
{
    if (!qEnvironmentVariableIsSet("NIMBREL_DESKTOP_RIG"))
        GTEST_SKIP() << "needs the desktop rig (run through with-desktop-rig.sh)";

    QDateTime now = QDateTime::currentDateTime();
    DesktopNotificationScheduler scheduler(QDBusConnection::sessionBus(), [&] { return now; });

    std::optional<bool> granted;
    std::optional<NotificationAuthorizationStatus> status;
    scheduler.requestAuthorization(NotificationAlert | NotificationSound,
                                   [&](bool g, std::optional<QString>) { granted = g; });
    scheduler.notificationAuthorizationStatus([&](NotificationAuthorizationStatus s) { status = s; });
    ASSERT_TRUE(waitUntil([&] { return granted && status; }, 10000));
    EXPECT_TRUE(*granted);
    EXPECT_EQ(*status, NotificationAuthorizationStatus::authorized);

    QSignalSpy delivered(&scheduler, &DesktopNotificationScheduler::notificationDelivered);
    QSignalSpy tapped(&scheduler, &DesktopNotificationScheduler::notificationTapped);
    QSignalSpy presenting(&scheduler, &DesktopNotificationScheduler::aboutToPresent);
    const QDateTime minuteAhead = now.addSecs(60);
    scheduler.add(requestAt(QStringLiteral("R1"), minuteAhead, QStringLiteral("call <mom> & dad")));
    EXPECT_EQ(scheduler.pendingIdentifiers(), QStringList{QStringLiteral("R1")});
    scheduler.checkPending();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.count(), 0);

    // The clock reaches the reminder's minute.
    now = QDateTime(minuteAhead.date(), QTime(minuteAhead.time().hour(), minuteAhead.time().minute()));
    scheduler.checkPending();
    EXPECT_TRUE(scheduler.pendingIdentifiers().isEmpty());
    EXPECT_EQ(presenting.count(), 1); // before the server call, inside the check
    ASSERT_TRUE(waitUntil([&] { return delivered.count() == 1; }, 10000));
    EXPECT_EQ(delivered.at(0).at(0).toString(), QStringLiteral("R1"));

    // The user clicks it: dunst invokes its default action.
    QProcess dunstctl;
    dunstctl.start(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(dunstctl.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&] { return tapped.count() == 1; }, 10000))
        << dunstctl.readAllStandardError().toStdString();
    EXPECT_EQ(tapped.at(0).at(0).toString(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
}
