/*
 * Checks vectors for non-finite values and computes the dot products of one vector with many
 * others, eight at a time and the remainder through `dot`.
 */
#include "search/VectorMath.h"

namespace VectorMath {

// An empty vector counts as finite.
bool allFinite(const QList<double> &vector)
{
    for (double value : vector) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Each vector must hold `length` values and `out` must have room for `count` results; a length of
// 0 gives sums of 0.0.
void dotMany(const double *x, const double *const *ys, qsizetype count, qsizetype length,
             double *out)
{
    // Eight independent sums at a time keep the adder busy; each sum is still the plain
    // index-order sum of `dot`.
    qsizetype k = 0;
    // With a count of 19, two rounds cover vectors 0 to 15, and the last loop handles 16 to 18.
    for (; k + 8 <= count; k += 8) {
        const double *y0 = ys[k], *y1 = ys[k + 1], *y2 = ys[k + 2], *y3 = ys[k + 3];
        const double *y4 = ys[k + 4], *y5 = ys[k + 5], *y6 = ys[k + 6], *y7 = ys[k + 7];
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
        for (qsizetype i = 0; i < length; ++i) {
            const double xi = x[i];
            s0 += xi * y0[i];
            s1 += xi * y1[i];
            s2 += xi * y2[i];
            s3 += xi * y3[i];
            s4 += xi * y4[i];
            s5 += xi * y5[i];
            s6 += xi * y6[i];
            s7 += xi * y7[i];
        }
        out[k] = s0;
        out[k + 1] = s1;
        out[k + 2] = s2;
        out[k + 3] = s3;
        out[k + 4] = s4;
        out[k + 5] = s5;
        out[k + 6] = s6;
        out[k + 7] = s7;
    }
    for (; k < count; ++k)
        out[k] = dot(x, ys[k], length);
}

} // namespace VectorMath
