// The search on every keystroke: the day filter, the fallback list (without a provider, and with
// 384-dimension vectors once the cache is warm), related notes and the baseline, on 1k, 10k and
// 100k generated notes in Chinese and English. Each has a "Plain" twin that computes the same
// result straight from the rules, for comparison.

#include "../tests/support/FakeEmbeddingProvider.h"
#include "../tests/support/NoteCorpus.h"
#include "../tests/support/PlainSearch.h"

#include "search/SearchIndex.h"
#include "search/SemanticSearch.h"
#include "search/TextContainment.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <map>
#include <memory>

namespace {

// The heap in use, all threads' arenas included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

size_t peakResidentBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return size_t(usage.ru_maxrss) * 1024;
}

const QList<Note> &notesOf(qsizetype count)
{
    static std::map<qsizetype, QList<Note>> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, NoteCorpus(3).notes(count)).first;
    return found->second;
}

// Drafts as they are typed, one keystroke after another.
const QStringList &keystrokes()
{
    static const QStringList drafts = [] {
        QStringList out;
        for (const QString &phrase : { QStringLiteral("meeting notes"), QStringLiteral("会议纪要"),
                                       QStringLiteral("budget review"), QStringLiteral("明天下午"),
                                       QStringLiteral("deploy 上线"), QStringLiteral("Alice") }) {
            for (qsizetype n = 1; n <= phrase.size(); ++n)
                out.append(phrase.left(n));
        }
        return out;
    }();
    return drafts;
}

// Drafts that no note contains, so the fallback ranking runs: whole generated lines.
const QStringList &fallbackDrafts(const QList<Note> &notes)
{
    static std::map<const QList<Note> *, QStringList> made;
    QStringList &drafts = made[&notes];
    if (drafts.isEmpty()) {
        NoteCorpus corpus(99);
        while (drafts.size() < 24) {
            const QString draft = corpus.line() + QStringLiteral(" ") + corpus.line();
            const bool contained = std::any_of(notes.begin(), notes.end(), [&](const Note &n) {
                return TextContainment::localizedCaseInsensitiveContains(n.text, draft);
            });
            if (!contained)
                drafts.append(draft);
        }
    }
    return drafts;
}

// One store's search state per size and provider, kept across benchmarks as a running
// application keeps it.
struct Setup {
    const QList<Note> *notes = nullptr;
    std::unique_ptr<FakeEmbeddingProvider> provider;
    EmbeddingCache cache;
    SearchIndex index;
};

Setup &setupOf(qsizetype count, int dimensions)
{
    static std::map<std::pair<qsizetype, int>, std::unique_ptr<Setup>> made;
    auto &slot = made[{ count, dimensions }];
    if (!slot) {
        slot = std::make_unique<Setup>();
        slot->notes = &notesOf(count);
        if (dimensions > 0) {
            slot->provider = std::make_unique<FakeEmbeddingProvider>(dimensions);
            slot->provider->recordTexts = false;
        }
    }
    return *slot;
}

Plain::Store &plainOf(qsizetype count, int dimensions)
{
    static std::map<std::pair<qsizetype, int>, std::unique_ptr<Plain::Store>> made;
    static std::map<std::pair<qsizetype, int>, std::unique_ptr<FakeEmbeddingProvider>> providers;
    auto &slot = made[{ count, dimensions }];
    if (!slot) {
        slot = std::make_unique<Plain::Store>();
        slot->notes = notesOf(count);
        if (dimensions > 0) {
            auto &provider = providers[{ count, dimensions }];
            provider = std::make_unique<FakeEmbeddingProvider>(dimensions);
            provider->recordTexts = false;
            slot->provider = provider.get();
        }
    }
    return *slot;
}

void daySections(benchmark::State &state)
{
    Setup &s = setupOf(state.range(0), 0);
    s.index.daySections(*s.notes, QStringLiteral("warm up"));
    const QStringList &drafts = keystrokes();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.index.daySections(*s.notes, drafts[i++ % drafts.size()]));
}

void daySectionsSameDraft(benchmark::State &state)
{
    Setup &s = setupOf(state.range(0), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.index.daySections(*s.notes, QStringLiteral("会议")));
}

void daySectionsPlain(benchmark::State &state)
{
    Plain::Store &plain = plainOf(state.range(0), 0);
    const QStringList &drafts = keystrokes();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.daySections(drafts[i++ % drafts.size()]));
}

void fallback(benchmark::State &state, int dimensions)
{
    Setup &s = setupOf(state.range(0), dimensions);
    const QStringList &drafts = fallbackDrafts(*s.notes);
    // Warm: every note's forms and vector, and the baseline, as after the first search.
    s.index.semanticMatches(*s.notes, s.cache, s.provider.get(), drafts.last(), 20);
    qsizetype i = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<SemanticHit> found = s.index.semanticMatches(
            *s.notes, s.cache, s.provider.get(), drafts[i++ % (drafts.size() - 1)], 20);
        hits += found.size();
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
}

void fallbackPlain(benchmark::State &state, int dimensions)
{
    Plain::Store &plain = plainOf(state.range(0), dimensions);
    const QStringList &drafts = fallbackDrafts(plain.notes);
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.semanticMatches(drafts[i++ % drafts.size()], 20));
}

void related(benchmark::State &state, int dimensions)
{
    Setup &s = setupOf(state.range(0), dimensions);
    const QList<Note> &notes = *s.notes;
    s.index.relatedNotes(notes, s.cache, s.provider.get(), notes[0], 5);
    qsizetype i = 0;
    qsizetype rebuilt = 0;
    for (auto _ : state) {
        const Note &note = notes[(i++ * 7919) % notes.size()];
        benchmark::DoNotOptimize(s.index.relatedNotes(notes, s.cache, s.provider.get(), note, 5));
        rebuilt += s.index.baselineCache().lastAnswer() == BaselineCache::LastAnswer::rebuilt;
    }
    // How often the baseline had to start again from all pairs.
    state.counters["rebuilt"] = double(rebuilt) / double(state.iterations());
}

void relatedPlain(benchmark::State &state, int dimensions)
{
    Plain::Store &plain = plainOf(state.range(0), dimensions);
    qsizetype i = 0;
    for (auto _ : state) {
        const Note &note = plain.notes[(i++ * 7919) % plain.notes.size()];
        benchmark::DoNotOptimize(plain.relatedNotes(note, 5));
    }
}

// The first filter and fallback after start-up: every note's forms made from nothing.
void firstSearch(benchmark::State &state)
{
    const QList<Note> &notes = notesOf(state.range(0));
    const QString draft = fallbackDrafts(notes).first();
    for (auto _ : state) {
        SearchIndex index;
        EmbeddingCache cache;
        benchmark::DoNotOptimize(index.daySections(notes, draft));
        benchmark::DoNotOptimize(index.semanticMatches(notes, cache, nullptr, draft, 20));
    }
}

// The baseline of all note vectors from nothing (the first search after start-up).
void coldBaseline(benchmark::State &state)
{
    FakeEmbeddingProvider provider(384);
    provider.recordTexts = false;
    QList<QList<double>> vectors;
    for (const Note &note : notesOf(state.range(0)))
        vectors.append(provider.generated(note.text));
    for (auto _ : state)
        benchmark::DoNotOptimize(SemanticSearch::baseline(vectors));
}

void coldBaselinePlain(benchmark::State &state)
{
    FakeEmbeddingProvider provider(384);
    QList<QList<double>> vectors;
    for (const Note &note : notesOf(state.range(0)))
        vectors.append(provider.generated(note.text));
    for (auto _ : state)
        benchmark::DoNotOptimize(Plain::baseline(vectors));
}

// The index's own memory once every note's forms exist (after the first filter and fallback),
// per note: the heap in use around building it (the notes themselves are made before), what the
// index counts, and the process's peak resident size, which also holds what building needed for
// a while.
void indexMemory(benchmark::State &state)
{
    const QList<Note> &notes = notesOf(state.range(0));
    const QString draft = fallbackDrafts(notes).first();
    double bytes = 0;
    double counted = 0;
    double peakBefore = 0;
    double peakAfter = 0;
    for (auto _ : state) {
        peakBefore = double(peakResidentBytes());
        const size_t before = heapInUse();
        {
            SearchIndex index;
            EmbeddingCache cache;
            benchmark::DoNotOptimize(index.daySections(notes, QString()));
            benchmark::DoNotOptimize(index.semanticMatches(notes, cache, nullptr, draft, 20));
            bytes = double(heapInUse() - before);
            counted = double(index.bytesUsed());
        }
        peakAfter = double(peakResidentBytes());
    }
    state.counters["bytesPerNote"] = bytes / double(notes.size());
    state.counters["indexMB"] = bytes / 1e6;
    // What the index counts as its own (its forms and days).
    state.counters["countedPerNote"] = counted / double(notes.size());
    state.counters["peakRssMB"] = peakAfter / 1e6;
    state.counters["peakRssGrowthMB"] = (peakAfter - peakBefore) / 1e6;
}

} // namespace

BENCHMARK(daySections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(daySectionsSameDraft)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(daySectionsPlain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(fallback, noProvider, 0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fallbackPlain, noProvider, 0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
// With vectors, 100k notes take a cold baseline over five billion pairs before the first search.
BENCHMARK_CAPTURE(fallback, provider384, 384)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fallbackPlain, provider384, 384)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(related, noProvider, 0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relatedPlain, noProvider, 0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(related, provider384, 384)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relatedPlain, provider384, 384)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(firstSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Run it alone (--benchmark_filter=indexMemory) for a meaningful peak.
BENCHMARK(indexMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(coldBaseline)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(coldBaselinePlain)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
