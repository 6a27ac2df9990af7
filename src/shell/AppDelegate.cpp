/*
 * Ties the scheduler's signals, the hot key, the Escape monitor and the tray menu to the panel
 * once the app is up. A hot key press flips the panel's visibility. A tapped notification passes
 * the id check, opens the panel and then posts the parsed id through PanelController. The panel is
 * held by reference, so it has to outlive this object.
 */
#include "shell/AppDelegate.h"

#include "panel/PanelController.h"
#include "platform/DesktopNotificationScheduler.h"
#include "reminders/ReminderStore.h"
#include "shell/Logging.h"
#include "shell/PanelWindow.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QUuid>

#include <algorithm>
#include <iterator>

AppDelegate::AppDelegate(PanelWindow &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
}

void AppDelegate::applicationDidFinishLaunching(DesktopNotificationScheduler *scheduler,
                                                QSystemTrayIcon *tray, QMenu *menu)
{
    if (scheduler) {
        // Direct: the prune is done before the scheduler hands the notification over.
        connect(scheduler, &DesktopNotificationScheduler::aboutToPresent, this,
                &AppDelegate::notificationWillPresent, Qt::DirectConnection);
        connect(scheduler, &DesktopNotificationScheduler::notificationTapped, this,
                &AppDelegate::notificationTapped);
    }
    m_hotKey.registerHandler([this] { toggle(); });
    m_panel.installEscapeMonitor();
    if (tray && menu)
        tray->setContextMenu(menu);
}

void AppDelegate::notificationWillPresent()
{
    if (ReminderStore *store = ReminderStore::active())
        store->pruneExpired();
}

bool AppDelegate::isNoteIdText(const QString &text)
{
    // Dash positions of the 8-4-4-4-12 layout: 8, then 8+1+4 = 13, 18 and 23; the last twelve
    // digits fill 24 to 35, hence the length 36.
    static constexpr int dashes[] = { 8, 13, 18, 23 };
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool dash = std::find(std::begin(dashes), std::end(dashes), i) != std::end(dashes);
        const bool hex
            = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return false;
    }
    return true;
}

void AppDelegate::notificationTapped(const QString &noteID)
{
    // Tested before parsing because QUuid::fromString is more lenient: it accepts braces and
    // answers malformed text with a null id. Rejected text leaves the panel as it is.
    if (!isNoteIdText(noteID))
        return;
    qCDebug(shellLog).noquote() << QStringLiteral("Nimbrel: opening note ") + noteID;
    m_panel.open();
    PanelController::instance()->post(
        PanelController::openNoteNotification(),
        { { QStringLiteral("noteID"), QVariant::fromValue(QUuid::fromString(noteID)) } });
}

void AppDelegate::toggle()
{
    m_panel.toggle();
}
