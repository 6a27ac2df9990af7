/*
 * Turns presses of one system-wide key combination into deferred calls of the application's
 * handler. The first registerHandler() picks a backend and starts it; both backends report presses
 * to fire(), which queues the handler. An X11 failure comes back from grab() at once and a portal
 * failure arrives as a signal, and both end in reportFailure().
 */
#include "platform/GlobalHotKey.h"

#include "platform/PortalHotKey.h"
#include "platform/X11HotKey.h"
#include "text/Log.h"

#include <QGuiApplication>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "nimbrel.platform.hotkey", QtInfoMsg)

// No global shortcut service on this platform.
constexpr int noService = -3;

} // namespace

GlobalHotKey::GlobalHotKey(QObject *parent)
    : GlobalHotKey(Backend::FromPlatform, parent)
{
}

GlobalHotKey::GlobalHotKey(Backend backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
}

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::registerHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
    if (m_registered)
        return;
    // Set before the outcome is known, so a later call after a failure does not try again.
    m_registered = true;
    registerKey();
}

void GlobalHotKey::fire()
{
    // Always through the event loop, one queued call per press, so the action never runs inside
    // the native event or D-Bus dispatch that reported the press.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_handler)
                m_handler();
        },
        Qt::QueuedConnection);
}

QString GlobalHotKey::failureLine(int status)
{
    return QStringLiteral("Nimbrel: failed to register global hotkey: ") + QString::number(status);
}

void GlobalHotKey::registerKey()
{
    Backend backend = m_backend;
    if (backend == Backend::FromPlatform) {
        const QString platform = QGuiApplication::platformName();
        // The Wayland test is a prefix match, so a name like wayland-egl also selects the portal.
        if (platform == QLatin1String("xcb"))
            backend = Backend::X11;
        else if (platform.startsWith(QLatin1String("wayland")))
            backend = Backend::Portal;
        else {
            reportFailure(noService);
            return;
        }
    }

    if (backend == Backend::X11) {
        m_x11 = std::make_unique<X11HotKey>([this] { fire(); });
        const int status = m_x11->grab();
        if (status != 0) {
            m_x11.reset();
            reportFailure(status);
        }
        return;
    }

    m_portal = std::make_unique<PortalHotKey>();
    // Connected before start(), which emits failed() directly when the bus is not connected;
    // connecting afterwards would miss that report.
    connect(m_portal.get(), &PortalHotKey::activated, this, &GlobalHotKey::fire);
    connect(m_portal.get(), &PortalHotKey::failed, this, &GlobalHotKey::reportFailure);
    m_portal->start();
}

void GlobalHotKey::reportFailure(int status)
{
    Log::warning(lcHotKey(), failureLine(status));
}
