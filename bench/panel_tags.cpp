// Opening the tags page over a store of 100k notes with about 300 tags: the list model alone
// (rows and every row's role data), the model with a query, the whole page created from QML,
// and the first opening after the notes changed (the summaries computed afresh).
// Goal: opening the page under 10 ms while the notes stay as they are.

#include "BenchData.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/TagListModel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <memory>

Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

namespace {

struct Stores {
    QTemporaryDir dir;
    std::unique_ptr<NoteStore> notes;
    PanelRootState root;

    explicit Stores(int count)
    {
        QList<Note> list = benchNotes(count);
        // Many tags, as after a few years of use.
        for (int i = 0; i < list.size(); i += 3)
            list[i].text += QStringLiteral(" #项目%1").arg(i % 300);
        const QString path = dir.filePath(QStringLiteral("notes.json"));
        writeNoteFile(path, list);
        notes = std::make_unique<NoteStore>(path);
        root.setNoteStore(notes.get());
        root.setMode(PanelRootState::PanelMode::Tags);
    }
};

// One opening: a new model on the store, every row's name, count and count text read.
qsizetype openModel(Stores &stores, const QString &query)
{
    TagListModel model;
    model.setNoteStore(stores.notes.get());
    model.setRootState(&stores.root);
    model.setQuery(query);
    qsizetype total = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        total += model.data(index, TagListModel::NameRole).toString().size();
        total += model.data(index, TagListModel::CountTextRole).toString().size();
        total += model.data(index, TagListModel::RenamingRole).toBool();
    }
    return total;
}

void BM_TagsModelOpen(benchmark::State &state)
{
    Stores stores(int(state.range(0)));
    openModel(stores, QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(openModel(stores, QString()));
}

void BM_TagsModelOpenWithQuery(benchmark::State &state)
{
    Stores stores(int(state.range(0)));
    openModel(stores, QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(openModel(stores, QStringLiteral(" 项目1")));
}

void BM_TagsModelOpenAfterNotesChanged(benchmark::State &state)
{
    Stores stores(int(state.range(0)));
    for (auto _ : state) {
        emit stores.notes->notesChanged();
        benchmark::DoNotOptimize(openModel(stores, QString()));
    }
}

// The page as the panel makes it: TagsPage.qml at the panel's size, its visible rows created.
void BM_TagsPageOpen(benchmark::State &state)
{
    Stores stores(int(state.range(0)));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/TagsPage.qml")));
    const QVariantMap properties {
        { QStringLiteral("rootState"), QVariant::fromValue(&stores.root) },
        { QStringLiteral("width"), 340 },
        { QStringLiteral("height"), 400 },
    };
    std::unique_ptr<QObject>(component.createWithInitialProperties(properties));
    if (component.isError()) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<QObject> page(component.createWithInitialProperties(properties));
        benchmark::DoNotOptimize(page.get());
    }
}

} // namespace

BENCHMARK(BM_TagsModelOpen)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TagsModelOpenWithQuery)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TagsPageOpen)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TagsModelOpenAfterNotesChanged)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
