// One keystroke in the composer to its updated state (the tag completion list and the reminder
// preview), over a store of 10k notes, with the real date detector. Goal: under 2 ms median.

#include "BenchData.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "panel/ComposerController.h"
#include "panel/PanelRootState.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Types `line` one character (UTF-16 unit pair kept whole) at a time and empties the field at the
// end, over and over: every iteration is one real change of the draft.
// `relist`: the notes change before every keystroke, so the composer lists the tags afresh each
// time (the first keystroke after a note was stored).
void typeLine(benchmark::State &state, const QString &line, bool relist = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.json"));
    writeNoteFile(path, benchNotes(int(state.range(0))));
    NoteStore store(path);
    PanelRootState root;
    root.setNoteStore(&store);
    ComposerController composer;
    composer.setNoteStore(&store);
    composer.setRootState(&root);

    const QStringList drafts = typedDrafts(line);

    qsizetype next = 0;
    for (auto _ : state) {
        const QString &draft = drafts.at(next);
        if (relist)
            emit store.notesChanged();
        composer.textEdited(draft, int(draft.size()));
        benchmark::DoNotOptimize(composer.completion()->candidates());
        benchmark::DoNotOptimize(composer.reminderText());
        next = (next + 1) % drafts.size();
    }
}

void BM_KeystrokeChineseReminderAndTag(benchmark::State &state)
{
    typeLine(state, QStringLiteral("明天下午3点开会讨论项目进度 #工作"));
}

void BM_KeystrokeEnglishReminderAndTag(benchmark::State &state)
{
    typeLine(state, QStringLiteral("Call mom tomorrow at 5pm about the trip #idea"));
}

void BM_KeystrokeTagOnly(benchmark::State &state)
{
    typeLine(state, QStringLiteral("#读书 #idea #家"));
}

void BM_KeystrokeTagAfterNotesChanged(benchmark::State &state)
{
    typeLine(state, QStringLiteral("#读书"), true);
}

} // namespace

BENCHMARK(BM_KeystrokeChineseReminderAndTag)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeEnglishReminderAndTag)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeTagOnly)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeTagAfterNotesChanged)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
