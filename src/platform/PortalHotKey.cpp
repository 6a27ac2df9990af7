/*
 * Registers one shortcut with the desktop portal through a chain of asynchronous D-Bus calls and
 * turns its Activated signals into activated(). start() leads to createSession(), whose Response
 * yields the session handle; onResponse() then calls bindShortcuts(), and the Response to that
 * ends the chain in Stage::Bound. m_stage decides which replies and signals still count, and
 * m_requestPaths holds the request objects being listened to. Both calls go through request(),
 * which subscribes before it sends. Errors lead to fail(), and Stage::Failed is final.
 */
#include "platform/PortalHotKey.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QRandomGenerator>
#include <QVariantMap>

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    // The structure markers make the two fields one (sa{sv}) value; without them they would be
    // written as separate values.
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString shortcutId = QStringLiteral("toggle-panel");

// No usable portal: no bus, no service or interface, an error reply or an answer without a session.
constexpr int noPortal = -2;

QString newToken()
{
    // Letters, digits and underscore only, since the token becomes an element of an object path;
    // the random number keeps requests apart.
    return QStringLiteral("nimbrel_%1").arg(QRandomGenerator::global()->generate());
}

// The portal puts a request's object at a path made of the caller's unique name (":1.42" becomes
// "1_42") and the handle_token the caller chose.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    // mid(1) drops the colon. For sender :1.42 and token nimbrel_7 the result is
    // /org/freedesktop/portal/desktop/request/1_42/nimbrel_7.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// Object paths come as "o", but older portals hand session_handle over as a string.
QString pathText(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.userType() == QMetaType::QString)
        return value.toString();
    // Also reached for a missing map entry; callers take the empty text as no handle.
    return {};
}

} // namespace

PortalHotKey::PortalHotKey(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Needed before BindShortcuts is sent, as QtDBus cannot marshal a custom type, or a list of
    // it, that is not registered.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKey::~PortalHotKey() = default;

void PortalHotKey::start()
{
    if (m_stage != Stage::Idle)
        return;
    if (!m_bus.isConnected()) {
        fail(noPortal);
        return;
    }
    createSession();
}

void PortalHotKey::createSession()
{
    // Set before request(), which copies the stage to recognise a reply that comes too late.
    m_stage = Stage::CreatingSession;
    const QString token = newToken();
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, globalShortcuts,
                                                       QStringLiteral("CreateSession"));
    // Two separate tokens: the first names the Request object whose path is listened to, the
    // second the session.
    call << QVariantMap { { QStringLiteral("handle_token"), token },
                          { QStringLiteral("session_handle_token"), newToken() } };
    request(call, token);
}

void PortalHotKey::bindShortcuts()
{
    m_stage = Stage::Binding;
    const QString token = newToken();
    const QList<PortalShortcut> shortcuts { {
        shortcutId,
        { { QStringLiteral("description"), QStringLiteral("打开或关闭 Nimbrel") },
          { QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+space") } },
    } };
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, globalShortcuts,
                                                       QStringLiteral("BindShortcuts"));
    // The session handle must go out as an object path, not as the string it is stored as, to
    // match the method's signature.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap { { QStringLiteral("handle_token"), token } };
    request(call, token);
}

void PortalHotKey::request(const QDBusMessage &call, const QString &token)
{
    // Listen before calling: the Response may overtake the call's reply.
    const QString expected = requestPath(m_bus, token);
    listenForResponse(expected);
    const Stage stage = m_stage;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, stage, expected](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                // If the Response to CreateSession came first, the stage is already Binding, and
                // this older reply must not fail or alter the new step.
                if (m_stage != stage)
                    return; // answered already, or failed
                const QDBusMessage reply = w->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    fail(noPortal);
                    return;
                }
                // The sender of a reply is the portal's unique name, not the well-known one, and
                // onActivated() compares against it.
                if (m_portalOwner.isEmpty())
                    m_portalOwner = reply.service();
                // Portals older than the handle_token scheme answer on a path of their own.
                const QString returned = pathText(reply.arguments().constFirst());
                if (returned.isEmpty()) {
                    fail(noPortal);
                    return;
                }
                if (returned != expected)
                    listenForResponse(returned);
            });
}

void PortalHotKey::listenForResponse(const QString &requestPath)
{
    if (m_requestPaths.contains(requestPath))
        return;
    m_requestPaths.insert(requestPath);
    // With the service name QtDBus delivers only signals from the name's current owner.
    m_bus.connect(service, requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
}

void PortalHotKey::stopListening()
{
    for (const QString &requestPath : std::as_const(m_requestPaths))
        m_bus.disconnect(service, requestPath, requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
    m_requestPaths.clear();
}

void PortalHotKey::onResponse(const QDBusMessage &message)
{
    if (m_stage != Stage::CreatingSession && m_stage != Stage::Binding)
        return;
    if (!m_requestPaths.contains(message.path()))
        return;
    const QVariantList arguments = message.arguments();
    bool ok = false;
    // Without arguments ok stays false, so the placeholder 0 does not pass as success.
    const uint response = arguments.isEmpty() ? 0 : arguments.constFirst().toUInt(&ok);
    if (!ok || arguments.size() < 2) {
        fail(noPortal);
        return;
    }
    // Must come before bindShortcuts() below, which adds its own request path; clearing afterwards
    // would drop that subscription and the bind would stay unanswered.
    stopListening();
    if (response != 0) {
        fail(static_cast<int>(response));
        return;
    }
    if (m_portalOwner.isEmpty())
        m_portalOwner = message.service();

    if (m_stage == Stage::Binding) {
        m_stage = Stage::Bound;
        return;
    }
    // The nested map arrives as a QDBusArgument and has to be demarshalled by qdbus_cast.
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    m_session = pathText(results.value(QStringLiteral("session_handle")));
    if (m_session.isEmpty()) {
        fail(noPortal);
        return;
    }
    // Before binding, so no activation after the bind can slip past.
    m_bus.connect(service, path, globalShortcuts, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusMessage)));
    bindShortcuts();
}

void PortalHotKey::onActivated(const QDBusMessage &message)
{
    if (m_stage != Stage::Bound)
        return;
    // Any client may emit a signal with this interface; only the portal's own count.
    if (m_portalOwner.isEmpty() || message.service() != m_portalOwner)
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || pathText(arguments.at(0)) != m_session
        || arguments.at(1).toString() != shortcutId)
        return;
    emit activated();
}

void PortalHotKey::fail(int status)
{
    stopListening();
    // The stage changes before the signal goes out, so a slot that calls start() returns at once
    // and late Responses are ignored.
    m_stage = Stage::Failed;
    emit failed(status);
}
