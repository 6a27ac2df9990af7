#include "search/SearchIndex.h"

#include "search/Parallel.h"
#include "search/Ranking.h"
#include "search/TextContainment.h"
#include "search/VectorMath.h"
#include "text/Calendar.h"
#include "text/TextUtil.h"

#include <algorithm>

SearchIndex::SearchIndex() = default;
SearchIndex::~SearchIndex() = default;

void SearchIndex::sync(const QList<Note> &notes)
{
    const bool turkic = TextContainment::usesTurkicCaseFolding();
    if (turkic != m_turkic) {
        // The case-folded forms follow the locale's case rules.
        m_turkic = turkic;
        m_byId.clear();
        m_entries.clear();
        m_notes = QList<Note>();
        m_filter.valid = false;
    } else if (notes.isSharedWith(m_notes) && m_entries.size() == size_t(notes.size())) {
        return;
    }

    m_notes = notes;
    m_allFeatures = false;
    m_filter.valid = false;
    m_lexical.valid = false;
    m_baselineKey = BaselineKey {};

    // A vocabulary that has grown far past the notes (words of texts long gone) starts afresh.
    if (m_vocabulary.size() > 64 * (qsizetype(notes.size()) + 1024)) {
        m_vocabulary = TextFeatures::Vocabulary();
        for (auto &[id, entry] : m_byId)
            entry.features.reset();
    }

    m_entries.assign(size_t(notes.size()), nullptr);
    m_duplicates.clear();
    m_firstIndex.clear();
    m_firstIndex.reserve(notes.size());
    QHash<QUuid, qsizetype> claimedAt;
    std::vector<NoteEntry *> stale; // new or changed texts, whose forms are made below
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &note = notes[i];
        if (!m_firstIndex.contains(note.id))
            m_firstIndex.insert(note.id, i);
        auto [found, inserted] = m_byId.try_emplace(note.id);
        NoteEntry *entry = &found->second;
        if (!inserted && entry->text != note.text) {
            const auto claimed = claimedAt.constFind(note.id);
            if (claimed != claimedAt.constEnd()) {
                // The same id twice with different texts: forms for this copy alone.
                m_duplicates.push_back(std::make_unique<NoteEntry>());
                entry = m_duplicates.back().get();
                inserted = true;
            }
        }
        if (inserted || entry->text != note.text) {
            entry->text = note.text;
            entry->features.reset();
            stale.push_back(entry);
        }
        claimedAt.insert(note.id, i);
        m_entries[size_t(i)] = entry;
    }
    Parallel::forEach(qsizetype(stale.size()), 256, [&](qsizetype k) {
        stale[size_t(k)]->caseless = TextContainment::caselessForm(stale[size_t(k)]->text);
    });

    std::vector<const QString *> forms;
    forms.reserve(m_entries.size());
    for (const NoteEntry *entry : m_entries)
        forms.push_back(&entry->caseless);
    m_caselessArena.assign(forms);

    // Forget notes that are gone once they outnumber the live ones.
    if (m_byId.size() > 2 * size_t(notes.size()) + 256) {
        for (auto it = m_byId.begin(); it != m_byId.end();) {
            if (m_firstIndex.contains(it->first))
                ++it;
            else
                it = m_byId.erase(it);
        }
    }
}

void SearchIndex::makeAllFeatures()
{
    if (m_allFeatures)
        return;
    std::vector<NoteEntry *> missing;
    for (NoteEntry *entry : m_entries) {
        if (!entry->features)
            missing.push_back(entry);
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    // Segmenting is the costly part and needs nothing shared; the ids are given in one thread.
    std::vector<TextFeatures::Segments> segments(missing.size());
    Parallel::forEach(qsizetype(missing.size()), 128, [&](qsizetype k) {
        segments[size_t(k)] = TextFeatures::segment(missing[size_t(k)]->text);
    });
    for (size_t k = 0; k < missing.size(); ++k)
        missing[k]->features = TextFeatures::intern(std::move(segments[k]), m_vocabulary,
                                                    TextFeatures::Interning::add);

    const size_t n = m_entries.size();
    std::vector<const QString *> lowered;
    lowered.reserve(n);
    m_flat = Flat {};
    m_flat.wordStart.reserve(n + 1);
    m_flat.pairStart.reserve(n + 1);
    m_flat.wordMask.reserve(n);
    m_flat.pairMask.reserve(n);
    for (const NoteEntry *entry : m_entries) {
        const TextFeatures::Features &features = *entry->features;
        lowered.push_back(&features.lowered);
        m_flat.wordStart.push_back(m_flat.words.size());
        m_flat.words.insert(m_flat.words.end(), features.words.begin(), features.words.end());
        m_flat.pairStart.push_back(m_flat.pairs.size());
        m_flat.pairs.insert(m_flat.pairs.end(), features.pairs.begin(), features.pairs.end());
        m_flat.wordMask.push_back(features.wordMask);
        m_flat.pairMask.push_back(features.pairMask);
    }
    m_flat.wordStart.push_back(m_flat.words.size());
    m_flat.pairStart.push_back(m_flat.pairs.size());
    m_flat.lowered.assign(lowered);
    m_allFeatures = true;
}

const std::vector<qsizetype> &SearchIndex::containing(const QString &query)
{
    if (m_filter.valid && m_filter.query == query)
        return m_filter.matches;
    const QString key = TextContainment::caselessForm(query);
    m_filter = Filter {};
    m_filter.valid = true;
    m_filter.query = query;
    m_filter.matches = m_caselessArena.containing(key);
    return m_filter.matches;
}

QList<DaySection> SearchIndex::groupByDay(const std::vector<qsizetype> *indices)
{
    const Calendar calendar = Calendar::current();
    if (calendar.zoneId() != m_dayZone) {
        m_dayZone = calendar.zoneId();
        ++m_dayGeneration;
    }
    QList<DaySection> sections;
    QHash<qint64, qsizetype> sectionOfDay;
    qint64 lastDay = 0;
    qsizetype lastSection = -1;
    // Neighbouring notes mostly share a day: the calendar is asked only for a note outside the
    // last day met.
    QDateTime windowStart, windowEnd;
    const qsizetype count = indices ? qsizetype(indices->size()) : m_notes.size();
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = indices ? (*indices)[size_t(k)] : k;
        const Note &note = m_notes.at(i);
        NoteEntry &entry = *m_entries[size_t(i)];
        if (entry.dayGeneration != m_dayGeneration || entry.createdAt != note.createdAt) {
            if (!windowStart.isValid() || note.createdAt < windowStart
                || note.createdAt >= windowEnd) {
                windowStart = calendar.startOfDay(note.createdAt);
                const auto next = calendar.addingDays(1, windowStart);
                windowEnd = next ? calendar.startOfDay(*next) : windowStart;
            }
            entry.createdAt = note.createdAt;
            entry.dayStart = windowStart;
            entry.dayGeneration = m_dayGeneration;
        }
        const qint64 day = entry.dayStart.toMSecsSinceEpoch();
        if (lastSection >= 0 && day == lastDay) {
            sections[lastSection].notes.append(note);
            continue;
        }
        const auto found = sectionOfDay.constFind(day);
        if (found == sectionOfDay.constEnd()) {
            lastSection = sections.size();
            sectionOfDay.insert(day, lastSection);
            sections.append(DaySection { entry.dayStart, { note } });
        } else {
            lastSection = *found;
            sections[lastSection].notes.append(note);
        }
        lastDay = day;
    }
    return sections;
}

qsizetype SearchIndex::firstIndexOf(const QUuid &id) const
{
    return m_firstIndex.value(id, -1);
}

QList<DaySection> SearchIndex::daySections(const QList<Note> &notes, const QString &text)
{
    const QString query = TextUtil::trimmed(text);
    sync(notes);
    const QByteArray zone = Calendar::current().zoneId();
    if (query.isEmpty()) {
        // Kept under the empty query, which no search uses.
        if (!(m_filter.valid && m_filter.query.isEmpty())) {
            m_filter = Filter {};
            m_filter.valid = true;
        }
    } else {
        containing(query);
    }
    if (!m_filter.sections || m_filter.zone != zone) {
        m_filter.sections = groupByDay(query.isEmpty() ? nullptr : &m_filter.matches);
        m_filter.zone = zone;
    }
    return *m_filter.sections;
}

std::optional<QList<double>>
SearchIndex::vector(EmbeddingCache &cache, SentenceEmbeddingProviding *provider, const Note &note)
{
    const auto found = cache.constFind(note.id);
    if (found != cache.constEnd())
        return *found;
    if (!provider)
        return std::nullopt;
    std::optional<QList<double>> made = provider->vector(note.text);
    if (!made || !VectorMath::allFinite(*made))
        return std::nullopt;
    cache.insert(note.id, *made);
    return made;
}

void SearchIndex::ensureVectors(const QList<Note> &notes, EmbeddingCache &cache,
                                SentenceEmbeddingProviding *provider, const QUuid *excluded)
{
    if (!provider)
        return;
    for (const Note &note : notes) {
        if (excluded && note.id == *excluded)
            continue;
        if (!cache.contains(note.id))
            vector(cache, provider, note);
    }
}

std::vector<SearchIndex::Ranked> SearchIndex::rank(const QString &query,
                                                   const std::optional<QList<double>> &queryVector,
                                                   const EmbeddingCache &cache,
                                                   const QUuid *excluded, int limit,
                                                   int semanticOnlyCap)
{
    const QString q = TextUtil::trimmed(query);
    std::vector<qsizetype> candidates;
    candidates.reserve(size_t(m_notes.size()));
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        if (!excluded || m_notes.at(i).id != *excluded)
            candidates.push_back(i);
    }
    if (q.isEmpty() || candidates.empty())
        return {};

    // A note's lexical score depends on the query alone, so it is kept for the next ranking of
    // the same query (the next rendering of the same draft). The query's words are looked up, not
    // added, once every note's words are in the vocabulary: a word it lacks is in no note.
    if (!(m_lexical.valid && m_lexical.query == q)) {
        makeAllFeatures();
        const TextFeatures::Features queryFeatures
            = TextFeatures::features(q, m_vocabulary, TextFeatures::Interning::lookUp);
        const TextFeatures::LexicalScorer score(queryFeatures);
        std::vector<char> containsQuery(m_entries.size(), 0);
        for (qsizetype i : m_flat.lowered.containing(queryFeatures.lowered))
            containsQuery[size_t(i)] = 1;
        m_lexical.valid = true;
        m_lexical.query = q;
        m_lexical.scores.resize(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const size_t w = m_flat.wordStart[i], p = m_flat.pairStart[i];
            m_lexical.scores[i]
                = score(containsQuery[i], m_flat.words.data() + w, m_flat.wordStart[i + 1] - w,
                        m_flat.wordMask[i], m_flat.pairs.data() + p, m_flat.pairStart[i + 1] - p,
                        m_flat.pairMask[i]);
        }
    }
    const auto lexical
        = [&](qsizetype k) { return m_lexical.scores[size_t(candidates[size_t(k)])]; };

    const bool measurable
        = queryVector && !queryVector->isEmpty() && VectorMath::allFinite(*queryVector);
    const double queryNorm
        = measurable ? VectorMath::norm(queryVector->constData(), queryVector->size()) : 0.0;
    const auto ensureBaseline = [&] {
        const std::optional<QUuid> left = excluded ? std::optional<QUuid>(*excluded) : std::nullopt;
        if (m_baselineKey.valid && m_baselineKey.excluded == left
            && m_baselineKey.cache.isSharedWith(cache))
            return;
        std::vector<BaselineCache::Candidate> vectors;
        vectors.reserve(candidates.size());
        for (qsizetype i : candidates) {
            const QUuid &id = m_notes.at(i).id;
            const auto found = cache.constFind(id);
            vectors.push_back({ id, found == cache.constEnd() ? nullptr : &*found });
        }
        m_baselineKey.value = m_baseline.baseline(vectors, m_baselineKey.members);
        m_baselineKey.valid = true;
        m_baselineKey.excluded = left;
        m_baselineKey.cache = cache;
    };
    // The cosines of the lexical matches are all needed (they order equal scores): one batch.
    std::vector<double> batched;
    std::vector<char> inBatch;
    if (measurable) {
        ensureBaseline();
        std::vector<const double *> vectors;
        std::vector<qsizetype> positions;
        for (qsizetype k = 0; k < qsizetype(candidates.size()); ++k) {
            const BaselineCache::Member *member = m_baselineKey.members[size_t(k)];
            if (lexical(k) > 0 && member && member->vector.size() == queryVector->size()) {
                vectors.push_back(member->vector.constData());
                positions.push_back(k);
            }
        }
        std::vector<double> dots(vectors.size());
        VectorMath::dotMany(queryVector->constData(), vectors.data(), qsizetype(vectors.size()),
                            queryVector->size(), dots.data());
        batched.assign(candidates.size(), 0.0);
        inBatch.assign(candidates.size(), 0);
        for (size_t j = 0; j < positions.size(); ++j) {
            batched[size_t(positions[j])] = dots[j];
            inBatch[size_t(positions[j])] = 1;
        }
    }
    const auto relative = [&](qsizetype k) -> std::optional<double> {
        if (!measurable)
            return std::nullopt;
        const BaselineCache::Member *member = m_baselineKey.members[size_t(k)];
        if (!member || member->vector.size() != queryVector->size())
            return std::nullopt;
        const double dotProduct = inBatch[size_t(k)]
            ? batched[size_t(k)]
            : VectorMath::dot(queryVector->constData(), member->vector.constData(),
                              queryVector->size());
        const std::optional<double> cosine
            = VectorMath::cosineFromParts(dotProduct, queryNorm, member->norm);
        if (!cosine)
            return std::nullopt;
        return *cosine - m_baselineKey.value;
    };

    const std::vector<Ranking::Entry> entries
        = Ranking::rank(qsizetype(candidates.size()), lexical, relative, limit, semanticOnlyCap);
    std::vector<Ranked> ranked;
    ranked.reserve(entries.size());
    for (const Ranking::Entry &entry : entries)
        ranked.push_back(Ranked { candidates[size_t(entry.candidate)], entry.semanticOnly });
    return ranked;
}

QList<SemanticHit> SearchIndex::semanticMatches(const QList<Note> &notes, EmbeddingCache &cache,
                                                SentenceEmbeddingProviding *provider,
                                                const QString &text, int limit)
{
    const QString query = TextUtil::trimmed(text);
    if (query.isEmpty() || notes.isEmpty())
        return {};
    sync(notes);
    const size_t keep = size_t(std::max(limit, 0));

    QList<SemanticHit> hits;
    const std::vector<qsizetype> &plain = containing(query);
    if (!plain.empty()) {
        for (size_t k = 0; k < plain.size() && k < keep; ++k)
            hits.append(SemanticHit { notes[plain[k]], SemanticHitKind::substring });
        return hits;
    }

    std::optional<QList<double>> queryVector;
    if (provider)
        queryVector = provider->vector(query);
    ensureVectors(notes, cache, provider, nullptr);
    const std::vector<Ranked> ranked = rank(query, queryVector, cache, nullptr, limit, 2);
    const QString key = TextContainment::caselessForm(query);
    for (const Ranked &match : ranked) {
        const qsizetype first = firstIndexOf(notes[match.note].id);
        if (first < 0)
            continue;
        SemanticHitKind kind = SemanticHitKind::semanticOnly;
        if (!match.semanticOnly) {
            kind = TextContainment::containsPrepared(m_entries[size_t(match.note)]->caseless, key)
                ? SemanticHitKind::substring
                : SemanticHitKind::lexical;
        }
        hits.append(SemanticHit { notes[first], kind });
    }
    return hits;
}

QList<Note> SearchIndex::relatedNotes(const QList<Note> &notes, EmbeddingCache &cache,
                                      SentenceEmbeddingProviding *provider, const Note &note,
                                      int limit)
{
    const bool hasOthers = std::any_of(notes.begin(), notes.end(),
                                       [&](const Note &other) { return other.id != note.id; });
    if (!hasOthers)
        return {};
    sync(notes);
    const std::optional<QList<double>> queryVector = vector(cache, provider, note);
    ensureVectors(notes, cache, provider, &note.id);
    const std::vector<Ranked> ranked = rank(note.text, queryVector, cache, &note.id, limit, 0);
    QList<Note> related;
    for (const Ranked &match : ranked) {
        const qsizetype first = firstIndexOf(notes[match.note].id);
        if (first >= 0)
            related.append(notes[first]);
    }
    return related;
}
