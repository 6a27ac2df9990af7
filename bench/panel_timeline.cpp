// One composer keystroke to the rebuilt timeline model (the draft's day sections flattened into
// rows, the fallback when nothing matches), over 10k and 100k notes. Rows' roles are computed by
// the view for the rows it shows, so the benchmark reads only the first row. Goal: under 2 ms at
// 10k notes and 15 ms at 100k (median).

#include "BenchData.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/TimelineModel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Types `line` one character at a time and empties the draft at the end, over and over: every
// iteration is one real change of the draft.
void typeLine(benchmark::State &state, const QString &line)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNoteFile(path, benchNotes(int(state.range(0))));
    NoteStore store(path);
    PanelRootState root;
    root.setNoteStore(&store);
    TimelineModel model;
    model.setRootState(&root);

    const QStringList drafts = typedDrafts(line);
    // The search keeps per-note forms between calls: warm them as the first keystroke would.
    root.setDraft(QStringLiteral("warm up"));
    root.setDraft(QString());

    qsizetype next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        root.setDraft(drafts.at(next));
        rows += model.rowCount();
        if (model.rowCount() > 0)
            benchmark::DoNotOptimize(
                model.data(model.index(0), TimelineModel::HighlightedTextRole));
        next = (next + 1) % drafts.size();
    }
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

void BM_TimelineKeystrokeChinese(benchmark::State &state)
{
    typeLine(state, QStringLiteral("项目进度"));
}

void BM_TimelineKeystrokeEnglish(benchmark::State &state)
{
    typeLine(state, QStringLiteral("dentist"));
}

void BM_TimelineKeystrokeTag(benchmark::State &state)
{
    typeLine(state, QStringLiteral("#读书"));
}

} // namespace

BENCHMARK(BM_TimelineKeystrokeChinese)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TimelineKeystrokeEnglish)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TimelineKeystrokeTag)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
