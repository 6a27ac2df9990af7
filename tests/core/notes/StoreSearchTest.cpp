// The note store's search: the day filter, the fallback list, related notes and the vector cache.

#include "support/FakeEmbeddingProvider.h"

#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "search/NoModelEmbeddingProvider.h"
#include "support/StoreFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The three textsOf overloads reduce results to plain texts and keep their order, so one EXPECT_EQ
// checks the ranking as well as the content.
QStringList textsOf(const QList<Note> &notes)
{
    QStringList texts;
    for (const Note &note : notes)
        texts.append(note.text);
    return texts;
}

// The day of each section is dropped here. A test that depends on it compares DaySection::day
// itself, as hitSectionsFollowTheRanking does.
QList<QStringList> textsOf(const QList<DaySection> &sections)
{
    QList<QStringList> out;
    for (const DaySection &section : sections)
        out.append(textsOf(section.notes));
    return out;
}

// The kind stays beside the text because one note can be a hit for different reasons: "alpha beta"
// is a Substring hit for "alpha" but a Lexical one for "beta alpha".
QList<std::pair<QString, SemanticHitKind>> textsOf(const QList<SemanticHit> &hits)
{
    QList<std::pair<QString, SemanticHitKind>> out;
    for (const SemanticHit &hit : hits)
        out.append({ hit.note.text, hit.kind });
    return out;
}

constexpr auto substring = SemanticHitKind::Substring;
constexpr auto lexical = SemanticHitKind::Lexical;
constexpr auto semanticOnly = SemanticHitKind::SemanticOnly;

// GoogleTest builds a new fixture object for each test, so neither files nor store carry over.
// Members are destroyed in reverse order of declaration: the store goes first, then its directory
// is deleted, so dir has to stay declared before store.
class StoreSearch : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<NoteStore> store;

    QString notesPath() const { return dir.filePath(QStringLiteral("Nimbrel/notes.json")); }

    // A store holding `notes` (sorted newest first on loading) and `trash`.
    void open(const QList<Note> &notes, std::shared_ptr<SentenceEmbeddingProviding> provider,
              const QList<Note> &trash = {})
    {
        // Both files have to be in place before the store is constructed, since it loads them. The
        // trash file is written even when `trash` is empty, so a second open() in the same test
        // also replaces the trash of the first.
        ASSERT_TRUE(writeFile(notesPath(), NoteJson::encode(notes)));
        ASSERT_TRUE(
            writeFile(dir.filePath(QStringLiteral("Nimbrel/trash.json")), NoteJson::encode(trash)));
        store = std::make_unique<NoteStore>(notesPath(), std::move(provider));
    }
};

TEST_F(StoreSearch, daySectionsTable)
{
    // The "milk" of the next two notes is only in the quote and the link. A filter that looked
    // there would add "ok" and "look" to the "milk" row below.
    Note withQuote = makeNote("ok", localTime(2024, 3, 2, 8));
    withQuote.quote = "milk tea";
    Note withLink = makeNote("look", localTime(2024, 3, 2, 7));
    withLink.link = Url::parse("https://example.com/milk");
    open({ makeNote("Buy milk", localTime(2024, 3, 3, 10)),
           makeNote("Call Alice about the budget", localTime(2024, 3, 3, 9)),
           makeNote("会议纪要 Budget", localTime(2024, 3, 2, 20)), withQuote, withLink },
         nullptr, { makeNote("milk in the trash", localTime(2024, 3, 3, 11)) });

    struct Row {
        QString text;
        QList<QStringList> expected;
    };
    // Blank text selects every live note. Other text is trimmed and compared without regard to
    // case, so "  budget \n" finds "budget" on 3 March and "Budget" on 2 March. A day without a
    // match yields no section at all: "milk" gives one list, "tea" an empty result.
    const std::vector<Row> rows = {
        { "",
          { { "Buy milk", "Call Alice about the budget" }, { "会议纪要 Budget", "ok", "look" } } },
        { " \n",
          { { "Buy milk", "Call Alice about the budget" }, { "会议纪要 Budget", "ok", "look" } } },
        { "  budget \n", { { "Call Alice about the budget" }, { "会议纪要 Budget" } } },
        { "BUDGET", { { "Call Alice about the budget" }, { "会议纪要 Budget" } } },
        { "会议", { { "会议纪要 Budget" } } },
        { "milk", { { "Buy milk" } } }, // not the quote, the link or the trash
        { "tea", {} },
        { "example", {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(textsOf(store->daySections(row.text)), row.expected);
        // Asked again, as every rendering does: the same sections.
        EXPECT_EQ(textsOf(store->daySections(row.text)), row.expected);
    }
    // Sections follow the store's changes.
    store->add("more milk");
    // The added note is the newest, so it leads the first section. value(0) returns an empty
    // default where an index is missing, so a search without hits fails the comparison instead of
    // indexing out of range.
    EXPECT_EQ(textsOf(store->daySections("milk")).value(0).value(0), "more milk");
}

TEST_F(StoreSearch, semanticMatchesTable)
{
    // Notes newest first: "alpha beta", "alpha", "beta gamma", "delta".
    const QList<Note> notes = { makeNote("alpha beta", localTime(2024, 3, 4, 10)),
                                makeNote("alpha", localTime(2024, 3, 4, 9)),
                                makeNote("beta gamma", localTime(2024, 3, 4, 8)),
                                makeNote("delta", localTime(2024, 3, 4, 7)) };
    struct Row {
        const char *name;
        QString text;
        int limit;
        QList<std::pair<QString, SemanticHitKind>> expected;
        // The count for a single search: 0 when blank text or the plain phase settles it,
        // otherwise 1 for the query plus 1 for each of the 4 notes.
        int providerCalls;
    };
    // Lexical overlap works below whole words: "delta" is a hit for "beta alpha" though they share
    // only letters such as "ta", and "lpx" reaches both alpha notes through "lp". The limit cuts
    // the list after the scoring, so a limit of 1 or -1 still costs all 5 calls.
    const std::vector<Row> rows = {
        { "blank text", "  \n", 20, {}, 0 },
        { "plain phase: contained, in notes order, limited, no vector",
          " ALPHA ",
          1,
          { { "alpha beta", substring } },
          0 },
        { "plain phase, all",
          "alpha",
          20,
          { { "alpha beta", substring }, { "alpha", substring } },
          0 },
        { "fallback: lexical overlap only, by score",
          "beta alpha",
          20,
          { { "alpha beta", lexical },
            { "alpha", lexical },
            { "beta gamma", lexical },
            { "delta", lexical } },
          1 + 4 },
        { "fallback: equal scores in notes order",
          "lpx",
          20,
          { { "alpha beta", lexical }, { "alpha", lexical } },
          1 + 4 },
        { "fallback limited", "beta alpha", 1, { { "alpha beta", lexical } }, 1 + 4 },
        { "a negative limit counts as 0", "beta alpha", -1, {}, 1 + 4 },
        { "nothing in common", "zzz", 20, {}, 1 + 4 },
    };
    // A provider whose model is missing answers nothing: the lists are lexical and nothing is
    // cached, so every fallback asks for the query and every note again.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own provider and store, so its call count starts at 0 and no earlier
        // row can influence it.
        auto provider = std::make_shared<FakeEmbeddingProvider>(0);
        open(notes, provider);
        EXPECT_EQ(textsOf(store->semanticMatches(row.text, row.limit)), row.expected);
        EXPECT_EQ(provider->calls, row.providerCalls);
        EXPECT_EQ(textsOf(store->semanticMatches(row.text, row.limit)), row.expected);
        // The count runs on over both searches. For a fallback row it goes from 5 to 10; had the
        // first search cached an empty answer for the notes, the second would have asked only for
        // the query and stopped at 6.
        EXPECT_EQ(provider->calls, 2 * row.providerCalls);
        EXPECT_TRUE(store->embeddingCache().isEmpty());

        // Without a provider, and with the application's (which has no model): the same lists.
        open(notes, nullptr);
        EXPECT_EQ(textsOf(store->semanticMatches(row.text, row.limit)), row.expected);
        open(notes, std::make_shared<NoModelEmbeddingProvider>());
        EXPECT_EQ(textsOf(store->semanticMatches(row.text, row.limit)), row.expected);
        EXPECT_TRUE(store->embeddingCache().isEmpty());
    }
    // No live notes: nothing, and nothing asked.
    auto provider = std::make_shared<FakeEmbeddingProvider>(8);
    // The same four notes now lie in the trash. Two of them contain "alpha", so a search that read
    // the trash would return hits here.
    open({}, provider, notes);
    EXPECT_TRUE(store->semanticMatches("alpha", 20).isEmpty());
    EXPECT_EQ(provider->calls, 0);
}

TEST_F(StoreSearch, providerCallsAndCacheFollowTheNoteOperations)
{
    auto provider = std::make_shared<FakeEmbeddingProvider>(8);
    open({ makeNote("first #work", localTime(2024, 3, 4, 10)),
           makeNote("second", localTime(2024, 3, 4, 9)),
           makeNote("third", localTime(2024, 3, 4, 8)) },
         provider);
    // A copy taken before the changes. The steps below use it only for ids, so notes[2] still
    // names "third" after that note has been deleted and the live list has become shorter.
    const QList<Note> notes = store->notes();
    // No note contains "zzz", so the search has to go past the plain phase and need vectors.
    // Resetting the counts first limits the returned list to the texts asked for by this one
    // search.
    const auto fallback = [&] {
        provider->resetCounts();
        store->semanticMatches("zzz", 20);
        return provider->asked;
    };
    // Walks the live notes rather than the cache, which gives the texts in notes order. Each
    // vector is compared with the one generated from the note's present text, so a vector left
    // over from before an edit fails here.
    const auto cachedTexts = [&] {
        QStringList texts;
        for (const Note &note : store->notes()) {
            const auto found = store->embeddingCache().constFind(note.id);
            if (found != store->embeddingCache().constEnd()) {
                EXPECT_EQ(*found, provider->generated(note.text));
                texts.append(note.text);
            }
        }
        return texts;
    };

    // The steps build on each other: each one starts from the notes and the cache that the
    // previous one left, so their order cannot be changed without new expectations.
    struct Step {
        const char *name;
        std::function<void()> change;
        QStringList asked; // by the fallback search that follows the change
        QStringList cached; // afterwards, in notes order
        qsizetype cacheSize;
    };
    const std::vector<Step> steps = {
        { "the first search asks for the query, then every note in order",
          [] {},
          { "zzz", "first #work", "second", "third" },
          { "first #work", "second", "third" },
          3 },
        { "the next one only for the query, which is never cached",
          [] {},
          { "zzz" },
          { "first #work", "second", "third" },
          3 },
        { "an edited note is asked again",
          [&] { store->update(notes[1].id, "second, edited"); },
          { "zzz", "second, edited" },
          { "first #work", "second, edited", "third" },
          3 },
        { "a deleted note's vector is dropped",
          [&] { store->remove(notes[2].id); },
          { "zzz" },
          { "first #work", "second, edited" },
          2 },
        { "a restored note gets its vector at the next search",
          [&] { store->restore(notes[2].id); },
          { "zzz", "third" },
          { "first #work", "second, edited", "third" },
          3 },
        { "renaming a tag drops the notes whose text it changes",
          [&] { store->renameTag("work", "job"); },
          { "zzz", "first #job" },
          { "first #job", "second, edited", "third" },
          3 },
        { "adding a note",
          [&] { store->add("fourth"); },
          { "zzz", "fourth" },
          { "fourth", "first #job", "second, edited", "third" },
          4 },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The search has to run before the cache is looked at, because it is what fills in the
        // missing vectors.
        EXPECT_EQ(fallback(), step.asked);
        EXPECT_EQ(cachedTexts(), step.cached);
        // cachedTexts() sees only live notes. After "third" is deleted it would list two texts
        // even if the vector had stayed; only the size, 2 instead of 3, shows that it was dropped.
        EXPECT_EQ(store->embeddingCache().size(), step.cacheSize);
    }

    // A plain-phase search computes no vector at all.
    provider->resetCounts();
    EXPECT_EQ(store->semanticMatches("third", 20).size(), 1);
    EXPECT_EQ(provider->calls, 0);
}

TEST_F(StoreSearch, atMostTwoNotesOnMeaningAlone)
{
    auto provider = std::make_shared<FakeEmbeddingProvider>(0);
    // Measured by cosine, "aaa", "bbb" and "ccc" each come to 1 / (2 * 1) = 0.5 against "qqq", and
    // "ddd" to 2 / (2 * 1.41), about 0.71. Four notes are thus similar on meaning, and the cap of
    // two applies although the limit is 20.
    provider->table = { { "qqq", { 1, 1, 1, 1, 0 } }, { "aaa", { 1, 0, 0, 0, 0 } },
                        { "bbb", { 0, 1, 0, 0, 0 } }, { "ccc", { 0, 0, 1, 0, 0 } },
                        { "ddd", { 0, 0, 1, 1, 0 } }, { "qqq and more", { 0, 0, 0, 0, 1 } } };
    open({ makeNote("aaa", localTime(2024, 3, 4, 10)), makeNote("bbb", localTime(2024, 3, 4, 9)),
           makeNote("ccc", localTime(2024, 3, 4, 8)), makeNote("ddd", localTime(2024, 3, 4, 7)),
           makeNote("qqq and more", localTime(2024, 3, 4, 6)) },
         provider);
    // "qqq and more" contains the query: the plain phase answers.
    EXPECT_EQ(textsOf(store->semanticMatches("qqq", 20)),
              (QList<std::pair<QString, SemanticHitKind>> { { "qqq and more", substring } }));
    // The oldest note is last in the list, here "qqq and more". It has to go, since one note
    // containing the query is enough to keep the search in the plain phase.
    store->remove(store->notes().last().id);
    // No lexical overlap: the first two similar notes in notes order ("ddd" is more similar, but
    // comes too late).
    EXPECT_EQ(textsOf(store->semanticMatches("qqq", 20)),
              (QList<std::pair<QString, SemanticHitKind>> { { "aaa", semanticOnly },
                                                            { "bbb", semanticOnly } }));
}

TEST_F(StoreSearch, vectorsWithNaNOrInfinityCountAsNone)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto provider = std::make_shared<FakeEmbeddingProvider>(0);
    // Only "bbb" has a usable vector, with a cosine of about 0.71 to the query. Comparisons such
    // as < and > are false whenever NaN takes part, so a score made from "aaa" could not be ranked
    // consistently.
    provider->table = { { "qqq", { 1, 1, 0 } },
                        { "aaa", { nan, 1, 0 } },
                        { "bbb", { 1, 0, 0 } },
                        { "ccc", { 0, inf, 0 } } };
    open({ makeNote("aaa", localTime(2024, 3, 4, 10)), makeNote("bbb", localTime(2024, 3, 4, 9)),
           makeNote("ccc", localTime(2024, 3, 4, 8)) },
         provider);
    EXPECT_EQ(textsOf(store->semanticMatches("qqq", 20)),
              (QList<std::pair<QString, SemanticHitKind>> { { "bbb", semanticOnly } }));
    EXPECT_EQ(store->embeddingCache().size(), 1);
    // Not kept, so asked again.
    provider->resetCounts();
    store->semanticMatches("qqq", 20);
    EXPECT_EQ(provider->asked, (QStringList { "qqq", "aaa", "ccc" }));

    // A query vector with a NaN entry measures nothing: no similarity-only note.
    provider->table["qqq"] = { nan, 1, 0 };
    // "bbb" still has its good vector in the cache, so the empty result comes from the query
    // alone. The changed table entry takes effect at once because query vectors are not cached.
    EXPECT_TRUE(store->semanticMatches("qqq", 20).isEmpty());
}

TEST_F(StoreSearch, relatedNotes)
{
    auto provider = std::make_shared<FakeEmbeddingProvider>(0);
    // Cosines to "budget plan": 0 for "budget xx", about 0.71 for "budget yy" and about 0.995 for
    // the old copy. The trashed note would therefore come first if the trash were searched.
    provider->table = { { "budget plan", { 1, 0 } },
                        { "budget xx", { 0, 1 } },
                        { "budget yy", { 1, 1 } },
                        { "budget plan, old copy", { 1, 0.1 } } };
    const Note trashed = makeNote("budget plan, old copy", localTime(2024, 3, 1, 8));
    open({ makeNote("budget plan", localTime(2024, 3, 4, 10)),
           makeNote("budget xx", localTime(2024, 3, 4, 9)),
           makeNote("budget yy", localTime(2024, 3, 4, 8)),
           makeNote("nothing shared", localTime(2024, 3, 4, 7)) },
         provider, { trashed });
    const Note query = store->notes().first();

    // Equal lexical scores: the closer meaning first, although "budget xx" is newer. Never the
    // note itself, never the trash.
    EXPECT_EQ(textsOf(store->relatedNotes(query, 5)), (QStringList { "budget yy", "budget xx" }));
    // The note itself is asked for first, then the other live notes in notes order. "nothing
    // shared" is asked for too, although it is not among the results.
    EXPECT_EQ(provider->asked,
              (QStringList { "budget plan", "budget xx", "budget yy", "nothing shared" }));
    // Unlike a typed query, the note whose relatives are wanted has an id, so its vector is kept.
    EXPECT_TRUE(store->embeddingCache().contains(query.id));
    // The limit applies after the ranking. Cut beforehand, the list would hold the newer "budget
    // xx".
    EXPECT_EQ(textsOf(store->relatedNotes(query, 1)), (QStringList { "budget yy" }));
    EXPECT_TRUE(store->relatedNotes(query, 0).isEmpty());
    EXPECT_TRUE(store->relatedNotes(query, -2).isEmpty());

    // A trashed note's related notes are live ones; its vector is kept too.
    EXPECT_EQ(textsOf(store->relatedNotes(trashed, 5)).value(0), "budget plan");
    EXPECT_TRUE(store->embeddingCache().contains(trashed.id));

    // A blank note has none.
    Note blank = makeNote("  ", localTime(2024, 3, 4, 11));
    EXPECT_TRUE(store->relatedNotes(blank, 5).isEmpty());

    // The only live note has none, and nothing is asked.
    open({ makeNote("budget plan", localTime(2024, 3, 4, 10)) }, provider);
    // The provider is the one used above, so its counts have to be cleared before zero calls can
    // mean anything.
    provider->resetCounts();
    EXPECT_TRUE(store->relatedNotes(store->notes().first(), 5).isEmpty());
    EXPECT_EQ(provider->calls, 0);
}

TEST_F(StoreSearch, hitSectionsFollowTheRanking)
{
    open({ makeNote("alpha", localTime(2024, 3, 3, 10)),
           makeNote("alpha beta gamma", localTime(2024, 3, 2, 10)),
           makeNote("alpha beta", localTime(2024, 3, 1, 10)),
           makeNote("beta gamma", localTime(2024, 3, 1, 9)) },
         nullptr);
    // No note contains the three words in this order, so the plain phase finds nothing and the
    // lexical ranking decides: three shared words, then two, two and one.
    const QList<SemanticHit> hits = store->semanticMatches("gamma beta alpha", 20);
    EXPECT_EQ(textsOf(hits),
              (QList<std::pair<QString, SemanticHitKind>> { { "alpha beta gamma", lexical },
                                                            { "alpha beta", lexical },
                                                            { "beta gamma", lexical },
                                                            { "alpha", lexical } }));
    // Three days, in the order of their best-ranked notes, not in date order.
    const QList<DaySection> sections = store->daySections(hits);
    // The second and third hits are both from 1 March and share a section, placed where the better
    // of them ranks. Within a section the hits keep their ranking.
    EXPECT_EQ(textsOf(sections),
              (QList<QStringList> {
                  { "alpha beta gamma" }, { "alpha beta", "beta gamma" }, { "alpha" } }));
    EXPECT_EQ(sections[0].day, localTime(2024, 3, 2));
    EXPECT_EQ(sections[1].day, localTime(2024, 3, 1));
    EXPECT_EQ(sections[2].day, localTime(2024, 3, 3));
    // The typed empty list selects the overload for hits. An empty text would go to the day filter
    // instead, which returns every live note.
    EXPECT_TRUE(store->daySections(QList<SemanticHit>()).isEmpty());
}

} // namespace
