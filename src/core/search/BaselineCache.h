#pragma once
// The baseline (median pair cosine) of the candidates' vectors, kept between searches. It follows
// the set of candidate vectors: when a few vectors come or go (a note added, edited, removed, or
// the one note left out of its related-notes search), only the pairs they take part in are
// computed; otherwise it starts again from all pairs. The result is always exactly the median of
// the current set.

#include "search/PairCosineMedian.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class BaselineCache {
public:
    struct Member {
        QList<double> vector;
        double norm = 0.0;
        bool usable = false; // finite entries, not empty, norm above 0
        uint64_t seen = 0; // the call that last met it among the candidates
    };

    // One candidate: its id and its vector, if it has one.
    struct Candidate {
        QUuid id;
        const QList<double> *vector = nullptr;
    };

    // The baseline of the candidates' vectors. `members` receives, for each candidate in order, its
    // usable vector with its norm, or null.
    double baseline(const std::vector<Candidate> &candidates, std::vector<const Member *> &members);

    // How the last call was answered, for tests and benchmarks.
    // `derived`: the kept set less a few vectors, answered without changing what is kept (the set
    // of all notes stays while one note's related notes are asked for).
    enum class LastAnswer { none, rebuilt, updated, derived, reused };
    LastAnswer lastAnswer() const { return m_lastAnswer; }

private:
    struct UuidHash {
        size_t operator()(const QUuid &id) const noexcept { return qHash(id); }
    };
    using Members = std::unordered_map<QUuid, Member, UuidHash>;

    static Member makeMember(const QList<double> &vector);
    void rebuild(const std::vector<Candidate> &candidates);
    // The cosines of `member` with every other kept member but `skipped`.
    std::vector<double> cosinesWithMembers(const Member &member,
                                           const std::vector<const Member *> &skipped = {}) const;
    double answerWithDuplicates(const std::vector<Candidate> &candidates,
                                std::vector<const Member *> &members);

    Members m_members;
    std::vector<Member> m_duplicateScratch;
    uint64_t m_generation = 0;
    PairCosineMedian::Summary m_summary;
    bool m_valid = false;
    LastAnswer m_lastAnswer = LastAnswer::none;
};
