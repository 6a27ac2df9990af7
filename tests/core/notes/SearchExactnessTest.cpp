// The fast search (cached forms, interned words, the kept baseline, lazy scores, partial sort)
// against a plain computation written straight from the rules, on generated notes with a
// deterministic provider: the same hits, in the same order, of the same kinds, with the same
// provider calls, and bit-identical scores.

#include "support/FakeEmbeddingProvider.h"
#include "support/NoteCorpus.h"
#include "support/PlainSearch.h"

#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "search/SearchIndex.h"
#include "search/TextContainment.h"
#include "support/TestSupport.h"
#include "text/TextUtil.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Readable failures.
void PrintTo(const Note &note, std::ostream *out)
{
    *out << note.text.toStdString();
}
void PrintTo(const SemanticHit &hit, std::ostream *out)
{
    *out << hit.note.text.toStdString() << " (" << int(hit.kind) << ")";
}
void PrintTo(const ScoredMatch &match, std::ostream *out)
{
    *out << match.id.toString().toStdString() << " " << match.lexicalScore << " "
         << (match.relativeScore ? std::to_string(*match.relativeScore) : "-") << " "
         << int(match.kind);
}

namespace {

class SearchExactness : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<FakeEmbeddingProvider> fastProvider
        = std::make_shared<FakeEmbeddingProvider>(16);
    FakeEmbeddingProvider plainProvider { 16 };
    std::unique_ptr<NoteStore> store;
    Plain::Store plain;

    void SetUp() override
    {
        Plain::rememberBaselines = true;
        NoteCorpus corpus(42);
        QList<Note> notes = corpus.notes(2000);
        // A few vectors the provider cannot give, or gives broken.
        for (int i = 0; i < 6; ++i) {
            fastProvider->silent.insert(notes[i * 97].text);
            plainProvider.silent.insert(notes[i * 97].text);
            QList<double> broken(16, 0.5);
            broken[3] = i % 2 ? std::numeric_limits<double>::quiet_NaN()
                              : std::numeric_limits<double>::infinity();
            fastProvider->table.insert(notes[i * 89 + 5].text, broken);
            plainProvider.table.insert(notes[i * 89 + 5].text, broken);
        }
        fastProvider->recordTexts = plainProvider.recordTexts = false;
        const QString path = dir.filePath(QStringLiteral("Nimbrel/notes.json"));
        ASSERT_TRUE(writeFile(path, NoteJson::encode(notes)));
        store = std::make_unique<NoteStore>(path, fastProvider);
        plain.notes = store->notes();
        plain.provider = &plainProvider;
    }

    // Mirrors a store operation on the plain side: its notes, and the cache entries it drops.
    void mirror(const std::optional<QUuid> &dropped = std::nullopt)
    {
        plain.notes = store->notes();
        if (dropped)
            plain.cache.remove(*dropped);
    }

    void compareSearch(const QString &text)
    {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(store->daySections(text), plain.daySections(text));
        fastProvider->resetCounts();
        plainProvider.resetCounts();
        const QList<SemanticHit> fast = store->semanticMatches(text, 20);
        const QList<SemanticHit> expected = plain.semanticMatches(text, 20);
        ASSERT_EQ(fast, expected);
        EXPECT_EQ(fastProvider->calls, plainProvider.calls);
        EXPECT_EQ(store->embeddingCache(), plain.cache);
        EXPECT_EQ(store->daySections(fast), NoteStore::groupByDay([&] {
                      QList<Note> notes;
                      for (const SemanticHit &hit : expected)
                          notes.append(hit.note);
                      return notes;
                  }()));
    }

    void compareRelated(const Note &note)
    {
        SCOPED_TRACE(note.text.toStdString());
        fastProvider->resetCounts();
        plainProvider.resetCounts();
        ASSERT_EQ(store->relatedNotes(note, 5), plain.relatedNotes(note, 5));
        EXPECT_EQ(fastProvider->calls, plainProvider.calls);
        EXPECT_EQ(store->embeddingCache(), plain.cache);
    }

    void compareScores(const QString &query, int cap)
    {
        SCOPED_TRACE(query.toStdString());
        QList<SemanticCandidate> candidates;
        for (const Note &note : store->notes())
            candidates.append({ note.id, note.text });
        const std::optional<QList<double>> queryVector = plainProvider.vector(query);
        // Scores bit for bit, all matches.
        EXPECT_EQ(
            SemanticSearch::rankMatches(query, candidates, queryVector, plain.cache, 5000, cap),
            Plain::rankMatches(query, candidates, queryVector, plain.cache, 5000, cap));
    }
};

TEST_F(SearchExactness, fastSearchMatchesThePlainComputation)
{
    const QStringList queries = {
        "",
        "  ",
        "budget",
        "会议",
        "明天下午讨论项目预算的问题吗",
        "quarterly 计划 review okr",
        "the client report budget slides",
        "PR#42 deploy 上线",
        "zzz qqq",
        "买菜 milk",
        "Meeting",
        "ALICE",
        "会",
    };
    NoteCorpus other(7);
    QStringList lines;
    for (int i = 0; i < 6; ++i)
        lines.append(other.line() + " " + other.line());

    for (const QString &query : queries + lines)
        compareSearch(query);
    // The same drafts again: served from what the first round kept.
    for (const QString &query : queries)
        compareSearch(query);

    const QList<Note> notes = store->notes();
    for (int i : { 0, 500, 1999 })
        compareRelated(notes[i]);

    // The notes change; the kept forms, scores and baseline follow.
    store->update(notes[10].id, "completely new words 完全不同的内容");
    mirror(notes[10].id);
    store->remove(notes[20].id);
    mirror(notes[20].id);
    store->add("a freshly added note about the budget 预算");
    mirror();
    for (const QString &query : lines.mid(0, 3) + QStringList { "budget", "完全不同" })
        compareSearch(query);
    compareRelated(store->notes()[0]);
    compareRelated(notes[20]); // in the trash now
    store->restore(notes[20].id);
    mirror();
    for (const QString &query : lines.mid(3))
        compareSearch(query);
    compareRelated(notes[20]);
    compareRelated(notes[500]);

    for (const QString &query : lines.mid(0, 2) + QStringList { "budget slides", "会议" }) {
        compareScores(query, 2);
        compareScores(query, 0);
    }
}

// Lists the store never makes (an id twice, with the same or another text; notes reordered),
// a list changed before any ranking and after one, a new time zone and Turkish case rules: the
// forms carried over from list to list give what the plain computation gives on each list.
TEST(SearchIndexLists, keptFormsFollowEveryList)
{
    ScopedTimeZone zone("Asia/Shanghai");
    NoteCorpus corpus(11);
    const QList<Note> first = corpus.notes(400);
    FakeEmbeddingProvider fastProvider(8), plainProvider(8);
    fastProvider.recordTexts = plainProvider.recordTexts = false;
    SearchIndex index;
    EmbeddingCache cache;
    Plain::Store plain;
    plain.provider = &plainProvider;

    QStringList queries = { "", "会议", "budget", "I", "ı", "zzz qqq" };
    for (int i = 0; i < 4; ++i)
        queries.append(corpus.line() + " " + corpus.line());
    const auto compareFilters = [&](const QList<Note> &notes) {
        plain.notes = notes;
        for (const QString &query : queries) {
            SCOPED_TRACE(query.toStdString());
            ASSERT_EQ(index.daySections(notes, query), plain.daySections(query));
        }
    };
    const auto compareAll = [&](const QList<Note> &notes) {
        compareFilters(notes);
        for (const QString &query : queries) {
            SCOPED_TRACE(query.toStdString());
            ASSERT_EQ(index.semanticMatches(notes, cache, &fastProvider, query, 10),
                      plain.semanticMatches(query, 10));
        }
        for (qsizetype i : { qsizetype(0), notes.size() / 2, notes.size() - 1 }) {
            SCOPED_TRACE(notes[i].text.toStdString());
            ASSERT_EQ(index.relatedNotes(notes, cache, &fastProvider, notes[i], 5),
                      plain.relatedNotes(notes[i], 5));
        }
        EXPECT_EQ(cache, plain.cache);
    };
    // A note's new text drops its vector, as the store does.
    const auto edit = [&](QList<Note> &notes, qsizetype i, const QString &text) {
        notes[i].text = text;
        cache.remove(notes[i].id);
        plain.cache.remove(notes[i].id);
    };

    // Filters only: no word forms yet.
    compareFilters(first);
    QList<Note> second = first;
    edit(second, 3, "budget review 会议 Istanbul");
    second.removeAt(7);
    second.prepend(Note { QUuid::createUuid(), "a new note about the budget", {}, {}, {},
                          first[0].createdAt.addSecs(90) });
    std::swap(second[20], second[30]);
    compareAll(second);

    // An id twice with another text, and twice with the same text, after a ranking.
    QList<Note> third = second;
    Note again = third[40];
    again.text = "the same id, another text: 会议 budget";
    third.insert(50, again);
    third.insert(60, third[45]);
    edit(third, 10, "İSTANBUL in capitals");
    compareAll(third);

    {
        ScopedTimeZone other("America/New_York");
        compareFilters(third);
    }
    compareFilters(third);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    compareAll(third);
    icu::Locale::setDefault(previous, status);
    compareAll(third);
}

} // namespace
