/*
 * Finds the middle ranks of the pair cosines by repeated counting passes. summarize() groups
 * members by length, cuts each group's columns into tiles and calls runPass(), whose threads draw
 * tiles from a shared counter and feed the cosines to a PassSink of their own. The merged result
 * either holds the wanted values, which selectRanks() puts in order, or gives a histogram from
 * which a narrower band is taken for the next pass. update() later edits the kept window, and
 * median() reads it.
 */
#include "search/PairCosineMedian.h"

#include "search/VectorMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <thread>

namespace PairCosineMedian {

namespace {

// Has to stay a multiple of four: processTile() rounds up to whole blocks of four columns, and a
// rounded-up last block would run past the pack buffer. At length 384 that buffer takes 64 * 384 *
// 8 = 196,608 bytes.
constexpr qsizetype tileColumns = 64; // columns packed together; 64 × 384 doubles fit in L2
constexpr size_t bucketCount = 4096;
constexpr int passesBeforeUnlimited = 12;

struct Group {
    qsizetype length = 0;
    std::vector<const double *> rows;
    std::vector<double> norms;
};

struct WorkUnit {
    const Group *group = nullptr;
    qsizetype tile = 0;
    uint64_t weight = 0;
};

// The values a pass looks at closely: all, or those in [lo, hi].
struct Band {
    bool all = true;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};

// A monotone map of values to histogram buckets.
struct Buckets {
    double base = -1.0;
    double scale = double(bucketCount) / 2.0;

    static Buckets over(const Band &band)
    {
        Buckets b;
        // A band open at one side, or so narrow that the scale overflows, keeps the default map
        // over [-1, 1]. The map is still monotone, which is what the rank search needs; it only
        // parts the values less finely.
        if (!band.all && std::isfinite(band.lo) && std::isfinite(band.hi) && band.hi > band.lo) {
            const double scale = double(bucketCount) / (band.hi - band.lo);
            if (std::isfinite(scale)) {
                b.base = band.lo;
                b.scale = scale;
            }
        }
        return b;
    }
    size_t of(double value) const
    {
        const double t = (value - base) * scale;
        // Written as a negation so that a NaN also lands in bucket 0 instead of reaching the cast,
        // which is undefined for it. Under the default map, value 1 gives t = 4096 and is clamped
        // to 4095.
        if (!(t > 0))
            return 0;
        if (t >= double(bucketCount))
            return bucketCount - 1;
        return size_t(t);
    }
};

// What one thread's share of a pass saw.
struct PassSink {
    Band band;
    Buckets buckets;
    uint64_t collectLimit = 0;
    uint64_t total = 0;
    // Values under band.lo. Added to a position within the band, this gives the rank in the full
    // set. Values over band.hi show up in `total` alone.
    uint64_t below = 0;
    uint64_t inside = 0;
    std::vector<uint64_t> counts;
    // The smallest and largest value seen per bucket, so that a narrowed band ends on actual
    // cosines rather than on computed bucket edges.
    std::vector<double> mins;
    std::vector<double> maxs;
    std::vector<double> collected;
    bool overflow = false;

    PassSink(const Band &b, uint64_t limit)
        : band(b)
        , buckets(Buckets::over(b))
        , collectLimit(limit)
        , counts(bucketCount, 0)
        , mins(bucketCount, std::numeric_limits<double>::infinity())
        , maxs(bucketCount, -std::numeric_limits<double>::infinity())
    {
    }

    void operator()(double value)
    {
        ++total;
        if (!band.all) {
            if (value < band.lo) {
                ++below;
                return;
            }
            if (value > band.hi)
                return;
        }
        ++inside;
        const size_t bucket = buckets.of(value);
        ++counts[bucket];
        mins[bucket] = std::min(mins[bucket], value);
        maxs[bucket] = std::max(maxs[bucket], value);
        if (!overflow) {
            if (collected.size() < collectLimit) {
                collected.push_back(value);
            } else {
                overflow = true;
                std::vector<double>().swap(collected);
            }
        }
    }
};

// A pair's cosine from its dot product, handed on when it takes part.
template <class Sink> inline void emitPair(Sink &sink, double dotProduct, double na, double nb)
{
    if (const auto cosine = VectorMath::cosineFromParts(dotProduct, na, nb))
        sink(*cosine);
}

typedef double Lanes __attribute__((vector_size(32)));

// All pairs (r, c), r < c, whose column c lies in one tile of a group. The tile's columns are
// packed four by four, interleaved by index, so one vector operation advances four pairs; each lane
// still sums its products in index order, exactly as VectorMath::dot does.
template <class Sink>
inline __attribute__((always_inline)) void processTile(const Group &group, qsizetype tile,
                                                       double *pack, Sink &sink)
{
    const qsizetype d = group.length;
    const qsizetype c0 = tile * tileColumns;
    const qsizetype c1 = std::min<qsizetype>(qsizetype(group.rows.size()), c0 + tileColumns);
    // Rounded up to whole blocks. With 70 rows, tile 1 covers columns 64 to 69: (6 + 3) / 4 = 2
    // blocks, and the lanes for columns 70 and 71 hold zeros whose sums emitBlock() skips.
    const qsizetype blocks = (c1 - c0 + 3) / 4;
    for (qsizetype b = 0; b < blocks; ++b) {
        for (int lane = 0; lane < 4; ++lane) {
            const qsizetype c = c0 + b * 4 + lane;
            double *out = pack + b * d * 4 + lane;
            if (c < c1) {
                const double *src = group.rows[size_t(c)];
                for (qsizetype i = 0; i < d; ++i)
                    out[i * 4] = src[i];
            } else {
                for (qsizetype i = 0; i < d; ++i)
                    out[i * 4] = 0.0;
            }
        }
    }

    for (qsizetype r0 = 0; r0 + 1 < c1; r0 += 4) {
        const double *rows[4];
        // Past the last row, r0 is repeated so that the loops below can read four valid pointers;
        // emitBlock() drops those results.
        for (int k = 0; k < 4; ++k)
            rows[k] = group.rows[size_t(r0 + k < c1 ? r0 + k : r0)];
        // Skips the blocks without a column to the right of r0. For r0 = 4 and c0 = 0 it starts at
        // 5 / 4 = block 1, columns 4 to 7; the c > r test then removes the unwanted pairs inside
        // it.
        const qsizetype firstBlock = r0 + 1 > c0 ? (r0 + 1 - c0) / 4 : 0;
        const auto emitBlock
            = [&](qsizetype b, int k, const Lanes &sums) __attribute__((always_inline))
        {
            const qsizetype r = r0 + k;
            if (r >= c1)
                return;
            for (int lane = 0; lane < 4; ++lane) {
                const qsizetype c = c0 + b * 4 + lane;
                if (c > r && c < c1)
                    emitPair(sink, sums[lane], group.norms[size_t(r)], group.norms[size_t(c)]);
            }
        };
        qsizetype b = firstBlock;
        for (; b + 2 <= blocks; b += 2) {
            const double *p0 = pack + b * d * 4;
            const double *p1 = pack + (b + 1) * d * 4;
            Lanes s00 = {}, s01 = {}, s10 = {}, s11 = {}, s20 = {}, s21 = {}, s30 = {}, s31 = {};
            for (qsizetype i = 0; i < d; ++i) {
                Lanes v0, v1;
                // Loaded through memcpy because the buffer comes from a std::vector<double>, which
                // does not promise the 32-byte alignment a direct Lanes read would need.
                std::memcpy(&v0, p0 + i * 4, sizeof v0);
                std::memcpy(&v1, p1 + i * 4, sizeof v1);
                const double x0 = rows[0][i], x1 = rows[1][i], x2 = rows[2][i], x3 = rows[3][i];
                s00 += v0 * x0;
                s01 += v1 * x0;
                s10 += v0 * x1;
                s11 += v1 * x1;
                s20 += v0 * x2;
                s21 += v1 * x2;
                s30 += v0 * x3;
                s31 += v1 * x3;
            }
            emitBlock(b, 0, s00);
            emitBlock(b + 1, 0, s01);
            emitBlock(b, 1, s10);
            emitBlock(b + 1, 1, s11);
            emitBlock(b, 2, s20);
            emitBlock(b + 1, 2, s21);
            emitBlock(b, 3, s30);
            emitBlock(b + 1, 3, s31);
        }
        if (b < blocks) {
            const double *p0 = pack + b * d * 4;
            Lanes s0 = {}, s1 = {}, s2 = {}, s3 = {};
            for (qsizetype i = 0; i < d; ++i) {
                Lanes v0;
                std::memcpy(&v0, p0 + i * 4, sizeof v0);
                s0 += v0 * rows[0][i];
                s1 += v0 * rows[1][i];
                s2 += v0 * rows[2][i];
                s3 += v0 * rows[3][i];
            }
            emitBlock(b, 0, s0);
            emitBlock(b, 1, s1);
            emitBlock(b, 2, s2);
            emitBlock(b, 3, s3);
        }
    }
}

// processTile() is forced inline here and in processTileBaseline(), so one source is built both
// with AVX and for the default target. The attribute does not ask for fused multiply-add, whose
// single rounding could change the last bits of a sum. Call this only when hasWideVectors() is
// true.
__attribute__((target("avx"))) void processTileWide(const Group &group, qsizetype tile,
                                                    double *pack, PassSink &sink)
{
    processTile(group, tile, pack, sink);
}

void processTileBaseline(const Group &group, qsizetype tile, double *pack, PassSink &sink)
{
    processTile(group, tile, pack, sink);
}

bool hasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx");
    return wide;
}

uint64_t pairCount(uint64_t n)
{
    return n < 2 ? 0 : n * (n - 1) / 2;
}

// A positive request wins and is not capped by the processor count. Otherwise 100 vectors of
// length 384 give 4950 * 384 = 1,900,800 steps and one thread, while 1000 give 191,808,000, so 47
// + 1 = 48 threads before the cap.
unsigned threadsFor(uint64_t pairs, qsizetype length, unsigned requested)
{
    if (requested > 0)
        return requested;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // About a millisecond of work per thread before another one pays for its start.
    const uint64_t work = pairs * uint64_t(std::max<qsizetype>(length, 1));
    const uint64_t threads = work / 4'000'000 + 1;
    return unsigned(std::min<uint64_t>(threads, hardware));
}

struct PassResult {
    uint64_t total = 0;
    uint64_t below = 0;
    uint64_t inside = 0;
    std::vector<uint64_t> counts;
    std::vector<double> mins;
    std::vector<double> maxs;
    std::vector<double> collected;
    bool overflow = false;
};

// The calling thread is worker 0. The sinks are merged after the joins, which is why they need no
// lock. The limit is split evenly, so one busy thread can set `overflow` while the sum is still
// under collectLimit; summarize() then narrows the band as usual. The order of `collected` depends
// on thread timing, so it has to be sorted before ranks are read.
PassResult runPass(const std::vector<WorkUnit> &units, qsizetype maxLength, const Band &band,
                   uint64_t collectLimit, unsigned threads)
{
    std::vector<std::unique_ptr<PassSink>> sinks;
    for (unsigned t = 0; t < threads; ++t)
        sinks.push_back(
            std::make_unique<PassSink>(band, std::max<uint64_t>(1, collectLimit / threads)));
    std::atomic<size_t> next { 0 };
    const bool wide = hasWideVectors();
    const auto work = [&](unsigned t) {
        std::vector<double> pack(size_t(tileColumns * maxLength));
        PassSink &sink = *sinks[t];
        for (size_t u = next.fetch_add(1); u < units.size(); u = next.fetch_add(1)) {
            if (wide)
                processTileWide(*units[u].group, units[u].tile, pack.data(), sink);
            else
                processTileBaseline(*units[u].group, units[u].tile, pack.data(), sink);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work, t);
    work(0);
    for (std::thread &worker : workers)
        worker.join();

    PassResult result;
    result.counts.assign(bucketCount, 0);
    result.mins.assign(bucketCount, std::numeric_limits<double>::infinity());
    result.maxs.assign(bucketCount, -std::numeric_limits<double>::infinity());
    for (const auto &sink : sinks) {
        result.total += sink->total;
        result.below += sink->below;
        result.inside += sink->inside;
        result.overflow = result.overflow || sink->overflow;
        for (size_t b = 0; b < bucketCount; ++b) {
            result.counts[b] += sink->counts[b];
            result.mins[b] = std::min(result.mins[b], sink->mins[b]);
            result.maxs[b] = std::max(result.maxs[b], sink->maxs[b]);
        }
    }
    if (!result.overflow) {
        result.collected.reserve(size_t(result.inside));
        for (const auto &sink : sinks)
            result.collected.insert(result.collected.end(), sink->collected.begin(),
                                    sink->collected.end());
    }
    return result;
}

// A band likely to hold the ranks [first, last] of `pairs` cosines, from a random sample of pairs.
Band sampledBand(const std::vector<Group> &groups, uint64_t pairs, uint64_t first, uint64_t last)
{
    constexpr int sampleSize = 32768;
    uint64_t state = 0x243F6A8885A308D3ull; // fixed seed: the same set gives the same passes
    const auto random = [&state]() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::vector<double> samples;
    samples.reserve(sampleSize);
    for (int s = 0; s < sampleSize; ++s) {
        uint64_t pick = random() % pairs;
        const Group *group = nullptr;
        for (const Group &g : groups) {
            const uint64_t here = pairCount(g.rows.size());
            if (pick < here) {
                group = &g;
                break;
            }
            pick -= here;
        }
        if (!group)
            continue;
        const uint64_t m = group->rows.size();
        const uint64_t i = random() % m;
        // Drawn from the m - 1 other rows and then moved past i, so the two rows differ without a
        // retry. With m = 4 and i = 1, the draws 0, 1, 2 mean rows 0, 2, 3.
        uint64_t j = random() % (m - 1);
        if (j >= i)
            ++j;
        const uint64_t r = std::min(i, j), c = std::max(i, j);
        const double dotProduct = VectorMath::dot(group->rows[r], group->rows[c], group->length);
        if (const auto cosine
            = VectorMath::cosineFromParts(dotProduct, group->norms[r], group->norms[c]))
            samples.push_back(*cosine);
    }
    Band band;
    if (samples.size() < 64)
        return band;
    std::sort(samples.begin(), samples.end());
    const double n = double(samples.size());
    // For 32,768 samples the margin is 3 * 181.02 + 2 = 545.06. The middle of 49,995,000 pairs
    // maps to about sample 16,384, so the band runs from sample 15,838 to 16,930: near 3.3% of the
    // cosines, or 1.67 million. An end outside the sample stays infinite.
    const double margin = 3.0 * std::sqrt(n) + 2.0; // six standard deviations of a sample rank
    const double from = std::floor(double(first) / double(pairs) * n - margin);
    const double to = std::ceil(double(last) / double(pairs) * n + margin);
    band.all = false;
    if (from >= 0)
        band.lo = samples[size_t(from)];
    if (to < n)
        band.hi = samples[size_t(to)];
    return band;
}

// Ranks [first, last] (counted within `values`), ascending.
std::vector<double> selectRanks(std::vector<double> &values, uint64_t first, uint64_t last)
{
    // Both ranks are inclusive and must be below values.size(). The first nth_element settles rank
    // `first`, the second settles `last` among the rest, and then only the span between them needs
    // a full sort. The input is left reordered.
    const auto begin = values.begin() + std::ptrdiff_t(first);
    const auto end = values.begin() + std::ptrdiff_t(last);
    std::nth_element(values.begin(), begin, values.end());
    std::nth_element(begin, end, values.end());
    std::sort(begin, end);
    return std::vector<double>(begin, end + 1);
}

} // namespace

// Reads the two middle ranks, which coincide for an odd count: 5 gives rank 2 twice, 6 gives ranks
// 2 and 3. With count 6, below 2 and two values kept, it averages window[0] and window[1].
std::optional<double> Summary::median() const
{
    if (count == 0)
        return 0.0;
    const uint64_t upper = count / 2;
    const uint64_t lower = (count - 1) / 2;
    if (lower < below || upper >= below + window.size())
        return std::nullopt;
    if (count % 2 == 1)
        return window[size_t(upper - below)];
    return (window[size_t(lower - below)] + window[size_t(upper - below)]) * 0.5;
}

// update() finds removed values by exact equality, so the cosines passed to it should come from
// here and not from another formula.
std::optional<double> pairCosine(const Member &a, const Member &b)
{
    if (a.length != b.length || a.length == 0)
        return std::nullopt;
    return VectorMath::cosineFromParts(VectorMath::dot(a.data, b.data, a.length), a.norm, b.norm);
}

Summary summarize(const std::vector<Member> &members, const Options &options)
{
    std::map<qsizetype, Group> byLength;
    for (const Member &member : members) {
        if (member.length == 0 || !member.data)
            continue;
        Group &group = byLength[member.length];
        group.length = member.length;
        group.rows.push_back(member.data);
        group.norms.push_back(member.norm);
    }
    // Filled completely before the units take pointers to its elements, since a later push_back
    // could move them. Groups of one row form no pair and are dropped, which also keeps m - 1
    // above zero in sampledBand().
    std::vector<Group> groups;
    for (auto &[length, group] : byLength) {
        if (group.rows.size() >= 2)
            groups.push_back(std::move(group));
    }
    uint64_t pairs = 0;
    qsizetype maxLength = 0;
    std::vector<WorkUnit> units;
    for (const Group &group : groups) {
        pairs += pairCount(group.rows.size());
        maxLength = std::max(maxLength, group.length);
        const qsizetype tiles = (qsizetype(group.rows.size()) + tileColumns - 1) / tileColumns;
        for (qsizetype t = 0; t < tiles; ++t) {
            // The end column stands for the tile's cost, since later tiles pair their columns with
            // more rows. 150 rows make (150 + 63) / 64 = 3 tiles, ending at 64, 128 and 150.
            const uint64_t columns = uint64_t(
                std::min<qsizetype>(qsizetype(group.rows.size()), (t + 1) * tileColumns));
            units.push_back(WorkUnit { &group, t, columns * uint64_t(group.length) });
        }
    }
    if (pairs == 0)
        return {};
    // Heaviest tiles first, so the threads finish together.
    std::stable_sort(units.begin(), units.end(),
                     [](const WorkUnit &a, const WorkUnit &b) { return a.weight > b.weight; });
    const unsigned threads = threadsFor(pairs, maxLength, options.threads);
    // The kept window must fit in one pass's memory, or no band could ever hold it.
    const uint64_t width = std::min(options.halfWidth, options.collectLimit / 4);
    // For count 100 and width 10 the middle ranks are 49 and 50 and the result is 39 to 60, cut to
    // 0 and count - 1 at the edges. Needs count above 0.
    const auto wantedRanks = [width](uint64_t count) {
        const uint64_t lower = (count - 1) / 2;
        const uint64_t upper = count / 2;
        return std::pair { lower > width ? lower - width : 0, std::min(count - 1, upper + width) };
    };

    Band band;
    if (pairs > options.collectLimit) {
        const auto [first, last] = wantedRanks(pairs);
        band = sampledBand(groups, pairs, first, last);
    }
    bool unlimited = false;
    for (int pass = 0;; ++pass) {
        // The limit is lifted after twelve passes, or when narrowing made no headway. Such a pass
        // collects the whole band, which ends the loop at the cost of memory.
        const uint64_t limit = pass < passesBeforeUnlimited && !unlimited
            ? options.collectLimit
            : std::numeric_limits<uint64_t>::max();
        PassResult result = runPass(units, maxLength, band, limit, threads);
        // Taken from the pass and not from `pairs`, because pairs without a usable cosine never
        // reach a sink. The wanted ranks are worked out again from it.
        const uint64_t count = result.total;
        if (count == 0)
            return {};
        const uint64_t lower = (count - 1) / 2;
        const uint64_t upper = count / 2;
        if (lower < result.below || upper >= result.below + result.inside) {
            // The sampled band missed the middle: look at everything again.
            band = Band {};
            continue;
        }
        const auto [wantFirst, wantLast] = wantedRanks(count);
        // The band may hold fewer ranks than wanted. The window is then shorter, but the check
        // above ensures that it includes the middle ones.
        const uint64_t first = std::max(wantFirst, result.below);
        const uint64_t last = std::min(wantLast, result.below + result.inside - 1);
        Summary summary;
        summary.count = count;
        summary.below = first;
        if (!result.overflow) {
            summary.window
                = selectRanks(result.collected, first - result.below, last - result.below);
            return summary;
        }
        // Too many values in the band: narrow it to the buckets that hold the wanted ranks.
        size_t firstBucket = 0, lastBucket = 0;
        // Ranks here count from the start of the band. With counts 3, 5, 4 and ranks 4 to 9, the
        // running totals 3, 8, 12 pick buckets 1 and 2, so the next band runs from mins[1] to
        // maxs[2].
        uint64_t seen = 0;
        bool foundFirst = false;
        for (size_t b = 0; b < bucketCount; ++b) {
            const uint64_t next = seen + result.counts[b];
            if (!foundFirst && first - result.below < next) {
                firstBucket = b;
                foundFirst = true;
            }
            if (last - result.below < next) {
                lastBucket = b;
                break;
            }
            seen = next;
        }
        const double lo = result.mins[firstBucket];
        const double hi = result.maxs[lastBucket];
        // One value fills all wanted ranks, as with many identical vectors. No narrowing could
        // part them, so the window is written without collecting.
        if (lo == hi) {
            summary.window.assign(size_t(last - first + 1), lo);
            return summary;
        }
        // A band that did not narrow (values too close for the buckets to part) is taken whole.
        unlimited = !band.all && lo == band.lo && hi == band.hi;
        band = Band { false, lo, hi };
    }
}

// Removals are placed first, against the old ends of the window, then additions. On false, `below`
// may already have changed. True does not promise a median: changes on one side can move the
// middle ranks out of the window, and median() then returns nothing.
bool update(Summary &summary, std::vector<double> removed, std::vector<double> added)
{
    // An empty window has no ends to place values against. This holds for a summary without pairs
    // too, so its first cosines need summarize().
    if (summary.window.empty())
        return false;
    const double front = summary.window.front();
    const double back = summary.window.back();
    uint64_t above = summary.count - summary.below - summary.window.size();
    std::sort(removed.begin(), removed.end());
    std::sort(added.begin(), added.end());

    std::vector<double> removedInside;
    for (double value : removed) {
        if (value < front) {
            if (summary.below == 0)
                return false;
            --summary.below;
        } else if (value > back) {
            if (above == 0)
                return false;
            --above;
        } else {
            removedInside.push_back(value);
        }
    }
    // The window without the removed values. A removed value equal to an end of the window may
    // stand just outside it, among equal values: taking it from there leaves the same order.
    std::vector<double> kept;
    kept.reserve(summary.window.size());
    auto r = removedInside.begin();
    // Both lists are sorted, so one walk matches them. With window 0.2, 0.2, 0.5, below 3 and
    // three removed values of 0.2, two match in the window; at 0.5 the third is still pending,
    // equals `front`, and lowers `below` to 2.
    for (double value : summary.window) {
        while (r != removedInside.end() && *r < value) {
            if (*r == front && summary.below > 0)
                --summary.below;
            else if (*r == back && above > 0)
                --above;
            else
                return false;
            ++r;
        }
        if (r != removedInside.end() && *r == value)
            ++r;
        else
            kept.push_back(value);
    }
    for (; r != removedInside.end(); ++r) {
        if (*r == back && above > 0)
            --above;
        else
            return false;
    }

    std::vector<double> addedInside;
    for (double value : added) {
        if (value < front)
            ++summary.below;
        else if (value > back)
            ++above;
        else
            addedInside.push_back(value);
    }
    summary.window.clear();
    std::merge(kept.begin(), kept.end(), addedInside.begin(), addedInside.end(),
               std::back_inserter(summary.window));
    summary.count = summary.below + summary.window.size() + above;
    // A window that emptied while cosines remain around it cannot place the middle any more. An
    // empty set is fine, as its median is 0.
    return !summary.window.empty() || summary.count == 0;
}

} // namespace PairCosineMedian
