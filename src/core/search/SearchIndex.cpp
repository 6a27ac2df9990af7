/*
 * Answers note searches from forms prepared ahead: case-folded text, lower-cased text, word and
 * pair ids, and the local day, held in arrays that run parallel to the last synced note list. The
 * public searches over a list first call sync(), which carries unchanged forms over by id and text
 * and drops results that refer to old positions. Plain containment then works on the folded texts,
 * while rank() combines lexical scores with embedding cosines measured against a baseline. The
 * costlier word and pair forms are first made when a ranking needs them. Kept results are tied to
 * the query, list, time zone or embedding cache they came from.
 */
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

namespace {

// Notes whose forms are made at once: what making them needs is held only this long.
constexpr size_t batchSize = 4096;

// Goes through the notes in batches: `make(missing)` with the positions in the batch whose
// `sources` entry is -1 (forms to make), then `take(i, k)` for each note of the batch in order,
// with k counting the made forms within the batch.
template <class Make, class Take>
void inBatches(const std::vector<qsizetype> &sources, Make &&make, Take &&take)
{
    std::vector<qsizetype> missing;
    // With 5000 sources the batches are 0 to 4095 and 4096 to 4999, and k starts again from 0 in
    // the second, so made forms must be indexed within their batch.
    for (size_t first = 0; first < sources.size(); first += batchSize) {
        const size_t end = std::min(sources.size(), first + batchSize);
        missing.clear();
        for (size_t i = first; i < end; ++i) {
            if (sources[i] < 0)
                missing.push_back(qsizetype(i));
        }
        // Called even when nothing is missing, so the caller's buffers are reset for each batch.
        // For a carried-over note k is 0 and means nothing; `take` has to look at `sources[i]`
        // first.
        make(missing);
        size_t made = 0;
        for (size_t i = first; i < end; ++i)
            take(i, sources[i] < 0 ? made++ : 0);
    }
}

// About the characters of the forms of `notes` in an arena: those carried over from `kept`, and
// the notes' own texts for the others.
qsizetype madeSize(const QList<Note> &notes, const std::vector<qsizetype> &sources,
                   const FormArena &kept)
{
    // A form not made yet is counted by its text's length, which folding may change, so the sum
    // serves only to reserve space.
    qsizetype size = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        size += 1
            + (sources[i] >= 0 ? kept.form(sources[i]).size() : notes[qsizetype(i)].text.size());
    }
    return size;
}

// Capacity rather than size, because reserved but unused room takes memory too.
template <class T> size_t capacityBytes(const std::vector<T> &values)
{
    return values.capacity() * sizeof(T);
}

} // namespace

// Makes `notes` the list that all positions refer to. Forms are moved from old positions to new
// ones through `sources`, so reordering or removing notes costs no folding or segmenting. It must
// run before m_notes, m_caseless or m_features are read for a list.
void SearchIndex::sync(const QList<Note> &notes)
{
    const bool turkic = TextContainment::usesTurkicCaseFolding();
    if (turkic != m_turkic) {
        // The case-folded and lower-cased forms follow the locale's case rules.
        m_turkic = turkic;
        // With the old list and its id map empty, every note below gets source -1 and is folded
        // anew under the new case rules.
        m_notes = QList<Note>();
        m_firstIndex.clear();
        m_caseless = FormArena();
        m_features = Features {};
        m_filter.valid = false;
    } else if (notes.isSharedWith(m_notes) && m_caseless.count() == notes.size()) {
        // QList is copy-on-write and m_notes holds a share of the storage, so an edited list would
        // have detached. Shared storage therefore means the same notes at the same positions. An
        // equal list in other storage goes on below, but still reuses its forms by text.
        return;
    }

    // These results hold positions or are ordered by them, so they are dropped even when no text
    // has changed and notes have merely moved.
    m_filter.valid = false;
    m_lexical.valid = false;
    m_baselineKey = BaselineKey {};

    // A vocabulary that has grown far past the notes (words of texts long gone) starts afresh.
    if (m_vocabulary.size() > 64 * (qsizetype(notes.size()) + 1024)) {
        // For 1000 notes the bound is 64 * (1000 + 1024) = 129536 entries. The features hold ids
        // given out by this vocabulary, so both must be dropped together; the next ranking makes
        // them again.
        m_vocabulary = TextFeatures::Vocabulary();
        m_features = Features {};
    }

    // Where each note's forms are in the last list: its first note of the same id, when that has
    // the same text; -1 for a new or changed text.
    const qsizetype n = notes.size();
    std::vector<qsizetype> sources(size_t(n), -1);
    QHash<QUuid, qsizetype> firstIndex;
    firstIndex.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const Note &note = notes[i];
        // QHash::insert would replace an earlier entry, so the check is what keeps the first of
        // several notes with one id.
        if (!firstIndex.contains(note.id))
            firstIndex.insert(note.id, i);
        // m_firstIndex still describes the previous list here. If two notes share an id but have
        // texts "x" and "y", the second is compared with the first's "x", gets -1 and is made anew
        // at each full sync.
        const qsizetype previous = m_firstIndex.value(note.id, -1);
        if (previous >= 0 && m_notes.at(previous).text == note.text)
            sources[size_t(i)] = previous;
    }
    // A note's day is kept while its time is the same.
    std::vector<uint32_t> dayOf(size_t(n), 0);
    // After a change of case rules m_notes is empty while m_dayOf still has its old length; the
    // size check then leaves all days at 0, meaning not known yet.
    if (m_dayOf.size() == size_t(m_notes.size())) {
        for (size_t i = 0; i < size_t(n); ++i) {
            const qsizetype source = sources[i];
            if (source >= 0 && m_notes.at(source).createdAt == notes[qsizetype(i)].createdAt)
                dayOf[i] = m_dayOf[size_t(source)];
        }
    }
    m_dayOf = std::move(dayOf);

    FormArena caseless;
    caseless.reserve(madeSize(notes, sources, m_caseless), n);
    std::vector<QString> made;
    inBatches(
        sources,
        [&](const std::vector<qsizetype> &missing) {
            // Sized before the parallel loop, so each task writes only its own slot and the vector
            // never reallocates under it.
            made.assign(missing.size(), QString());
            Parallel::forEach(qsizetype(missing.size()), 256, [&](qsizetype k) {
                made[size_t(k)] = TextContainment::caselessForm(notes[missing[size_t(k)]].text);
            });
        },
        [&](size_t i, size_t k) {
            // Appended in list order for old and new forms alike, which is what makes form(i)
            // belong to note i.
            caseless.append(sources[i] >= 0 ? m_caseless.form(sources[i]) : QStringView(made[k]));
        });
    caseless.squeeze();
    m_caseless = std::move(caseless);

    // Word and pair forms made before are carried over; the changed notes' are made now, as
    // they cost little. Until a first ranking there are none.
    if (m_features.valid)
        m_features = makeFeatures(notes, sources);
    // Replaced last, since finding the sources and the kept days above needs the old list and id
    // map.
    m_notes = notes;
    m_firstIndex = std::move(firstIndex);
}

// Lays the ids of all notes end to end, with start offsets to cut them apart. Notes with 3, 0 and
// 2 words give wordStart 0, 3, 3, 5: note 1 spans 3 to 3 and is empty, note 2 spans 3 to 5. Pairs
// work the same way. The result is built apart from m_features, which is still read for
// carried-over notes.
SearchIndex::Features SearchIndex::makeFeatures(const QList<Note> &notes,
                                                const std::vector<qsizetype> &sources)
{
    const size_t n = size_t(notes.size());
    Features out;
    out.lowered.reserve(madeSize(notes, sources, m_features.lowered), qsizetype(n));
    out.wordStart.reserve(n + 1);
    out.pairStart.reserve(n + 1);
    out.wordMask.reserve(n);
    out.pairMask.reserve(n);
    std::vector<TextFeatures::Features> made;
    std::vector<TextFeatures::Segments> segments;
    const Features &old = m_features;
    inBatches(
        sources,
        [&](const std::vector<qsizetype> &missing) {
            // Segmenting is the costly part and needs nothing shared; the ids are given in one
            // thread.
            segments.assign(missing.size(), {});
            Parallel::forEach(qsizetype(missing.size()), 128, [&](qsizetype k) {
                segments[size_t(k)] = TextFeatures::segment(notes[missing[size_t(k)]].text);
            });
            // Filled in the order of `missing`, so that made[k] is the k-th note made in this
            // batch.
            made.clear();
            for (TextFeatures::Segments &segment : segments)
                made.push_back(TextFeatures::intern(std::move(segment), m_vocabulary,
                                                    TextFeatures::Interning::add));
        },
        [&](size_t i, size_t k) {
            // The offset is taken before the note's ids are appended, so it marks where they
            // begin.
            out.wordStart.push_back(uint32_t(out.words.size()));
            out.pairStart.push_back(uint32_t(out.pairs.size()));
            if (sources[i] >= 0) {
                const size_t s = size_t(sources[i]);
                // Copied ids keep their meaning only because m_vocabulary is the one they were
                // made with; replacing it elsewhere without resetting m_features would break this.
                out.words.insert(out.words.end(), old.words.begin() + old.wordStart[s],
                                 old.words.begin() + old.wordStart[s + 1]);
                out.pairs.insert(out.pairs.end(), old.pairs.begin() + old.pairStart[s],
                                 old.pairs.begin() + old.pairStart[s + 1]);
                out.wordMask.push_back(old.wordMask[s]);
                out.pairMask.push_back(old.pairMask[s]);
                out.lowered.append(old.lowered.form(sources[i]));
                return;
            }
            const TextFeatures::Features &features = made[k];
            out.words.insert(out.words.end(), features.words.begin(), features.words.end());
            out.pairs.insert(out.pairs.end(), features.pairs.begin(), features.pairs.end());
            out.wordMask.push_back(features.wordMask);
            out.pairMask.push_back(features.pairMask);
            out.lowered.append(features.lowered);
        });
    // The closing offsets give the last note an end, so readers can use start[i + 1] for every
    // note without a special case.
    out.wordStart.push_back(uint32_t(out.words.size()));
    out.pairStart.push_back(uint32_t(out.pairs.size()));
    out.lowered.squeeze();
    out.words.shrink_to_fit();
    out.pairs.shrink_to_fit();
    out.valid = true;
    return out;
}

// Passing -1 for every note makes all forms from the texts. Later calls to sync() then keep them
// up to date, as m_features is valid from here on.
void SearchIndex::makeAllFeatures()
{
    if (m_features.valid)
        return;
    m_features = makeFeatures(m_notes, std::vector<qsizetype>(size_t(m_notes.size()), -1));
}

// An estimate of the prepared forms and day tables. The notes' own texts, the vocabulary and the
// kept search results are not counted.
size_t SearchIndex::bytesUsed() const
{
    const Features &f = m_features;
    size_t bytes = m_caseless.bytesUsed() + f.lowered.bytesUsed() + capacityBytes(f.words)
        + capacityBytes(f.wordStart) + capacityBytes(f.pairs) + capacityBytes(f.pairStart)
        + capacityBytes(f.wordMask) + capacityBytes(f.pairMask);
    // A hash node holds its key and value; the spans add about one byte per slot.
    bytes += size_t(m_firstIndex.capacity()) * (sizeof(QUuid) + sizeof(qsizetype) + 1);
    // An ordered map's node is counted as its key and value plus about four pointers' worth of
    // links and bookkeeping.
    bytes += m_days.size() * (sizeof(qint64) + sizeof(Day) + 4 * sizeof(void *))
        + capacityBytes(m_dayList) + capacityBytes(m_dayOf);
    return bytes;
}

// Returns the positions of the notes whose folded text contains the folded query. The reference
// points into m_filter, so it holds only until the filter is next replaced. The kept result is
// matched on the query as typed: "Cat" after "cat" searches again.
const std::vector<qsizetype> &SearchIndex::containing(const QString &query)
{
    if (m_filter.valid && m_filter.query == query)
        return m_filter.matches;
    const QString key = TextContainment::caselessForm(query);
    // Starting from an empty filter also drops the day sections grouped for the previous query.
    m_filter = Filter {};
    m_filter.valid = true;
    m_filter.query = query;
    m_filter.matches = m_caseless.containing(key);
    return m_filter.matches;
}

// Groups the notes at `indices`, or all notes when it is null. Sections come in the order their
// days are first met, and notes keep their given order: days A, B, A give section A with notes 0
// and 2, then B with note 1.
QList<DaySection> SearchIndex::groupByDay(const std::vector<qsizetype> *indices)
{
    const Calendar calendar = Calendar::current();
    if (calendar.zoneId() != m_dayZone) {
        m_dayZone = calendar.zoneId();
        m_days.clear();
        m_dayList.clear();
        // The stored numbers point into m_dayList, which has just been emptied, so they must be
        // cleared with it.
        m_dayOf.assign(m_dayOf.size(), 0);
    }
    QList<DaySection> sections;
    QHash<qint64, qsizetype> sectionOfDay;
    qint64 lastDay = 0;
    qsizetype lastSection = -1;
    const Day *window = nullptr;
    const qsizetype count = indices ? qsizetype(indices->size()) : m_notes.size();
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = indices ? (*indices)[size_t(k)] : k;
        const Note &note = m_notes.at(i);
        QDateTime unkept;
        const Day *day = dayOf(i, calendar, window, unkept);
        const qint64 key = day ? day->start : unkept.toMSecsSinceEpoch();
        // The test on lastSection is needed because lastDay starts at 0, which is also a real key:
        // midnight at the start of 1970 in UTC.
        if (lastSection >= 0 && key == lastDay) {
            sections[lastSection].notes.append(note);
            continue;
        }
        const auto found = sectionOfDay.constFind(key);
        if (found == sectionOfDay.constEnd()) {
            lastSection = sections.size();
            sectionOfDay.insert(key, lastSection);
            sections.append(DaySection { day ? day->startTime : unkept, { note } });
        } else {
            lastSection = *found;
            sections[lastSection].notes.append(note);
        }
        lastDay = key;
    }
    return sections;
}

// Returns the kept day of note i, or null with the day's start in `unkept` when no day could be
// kept for it. `window` carries the last day found from one call to the next.
const SearchIndex::Day *SearchIndex::dayOf(qsizetype i, const Calendar &calendar,
                                           const Day *&window, QDateTime &unkept)
{
    // Holds the day's number plus one, so that 0 can mean unknown: day number 0 is stored as 1.
    uint32_t &known = m_dayOf[size_t(i)];
    if (known)
        return m_dayList[known - 1];
    // Neighbouring notes mostly share a day: the days met are looked up only for a note outside
    // the last one, and the calendar is asked only for a day not met before.
    const QDateTime &createdAt = m_notes.at(i).createdAt;
    const bool valid = createdAt.isValid();
    const qint64 at = valid ? createdAt.toMSecsSinceEpoch() : 0;
    const Day *day = nullptr;
    if (valid && window && window->start <= at && at < window->end) {
        day = window;
    } else if (const auto after = valid ? m_days.upper_bound(at) : m_days.end();
               valid && after != m_days.begin() && at < std::prev(after)->second.end) {
        // upper_bound finds the first day starting after `at`, so the one before it is the last
        // that starts at or before it. With days 0 to 100 and 100 to 200, `at` = 150 gives the end
        // of the map, then the day at 100, and 150 < 200 confirms it.
        day = &std::prev(after)->second;
    } else {
        const QDateTime start = calendar.startOfDay(createdAt);
        const auto next = calendar.addingDays(1, start);
        const qint64 startKey = start.toMSecsSinceEpoch();
        // The end is the start of the next calendar day, not 24 hours later, as days on which the
        // clocks change are shorter or longer. Without a next day the end equals the start, the
        // range is empty and the day is not kept.
        const qint64 end = next ? calendar.startOfDay(*next).toMSecsSinceEpoch() : startKey;
        // Kept only when the note lies in it, so that every note in a kept day has the day's
        // start as its own.
        if (!(valid && startKey <= at && at < end)) {
            unkept = start;
            return nullptr;
        }
        // Map nodes stay where they are as the map grows, so the pointers in m_dayList and
        // `window` remain valid. The day's number is the list's size before the push, which is its
        // index there.
        Day &made = m_days[startKey];
        made = Day { startKey, end, start, uint32_t(m_dayList.size()) };
        m_dayList.push_back(&made);
        day = &made;
    }
    window = day;
    known = day->number + 1;
    return day;
}

qsizetype SearchIndex::firstIndexOf(const QUuid &id) const
{
    return m_firstIndex.value(id, -1);
}

// Gives the notes containing the trimmed text, or all notes for blank text, by day. Calling again
// with the same list, text and time zone returns the kept sections.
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
    // The zone is compared apart from the filter because it decides only the grouping; after a
    // zone change the matches themselves still hold.
    if (!m_filter.sections || m_filter.zone != zone) {
        m_filter.sections = groupByDay(query.isEmpty() ? nullptr : &m_filter.matches);
        m_filter.zone = zone;
    }
    return *m_filter.sections;
}

// Looks up by id alone and does not compare texts, so an entry stands for the text it was made
// from until the cache's owner removes it.
std::optional<QList<double>>
SearchIndex::vector(EmbeddingCache &cache, SentenceEmbeddingProviding *provider, const Note &note)
{
    const auto found = cache.constFind(note.id);
    if (found != cache.constEnd())
        return *found;
    if (!provider)
        return std::nullopt;
    std::optional<QList<double>> made = provider->vector(note.text);
    // A failed or non-finite vector is not cached, so the provider is asked again next time and
    // NaN or infinity never enters the cache from here.
    if (!made || !VectorMath::allFinite(*made))
        return std::nullopt;
    cache.insert(note.id, *made);
    return made;
}

// Fills the cache and reports nothing; notes whose vector could not be made simply stay absent.
// relatedNotes() excludes its own note, having already asked for that vector.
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

// Expects sync() to have run and the vectors to be in the cache, which it only reads. The results
// hold positions in m_notes, with `excluded` left out.
std::vector<SearchIndex::Ranked> SearchIndex::rank(const QString &query,
                                                   const std::optional<QList<double>> &queryVector,
                                                   const EmbeddingCache &cache,
                                                   const QUuid *excluded, int limit,
                                                   int semanticOnlyCap)
{
    const QString q = TextUtil::trimmed(query);
    // Two kinds of index are used below: i is a position in m_notes, k one in `candidates`. With
    // note 1 of four excluded, `candidates` is 0, 2, 3, so k = 1 means note 2. Lexical scores are
    // kept by i; baseline members and batched products go by k.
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
        const Features &f = m_features;
        const size_t n = size_t(m_notes.size());
        std::vector<char> containsQuery(n, 0);
        for (qsizetype i : f.lowered.containing(queryFeatures.lowered))
            containsQuery[size_t(i)] = 1;
        m_lexical.valid = true;
        m_lexical.query = q;
        m_lexical.scores.resize(n);
        // All notes are scored, the excluded one too, so the kept scores serve the same query
        // under a different exclusion.
        for (size_t i = 0; i < n; ++i) {
            const size_t w = f.wordStart[i], p = f.pairStart[i];
            m_lexical.scores[i]
                = score(containsQuery[i], f.words.data() + w, f.wordStart[i + 1] - w,
                        f.wordMask[i], f.pairs.data() + p, f.pairStart[i + 1] - p, f.pairMask[i]);
        }
    }
    const auto lexical
        = [&](qsizetype k) { return m_lexical.scores[size_t(candidates[size_t(k)])]; };

    const bool measurable
        = queryVector && !queryVector->isEmpty() && VectorMath::allFinite(*queryVector);
    const double queryNorm
        = measurable ? VectorMath::norm(queryVector->constData(), queryVector->size()) : 0.0;
    const auto ensureBaseline = [&] {
        // The candidates depend on the note list, the exclusion and the cache. Only the last two
        // are compared, as sync() resets the key whenever it takes in another list.
        const std::optional<QUuid> left = excluded ? std::optional<QUuid>(*excluded) : std::nullopt;
        if (m_baselineKey.valid && m_baselineKey.excluded == left
            && m_baselineKey.cache.isSharedWith(cache))
            return;
        std::vector<BaselineCache::Candidate> vectors;
        vectors.reserve(candidates.size());
        for (qsizetype i : candidates) {
            const QUuid &id = m_notes.at(i).id;
            const auto found = cache.constFind(id);
            // A note without a vector gets a null entry instead of being skipped, which keeps the
            // members in step with the candidates.
            vectors.push_back({ id, found == cache.constEnd() ? nullptr : &*found });
        }
        m_baselineKey.value = m_baseline.baseline(vectors, m_baselineKey.members);
        m_baselineKey.valid = true;
        m_baselineKey.excluded = left;
        // Keeping a share of the cache makes any later insert detach the caller's copy, so the
        // sharing test above notices the change without comparing contents.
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
            // The product reads as many elements as the query has, so a vector of another length
            // must stay out.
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
        // Spreads the packed results back over the candidates: for matches at k = 2 and 5, dots[0]
        // goes to 2 and dots[1] to 5. The separate flag is needed because 0.0 is a possible
        // product.
        for (size_t j = 0; j < positions.size(); ++j) {
            batched[size_t(positions[j])] = dots[j];
            inBatch[size_t(positions[j])] = 1;
        }
    }
    // How far a candidate's cosine lies above the baseline: 0.62 against 0.40 gives 0.22. Nothing
    // is returned when it can't be measured, since 0 would mean exactly at the baseline.
    // Candidates outside the batch are computed only when asked for.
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
    // Ranking speaks of candidates, so each entry is turned back into a note position here.
    for (const Ranking::Entry &entry : entries)
        ranked.push_back(Ranked { candidates[size_t(entry.candidate)], entry.semanticOnly });
    return ranked;
}

// Works in two stages. If any note contains the query, those notes alone are returned in list
// order and the provider is not asked; otherwise the notes are ranked by words and meaning, with 2
// as the cap on semantic-only results.
QList<SemanticHit> SearchIndex::semanticMatches(const QList<Note> &notes, EmbeddingCache &cache,
                                                SentenceEmbeddingProviding *provider,
                                                const QString &text, int limit)
{
    const QString query = TextUtil::trimmed(text);
    if (query.isEmpty() || notes.isEmpty())
        return {};
    sync(notes);
    // A negative limit becomes 0; converted directly to size_t it would turn into a huge number.
    const size_t keep = size_t(std::max(limit, 0));

    QList<SemanticHit> hits;
    const std::vector<qsizetype> &plain = containing(query);
    if (!plain.empty()) {
        for (size_t k = 0; k < plain.size() && k < keep; ++k)
            hits.append(SemanticHit { notes[plain[k]], SemanticHitKind::Substring });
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
        SemanticHitKind kind = SemanticHitKind::SemanticOnly;
        if (!match.semanticOnly) {
            kind = TextContainment::containsPrepared(m_caseless.form(match.note), key)
                ? SemanticHitKind::Substring
                : SemanticHitKind::Lexical;
        }
        hits.append(SemanticHit { notes[first], kind });
    }
    return hits;
}

// Uses the note's text as the query and leaves out all notes with its id. A blank text gives no
// related notes, as rank() returns nothing for an empty query. Semantic-only results are capped at
// 0 here.
QList<Note> SearchIndex::relatedNotes(const QList<Note> &notes, EmbeddingCache &cache,
                                      SentenceEmbeddingProviding *provider, const Note &note,
                                      int limit)
{
    // Checked first, so a list holding nothing but this note costs no syncing or embedding.
    const bool hasOthers = std::any_of(notes.begin(), notes.end(),
                                       [&](const Note &other) { return other.id != note.id; });
    if (!hasOthers)
        return {};
    sync(notes);
    const std::optional<QList<double>> queryVector = vector(cache, provider, note);
    // Must come before rank(), which takes a note missing from the cache as having no vector.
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
