#pragma once
// The panel's in-process notification bus. The panel's parts (hot key, Escape chain, application,
// root view, composer, timeline rows) hold no references to one another; they post one of four
// names here and observe the matching signal.
//
// Delivery is synchronous, in the posting thread, which is always the main thread. An unknown
// name is ignored. A name posted while nothing observes it has no effect.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class PanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static const QString &didToggleNotification(); // "NimbrelPanelDidToggle"
    static const QString &clearComposerNotification(); // "NimbrelClearComposer"
    static const QString &focusComposerNotification(); // "NimbrelFocusComposer"
    static const QString &openNoteNotification(); // "NimbrelOpenNote": userInfo "noteID" → QUuid

    // The one bus of the process, made on first use and never deleted.
    static PanelController *instance();
    // QML's singleton: the same instance, owned by C++.
    static PanelController *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Emits the signal of `name` at once.
    Q_INVOKABLE void post(const QString &name, const QVariantMap &userInfo = {});

signals:
    void didToggle();
    void clearComposer();
    void focusComposer();
    void openNote(const QVariantMap &userInfo);

private:
    PanelController() = default;
};
