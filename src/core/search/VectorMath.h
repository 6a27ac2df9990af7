#pragma once
// Dot products, norms and cosines of sentence vectors. Every sum runs in index order with one
// accumulator, whichever routine computes it, so a cosine has the same bits wherever it is
// computed (the baseline's pairs, the scores, the incremental updates).

#include <QList>

#include <cmath>
#include <optional>

namespace VectorMath {

inline double dot(const double *a, const double *b, qsizetype length)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < length; ++i)
        sum += a[i] * b[i];
    return sum;
}

inline double norm(const double *a, qsizetype length)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < length; ++i)
        sum += a[i] * a[i];
    return std::sqrt(sum);
}

bool allFinite(const QList<double> &vector);

// dot / (na · nb) when na · nb > 0 and the quotient is finite.
inline std::optional<double> cosineFromParts(double dotProduct, double na, double nb)
{
    const double product = na * nb;
    if (!(product > 0))
        return std::nullopt;
    const double cosine = dotProduct / product;
    if (!std::isfinite(cosine))
        return std::nullopt;
    return cosine;
}

// The dot products of `x` with each of `count` vectors `ys` (all of `length`), into `out`.
void dotMany(const double *x, const double *const *ys, qsizetype count, qsizetype length,
             double *out);

} // namespace VectorMath
