#include "search/BaselineCache.h"

#include "search/VectorMath.h"

#include <QSet>

#include <algorithm>

namespace {

// Past this many changed vectors, computing all pairs again costs about as much as the updates.
size_t changeLimit(size_t members)
{
    return std::max<size_t>(32, members / 4);
}

// At most this many vectors left out are answered from the kept set without changing it.
constexpr size_t derivedLimit = 4;

uint64_t windowHalfWidth(size_t members)
{
    // Each changed vector moves the middle rank by at most its own pair count.
    return uint64_t(members) * 2 + 1024;
}

} // namespace

BaselineCache::Member BaselineCache::makeMember(const QList<double> &vector)
{
    Member member;
    member.vector = vector;
    if (!vector.isEmpty() && VectorMath::allFinite(vector)) {
        member.norm = VectorMath::norm(vector.constData(), vector.size());
        member.usable = member.norm > 0;
    }
    return member;
}

void BaselineCache::rebuild(const std::vector<Candidate> &candidates)
{
    m_members.clear();
    for (const Candidate &candidate : candidates) {
        if (candidate.vector)
            m_members.insert_or_assign(candidate.id, makeMember(*candidate.vector));
    }
    std::vector<PairCosineMedian::Member> usable;
    usable.reserve(m_members.size());
    for (const auto &[id, member] : m_members) {
        if (member.usable)
            usable.push_back({ member.vector.constData(), member.vector.size(), member.norm });
    }
    PairCosineMedian::Options options;
    options.halfWidth = windowHalfWidth(usable.size());
    m_summary = PairCosineMedian::summarize(usable, options);
    m_valid = true;
    m_lastAnswer = LastAnswer::rebuilt;
}

std::vector<double>
BaselineCache::cosinesWithMembers(const Member &member,
                                  const std::vector<const Member *> &skipped) const
{
    std::vector<const double *> others;
    std::vector<double> norms;
    others.reserve(m_members.size());
    norms.reserve(m_members.size());
    for (const auto &[id, other] : m_members) {
        if (&other == &member || std::find(skipped.begin(), skipped.end(), &other) != skipped.end())
            continue;
        if (other.usable && other.vector.size() == member.vector.size()) {
            others.push_back(other.vector.constData());
            norms.push_back(other.norm);
        }
    }
    std::vector<double> dots(others.size());
    VectorMath::dotMany(member.vector.constData(), others.data(), qsizetype(others.size()),
                        member.vector.size(), dots.data());
    std::vector<double> cosines;
    cosines.reserve(others.size());
    for (size_t k = 0; k < others.size(); ++k) {
        if (const auto cosine = VectorMath::cosineFromParts(dots[k], member.norm, norms[k]))
            cosines.push_back(*cosine);
    }
    return cosines;
}

double BaselineCache::answerWithDuplicates(const std::vector<Candidate> &candidates,
                                           std::vector<const Member *> &members)
{
    // One note id twice among the candidates: its vector is counted twice, paired with itself
    // too. Too rare to keep; answer directly and start afresh next time.
    m_valid = false;
    m_members.clear();
    m_duplicateScratch.clear();
    m_duplicateScratch.reserve(candidates.size());
    std::vector<PairCosineMedian::Member> usable;
    for (const Candidate &candidate : candidates) {
        if (!candidate.vector) {
            members.push_back(nullptr);
            continue;
        }
        m_duplicateScratch.push_back(makeMember(*candidate.vector));
        const Member &member = m_duplicateScratch.back();
        members.push_back(member.usable ? &member : nullptr);
        if (member.usable)
            usable.push_back({ member.vector.constData(), member.vector.size(), member.norm });
    }
    m_lastAnswer = LastAnswer::rebuilt;
    return PairCosineMedian::summarize(usable).median().value_or(0.0);
}

double BaselineCache::baseline(const std::vector<Candidate> &candidates,
                               std::vector<const Member *> &members)
{
    members.clear();
    members.reserve(candidates.size());
    const uint64_t generation = ++m_generation;

    // What changed since the last call: vectors that are new or differ, and members that are no
    // longer candidates. Equal vectors usually share their data, so comparing them is cheap.
    std::vector<size_t> added;
    std::vector<QUuid> removed;
    QSet<QUuid> addedIds;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate &candidate = candidates[i];
        if (!candidate.vector)
            continue;
        const auto found = m_members.find(candidate.id);
        if (found == m_members.end()) {
            if (addedIds.contains(candidate.id))
                return answerWithDuplicates(candidates, members);
            addedIds.insert(candidate.id);
            added.push_back(i);
            continue;
        }
        if (found->second.seen == generation)
            return answerWithDuplicates(candidates, members);
        found->second.seen = generation;
        if (!(found->second.vector == *candidate.vector)) {
            removed.push_back(candidate.id);
            added.push_back(i);
        }
    }
    for (const auto &[id, member] : m_members) {
        if (member.seen != generation)
            removed.push_back(id);
    }

    std::optional<double> median;
    if (!m_valid || removed.size() + added.size() > changeLimit(m_members.size())) {
        rebuild(candidates);
        median = m_summary.median();
    } else {
        // Vectors that came or changed join the kept set for good. Members that are merely no
        // candidates now (the note whose related notes are asked for) stay kept when they are
        // few: their cosines come off a copy of the summary, so the next search of all notes
        // finds the set unchanged.
        std::vector<QUuid> leavingForGood;
        std::vector<QUuid> leftOut;
        for (const QUuid &id : removed) {
            const bool changed = std::any_of(added.begin(), added.end(),
                                             [&](size_t i) { return candidates[i].id == id; });
            (changed ? leavingForGood : leftOut).push_back(id);
        }
        if (leftOut.size() > derivedLimit) {
            leavingForGood.insert(leavingForGood.end(), leftOut.begin(), leftOut.end());
            leftOut.clear();
        }

        bool consistent = true;
        if (!leavingForGood.empty() || !added.empty()) {
            std::vector<double> removedCosines;
            for (const QUuid &id : leavingForGood) {
                const auto found = m_members.find(id);
                const Member member = found->second;
                m_members.erase(found);
                if (member.usable) {
                    const std::vector<double> cosines = cosinesWithMembers(member);
                    removedCosines.insert(removedCosines.end(), cosines.begin(), cosines.end());
                }
            }
            std::vector<double> addedCosines;
            for (size_t i : added) {
                Member member = makeMember(*candidates[i].vector);
                member.seen = generation;
                if (member.usable) {
                    const std::vector<double> cosines = cosinesWithMembers(member);
                    addedCosines.insert(addedCosines.end(), cosines.begin(), cosines.end());
                }
                m_members.insert_or_assign(candidates[i].id, std::move(member));
            }
            consistent = PairCosineMedian::update(m_summary, std::move(removedCosines),
                                                  std::move(addedCosines));
            m_lastAnswer = LastAnswer::updated;
        } else {
            m_lastAnswer = LastAnswer::reused;
        }

        if (consistent && !leftOut.empty()) {
            std::vector<double> removedCosines;
            std::vector<const Member *> skipped;
            for (const QUuid &id : leftOut) {
                const Member &member = m_members.find(id)->second;
                if (!member.usable)
                    continue;
                const std::vector<double> cosines = cosinesWithMembers(member, skipped);
                removedCosines.insert(removedCosines.end(), cosines.begin(), cosines.end());
                skipped.push_back(&member);
            }
            PairCosineMedian::Summary summary = m_summary;
            consistent = PairCosineMedian::update(summary, std::move(removedCosines), {});
            if (consistent)
                median = summary.median();
            if (m_lastAnswer == LastAnswer::reused)
                m_lastAnswer = LastAnswer::derived;
        } else if (consistent) {
            median = m_summary.median();
        }
        if (!median) {
            // A value the summary could not place, or the middle carried out of the kept
            // window: start again from all pairs.
            rebuild(candidates);
            median = m_summary.median();
        }
    }

    for (const Candidate &candidate : candidates) {
        const Member *member = nullptr;
        if (candidate.vector) {
            const auto found = m_members.find(candidate.id);
            if (found != m_members.end() && found->second.usable)
                member = &found->second;
        }
        members.push_back(member);
    }
    return median.value_or(0.0);
}
