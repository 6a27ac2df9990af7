#pragma once
// The desktop's light/dark choice, read from the freedesktop portal's settings
// (org.freedesktop.portal.Settings, namespace "org.freedesktop.appearance", key "color-scheme":
// 0 no preference, 1 dark, 2 light) on the session bus, and followed through SettingChanged.
// The first read is asynchronous so start-up never waits on portal activation; until it answers,
// and whenever the portal is missing or answers something else, the scheme is NoPreference.
// Main thread only.

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusMessage;

class PortalColorScheme : public QObject {
    Q_OBJECT
public:
    enum class Scheme { NoPreference, Dark, Light };
    Q_ENUM(Scheme)

    explicit PortalColorScheme(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject *parent = nullptr);

    Scheme scheme() const { return m_scheme; }
    // true for dark, false for light, none without a preference.
    std::optional<bool> prefersDark() const;

signals:
    void schemeChanged();

private slots:
    void onSettingChanged(const QDBusMessage &message);

private:
    void read(const QString &method);
    void setValue(const QVariant &value);

    QDBusConnection m_bus;
    Scheme m_scheme = Scheme::NoPreference;
};
