/*
 * Scores candidates against a query by shared text and by vector similarity, and turns the ranking
 * into matches with a kind. rankMatches gives Ranking::rank two callbacks that take a candidate's
 * index, one for the lexical score and one for the relative similarity, then maps the returned
 * entries back to ids. The similarity callback relies on cosineSimilarity and baseline, which can
 * also be called alone. No state outlives a call.
 */
#include "search/SemanticSearch.h"

#include "search/PairCosineMedian.h"
#include "search/Ranking.h"
#include "search/TextContainment.h"
#include "search/TextFeatures.h"
#include "search/VectorMath.h"
#include "text/TextUtil.h"

namespace SemanticSearch {

QList<ScoredMatch> rankMatches(const QString &query, const QList<SemanticCandidate> &candidates,
                               const std::optional<QList<double>> &queryVector,
                               const QHash<QUuid, QList<double>> &vectors, int limit,
                               int semanticOnlyCap)
{
    const QString q = TextUtil::trimmed(query);
    if (q.isEmpty() || candidates.isEmpty())
        return {};

    // Query and candidates go through this one vocabulary, so equal words or pairs get equal ids;
    // separate vocabularies would make the ids incomparable.
    TextFeatures::Vocabulary vocabulary;
    const TextFeatures::Features queryFeatures
        = TextFeatures::features(q, vocabulary, TextFeatures::Interning::add);
    const TextFeatures::LexicalScorer score(queryFeatures);

    // A query vector with a NaN or infinite entry measures nothing, as if there were none.
    const bool measurable = queryVector && VectorMath::allFinite(*queryVector);
    // Filled at the first cosine that can be measured and then reused, so a query without a usable
    // vector never pays for comparing the candidates pairwise.
    std::optional<double> baselineValue;
    const auto relative = [&](qsizetype i) -> std::optional<double> {
        if (!measurable)
            return std::nullopt;
        const auto entry = vectors.constFind(candidates[i].id);
        if (entry == vectors.constEnd())
            return std::nullopt;
        const std::optional<double> cosine = cosineSimilarity(*queryVector, *entry);
        if (!cosine)
            return std::nullopt;
        if (!baselineValue) {
            // Takes in each candidate that has a vector, whatever its lexical score, so the
            // baseline doesn't depend on which candidate is asked for first.
            QList<QList<double>> candidateVectors;
            for (const SemanticCandidate &candidate : candidates) {
                const auto found = vectors.constFind(candidate.id);
                if (found != vectors.constEnd())
                    candidateVectors.append(*found);
            }
            baselineValue = baseline(candidateVectors);
        }
        // With a baseline of 0.55, a cosine of 0.62 gives 0.07 and one of 0.50 gives -0.05.
        return *cosine - *baselineValue;
    };
    const auto lexical = [&](qsizetype i) {
        const TextFeatures::Features features
            = TextFeatures::features(candidates[i].text, vocabulary, TextFeatures::Interning::add);
        return score(features);
    };

    const std::vector<Ranking::Entry> entries
        = Ranking::rank(candidates.size(), lexical, relative, limit, semanticOnlyCap);
    QList<ScoredMatch> matches;
    matches.reserve(qsizetype(entries.size()));
    for (const Ranking::Entry &entry : entries) {
        const SemanticCandidate &candidate = candidates[entry.candidate];
        SemanticHitKind kind = SemanticHitKind::SemanticOnly;
        if (!entry.semanticOnly) {
            // Tests the trimmed query, so blanks typed around a word don't turn a substring hit
            // into a lexical one.
            kind = TextContainment::localizedCaseInsensitiveContains(candidate.text, q)
                ? SemanticHitKind::Substring
                : SemanticHitKind::Lexical;
        }
        matches.append(ScoredMatch { candidate.id, entry.lexicalScore, entry.relativeScore, kind });
    }
    return matches;
}

double baseline(const QList<QList<double>> &vectors)
{
    // Members point into `vectors` rather than copying the numbers, so the list must stay
    // unchanged until the median is taken.
    std::vector<PairCosineMedian::Member> members;
    members.reserve(size_t(vectors.size()));
    for (const QList<double> &vector : vectors) {
        if (vector.isEmpty() || !VectorMath::allFinite(vector))
            continue;
        const double norm = VectorMath::norm(vector.constData(), vector.size());
        // A zero vector has no direction, and its cosine would divide by zero.
        if (norm > 0)
            members.push_back({ vector.constData(), vector.size(), norm });
    }
    // With no pair to measure the baseline is 0, which leaves the relative score equal to the
    // plain cosine.
    return PairCosineMedian::summarize(members).median().value_or(0.0);
}

QSet<QString> wordTokens(const QString &text)
{
    QList<QString> tokens;
    // Composing first makes "e" + U+0301 and "é" the same token.
    TextFeatures::appendWordTokens(TextUtil::nfc(text), tokens);
    return QSet<QString>(tokens.begin(), tokens.end());
}

QSet<QString> characterBigrams(const QString &text)
{
    const QString normalized = TextUtil::nfc(text);
    // These views point into `normalized`, which must outlive them.
    std::vector<QStringView> characters;
    TextFeatures::appendLettersAndDigits(normalized, characters);
    QSet<QString> pairs;
    // Writing i + 1 < size() keeps empty text from wrapping the unsigned size; "a-b 1" gives "ab"
    // and "b1".
    for (size_t i = 0; i + 1 < characters.size(); ++i)
        pairs.insert(characters[i].toString() + characters[i + 1].toString());
    return pairs;
}

std::optional<double> cosineSimilarity(const QList<double> &a, const QList<double> &b)
{
    // The dot product reads a.size() entries from both lists, so unequal lengths must stop here.
    if (a.isEmpty() || a.size() != b.size())
        return std::nullopt;
    return VectorMath::cosineFromParts(VectorMath::dot(a.constData(), b.constData(), a.size()),
                                       VectorMath::norm(a.constData(), a.size()),
                                       VectorMath::norm(b.constData(), b.size()));
}

} // namespace SemanticSearch
