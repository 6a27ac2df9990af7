#pragma once
// What the app does once it has started: it answers the notification server's callbacks (a
// reminder about to show prunes the expired ones first; a tapped one opens the panel on its note),
// registers Control+Alt+Space, installs the Escape chain and gives the tray its menu.
//
// A tapped notification is acted on only for the notifications this process delivered (the
// scheduler keeps their ids and listens to the server's current owner only) and only when the
// note id is the strict 8-4-4-4-12 hexadecimal text. Main thread only.

#include "platform/GlobalHotKey.h"

#include <QObject>
#include <QString>

class DesktopNotificationScheduler;
class PanelWindow;
class QSystemTrayIcon;
class QMenu;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(PanelWindow &panel, QObject *parent = nullptr);

    // The four installations, in order: the scheduler's callbacks (when there is a scheduler),
    // the hot key, the Escape chain, the tray's menu (when there is a tray and a menu).
    void applicationDidFinishLaunching(DesktopNotificationScheduler *scheduler,
                                       QSystemTrayIcon *tray, QMenu *menu);

    // A reminder is about to show: expired reminders go first.
    void notificationWillPresent();
    // The user answered the notification of the note `noteID` (its text as delivered).
    void notificationTapped(const QString &noteID);
    // The hot key's action: shows or hides the panel, with or without a tray.
    void toggle();

    GlobalHotKey &hotKey() { return m_hotKey; }

    // "0F8FAD5B-D9CB-469F-A165-70867728950E", either case; no braces, no blanks.
    static bool isNoteIdText(const QString &text);

private:
    PanelWindow &m_panel;
    GlobalHotKey m_hotKey;
};
