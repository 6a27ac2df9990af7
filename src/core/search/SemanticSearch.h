#pragma once
// Ranks candidate texts against a query: lexically (whole-query containment, shared words, shared
// pairs of adjacent letters or digits) and, where sentence vectors exist, by their cosine
// similarity relative to the median similarity among the candidates themselves.
//
// Vectors with a NaN or infinite entry, and similarities that come out NaN or infinite, count as
// absent, so no NaN ever reaches a comparison.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Why a candidate matched.
enum class SemanticHitKind {
    Substring, // lexical score above 0 and the text contains the whole query, ignoring case
    Lexical, // lexical score above 0 without that containment
    SemanticOnly, // lexical score 0; admitted on its relative similarity alone
};

inline size_t qHash(SemanticHitKind kind, size_t seed = 0) noexcept
{
    return ::qHash(int(kind), seed);
}

struct SemanticCandidate {
    QUuid id;
    QString text;

    friend bool operator==(const SemanticCandidate &, const SemanticCandidate &) = default;
};

struct ScoredMatch {
    QUuid id;
    double lexicalScore = 0.0;
    // Cosine similarity minus the baseline; absent when no similarity could be measured.
    std::optional<double> relativeScore;
    SemanticHitKind kind = SemanticHitKind::Lexical;

    friend bool operator==(const ScoredMatch &, const ScoredMatch &) = default;
};

namespace SemanticSearch {

// Candidates whose lexical score is above 0, plus at most `semanticOnlyCap` candidates without
// lexical overlap whose relative similarity exceeds 0.03 (the first ones in candidate order), in
// ranked order: lexical score, then relative score (absent lowest), then candidate order. At most
// `limit` of them; a negative limit counts as 0.
QList<ScoredMatch> rankMatches(const QString &query, const QList<SemanticCandidate> &candidates,
                               const std::optional<QList<double>> &queryVector,
                               const QHash<QUuid, QList<double>> &vectors, int limit,
                               int semanticOnlyCap);

// The median of the cosines of all pairs of usable vectors (0 with fewer than one pair).
double baseline(const QList<QList<double>> &vectors);

// Lower-cased words of at least two characters (dictionary segmentation for Chinese and Japanese).
QSet<QString> wordTokens(const QString &text);

// Pairs of adjacent letters or digits, ignoring everything else in between.
QSet<QString> characterBigrams(const QString &text);

std::optional<double> cosineSimilarity(const QList<double> &a, const QList<double> &b);

} // namespace SemanticSearch
