// Saving and loading the note files at 1k, 10k and 100k notes.

#include "BenchData.h"
#include "notes/NoteFileEncoder.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// One change (an edit) and the rewrite of notes.json that follows it.
void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNoteFile(path, benchNotes(int(state.range(0))));
    NoteStore store(path);
    const QUuid id = store.notes().first().id;
    int n = 0;
    for (auto _ : state)
        store.update(id, QStringLiteral("edit %1").arg(++n));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A change of both files: a note moved to the trash and back in turn, each move committed through
// the journal (both note files and the journal flushed).
void BM_SaveBothFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNoteFile(path, benchNotes(int(state.range(0))));
    NoteStore store(path);
    const QUuid id = store.notes().first().id;
    bool inTrash = false;
    for (auto _ : state) {
        if (inTrash)
            store.restore(id);
        else
            store.remove(id);
        inTrash = !inTrash;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNoteFile(path, benchNotes(int(state.range(0))));
    for (auto _ : state) {
        NoteStore store(path);
        benchmark::DoNotOptimize(store.notes().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The coding alone, without the files.
void BM_Encode(benchmark::State &state)
{
    const QList<Note> notes = benchNotes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteJson::encode(notes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Decode(benchmark::State &state)
{
    const QByteArray bytes = NoteJson::encode(benchNotes(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteJson::decode(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a save encodes after one edit: the kept elements of the other notes and the one changed
// note (BM_Encode is the same file encoded from nothing).
void BM_EncodeAfterOneEdit(benchmark::State &state)
{
    QList<Note> notes = benchNotes(int(state.range(0)));
    NoteFileEncoder encoder;
    encoder.encode(notes);
    int n = 0;
    for (auto _ : state) {
        notes[0].text = QStringLiteral("edit %1").arg(++n);
        benchmark::DoNotOptimize(encoder.encode(notes));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The newest-first sort that loading runs on the decoded notes (already in that order on disk).
void BM_SortNewestFirst(benchmark::State &state)
{
    const QList<Note> notes = benchNotes(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<Note> copy = notes;
        copy.detach();
        state.ResumeTiming();
        NoteStore::sortNewestFirst(copy);
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        copy = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The file side of one save with the bytes ready: both files replaced atomically through
// QSaveFile (write, fsync, rename), as the store does.
void BM_CommitFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray notes = NoteJson::encode(benchNotes(int(state.range(0))));
    const QByteArray trash = NoteJson::encode({});
    for (auto _ : state) {
        QSaveFile notesFile(dir.filePath(QStringLiteral("notes.json")));
        QSaveFile trashFile(dir.filePath(QStringLiteral("trash.json")));
        notesFile.open(QIODevice::WriteOnly);
        trashFile.open(QIODevice::WriteOnly);
        notesFile.write(notes);
        trashFile.write(trash);
        benchmark::DoNotOptimize(notesFile.commit() && trashFile.commit());
    }
}

// The same without fsync (plain write, then rename), only to show what the syncing costs.
void BM_WriteFilesUnsynced(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray notes = NoteJson::encode(benchNotes(int(state.range(0))));
    const QByteArray trash = NoteJson::encode({});
    const auto replace = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path + QStringLiteral(".new"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        QFile::remove(path);
        return file.rename(path);
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(replace(QStringLiteral("notes.json"), notes)
                                 && replace(QStringLiteral("trash.json"), trash));
    }
}

} // namespace

BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBothFiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAfterOneEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNewestFirst)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitFiles)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFilesUnsynced)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
