#pragma once
// The note store's search, and what it keeps between searches so that a keystroke costs little:
// each note's searchable forms (case-folded text, lower-cased text, word and pair ids) in note
// order, in a few flat arrays, carried over to the next list for every note whose text is the
// same; the start of each day met; the baseline of the note vectors, kept per set of vectors; and
// the last filter and ranking, so that one draft is never searched twice. Every result is the one
// the plain computation gives; only the time differs. The word and pair forms are made on the
// first ranking, not for the filter alone.
//
// The store owns one index and passes its notes, its embedding cache and its provider on each
// call, all on one thread (a build may use worker threads inside one call). A change of the notes
// list is noticed by the list's identity: the index holds a copy of the list it last saw (copies
// share their data), and every change of the store's list makes a new one.

#include "model/Note.h"
#include "search/BaselineCache.h"
#include "search/FormArena.h"
#include "search/SemanticHit.h"
#include "search/SentenceEmbeddingProviding.h"
#include "search/TextFeatures.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

using EmbeddingCache = QHash<QUuid, QList<double>>;

class Calendar;

class SearchIndex {
public:
    SearchIndex();
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // The notes whose text contains the trimmed text (ignoring case), grouped by day; all notes
    // for a blank text.
    QList<DaySection> daySections(const QList<Note> &notes, const QString &text);

    // The notes containing the trimmed text as substring hits; when none does, the notes ranked by
    // match scoring with at most two admitted on similarity alone. Fills `cache` with the vectors
    // of all notes.
    QList<SemanticHit> semanticMatches(const QList<Note> &notes, EmbeddingCache &cache,
                                       SentenceEmbeddingProviding *provider, const QString &text,
                                       int limit);

    // The other notes ranked against `note`'s text; only lexical matches, closer meaning first
    // among equal scores.
    QList<Note> relatedNotes(const QList<Note> &notes, EmbeddingCache &cache,
                             SentenceEmbeddingProviding *provider, const Note &note, int limit);

    // The note's vector: from the cache, else from the provider (then cached). A vector with a NaN
    // or infinite entry counts as none and is not kept.
    static std::optional<QList<double>>
    vector(EmbeddingCache &cache, SentenceEmbeddingProviding *provider, const Note &note);

    const BaselineCache &baselineCache() const { return m_baseline; }

    // The heap the index holds for its notes' forms and days (not the notes, the last results nor
    // the baseline), for benchmarks.
    size_t bytesUsed() const;

private:
    // The word and pair forms of a list of notes in note order; note i's words are
    // words[wordStart[i], wordStart[i + 1]), and likewise its pairs.
    struct Features {
        bool valid = false;
        FormArena lowered;
        std::vector<uint32_t> words;
        std::vector<uint32_t> wordStart;
        std::vector<uint32_t> pairs;
        std::vector<uint32_t> pairStart;
        std::vector<uint64_t> wordMask;
        std::vector<uint64_t> pairMask;
    };
    // A day of the calendar: [start, end) in milliseconds since the epoch, and its place in
    // m_dayList.
    struct Day {
        qint64 start = 0;
        qint64 end = 0;
        QDateTime startTime;
        uint32_t number = 0;
    };

    void sync(const QList<Note> &notes);
    // The forms of `notes`: note i's from m_features at sources[i], or made anew where that is -1.
    Features makeFeatures(const QList<Note> &notes, const std::vector<qsizetype> &sources);
    void makeAllFeatures();
    // The notes at `indices` (all notes when null) grouped by day, as the store groups them.
    QList<DaySection> groupByDay(const std::vector<qsizetype> *indices);
    // The day of note i, which becomes `window`; or null, with `unkept` set to the start of a
    // day that is not kept.
    const Day *dayOf(qsizetype i, const Calendar &calendar, const Day *&window, QDateTime &unkept);
    const std::vector<qsizetype> &containing(const QString &query);
    qsizetype firstIndexOf(const QUuid &id) const;
    static void ensureVectors(const QList<Note> &notes, EmbeddingCache &cache,
                              SentenceEmbeddingProviding *provider, const QUuid *excluded);
    // Ranks the notes (all but `excluded`) against `query`; entries index into the notes.
    struct Ranked {
        qsizetype note;
        bool semanticOnly;
    };
    std::vector<Ranked> rank(const QString &query, const std::optional<QList<double>> &queryVector,
                             const EmbeddingCache &cache, const QUuid *excluded, int limit,
                             int semanticOnlyCap);

    // What the notes list last seen gives. Read only through const access: a write would detach
    // it from the store's list, and the next call would take the list for a new one.
    QList<Note> m_notes;
    QHash<QUuid, qsizetype> m_firstIndex;
    FormArena m_caseless; // every note's case-folded form, for the filter and the kind of a match
    Features m_features; // of m_notes when valid
    TextFeatures::Vocabulary m_vocabulary;
    bool m_turkic = false;
    // The days met, by their start, in the time zone m_dayZone; and each note's day when known:
    // m_dayOf[i] is 1 + its place in m_dayList, or 0.
    std::map<qint64, Day> m_days;
    std::vector<const Day *> m_dayList;
    std::vector<uint32_t> m_dayOf;
    QByteArray m_dayZone;

    // The last filter: its query, its matches, and its day sections in one time zone.
    struct Filter {
        bool valid = false;
        QString query;
        std::vector<qsizetype> matches;
        std::optional<QList<DaySection>> sections;
        QByteArray zone;
    } m_filter;

    // The lexical scores of the last ranking, by note.
    struct LexicalScores {
        bool valid = false;
        QString query;
        std::vector<double> scores;
    } m_lexical;

    // The baseline and the notes' vectors of the last ranking. It stays valid while the notes,
    // the left-out note and the embedding cache are the same (the cache by identity too).
    BaselineCache m_baseline;
    struct BaselineKey {
        bool valid = false;
        std::optional<QUuid> excluded;
        EmbeddingCache cache;
        double value = 0.0;
        std::vector<const BaselineCache::Member *> members;
    } m_baselineKey;
};
