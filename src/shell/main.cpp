// Nimbrel's executable: the application object, the stores, then the panel window.

#include "panel/NoteStyle.h"
#include "platform/DesktopNotificationScheduler.h"
#include "platform/PortalColorScheme.h"
#include "search/NoModelEmbeddingProvider.h"
#include "shell/NimbrelApp.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QUrl>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

int main(int argc, char *argv[])
{
    // Log lines are promised as their plain text.
    qSetMessagePattern(QStringLiteral("%{message}"));
    // A widgets application: the tray menu, file dialogs and message boxes need one.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbrel"));
    // The panel looks the same on every desktop.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    NimbrelApp nimbrel(std::make_shared<DesktopNotificationScheduler>(),
                       std::make_shared<NoModelEmbeddingProvider>());

    PortalColorScheme colorScheme;
    NoteStyle *style = NoteStyle::instance();
    QObject::connect(&colorScheme, &PortalColorScheme::schemeChanged, style,
                     [&] { style->setDesktopPreference(colorScheme.prefersDark()); });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({
        { QStringLiteral("noteStore"), QVariant::fromValue<QObject *>(&nimbrel.store()) },
        { QStringLiteral("reminderStore"),
          QVariant::fromValue<QObject *>(&nimbrel.reminderStore()) },
    });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
