/*
 * A reference search that scores notes by shared text first and by vector similarity second. Store
 * gathers the notes and their vectors and hands them to rankMatches(), which measures each
 * candidate's cosine against a baseline, the median cosine among the candidates themselves.
 * Vectors are cached by note id, while scores are worked out afresh on each call. Order matters
 * throughout: candidates come in the order of the notes, and that order settles ties and which
 * similarity-only matches get in.
 */
#pragma once
// The search computed plainly, straight from its rules: every score on demand, every pair of
// vectors for the baseline, nothing kept. The fast search must give exactly its results; the
// benchmarks time it for comparison.

#include "notes/NoteStore.h"
#include "search/SemanticHit.h"
#include "search/SemanticSearch.h"
#include "search/SentenceEmbeddingProviding.h"
#include "search/TextContainment.h"
#include "text/TextUtil.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Plain {

// Remembers the baselines of vector sets seen before (the exactness test asks for the same sets
// often; the benchmarks leave it off).
inline bool rememberBaselines = false;

// No value for empty vectors, different lengths, a zero length or a result that is not finite. For
// (3, 4) and (4, 3) it gives 24 / (5 * 5) = 0.96.
inline std::optional<double> cosine(const QList<double> &a, const QList<double> &b)
{
    if (a.isEmpty() || a.size() != b.size())
        return std::nullopt;
    double dot = 0, sa = 0, sb = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        dot += a[i] * b[i];
    for (qsizetype i = 0; i < a.size(); ++i)
        sa += a[i] * a[i];
    for (qsizetype i = 0; i < b.size(); ++i)
        sb += b[i] * b[i];
    const double na = std::sqrt(sa), nb = std::sqrt(sb);
    // Written as a negation so that NaN is refused along with zero.
    if (!(na * nb > 0))
        return std::nullopt;
    const double c = dot / (na * nb);
    if (!std::isfinite(c))
        return std::nullopt;
    return c;
}

// The median of the cosines of all pairs, which tells how alike these vectors are in general. With
// fewer than two usable vectors it is 0.
inline double baseline(const QList<QList<double>> &vectors)
{
    // Plain, but not twice for the same vectors: the test asks often.
    static QList<std::pair<QList<QList<double>>, double>> known;
    if (rememberBaselines) {
        // Compares whole vector sets, values and order included. The list only grows and is shared
        // by all callers in the program.
        for (const auto &[seen, value] : known) {
            if (seen == vectors)
                return value;
        }
    }
    std::vector<double> cosines;
    for (qsizetype i = 0; i < vectors.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a vector with itself; a pair without a
        // cosine is left out.
        for (qsizetype j = i + 1; j < vectors.size(); ++j) {
            if (const auto c = cosine(vectors[i], vectors[j]))
                cosines.push_back(*c);
        }
    }
    double value = 0;
    if (!cosines.empty()) {
        std::sort(cosines.begin(), cosines.end());
        const size_t n = cosines.size();
        // The middle value, or the mean of the middle two: 0.1, 0.4, 0.6 gives 0.4, and 0.1, 0.3,
        // 0.5, 0.9 also gives 0.4.
        value = n % 2 ? cosines[n / 2] : (cosines[n / 2 - 1] + cosines[n / 2]) * 0.5;
    }
    if (rememberBaselines)
        known.append({ vectors, value });
    return value;
}

// An empty vector passes; cosine() is what refuses it later.
inline bool finite(const QList<double> &v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// Scores each candidate by its text and, when there is a query vector, by similarity above the
// baseline. Text matches get in without regard to cap, which limits only the matches found by
// similarity alone.
inline QList<ScoredMatch> rankMatches(const QString &query,
                                      const QList<SemanticCandidate> &candidates,
                                      std::optional<QList<double>> queryVector,
                                      const QHash<QUuid, QList<double>> &vectors, int limit,
                                      int cap)
{
    const QString q = TextUtil::trimmed(query);
    if (q.isEmpty() || candidates.isEmpty())
        return {};
    // A query vector with NaN or infinity is dropped, and the ranking goes on with text alone.
    if (queryVector && !finite(*queryVector))
        queryVector.reset();
    double base = 0;
    if (queryVector) {
        // Only the candidates' vectors shape the baseline, even if the map holds more.
        QList<QList<double>> gathered;
        for (const SemanticCandidate &c : candidates) {
            if (vectors.contains(c.id))
                gathered.append(vectors.value(c.id));
        }
        base = baseline(gathered);
    }
    QList<ScoredMatch> matches;
    int similarityOnly = 0;
    const QString ql = TextUtil::lowercased(q);
    const QSet<QString> queryWords = SemanticSearch::wordTokens(ql);
    const QSet<QString> queryPairs = SemanticSearch::characterBigrams(ql);
    for (const SemanticCandidate &c : candidates) {
        const QString tl = TextUtil::lowercased(c.text);
        const double containment = TextContainment::containsCharacters(tl, ql) ? 100.0 : 0.0;
        const double w = double(SemanticSearch::wordTokens(tl).intersect(queryWords).size());
        const double b = double(SemanticSearch::characterBigrams(tl).intersect(queryPairs).size());
        // Containing the query weighs 100, each shared word 3 and each shared character pair 1:
        // containment with two words and five pairs gives 100 + 6 + 5 = 111. Words and pairs are
        // sets, so repeats count once.
        const double lexical = (containment + 3.0 * w) + b;
        std::optional<double> relative;
        if (queryVector && vectors.contains(c.id)) {
            if (const auto cos = cosine(*queryVector, vectors.value(c.id)))
                relative = *cos - base;
        }
        if (lexical > 0) {
            matches.append({ c.id, lexical, relative,
                             TextContainment::localizedCaseInsensitiveContains(c.text, q)
                                 ? SemanticHitKind::Substring
                                 : SemanticHitKind::Lexical });
        } else if (relative && *relative > 0.03 && similarityOnly < cap) {
            // The cap is filled in candidate order, before sorting: with a cap of 2 and relative
            // scores 0.05, 0.04 and 0.20, the first two get in and the third does not.
            matches.append({ c.id, 0.0, relative, SemanticHitKind::SemanticOnly });
            ++similarityOnly;
        }
    }
    // Stable, so candidates equal in both scores keep their incoming order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const ScoredMatch &a, const ScoredMatch &b) {
                         if (a.lexicalScore != b.lexicalScore)
                             return a.lexicalScore > b.lexicalScore;
                         const double inf = std::numeric_limits<double>::infinity();
                         // A match without a similarity counts as minus infinity and comes last
                         // among equal text scores.
                         return a.relativeScore.value_or(-inf) > b.relativeScore.value_or(-inf);
                     });
    // A negative limit becomes 0, since mid() with a negative length would return the whole list.
    return matches.mid(0, std::max(limit, 0));
}

// The store's side: its notes, its own cache and provider.
struct Store {
    QList<Note> notes;
    // Keyed by id alone, so a note whose text changes keeps its old vector until the entry is
    // removed.
    QHash<QUuid, QList<double>> cache;
    // Not owned, and may be null: then only cached vectors and text matching are used.
    SentenceEmbeddingProviding *provider = nullptr;

    std::optional<QList<double>> vector(const Note &note)
    {
        if (cache.contains(note.id))
            return cache.value(note.id);
        if (!provider)
            return std::nullopt;
        auto v = provider->vector(note.text);
        // A failed answer is not cached, so the provider is asked again next time.
        if (!v || !finite(*v))
            return std::nullopt;
        cache.insert(note.id, *v);
        return v;
    }

    QList<DaySection> daySections(const QString &text) const
    {
        const QString q = TextUtil::trimmed(text);
        // A blank search shows every note instead of none.
        if (q.isEmpty())
            return NoteStore::groupByDay(notes);
        QList<Note> found;
        for (const Note &note : notes) {
            if (TextContainment::localizedCaseInsensitiveContains(note.text, q))
                found.append(note);
        }
        return NoteStore::groupByDay(found);
    }

    QList<SemanticHit> semanticMatches(const QString &text, int limit)
    {
        const QString q = TextUtil::trimmed(text);
        if (q.isEmpty() || notes.isEmpty())
            return {};
        QList<SemanticHit> hits;
        for (const Note &note : notes) {
            if (TextContainment::localizedCaseInsensitiveContains(note.text, q))
                hits.append({ note, SemanticHitKind::Substring });
        }
        // Direct text matches end the search here, in note order, without asking the provider for
        // a vector.
        if (!hits.isEmpty())
            return hits.mid(0, std::max(limit, 0));
        const std::optional<QList<double>> queryVector
            = provider ? provider->vector(q) : std::nullopt;
        // Called to fill the cache, which rankMatches() reads below; the returned vector is not
        // needed.
        for (const Note &note : notes)
            vector(note);
        QList<SemanticCandidate> candidates;
        for (const Note &note : notes)
            candidates.append({ note.id, note.text });
        for (const ScoredMatch &match : rankMatches(q, candidates, queryVector, cache, limit, 2)) {
            // Turns the id back into its note; the break keeps a match from being added twice.
            for (const Note &note : notes) {
                if (note.id == match.id) {
                    hits.append({ note, match.kind });
                    break;
                }
            }
        }
        return hits;
    }

    QList<Note> relatedNotes(const Note &of, int limit)
    {
        QList<Note> others;
        for (const Note &note : notes) {
            if (note.id != of.id)
                others.append(note);
        }
        // Returns before a vector is asked for when there is nothing to compare with.
        if (others.isEmpty())
            return {};
        const std::optional<QList<double>> queryVector = vector(of);
        for (const Note &note : others)
            vector(note);
        QList<SemanticCandidate> candidates;
        for (const Note &note : others)
            candidates.append({ note.id, note.text });
        QList<Note> related;
        for (const ScoredMatch &match :
             rankMatches(of.text, candidates, queryVector, cache, limit, 0)) {
            for (const Note &note : notes) {
                if (note.id == match.id) {
                    related.append(note);
                    break;
                }
            }
        }
        return related;
    }
};

} // namespace Plain
