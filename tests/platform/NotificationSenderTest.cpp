// Notification answers are broadcast on the session bus: the scheduler acts only on the answers of
// the server that owns the notification service, and only for the notifications it delivered.
// A stand-in server on its own connection answers Notify; runs inside a private bus
// (dbus-run-session) and is skipped without one.

#include "platform/DesktopNotificationScheduler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    QStringList GetCapabilities() { return { QStringLiteral("actions") }; }
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &,
                const QStringList &, const QVariantMap &, int)
    {
        return 7;
    }
};

void emitActionInvoked(QDBusConnection &from, uint id, const QString &key)
{
    QDBusMessage signal
        = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
    signal << id << key;
    from.send(signal);
}

TEST(NotificationSenderTest, OnlyTheServersAnswersToOurNotificationsCount)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    QDBusConnection server
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
    QDBusConnection stranger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
    FakeNotificationServer fake;
    ASSERT_TRUE(server.registerObject(path, &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(service));

    QDateTime now = QDateTime::currentDateTime();
    DesktopNotificationScheduler scheduler(QDBusConnection::sessionBus(), [&] { return now; });
    QSignalSpy delivered(&scheduler, &DesktopNotificationScheduler::notificationDelivered);
    QSignalSpy tapped(&scheduler, &DesktopNotificationScheduler::notificationTapped);
    NotificationRequest request;
    request.identifier = QStringLiteral("R1");
    request.title = QStringLiteral("Nimbrel");
    request.body = QStringLiteral("call");
    request.noteID = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const QDate d = now.date();
    const QTime t = now.time();
    request.trigger = { d.year(), d.month(), d.day(), t.hour(), t.minute() };
    scheduler.add(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 1; }, 10000));
    ASSERT_EQ(delivered.at(0).at(1).toUInt(), 7u);

    // A stranger's signal on the same path and interface; the server's for an id we never got;
    // then the real answer. Signals from one sender keep their order, so once the last arrives
    // the earlier ones have been seen.
    emitActionInvoked(stranger, 7, QStringLiteral("default"));
    emitActionInvoked(server, 8, QStringLiteral("default"));
    QTest::qWait(200);
    EXPECT_EQ(tapped.count(), 0);
    emitActionInvoked(server, 7, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tapped.count() == 1; }, 5000));
    EXPECT_EQ(tapped.at(0).at(0).toString(), request.noteID);
    QTest::qWait(100);
    EXPECT_EQ(tapped.count(), 1);

    server.unregisterService(service);
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
}

} // namespace

#include "NotificationSenderTest.moc"
