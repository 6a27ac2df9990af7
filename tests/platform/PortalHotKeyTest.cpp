// The hot key through the portal's GlobalShortcuts against a stand-in portal on the session bus
// (its own connection, so every call and signal crosses the bus): the session and the binding,
// which activations count, and the failure line for a refused binding or a missing portal.
// The stand-in takes the portal's well-known name, so it runs only on a private bus
// (dbus-run-session, which sets NIMBREL_PRIVATE_BUS from CTest); elsewhere it is skipped.

#include "platform/GlobalHotKey.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The failure tests build their expected line from this text plus the response code, so a refusal
// with code 1 has to end in exactly "1".
const QString failurePrefix = QStringLiteral("Nimbrel: failed to register global hotkey: ");

struct BoundShortcut {
    QString id;
    QVariantMap properties;
};

// Answers CreateSession and BindShortcuts as the portal does: the call's reply is a Request
// object path built from the caller's name and its handle_token, and the outcome follows as that
// Request's Response signal.
class FakeGlobalShortcuts : public QDBusVirtualObject {
public:
    // Response code for BindShortcuts alone; CreateSession is answered with 0 whatever this holds.
    // It is read while the call is handled, so a test sets it before the hot key registers.
    uint bindResponse = 0;
    // The Response before the call's reply, which the bus allows.
    bool respondBeforeReply = false;
    // As portals before handle_token: a request path of its own, answered a little later.
    bool ownRequestPaths = false;

    // Path handed out by the latest CreateSession. A further hot key overwrites it, so activations
    // have to be built from it after that key's handshake, not before.
    QString session;
    QString bindSignature;
    QString bindSession;
    // Gathers the shortcuts of all bindings and is not emptied between hot keys, so checking its
    // size makes sense only after the first binding.
    QList<BoundShortcut> bound;
    // Counts every message on the GlobalShortcuts interface, even one then turned down; 2 means
    // that session and binding have both been asked for. It also numbers the request paths when
    // ownRequestPaths is set.
    int calls = 0;
    // Goes up only once a Response signal has been sent. With ownRequestPaths that is 200 ms after
    // the call, so a test that needs the binding finished waits for this and not for calls.
    int responses = 0;

    // Serves introspection only. Calls are sorted and checked by hand in handleMessage, so a
    // change to a signature has to be made in both places.
    QString introspect(const QString &) const override
    {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.GlobalShortcuts\">"
            "<method name=\"CreateSession\"><arg type=\"a{sv}\" direction=\"in\"/>"
            "<arg type=\"o\" direction=\"out\"/></method>"
            "<method name=\"BindShortcuts\"><arg type=\"o\" direction=\"in\"/>"
            "<arg type=\"a(sa{sv})\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "<signal name=\"Activated\"><arg type=\"o\"/><arg type=\"s\"/><arg type=\"t\"/>"
            "<arg type=\"a{sv}\"/></signal>"
            "</interface>");
    }

    // Returning false leaves a message to Qt as not handled here. The handshake takes two passes
    // through this method: CreateSession stores the session path and BindShortcuts records what it
    // was given, each ending in answer().
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != globalShortcuts)
            return false;
        ++calls;
        // Turns the caller's unique bus name into a path element: ":1.42" loses its colon and
        // becomes "1_42", giving a session path of /org/freedesktop/portal/desktop/session/1_42/
        // plus the caller's token.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QVariantList arguments = message.arguments();
        if (message.member() == QLatin1String("CreateSession") && message.signature() == "a{sv}") {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(0));
            session = portalPath + QStringLiteral("/session/") + sender + QLatin1Char('/')
                + options.value(QStringLiteral("session_handle_token")).toString();
            answer(message, connection, sender, options, 0,
                   { { QStringLiteral("session_handle"), session } });
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            // Kept before the check below, so that after a mismatch calls still reaches 2 and the
            // test can show the signature that did arrive.
            bindSignature = message.signature();
            // Everything after this reads arguments by position and type: the session at 0, the
            // shortcuts at 1, the options at 3. The string at 2 is not looked at.
            if (bindSignature != QLatin1String("oa(sa{sv})sa{sv}"))
                return false;
            bindSession = arguments.at(0).value<QDBusObjectPath>().path();
            // The const matters: QDBusArgument's const overloads of beginArray and beginStructure
            // read a value, the others write one. Each begin needs its matching end, or the next
            // element is read from the wrong place.
            const QDBusArgument shortcuts = arguments.at(1).value<QDBusArgument>();
            shortcuts.beginArray();
            while (!shortcuts.atEnd()) {
                BoundShortcut shortcut;
                shortcuts.beginStructure();
                shortcuts >> shortcut.id >> shortcut.properties;
                shortcuts.endStructure();
                bound.append(shortcut);
            }
            shortcuts.endArray();
            answer(message, connection, sender, qdbus_cast<QVariantMap>(arguments.at(3)),
                   bindResponse, {});
            return true;
        }
        return false;
    }

private:
    // Sends the two halves of a portal answer: the reply naming a request path, and the Response
    // signal emitted from that same path. The flags choose the path and which half leaves first.
    void answer(const QDBusMessage &call, const QDBusConnection &connection, const QString &sender,
                const QVariantMap &options, uint response, const QVariantMap &results)
    {
        // With ownRequestPaths the first call gets .../request/legacy/1 and the second
        // .../request/legacy/2, which a client learns only from the reply. Otherwise it can work
        // the path out from its own name and token before it calls.
        const QString request = ownRequestPaths
            ? portalPath + QStringLiteral("/request/legacy/") + QString::number(calls)
            : portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/')
                + options.value(QStringLiteral("handle_token")).toString();
        QDBusMessage reply = call.createReply(QVariant::fromValue(QDBusObjectPath(request)));
        // The signal has no destination, so it reaches just those connections whose match rules
        // cover this path.
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        // A copy stands for the same connection, and the timer's lambda can hold it after this
        // call has returned.
        QDBusConnection bus = connection;
        if (ownRequestPaths) {
            bus.send(reply);
            QTimer::singleShot(200, this, [this, bus, signal]() mutable {
                bus.send(signal);
                ++responses;
            });
            return;
        }
        // Messages from one connection keep their order on the bus, so the order of the sends here
        // is the order the client sees.
        if (respondBeforeReply)
            bus.send(signal);
        bus.send(reply);
        if (!respondBeforeReply)
            bus.send(signal);
        ++responses;
    }
};

class PortalHotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("NIMBREL_PRIVATE_BUS"))
            GTEST_SKIP() << "needs a private session bus (run through dbus-run-session)";
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        m_portal = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("fake-portal")));
        ASSERT_TRUE(m_portal->isConnected());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped the test, and then there is no
        // connection to clean up.
        if (!m_portal)
            return;
        m_portal->unregisterObject(portalPath);
        m_portal->unregisterService(portalService);
        // Our own reference goes first: a connection closes only when the last QDBusConnection
        // referring to it is gone.
        m_portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        // Opened by one test only; closing it here also covers a body that an ASSERT left early.
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    // The object is in place before the name is taken, so a client that finds the name finds the
    // path answering too. Any flags for the handshake belong before the hot key registers.
    void startPortal()
    {
        ASSERT_TRUE(m_portal->registerVirtualObject(portalPath, &portal));
        ASSERT_TRUE(m_portal->registerService(portalService));
    }

    // Builds the signal without a sender, which the bus fills in from the connection that sends
    // it; that is how the same message can come from the portal or from a stranger. The timestamp
    // must be a qulonglong to travel as "t"; its value is arbitrary.
    static QDBusMessage activation(const QString &session, const QString &id)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(portalPath, globalShortcuts, QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id
               << QVariant::fromValue(qulonglong(1234)) << QVariantMap();
        return signal;
    }

    QDBusConnection &portalBus() { return *m_portal; }

    FakeGlobalShortcuts portal;

private:
    std::unique_ptr<QDBusConnection> m_portal;
};

// Keeps the lines that contain the prefix, so unrelated log output does not disturb a test. Tests
// that compare log.lines() itself are stricter and allow no other line.
QStringList failureLines(const LogCapture &log)
{
    return log.lines().filter(failurePrefix);
}

TEST_F(PortalHotKeyTest, BindsTheShortcutAndCountsOnlyThePortalsActivationsOfIt)
{
    startPortal();
    LogCapture log;
    GlobalHotKey hotKey(GlobalHotKey::Backend::Portal);
    int calls = 0;
    hotKey.registerHandler([&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return portal.calls == 2; }));
    // Checked ahead of the contents, because the shortcuts are unpacked only when the signature
    // matches.
    ASSERT_EQ(portal.bindSignature, QStringLiteral("oa(sa{sv})sa{sv}"));
    EXPECT_EQ(portal.bindSession, portal.session);
    ASSERT_EQ(portal.bound.size(), 1);
    EXPECT_EQ(portal.bound.at(0).id, QStringLiteral("toggle-panel"));
    EXPECT_EQ(portal.bound.at(0).properties.value(QStringLiteral("description")).toString(),
              QStringLiteral("打开或关闭 Nimbrel"));
    EXPECT_EQ(portal.bound.at(0).properties.value(QStringLiteral("preferred_trigger")).toString(),
              QStringLiteral("CTRL+ALT+space"));

    // Another client's session, another shortcut id, and the right signal from a connection that
    // does not own the portal's name: all ignored.
    ASSERT_TRUE(portalBus().send(activation(portalPath + QStringLiteral("/session/1_999/other"),
                                            QStringLiteral("toggle-panel"))));
    ASSERT_TRUE(portalBus().send(activation(portal.session, QStringLiteral("something-else"))));
    QDBusConnection stranger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
    ASSERT_TRUE(stranger.isConnected());
    ASSERT_TRUE(stranger.send(activation(portal.session, QStringLiteral("toggle-panel"))));
    // A round trip from the stranger puts its signal on the bus before the portal's next one.
    ASSERT_TRUE(stranger.interface()->isServiceRegistered(portalService).value());

    ASSERT_TRUE(portalBus().send(activation(portal.session, QStringLiteral("toggle-panel"))));
    // At least 1, not exactly 1: a wrongly counted activation should not stall the wait but show
    // up in the final count, as 3 instead of 2.
    ASSERT_TRUE(waitUntil([&] { return calls >= 1; }));
    ASSERT_TRUE(portalBus().send(activation(portal.session, QStringLiteral("toggle-panel"))));
    ASSERT_TRUE(waitUntil([&] { return calls >= 2; }));
    // A condition that never holds lets 200 ms of events through, time for a stray activation to
    // be counted.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(failureLines(log), QStringList());
}

TEST_F(PortalHotKeyTest, FollowsTheResponseAheadOfItsReplyOrOnAPathOfThePortalsOwn)
{
    startPortal();
    for (const bool ownPaths : { false, true }) {
        // The two passes cover the early Response and the legacy path; the usual order is what the
        // other tests run with.
        portal.respondBeforeReply = !ownPaths;
        portal.ownRequestPaths = ownPaths;
        portal.calls = 0;
        portal.responses = 0;
        LogCapture log;
        GlobalHotKey hotKey(GlobalHotKey::Backend::Portal);
        int calls = 0;
        hotKey.registerHandler([&] { ++calls; });
        // Bound once the binding's Response is out; the activation follows it on the bus.
        ASSERT_TRUE(waitUntil([&] { return portal.responses == 2; })) << ownPaths;
        ASSERT_TRUE(portalBus().send(activation(portal.session, QStringLiteral("toggle-panel"))));
        ASSERT_TRUE(waitUntil([&] { return calls == 1; })) << ownPaths;
        EXPECT_EQ(failureLines(log), QStringList()) << ownPaths;
    }
}

TEST_F(PortalHotKeyTest, ARefusedBindingLogsItsResponseCode)
{
    portal.bindResponse = 1;
    startPortal();
    LogCapture log;
    GlobalHotKey hotKey(GlobalHotKey::Backend::Portal);
    int calls = 0;
    hotKey.registerHandler([&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return !failureLines(log).isEmpty(); }));
    // The session exists, but a refused binding is no hot key: its activations do nothing.
    ASSERT_TRUE(portalBus().send(activation(portal.session, QStringLiteral("toggle-panel"))));
    waitUntil([] { return false; }, 200);
    // Compares the whole log, so a second failure line or any other message fails the test as
    // well.
    EXPECT_EQ(log.lines(), QStringList { failurePrefix + QStringLiteral("1") });
    EXPECT_EQ(calls, 0);
}

TEST_F(PortalHotKeyTest, WithoutAPortalLogsMinusTwo)
{
    LogCapture log;
    GlobalHotKey hotKey(GlobalHotKey::Backend::Portal);
    hotKey.registerHandler([] {});
    ASSERT_TRUE(waitUntil([&] { return !log.lines().isEmpty(); }));
    // Leaves time for a second line, since the failure should be logged once.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(log.lines(), QStringList { failurePrefix + QStringLiteral("-2") });
}

} // namespace
