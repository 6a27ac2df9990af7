// Nimbrel's executable: the application, one instance per session, the stores, the hidden panel
// window, the tray icon and the hot key, then the event loop.

#include "panel/NoteStyle.h"
#include "platform/DesktopNotificationScheduler.h"
#include "platform/PortalColorScheme.h"
#include "platform/SingleInstance.h"
#include "search/NoModelEmbeddingProvider.h"
#include "shell/AppDelegate.h"
#include "shell/Logging.h"
#include "shell/NimbrelApp.h"
#include "shell/PanelWindow.h"
#include "shell/StatusBarMenu.h"
#include "shell/TrayIcon.h"
#include "storage/AppPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

namespace {
void say(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}
} // namespace

int main(int argc, char *argv[])
{
    // Log lines are promised as their plain text.
    qSetMessagePattern(QStringLiteral("%{message}"));
    // A widgets application: the tray menu, file dialogs and message boxes need one. The panel
    // is often hidden while a dialog or box closes: that must not end the app.
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Nimbrel"));
    QApplication::setDesktopFileName(QStringLiteral("nimbrel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nimbrel: notes in the tray."));
    parser.addHelpOption();
    const QCommandLineOption toggleOption(
        QStringLiteral("toggle"),
        QStringLiteral("Show or hide the panel of the running Nimbrel (starts it if none runs)."));
    parser.addOption(toggleOption);
    parser.process(app);

    // One instance: a later start toggles the running one's panel and ends.
    SingleInstance instance;
    if (instance.claim() == SingleInstance::Claim::taken) {
        if (instance.toggleRunning())
            return 0;
        say(QStringLiteral("Nimbrel: another Nimbrel owns %1 but does not answer")
                .arg(SingleInstance::serviceName()));
        return 1;
    }
    const QString dataFolder
        = QDir(AppPaths::applicationSupportDirectory()).filePath(QStringLiteral("Nimbrel"));
    if (!instance.lockDataFolder(dataFolder)) {
        say(QStringLiteral("Nimbrel: another Nimbrel is using %1").arg(dataFolder));
        return 1;
    }

    // The panel looks the same on every desktop.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    auto scheduler = std::make_shared<DesktopNotificationScheduler>();
    NimbrelApp nimbrel(scheduler, std::make_shared<NoModelEmbeddingProvider>());

    PortalColorScheme colorScheme;
    NoteStyle *style = NoteStyle::instance();
    QObject::connect(&colorScheme, &PortalColorScheme::schemeChanged, style,
                     [&] { style->setDesktopPreference(colorScheme.prefersDark()); });

    // The panel window is made once, hidden.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({
        { QStringLiteral("noteStore"), QVariant::fromValue<QObject *>(&nimbrel.store()) },
        { QStringLiteral("reminderStore"),
          QVariant::fromValue<QObject *>(&nimbrel.reminderStore()) },
        { QStringLiteral("visible"), false },
    });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    PanelWindow panel(window);
    TrayIcon tray(panel);
    StatusBarMenu::shared().setStore(&nimbrel.store());
    AppDelegate delegate(panel);
    delegate.applicationDidFinishLaunching(scheduler.get(), &tray.tray(),
                                           StatusBarMenu::shared().menu());
    QObject::connect(&instance, &SingleInstance::toggleRequested, &delegate, &AppDelegate::toggle);
    tray.tray().show();

    if (parser.isSet(toggleOption))
        QTimer::singleShot(0, &delegate, &AppDelegate::toggle);
    QTimer::singleShot(0, &app, [] { qCDebug(shellLog, "Nimbrel: started"); });
    return app.exec();
}
