#pragma once
// The tray icon: our monochrome icon in the desktop's text colour (the three-lines symbol when
// ours cannot be loaded, since a null icon shows nothing). A click shows or hides the panel; the
// context menu is the tray's own (shown on a right click by an XEmbed tray, exported to a
// StatusNotifierItem host). Main thread only.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

class PanelWindow;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(PanelWindow &panel, QObject *parent = nullptr);

    // Our icon tinted with `color`, or a null icon when the resource is missing or unreadable.
    static QIcon menuBarIcon(const QString &resource, const QColor &color);
    // menuBarIcon() of ours, else of the three-lines fallback.
    static QIcon icon();

    QSystemTrayIcon &tray() { return m_tray; }
    QRect geometry() const { return m_tray.geometry(); }

private:
    PanelWindow &m_panel;
    QSystemTrayIcon m_tray;
};
