#pragma once
// The admission and order of matches, shared by the scoring functions and the store's search so
// that both rank alike. Scores come from callbacks, so a caller computes a relative score only for
// the candidates that need one.

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Ranking {

constexpr double semanticOnlyThreshold = 0.03;

struct Entry {
    qsizetype candidate = 0; // position in the candidate list, which is also the append order
    double lexicalScore = 0.0;
    std::optional<double> relativeScore;
    bool semanticOnly = false;
};

// Higher lexical score first; then higher relative score, an absent one lowest; then earlier
// candidate. A total order, so any sort gives the same result.
inline bool comesBefore(const Entry &a, const Entry &b)
{
    if (a.lexicalScore != b.lexicalScore)
        return a.lexicalScore > b.lexicalScore;
    constexpr double absent = -std::numeric_limits<double>::infinity();
    const double ra = a.relativeScore.value_or(absent);
    const double rb = b.relativeScore.value_or(absent);
    if (ra != rb)
        return ra > rb;
    return a.candidate < b.candidate;
}

// `lexical(i)` gives candidate i's lexical score, `relative(i)` its relative score (asked only for
// candidates with a lexical score above 0, and for the others while similarity-only slots are
// left). Returns at most `limit` entries in ranked order.
template <class Lexical, class Relative>
std::vector<Entry> rank(qsizetype count, Lexical &&lexical, Relative &&relative, int limit,
                        int semanticOnlyCap)
{
    std::vector<Entry> entries;
    int semanticOnly = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double score = lexical(i);
        if (score > 0) {
            entries.push_back(Entry { i, score, relative(i), false });
        } else if (semanticOnly < semanticOnlyCap) {
            const std::optional<double> r = relative(i);
            if (r && *r > semanticOnlyThreshold) {
                entries.push_back(Entry { i, 0.0, r, true });
                ++semanticOnly;
            }
        }
    }
    const size_t keep = size_t(std::max(limit, 0));
    if (keep < entries.size()) {
        std::partial_sort(entries.begin(), entries.begin() + std::ptrdiff_t(keep), entries.end(),
                          comesBefore);
        entries.resize(keep);
    } else {
        std::sort(entries.begin(), entries.end(), comesBefore);
    }
    return entries;
}

} // namespace Ranking
