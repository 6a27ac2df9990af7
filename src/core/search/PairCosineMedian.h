#pragma once
// The median of the cosines of all pairs of a set of vectors, exact, without keeping all pairs:
// n vectors have n·(n − 1)/2 pair cosines (50 million for 10 000 notes), so the cosines are
// computed in passes that count and histogram them, keeping only a narrow band of values around
// the middle ranks. A first estimate of the band comes from a random sample of pairs; when the
// sample misleads, further passes narrow the band from the histogram. The passes run in parallel.
//
// The summary can keep a window of ranks on either side of the middle, so that adding or removing
// a few vectors later only needs the cosines of the pairs they take part in.

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

namespace PairCosineMedian {

// A vector that takes part: finite entries, not empty, norm above 0.
struct Member {
    const double *data = nullptr;
    qsizetype length = 0;
    double norm = 0.0;
};

// The pair cosines in ascending order, of which the ranks [below, below + window.size()) are kept.
struct Summary {
    uint64_t count = 0;
    uint64_t below = 0;
    std::vector<double> window;

    // The median (0 when there is no pair), or nothing when the window lacks the middle ranks.
    std::optional<double> median() const;
};

struct Options {
    uint64_t halfWidth = 0; // ranks kept on each side of the middle ones
    uint64_t collectLimit = uint64_t(1) << 22; // most cosines held in memory during one pass
    unsigned threads = 0; // 0: as many as pay off, up to the processor count
};

// Pairs are formed among members of the same length only; a pair whose cosine is not finite, or
// whose norms multiply to 0, takes no part (as in the cosine itself).
Summary summarize(const std::vector<Member> &members, const Options &options = {});

// Updates `summary` for cosines that left and joined the set. Returns false when the summary
// cannot answer any more (a removed value it cannot place); it must then be made anew.
bool update(Summary &summary, std::vector<double> removed, std::vector<double> added);

// The cosine of a pair as every pass computes it.
std::optional<double> pairCosine(const Member &a, const Member &b);

} // namespace PairCosineMedian
