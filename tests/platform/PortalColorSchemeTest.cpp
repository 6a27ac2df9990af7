// The portal's colour scheme against a stand-in portal on the session bus (its own connection, so
// every call and signal crosses the bus): both read methods, live changes, and what counts as no
// preference. Runs inside a private bus (dbus-run-session); without a session bus it is skipped.

#include "platform/PortalColorScheme.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <memory>

namespace {

// The interface name has to match the Q_CLASSINFO literal below: method calls reach the slots
// under that name, while announce() sends its signal under this constant.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");

// QDBusContext lets a slot answer the current call with a D-Bus error; once one is sent, Qt
// ignores the slot's return value.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Unsigned on purpose, since the D-Bus type travels with the value: 1u reads as dark and 2u as
    // light. It is looked up at each call, so a test may change it between readers.
    QVariant value = QVariant::fromValue(1u);
    bool knowsReadOne = true;

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key)
    {
        if (!knowsReadOne) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
            return {};
        }
        return answer(group, key);
    }
    QDBusVariant Read(const QString &group, const QString &key)
    {
        // The older method wraps the value in one more variant.
        return QDBusVariant(QVariant::fromValue(answer(group, key)));
    }

private:
    // For any other group or key the error is the reply, and the value returned after it is not
    // sent.
    QDBusVariant answer(const QString &group, const QString &key)
    {
        if (group != QLatin1String("org.freedesktop.appearance")
            || key != QLatin1String("color-scheme"))
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
        return QDBusVariant(value);
    }
};

class PortalColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves SetUp before the connection exists, yet TearDown still runs, hence
        // its null check.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")));
        ASSERT_TRUE(m_bus->isConnected());
    }
    void TearDown() override
    {
        if (!m_bus)
            return;
        // The connection outlives a single handle: it closes once both this handle and Qt's entry
        // under the name "portal" are gone. The next test can then open a fresh one under the same
        // name.
        m_bus->unregisterObject(portalPath);
        m_bus->unregisterService(portalService);
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    void startPortal()
    {
        // The object goes up before the name, so whoever sees the service appear already finds its
        // settings there.
        ASSERT_TRUE(m_bus->registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_bus->registerService(portalService));
    }
    void announce(const QString &group, const QString &key, const QVariant &value)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(portalPath, settings, QStringLiteral("SettingChanged"));
        // The extra QDBusVariant makes the third argument a D-Bus variant; a plain QVariant would
        // be sent as its inner type, here a bare number or string.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(m_bus->send(signal));
    }

    FakePortalSettings portal;

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

using Scheme = PortalColorScheme::Scheme;

TEST_F(PortalColorSchemeTest, ReadsTheSchemeWithEitherMethod)
{
    startPortal();
    {
        PortalColorScheme scheme;
        EXPECT_EQ(scheme.scheme(), Scheme::NoPreference); // until the asynchronous answer
        ASSERT_TRUE(waitUntil([&] { return scheme.scheme() == Scheme::Dark; }, 5000));
        EXPECT_EQ(scheme.prefersDark(), std::optional<bool>(true));
    }
    // With ReadOne refused, Light can only come through Read, and the changed value tells this
    // answer from the first reader's.
    portal.knowsReadOne = false;
    portal.value = QVariant::fromValue(2u);
    PortalColorScheme older;
    ASSERT_TRUE(waitUntil([&] { return older.scheme() == Scheme::Light; }, 5000));
    EXPECT_EQ(older.prefersDark(), std::optional<bool>(false));
}

TEST_F(PortalColorSchemeTest, FollowsTheAnnouncedSchemeAndIgnoresOtherSettings)
{
    portal.value = QVariant::fromValue(2u);
    startPortal();
    PortalColorScheme scheme;
    // Waiting for the first answer before attaching the spy keeps that change out of the counts
    // below.
    ASSERT_TRUE(waitUntil([&] { return scheme.scheme() == Scheme::Light; }, 5000));
    QSignalSpy changed(&scheme, &PortalColorScheme::schemeChanged);

    // The first announcement has the right group but another key, the second the right key but
    // another group; only the third matches both.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
             QVariant::fromValue(1u));
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"),
             QVariant::fromValue(1u));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             QVariant::fromValue(1u));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }, 5000));
    EXPECT_EQ(scheme.scheme(), Scheme::Dark);

    // Values outside 1 and 2, or of another type, state no preference.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             QVariant::fromValue(7u));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }, 5000));
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
    // Light comes in between because text arriving while there is already no preference would
    // change nothing visible. The count runs Dark 1, none 2, Light 3, none 4.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             QVariant::fromValue(2u));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             QVariant::fromValue(QStringLiteral("dark")));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 4; }, 5000));
    EXPECT_EQ(scheme.scheme(), Scheme::NoPreference);
}

TEST_F(PortalColorSchemeTest, WithoutAPortalThereIsNoPreference)
{
    PortalColorScheme scheme;
    QSignalSpy changed(&scheme, &PortalColorScheme::schemeChanged);
    // Passing means waiting out the full 300 ms, as the condition must stay false throughout.
    EXPECT_FALSE(waitUntil([&] { return changed.count() > 0; }, 300));
    EXPECT_EQ(scheme.scheme(), Scheme::NoPreference);
}

} // namespace

#include "PortalColorSchemeTest.moc"
