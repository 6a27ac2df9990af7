// Panel start: from a new QML engine to the first frame of the 340 × 480 window (Main.qml with the
// root view over 1,000 notes), warm (the process has shown the panel once), software renderer,
// offscreen. Counters: the process's resident size with the bare application, with the stores
// loaded and while a panel is shown, and the time of the process's very first (cold) panel start.

#include "BenchData.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"
#include "search/NoModelEmbeddingProvider.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

namespace {

// Reminders need a scheduler; the panel's start asks nothing of it.
class IdleScheduler final : public NotificationScheduling {
public:
    void requestAuthorization(unsigned,
                              std::function<void(bool, std::optional<QString>)> completion) override
    {
        completion(true, std::nullopt);
    }
    void add(const NotificationRequest &) override { }
    void removePendingNotificationRequests(const QStringList &) override { }
    void notificationAuthorizationStatus(
        std::function<void(NotificationAuthorizationStatus)> completion) override
    {
        completion(NotificationAuthorizationStatus::authorized);
    }
};

struct Stores {
    QTemporaryDir dir;
    std::unique_ptr<ReminderStore> reminders;
    std::unique_ptr<NoteStore> notes;

    explicit Stores(int count)
    {
        const QString notesPath = dir.filePath(QStringLiteral("notes.json"));
        QFile file(notesPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(NoteJson::encode(benchNotes(count)));
        file.close();
        reminders = std::make_unique<ReminderStore>(dir.filePath(QStringLiteral("reminders.json")),
                                                    std::make_shared<IdleScheduler>());
        notes
            = std::make_unique<NoteStore>(notesPath, std::make_shared<NoModelEmbeddingProvider>());
        notes->setReminderStore(reminders.get());
    }
};

// One panel start: a new engine, Main.qml created with the stores, until its first frame is on
// screen. The panel stays alive in `engine` / `window` until they are reset.
bool startPanel(Stores &stores, std::unique_ptr<QQmlEngine> &engine,
                std::unique_ptr<QObject> &window)
{
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Main.qml")));
    window.reset(component.createWithInitialProperties({
        { QStringLiteral("noteStore"), QVariant::fromValue<QObject *>(stores.notes.get()) },
        { QStringLiteral("reminderStore"), QVariant::fromValue<QObject *>(stores.reminders.get()) },
    }));
    auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());
    if (!quickWindow) {
        qWarning("%s", qPrintable(component.errorString()));
        return false;
    }
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(quickWindow, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return swapped;
}

// Resident sizes of the process along the way, taken once (Google Benchmark calls the function
// several times; later calls would see memory that earlier engines left to the allocator).
struct Baseline {
    double app = 0; // the GUI application and the Basic style, no stores
    double stores = 0; // plus the two stores over the notes
    double coldMs = 0; // the very first panel start of the process
    double firstShown = 0; // while that first panel is shown
};
Baseline baseline;
std::unique_ptr<Stores> sharedStores;

void BM_PanelStart(benchmark::State &state)
{
    if (!sharedStores) {
        sharedStores = std::make_unique<Stores>(int(state.range(0)));
        baseline.stores = residentMB();
        std::unique_ptr<QQmlEngine> engine;
        std::unique_ptr<QObject> window;
        QElapsedTimer cold;
        cold.start();
        // Warm: the process has shown the panel once (fonts, image and type caches).
        if (!startPanel(*sharedStores, engine, window)) {
            state.SkipWithError("the panel did not show a frame");
            return;
        }
        baseline.coldMs = double(cold.nsecsElapsed()) / 1e6;
        baseline.firstShown = residentMB();
    }
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> window;
    for (auto _ : state) {
        if (!startPanel(*sharedStores, engine, window)) {
            state.SkipWithError("the panel did not show a frame");
            return;
        }
        state.PauseTiming();
        window.reset();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    startPanel(*sharedStores, engine, window);
    state.counters["rss_app_MB"] = baseline.app;
    state.counters["rss_stores_MB"] = baseline.stores;
    state.counters["rss_first_shown_MB"] = baseline.firstShown;
    state.counters["rss_shown_MB"] = residentMB(); // after every start of the run
    state.counters["cold_first_ms"] = baseline.coldMs;
}
BENCHMARK(BM_PanelStart)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    baseline.app = residentMB();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedStores.reset();
    return 0;
}
