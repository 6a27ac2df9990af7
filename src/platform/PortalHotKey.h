#pragma once
// Control+Alt+Space through the desktop portal's GlobalShortcuts (org.freedesktop.portal.Desktop,
// /org/freedesktop/portal/desktop) on the session bus, for Wayland sessions where no client may
// grab keys. start() opens a session (CreateSession), binds one shortcut "toggle-panel" with the
// preferred trigger "CTRL+ALT+space" (BindShortcuts), and from then on emits activated() for each
// Activated signal of that session and shortcut sent by the portal itself; the compositor decides
// the final trigger and may ask the user. Every call is asynchronous: nothing waits on the portal.
// Failure: failed(status) once (-2 for a missing portal or an error reply, else the portal's
// Response code), and the object stays silent afterwards.
// Main thread only.

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

class QDBusMessage;

class PortalHotKey : public QObject {
    Q_OBJECT
public:
    explicit PortalHotKey(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject *parent = nullptr);
    ~PortalHotKey() override;

    void start();

signals:
    void activated();
    void failed(int status);

private slots:
    void onResponse(const QDBusMessage &message);
    void onActivated(const QDBusMessage &message);

private:
    enum class Stage { Idle, CreatingSession, Binding, Bound, Failed };

    void createSession();
    void bindShortcuts();
    // Sends a portal call that answers with a Request object, waiting on its Response.
    void request(const QDBusMessage &call, const QString &token);
    void listenForResponse(const QString &path);
    void stopListening();
    void fail(int status);

    QDBusConnection m_bus;
    Stage m_stage = Stage::Idle;
    QSet<QString> m_requestPaths;
    QString m_session;
    // The portal's unique name, from its replies; Activated from anyone else is ignored.
    QString m_portalOwner;
};
