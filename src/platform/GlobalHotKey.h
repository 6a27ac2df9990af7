#pragma once
// The system-wide hot key Control+Alt+Space that opens and closes the panel. registerHandler()
// stores the action and registers the combination with what the session offers: an X11 key grab
// on the root window under xcb (X11HotKey), the desktop portal's GlobalShortcuts under Wayland
// (PortalHotKey). The combination is registered once; a later call only replaces the action. Every
// press runs the action exactly once, always as its own deferred call from the event loop, never
// inside the press itself.
//
// Failure: one warning "Nimbrel: failed to register global hotkey: <status>", no retry; the app
// runs on without a hot key. The status, a signed decimal number:
//   > 0 on X11   the X error code of the first failed grab; 10 (BadAccess) means another program
//                already holds the combination
//   -1           the keyboard map has no Space key
//   -2           no GlobalShortcuts portal on the session bus (no session bus, no such service or
//                interface, an error reply, or an answer without a session)
//   1, 2 …       the portal's Response code as it comes: 1 the user cancelled, 2 the request ended
//                in another way
//   -3           no global shortcut service on this platform (neither xcb nor Wayland)
//
// Main thread only. The object is created empty and lives as long as the application.

#include <QObject>

#include <functional>
#include <memory>

class PortalHotKey;
class X11HotKey;

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    // Which service registers the combination; FromPlatform follows
    // QGuiApplication::platformName(). Tests name the service they drive.
    enum class Backend { FromPlatform, X11, Portal };

    explicit GlobalHotKey(QObject *parent = nullptr);
    explicit GlobalHotKey(Backend backend, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    void registerHandler(std::function<void()> handler);

    // One press of the hot key: queues a call of the action (the one set when the call runs, if
    // any). Called by the backends; public so tests can press without a desktop.
    void fire();

    static QString failureLine(int status);

private:
    void registerKey();
    void reportFailure(int status);

    Backend m_backend;
    std::function<void()> m_handler;
    bool m_registered = false;
    std::unique_ptr<X11HotKey> m_x11;
    std::unique_ptr<PortalHotKey> m_portal;
};
