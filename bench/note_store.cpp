// Saving and loading the note files at 1k, 10k and 100k notes.

#include "BenchData.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeNotes(const QString &path, const QList<Note> &notes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(NoteJson::encode(notes));
}

// One change (an edit) and the full rewrite of notes.json and trash.json that follows it.
void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNotes(path, benchNotes(int(state.range(0))));
    NoteStore store(path);
    const QUuid id = store.notes().first().id;
    int n = 0;
    for (auto _ : state)
        store.update(id, QStringLiteral("edit %1").arg(++n));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNotes(path, benchNotes(int(state.range(0))));
    for (auto _ : state) {
        NoteStore store(path);
        benchmark::DoNotOptimize(store.notes().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
