/*
 * Keeps the desktop's light/dark choice as a three-valued state, fed by one asynchronous read and
 * by change signals. Both hand their value to setValue(), which unwraps and maps it and emits
 * schemeChanged() only when the state differs. The constructor subscribes before it reads, so a
 * change made during the read is not missed. A failed read leaves the state as it was.
 */
#include "platform/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPortal, "nimbrel.platform.portal", QtWarningMsg)

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// Read answers a variant inside a variant; ReadOne and SettingChanged a single variant.
QVariant unwrap(QVariant value)
{
    // For Read's reply around the number 1 the loop runs twice, for ReadOne's once; a plain value
    // passes through unchanged.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    if (!m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QDBusMessage))))
        qCDebug(lcPortal) << "cannot follow the portal's setting changes";
    read(QStringLiteral("ReadOne"));
}

std::optional<bool> PortalColorScheme::prefersDark() const
{
    switch (m_scheme) {
    case Scheme::Dark:
        return true;
    case Scheme::Light:
        return false;
    case Scheme::NoPreference:
        break;
    }
    return std::nullopt;
}

void PortalColorScheme::read(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call << appearance << colorScheme;
    // Owned by this object, so if it is destroyed with the call still pending, the watcher goes
    // too and the lambda does not run.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusMessage reply = w->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    setValue(reply.arguments().constFirst());
                    return;
                }
                // ReadOne is the newer method; older portals only know Read.
                if (method == QLatin1String("ReadOne")
                    && reply.errorName()
                        == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                    // This happens at most once: the second call carries the method Read, so its
                    // failure falls through to the log line.
                    read(QStringLiteral("Read"));
                    return;
                }
                qCDebug(lcPortal) << "no colour scheme from the portal:" << reply.errorMessage();
            });
}

// Takes the whole message: a slot with a QDBusVariant parameter only connects once that type is
// registered by name, which nothing guarantees this early.
void PortalColorScheme::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // The signal reports changes of other settings too, so namespace and key must both match.
    if (arguments.size() == 3 && arguments.at(0).toString() == appearance
        && arguments.at(1).toString() == colorScheme)
        setValue(arguments.at(2));
}

void PortalColorScheme::setValue(const QVariant &value)
{
    bool ok = false;
    // A value that is no number, or a code such as 0 or 3, gives NoPreference, which also replaces
    // an earlier Dark or Light.
    const uint code = unwrap(value).toUInt(&ok);
    Scheme scheme = Scheme::NoPreference;
    if (ok && code == 1)
        scheme = Scheme::Dark;
    else if (ok && code == 2)
        scheme = Scheme::Light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged();
}
