/*
 * Matches a posted name against four fixed strings and emits the corresponding signal on one
 * process-wide object, which C++ callers reach through instance() and QML through create().
 */
#include "panel/PanelController.h"

#include <QJSEngine>

const QString &PanelController::didToggleNotification()
{
    static const QString name = QStringLiteral("NimbrelPanelDidToggle");
    return name;
}

const QString &PanelController::clearComposerNotification()
{
    static const QString name = QStringLiteral("NimbrelClearComposer");
    return name;
}

const QString &PanelController::focusComposerNotification()
{
    static const QString name = QStringLiteral("NimbrelFocusComposer");
    return name;
}

const QString &PanelController::openNoteNotification()
{
    static const QString name = QStringLiteral("NimbrelOpenNote");
    return name;
}

PanelController *PanelController::instance()
{
    // Deliberately leaked: observers may disconnect from it during static destruction.
    static PanelController *const bus = new PanelController;
    return bus;
}

PanelController *PanelController::create(QQmlEngine *, QJSEngine *)
{
    PanelController *bus = instance();
    // The QML engine would otherwise take ownership of what create() returns and delete it on
    // teardown, while the static pointer in instance() went on handing it out.
    QJSEngine::setObjectOwnership(bus, QJSEngine::CppOwnership);
    return bus;
}

void PanelController::post(const QString &name, const QVariantMap &userInfo)
{
    // Names are compared by text, so an equal string built in QML matches too. Only openNote
    // passes userInfo on.
    if (name == didToggleNotification())
        emit didToggle();
    else if (name == clearComposerNotification())
        emit clearComposer();
    else if (name == focusComposerNotification())
        emit focusComposer();
    else if (name == openNoteNotification())
        emit openNote(userInfo);
}
