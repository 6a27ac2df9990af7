// Match scoring: the lexical score, the baseline, the relative scores and the order of matches.

#include "search/SemanticSearch.h"
#include "search/BaselineCache.h"
#include "search/PairCosineMedian.h"
#include "search/TextContainment.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Adds 1 because candidate 0 would otherwise get the all-zero id, which is Qt's null QUuid.
QUuid idOf(int i)
{
    return QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// One match as a table row expects it, in rank order. `candidate` is an index into the row's
// texts, and an absent `relative` means that the match must carry no relative score at all, which
// is not the same as 0.
struct Expected {
    int candidate;
    double lexical;
    std::optional<double> relative;
    SemanticHitKind kind;
};

// One call of rankMatches() with its expected result. The index of a text is also the number of
// its id and of its vector.
struct RankRow {
    const char *name;
    QString query;
    QStringList texts;
    std::optional<QList<double>> queryVector;
    QList<std::optional<QList<double>>> vectors; // by candidate; missing or nullopt: no entry
    // Cuts the finished ranking, so the best matches remain and not the first candidates.
    int limit;
    // Upper bound for matches found by similarity alone. It is used up in candidate order before
    // sorting, so a more similar candidate further down can lose its place to an earlier one.
    int cap;
    QList<Expected> expected;
};

constexpr auto substring = SemanticHitKind::Substring;
constexpr auto lexical = SemanticHitKind::Lexical;
constexpr auto semanticOnly = SemanticHitKind::SemanticOnly;

// Unit vectors along the axes of a five-dimensional space, for similarities that are easy to read.
QList<double> axis(int i)
{
    // `i` must be 0 to 4. Two different axes have cosine 0, so a set made of axes alone has
    // baseline 0 and its relative scores are the plain cosines.
    QList<double> v(5, 0.0);
    v[i] = 1.0;
    return v;
}

TEST(SemanticSearch, rankMatchesTable)
{
    // Has length 2, so its cosine with each of the first four axes is exactly 0.5.
    const QList<double> towardAll { 1, 1, 1, 1, 0 };
    // Its cosine with towardAll is 2 / (2 * sqrt 2), about 0.707. Beside axis(0), axis(1) and
    // axis(2), five of the six pair cosines are 0, so the baseline stays 0 and this candidate
    // scores higher than the axes do.
    const QList<double> rows01 { 0, 0, 1, 1, 0 };
    const std::vector<RankRow> rows = {
        { "the Apple pie sum: containment, two words, seven pairs",
          "Apple pie",
          { "I baked an apple pie" },
          {},
          {},
          10,
          2,
          { { 0, 113, {}, substring } } },
        { "blank query", " \t ", { "anything" }, {}, {}, 10, 2, {} },
        { "query of newlines only", "\n\n", { "anything" }, {}, {}, 10, 2, {} },
        { "no candidates", "apple", {}, {}, {}, 10, 2, {} },
        { "one character: only containment can match, equal scores keep candidate order",
          "a",
          { "banana", "xyz", "A" },
          {},
          {},
          10,
          2,
          { { 0, 100, {}, substring }, { 2, 100, {}, substring } } },
        { "the two case rules disagree: pairs only, yet the text contains the query",
          "STRASSE",
          { "Große Straße" },
          {},
          {},
          10,
          2,
          { { 0, 3, {}, substring } } },
        { "shared words and pairs without containment",
          "project review",
          { "review the project plan", "kiwi" },
          {},
          {},
          10,
          2,
          { { 0, 17, {}, lexical } } },
        { "Chinese: a word of the dictionary segmentation",
          "开会",
          { "明天下午开会讨论", "开车" },
          {},
          {},
          10,
          2,
          { { 0, 104, {}, substring } } },
        { "higher lexical score first, whatever the candidate order",
          "apple pie",
          { "apple", "apple pie", "pie" },
          {},
          {},
          10,
          2,
          { { 1, 113, {}, substring }, { 0, 7, {}, lexical }, { 2, 5, {}, lexical } } },
        { "equal lexical score: relative -0.2 comes before an absent one",
          "alpha",
          { "alpha one", "alpha two" },
          QList<double> { 1, 0, 0, 0 },
          { std::nullopt, QList<double> { -1, 2, 4, 2 } },
          10,
          2,
          { { 1, 107, -0.2, substring }, { 0, 107, {}, substring } } },
        { "equal relative scores keep candidate order",
          "alpha",
          { "alpha one", "alpha two" },
          QList<double> { 1, 0 },
          { QList<double> { 3, 4 }, QList<double> { 3, 4 } },
          10,
          2,
          { { 0, 107, 0.6 - 1.0, substring }, { 1, 107, 0.6 - 1.0, substring } } },
        { "no query vector: no relative score, nothing similarity-only",
          "alpha",
          { "alpha two", "alpha one", "zzz" },
          std::nullopt,
          { axis(0), axis(0), axis(0) },
          10,
          2,
          { { 0, 107, {}, substring }, { 1, 107, {}, substring } } },
        { "the cap of 2 goes to the first candidates in order, not the most similar",
          "qqq",
          { "aaa", "bbb", "ccc", "ddd" },
          towardAll,
          { axis(0), axis(1), axis(2), rows01 },
          10,
          2,
          { { 0, 0, 0.5, semanticOnly }, { 1, 0, 0.5, semanticOnly } } },
        { "with room for all, the similarity-only matches sort by relative score",
          "qqq",
          { "aaa", "bbb", "ccc", "ddd" },
          towardAll,
          { axis(0), axis(1), axis(2), rows01 },
          10,
          5,
          { { 3, 0, 1.0 / std::sqrt(2.0), semanticOnly },
            { 0, 0, 0.5, semanticOnly },
            { 1, 0, 0.5, semanticOnly },
            { 2, 0, 0.5, semanticOnly } } },
        { "a cap of 0 admits nothing on similarity",
          "qqq",
          { "aaa", "bbb" },
          towardAll,
          { axis(0), axis(1) },
          10,
          0,
          {} },
        { "a relative score of exactly 0.03 is not enough",
          "qqq",
          { "aaa" },
          QList<double> { 1, 0, 0, 0, 0, 0 },
          { QList<double> { 3, 99, 13, 4, 2, 1 } },
          10,
          2,
          {} },
        { "a relative score of 0.04 is",
          "qqq",
          { "aaa" },
          QList<double> { 1, 0, 0, 0, 0, 0 },
          { QList<double> { 4, 99, 13, 3, 2, 1 } },
          10,
          2,
          { { 0, 0, 0.04, semanticOnly } } },
        { "limit 0", "a", { "a", "ab" }, {}, {}, 0, 2, {} },
        { "a negative limit counts as 0", "a", { "a", "ab" }, {}, {}, -3, 2, {} },
        { "a limit below the number of matches cuts after ranking",
          "apple pie",
          { "pie", "apple pie" },
          {},
          {},
          1,
          2,
          { { 1, 113, {}, substring } } },
        { "a query vector with a NaN entry counts as absent",
          "qqq",
          { "aaa", "alpha qqq" },
          QList<double> { 1, nan, 1, 1, 0 },
          { axis(0), axis(0) },
          10,
          2,
          { { 1, 100 + 3 + 1, {}, substring } } },
        { "a candidate vector with an infinite entry has no relative score and no part in the "
          "baseline",
          "qqq",
          { "aaa", "bbb", "ccc" },
          towardAll,
          { QList<double> { inf, 0, 0, 0, 0 }, axis(1), axis(2) },
          10,
          2,
          { { 1, 0, 0.5, semanticOnly }, { 2, 0, 0.5, semanticOnly } } },
        { "vectors of another length are unrelated",
          "qqq",
          { "aaa", "bbb" },
          towardAll,
          { QList<double> { 1, 1 }, axis(1) },
          10,
          2,
          { { 1, 0, 0.5, semanticOnly } } },
    };

    for (const RankRow &row : rows) {
        SCOPED_TRACE(row.name);
        QList<SemanticCandidate> candidates;
        QHash<QUuid, QList<double>> vectors;
        for (int i = 0; i < row.texts.size(); ++i) {
            candidates.append({ idOf(i), row.texts[i] });
            // A row may list fewer vectors than texts. The candidates beyond the list get no
            // entry, just like those listed as nullopt.
            if (i < row.vectors.size() && row.vectors[i])
                vectors.insert(idOf(i), *row.vectors[i]);
        }
        // An entry for an id that is no candidate takes no part.
        vectors.insert(idOf(99), towardAll);
        // The stray vector under id 99 would show if it counted. Next to axis(1) and axis(2) the
        // pair cosines would be 0, 0.5 and 0.5, the baseline 0.5 instead of 0, and the expected
        // relative scores of 0.5 would fall to 0.
        const QList<ScoredMatch> matches = SemanticSearch::rankMatches(
            row.query, candidates, row.queryVector, vectors, row.limit, row.cap);
        // Must stop the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(matches.size(), row.expected.size());
        for (int k = 0; k < matches.size(); ++k) {
            SCOPED_TRACE(k);
            const Expected &want = row.expected[k];
            EXPECT_EQ(matches[k].id, idOf(want.candidate));
            // Compared exactly, since the lexical scores are sums of small whole numbers, which a
            // double holds without rounding.
            EXPECT_EQ(matches[k].lexicalScore, want.lexical);
            EXPECT_EQ(matches[k].kind, want.kind);
            // Presence is asserted first, as the comparison below dereferences both optionals.
            ASSERT_EQ(matches[k].relativeScore.has_value(), want.relative.has_value());
            if (want.relative) {
                EXPECT_NEAR(*matches[k].relativeScore, *want.relative, 1e-12);
            }
        }
    }
}

TEST(SemanticSearch, relativeScoresAreMeasuredAgainstTheCandidatesOwnBaseline)
{
    // Two candidates with vectors whose mutual cosine is 0.96: every relative score is its
    // cosine with the query minus 0.96; the query vector takes no part in the baseline.
    const QList<SemanticCandidate> candidates { { idOf(0), "alpha" }, { idOf(1), "alpha" } };
    const QHash<QUuid, QList<double>> vectors { { idOf(0), { 3, 4 } }, { idOf(1), { 4, 3 } } };
    // Both texts are equal and so are their lexical scores, which leaves the order to the relative
    // score. If the query did count in the baseline, the cosines 0.6, 0.8 and 0.96 would have the
    // median 0.8, and the scores would be 0 and -0.2.
    const QList<ScoredMatch> matches
        = SemanticSearch::rankMatches("alpha", candidates, QList<double> { 1, 0 }, vectors, 10, 2);
    ASSERT_EQ(matches.size(), 2);
    // The second candidate comes first, because its cosine with the query is 4/5 against 3/5. Both
    // relative scores are negative, and the candidates are still matches because their text
    // matches.
    EXPECT_EQ(matches[0].id, idOf(1));
    EXPECT_DOUBLE_EQ(*matches[0].relativeScore, 0.8 - 0.96);
    EXPECT_DOUBLE_EQ(*matches[1].relativeScore, 0.6 - 0.96);
}

TEST(SemanticSearch, caseRulesFollowTheLocale)
{
    // In Turkish, I folds to dotless ı: the lower-cased text still holds the query (score 100),
    // but the case-insensitive search in the locale does not find it (kind lexical).
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    const QList<ScoredMatch> turkish = SemanticSearch::rankMatches(
        "istanbul", { { idOf(0), "Istanbul" } }, std::nullopt, {}, 10, 2);
    icu::Locale::setDefault(previous, status);
    // Runs under the locale the process started with. The expected Substring kind holds only if
    // that one is not itself a locale with the Turkish rule for I.
    const QList<ScoredMatch> root = SemanticSearch::rankMatches(
        "istanbul", { { idOf(0), "Istanbul" } }, std::nullopt, {}, 10, 2);
    ASSERT_EQ(turkish.size(), 1);
    ASSERT_EQ(root.size(), 1);
    // The score comes from the lower-cased text and the kind from the search in the locale, so
    // only the kind may change between the two calls.
    EXPECT_EQ(turkish[0].lexicalScore, root[0].lexicalScore);
    EXPECT_GE(turkish[0].lexicalScore, 100);
    EXPECT_EQ(turkish[0].kind, SemanticHitKind::Lexical);
    EXPECT_EQ(root[0].kind, SemanticHitKind::Substring);
}

// Lower-triangular factor of a Gram matrix: vectors whose pair cosines are its entries.
QList<QList<double>> vectorsWithCosines(const double gram[4][4])
{
    // Cholesky factorisation: row i of `l` becomes vector i, and the dot product of rows i and j
    // gives back gram[i][j]. The diagonal of 1 makes each row a unit vector, so these dot products
    // are already the cosines. The matrix must be symmetric and positive definite, or the square
    // root below meets zero or a negative number.
    double l[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j <= i; ++j) {
            double s = gram[i][j];
            // Takes off what the columns before j already contribute to the product. Rows are
            // filled from the top and each from the left, so the entries read here are final. For
            // the matrix below, row 0 is (1, 0, 0, 0) and row 1 starts with 0.1 and sqrt(0.99).
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
        }
    }
    QList<QList<double>> vectors;
    for (int i = 0; i < 4; ++i)
        vectors.append({ l[i][0], l[i][1], l[i][2], l[i][3] });
    return vectors;
}

TEST(SemanticSearch, baselineTable)
{
    // The six values above the diagonal are 0.1, 0.2, 0.3, 0.5, 0.6 and 0.9. The middle two are
    // 0.3 and 0.5, whose mean is the expected 0.4.
    const double gram[4][4] = { { 1.0, 0.1, 0.2, 0.3 },
                                { 0.1, 1.0, 0.5, 0.6 },
                                { 0.2, 0.5, 1.0, 0.9 },
                                { 0.3, 0.6, 0.9, 1.0 } };
    struct Row {
        const char *name;
        QList<QList<double>> vectors;
        double expected;
    };
    // With three vectors the cosines are 0, 0.707 and 0.707, so the middle one is 0.707. In the
    // last row the real pairs give 1, 0 and 0, with median 0. Counting each vector with itself
    // would add three more ones and move the median to 1. Where no usable pair is left, the
    // baseline is 0.
    const std::vector<Row> rows = {
        { "four vectors, six cosines 0.1 … 0.9: the mean of the middle two",
          vectorsWithCosines(gram), 0.4 },
        { "three vectors: the middle of three cosines",
          { { 1, 0 }, { 0, 1 }, { 1, 1 } },
          1.0 / std::sqrt(2.0) },
        { "two vectors: their cosine", { { 3, 4 }, { 4, 3 } }, 0.96 },
        { "one vector", { { 3, 4 } }, 0.0 },
        { "no vector", {}, 0.0 },
        { "a zero vector has no similarity", { { 3, 4 }, { 0, 0 } }, 0.0 },
        { "an empty vector has none either", { { 3, 4 }, {} }, 0.0 },
        { "vectors of different lengths form no pair", { { 1, 0 }, { 1, 0, 0 } }, 0.0 },
        { "vectors with NaN or infinite entries take no part",
          { { 3, 4 }, { nan, 1 }, { 4, 3 }, { inf, 0 } },
          0.96 },
        { "a vector never pairs with itself: equal vectors pair with each other",
          { { 1, 0 }, { 1, 0 }, { 0, 1 } },
          0.0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Needs a tolerance because the vectors from the factorisation give their cosines back
        // only up to rounding.
        EXPECT_NEAR(SemanticSearch::baseline(row.vectors), row.expected, 1e-12);
    }
}

TEST(SemanticSearch, wordTokensTable)
{
    struct Row {
        QString text;
        QStringList expected;
    };
    // Tokens of one character are dropped, which is why "I", "に" and the lone letters "a" and "b"
    // do not appear. The rest is lower-cased, so "ÉCOLE" and "école" become one token, and an "e"
    // with a combining accent is joined into the single character. Chinese and Japanese have no
    // spaces to split at, so those rows depend on word segmentation.
    const std::vector<Row> rows = {
        { "I baked an apple pie", { "baked", "an", "apple", "pie" } },
        { "我们明天开会", { "我们", "明天", "开会" } },
        { "東京に行きます", { "東京", "行き", "ます" } },
        { "Meeting 明天 3pm", { "meeting", "明天", "3pm" } },
        { "a -- b ... !!", {} },
        { "ÉCOLE école", { "école" } },
        { "e\u0301cole", { "\u00e9cole" } },
        { "", {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Sets, so neither the order of the tokens nor how often they occur in the text matters.
        const QSet<QString> expected(row.expected.begin(), row.expected.end());
        EXPECT_EQ(SemanticSearch::wordTokens(row.text), expected);
    }
}

TEST(SemanticSearch, characterBigramsTable)
{
    struct Row {
        QString text;
        QStringList expected;
    };
    // Spaces, punctuation and emoji are taken out before the pairs are formed, so a pair can reach
    // across them: "12 3" gives "12" and "23", and "ab ab" is read as "abab". Case is kept, as
    // "A-b" gives "Ab", so a caller who wants caseless pairs has to lower-case the text first. A
    // letter and its combining accent count as one character.
    const std::vector<Row> rows = {
        { "ab c", { "ab", "bc" } },
        { "a", {} },
        { "", {} },
        { "A-b", { "Ab" } },
        { "你好，世界", { "你好", "好世", "世界" } },
        { "e\u0301x", { "\u00e9x" } },
        { "12 3", { "12", "23" } },
        { "😀a😀b", { "ab" } },
        { "ab ab", { "ab", "ba" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const QSet<QString> expected(row.expected.begin(), row.expected.end());
        EXPECT_EQ(SemanticSearch::characterBigrams(row.text), expected);
    }
}

TEST(SemanticSearch, cosineSimilarityTable)
{
    struct Row {
        const char *name;
        QList<double> a, b;
        // nullopt means that no cosine exists, which differs from 0.0 for orthogonal vectors: the
        // one is left out of a median, the other counts in it.
        std::optional<double> expected;
    };
    // In the overflow row each entry is finite, but 1e200 squared is 1e400, beyond the largest
    // double of about 1.8e308. The sum of squares becomes infinite, and the answer must be nullopt
    // rather than a NaN or a wrong number.
    const std::vector<Row> rows = {
        { "empty", {}, {}, std::nullopt },
        { "different lengths", { 1 }, { 1, 2 }, std::nullopt },
        { "a zero vector", { 0, 0 }, { 1, 2 }, std::nullopt },
        { "orthogonal", { 1, 0 }, { 0, 1 }, 0.0 },
        { "general", { 3, 4 }, { 4, 3 }, 0.96 },
        { "opposite", { 1, 2 }, { -1, -2 }, -1.0 },
        { "NaN entry", { nan, 1 }, { 1, 1 }, std::nullopt },
        { "infinite entry", { inf, 1 }, { 1, 1 }, std::nullopt },
        { "entries whose squares overflow", { 1e200, 1e200 }, { 1e200, 1e200 }, std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<double> cosine = SemanticSearch::cosineSimilarity(row.a, row.b);
        // Stops on a mismatch, because the next step dereferences both values once the first is
        // known to be there.
        ASSERT_EQ(cosine.has_value(), row.expected.has_value());
        if (cosine) {
            EXPECT_NEAR(*cosine, *row.expected, 1e-15);
        }
    }
}

TEST(TextContainment, containmentTable)
{
    struct Row {
        const char *name;
        QString text, part;
        // `characters` is the expected result of the search that respects case, `caseless` that of
        // the search that does not. Both are set for each row, to show where the two agree and
        // where they part.
        bool characters, caseless;
    };
    // Both searches treat composed and decomposed accents as equal, and both refuse to match a
    // part of a character. "cafe" is not found in "cafe" plus a combining accent, because its last
    // letter there belongs to "é", and one person is not found inside a joined family emoji. Only
    // the caseless search lets "ß" match "SS" and the final sigma match the ordinary one. An empty
    // part is contained in nothing.
    const std::vector<Row> rows = {
        { "plain", "I baked an apple pie", "apple", true, true },
        { "case", "Apple", "apple", false, true },
        { "full case folding", "Straße", "STRASSE", false, true },
        { "Greek final sigma and accents", "ΣΊΣΥΦΟΣ", "σίσυφος", false, true },
        { "canonically equivalent forms", "caf\u00e9", "cafe\u0301", true, true },
        { "a match must end between characters", "cafe\u0301", "cafe", false, false },
        { "nor start inside one", "e\u0301", "\u0301", false, false },
        { "Chinese", "明天开会", "开会", true, true },
        { "inside a joined emoji", "👨‍👩‍👧", "👩", false, false },
        { "empty part", "abc", "", false, false },
        { "empty text", "", "a", false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextContainment::containsCharacters(row.text, row.part), row.characters);
        EXPECT_EQ(TextContainment::localizedCaseInsensitiveContains(row.text, row.part),
                  row.caseless);
    }
}

// The pair cosines of `vectors` as the plain computation lists them, ascending.
std::vector<double> allPairCosines(const std::vector<QList<double>> &vectors)
{
    std::vector<double> cosines;
    for (size_t i = 0; i < vectors.size(); ++i) {
        // Starts after i, so each pair is listed once and no vector is paired with itself.
        for (size_t j = i + 1; j < vectors.size(); ++j) {
            // Pairs without a cosine are left out altogether, so the list can be shorter than n *
            // (n - 1) / 2 when a vector is zero or not finite.
            if (const auto c = SemanticSearch::cosineSimilarity(vectors[i], vectors[j]))
                cosines.push_back(*c);
        }
    }
    std::sort(cosines.begin(), cosines.end());
    return cosines;
}

// Expects its input in ascending order. An empty list gives 0.0, the same value that baseline()
// gives when there is no pair.
double plainMedian(const std::vector<double> &sorted)
{
    if (sorted.empty())
        return 0.0;
    const size_t n = sorted.size();
    // For 21 values this takes index 10, for 6 values the mean of indexes 2 and 3. The tests
    // compare this result bit for bit, so writing the mean in another way could make them fail by
    // a rounding step.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
}

std::vector<QList<double>> randomVectors(std::mt19937_64 &random, int count, int length,
                                         int distinct = 0)
{
    std::normal_distribution<double> normal(0.2, 1.0);
    std::vector<QList<double>> vectors;
    for (int i = 0; i < count; ++i) {
        // With `distinct` above 0, only that many vectors are drawn and the rest repeat them in
        // turn: for 3, vector 3 equals vector 0 and vector 4 equals vector 1. Repeats draw no
        // random numbers.
        if (distinct > 0 && i >= distinct) {
            vectors.push_back(vectors[size_t(i % distinct)]);
            continue;
        }
        QList<double> v;
        for (int k = 0; k < length; ++k)
            v.append(normal(random));
        vectors.push_back(v);
    }
    return vectors;
}

// The members point into the lists in `vectors` and own nothing, so `vectors` must stay alive and
// unchanged for as long as they are in use.
std::vector<PairCosineMedian::Member> membersOf(const std::vector<QList<double>> &vectors)
{
    std::vector<PairCosineMedian::Member> members;
    for (const QList<double> &v : vectors) {
        // The length of each vector is worked out once here and handed over with it, as the caller
        // of summarize() has to supply it.
        double sum = 0.0;
        for (double x : v)
            sum += x * x;
        members.push_back({ v.constData(), v.size(), std::sqrt(sum) });
    }
    return members;
}

TEST(PairCosineMedian, summaryIsExactlyTheSortedPairCosines)
{
    // Small collect limits force the sampled band, the histogram narrowing and the pass over one
    // repeated value; several threads split the pairs.
    struct Row {
        const char *name;
        int count, length, distinct;
        // halfWidth sets how much of the sorted list around the middle the summary should keep,
        // and collectLimit how many cosines may be held at once.
        uint64_t halfWidth, collectLimit;
        unsigned threads;
    };
    // The number of pairs against collectLimit decides the path. 150 vectors make 11175 pairs, far
    // below 1 << 22, while 300 make 44850, far above 4000 or 1000. The row with three distinct
    // vectors has 19900 pairs but only about six different cosines, each repeated thousands of
    // times, so no narrower range of values could bring them under 500. Seven vectors make 21
    // pairs, and with a halfWidth of 0 the one in the middle must still be found.
    const std::vector<Row> rows = {
        { "all pairs held at once", 150, 7, 0, 40, 1 << 22, 1 },
        { "two vectors", 2, 3, 0, 5, 1 << 22, 1 },
        { "sampled band", 300, 5, 0, 100, 4000, 3 },
        { "narrowed from the histogram", 300, 5, 0, 2000, 1000, 4 },
        { "many equal cosines", 200, 4, 3, 50, 500, 2 },
        { "an odd number of pairs", 7, 16, 0, 0, 3, 1 },
        { "tile edges", 129, 33, 0, 10, 1 << 22, 2 },
    };
    // A fixed seed gives the same vectors on each run with a given standard library, so a failure
    // can be repeated. The rows share one generator, so adding or moving a row changes the vectors
    // of those after it.
    std::mt19937_64 random(7);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<QList<double>> vectors
            = randomVectors(random, row.count, row.length, row.distinct);
        const std::vector<double> sorted = allPairCosines(vectors);
        PairCosineMedian::Options options;
        options.halfWidth = row.halfWidth;
        options.collectLimit = row.collectLimit;
        options.threads = row.threads;
        const PairCosineMedian::Summary summary
            = PairCosineMedian::summarize(membersOf(vectors), options);
        ASSERT_EQ(summary.count, sorted.size());
        // Has to hold before the next line, which would otherwise read beyond the end of `sorted`.
        ASSERT_LE(summary.below + summary.window.size(), sorted.size());
        // The window is a gapless stretch of the sorted list, and `below` is the number of cosines
        // in front of it. Both must be right, as a shift by one rank would give another median.
        EXPECT_TRUE(std::equal(summary.window.begin(), summary.window.end(),
                               sorted.begin() + std::ptrdiff_t(summary.below)));
        ASSERT_TRUE(summary.median());
        EXPECT_EQ(*summary.median(), plainMedian(sorted)); // bit for bit
    }
}

TEST(PairCosineMedian, updatesGiveTheMedianOfTheChangedSet)
{
    std::mt19937_64 random(11);
    std::vector<QList<double>> vectors = randomVectors(random, 120, 6);
    PairCosineMedian::Options options;
    // 120 vectors make 7140 pairs, and a step replaces at most 119 of them. The window has to be
    // wide enough for the median to stay inside it through all 40 steps, as it is not built anew
    // in between.
    options.halfWidth = 400;
    PairCosineMedian::Summary summary = PairCosineMedian::summarize(membersOf(vectors), options);
    const auto cosinesWithOthers
        = [](const std::vector<QList<double>> &others, const QList<double> &v) {
              // These are the cosines that one vector adds to the set or takes away from it. They
              // are passed to update() in the order of the vectors, not sorted.
              std::vector<double> cosines;
              for (const QList<double> &other : others) {
                  if (const auto c = SemanticSearch::cosineSimilarity(v, other))
                      cosines.push_back(*c);
              }
              return cosines;
          };
    // The steps go round in threes: replace a vector, remove one, add one. The set thus returns to
    // 120 vectors after each round, and removal and addition are tested both together and alone.
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        std::vector<double> removed, added;
        if (step % 3 != 2) {
            const size_t at = size_t(random() % vectors.size());
            const QList<double> gone = vectors[at];
            vectors.erase(vectors.begin() + std::ptrdiff_t(at));
            // Computed after the erase, so that the vector is not paired with itself.
            removed = cosinesWithOthers(vectors, gone);
        }
        if (step % 3 != 1) {
            const QList<double> fresh = randomVectors(random, 1, 6)[0];
            // Comes after the removal and before the push_back, so the new vector is paired
            // neither with the one that just left nor with itself.
            added = cosinesWithOthers(vectors, fresh);
            vectors.push_back(fresh);
        }
        // The same summary is carried from step to step, so an error made in one update would
        // still be there in the next. A false result would mean that it can no longer be used,
        // hence the ASSERT.
        ASSERT_TRUE(PairCosineMedian::update(summary, removed, added));
        const std::vector<double> sorted = allPairCosines(vectors);
        ASSERT_EQ(summary.count, sorted.size());
        // Checks the whole window and not just the median, since a wrong value near its edge would
        // only show some steps later, once the middle had moved there.
        EXPECT_TRUE(std::equal(summary.window.begin(), summary.window.end(),
                               sorted.begin() + std::ptrdiff_t(summary.below)));
        ASSERT_TRUE(summary.median());
        EXPECT_EQ(*summary.median(), plainMedian(sorted));
    }
    // A value that was never there cannot be removed.
    EXPECT_FALSE(PairCosineMedian::update(
        summary, { summary.window[summary.window.size() / 2] + 1e-9 }, {}));
}

TEST(BaselineCache, followsTheCandidateVectorsExactly)
{
    std::mt19937_64 random(5);
    // Owns its vector, unlike BaselineCache::Candidate, which only points to one.
    struct Candidate {
        QUuid id;
        std::optional<QList<double>> vector;
    };
    std::vector<Candidate> set;
    for (int i = 0; i < 300; ++i)
        set.push_back({ QUuid::createUuid(), randomVectors(random, 1, 8)[0] });
    set[7].vector.reset(); // a note without a vector
    // One NaN entry makes the vector unusable although it is present. Together with the one taken
    // away above, 298 of the 300 candidates count at the start.
    set[11].vector = QList<double> { nan, 1, 1, 1, 1, 1, 1, 1 };

    using Answer = BaselineCache::LastAnswer;
    // `change` gets the set that the step before left behind and returns the next one, and
    // `answer` is the way the cache must then arrive at its value. The steps build on each other
    // and cannot be reordered.
    struct Step {
        const char *name;
        std::function<std::vector<Candidate>(std::vector<Candidate>)> change;
        Answer answer;
    };
    const auto fresh = [&] { return randomVectors(random, 1, 8)[0]; };
    // The set as it stood after the one edited vector. Later steps start from it instead of from
    // their argument, which by then lacks some candidates.
    std::vector<Candidate> full;
    // The four answers follow from how the set differs from the one the cache keeps. The same set
    // is reused, a set that only lacks some vectors is derived, a few new or edited vectors lead
    // to an update, and large changes or a repeated id to a rebuild. A derived answer leaves the
    // kept set as it was, which is why bringing all candidates back counts as reused.
    const std::vector<Step> steps = {
        { "first call", [](auto c) { return c; }, Answer::rebuilt },
        { "nothing changed", [](auto c) { return c; }, Answer::reused },
        { "one vector edited",
          [&](auto c) {
              c[3].vector = fresh();
              full = c;
              return c;
          },
          Answer::updated },
        { "one left out, as for related notes",
          [&](auto) {
              auto c = full;
              c.erase(c.begin() + 40);
              return c;
          },
          Answer::derived },
        { "two others left out instead",
          [&](auto) {
              auto c = full;
              // The higher index goes first, so that the second erase still hits the candidate
              // meant by 12.
              c.erase(c.begin() + 41);
              c.erase(c.begin() + 12);
              return c;
          },
          Answer::derived },
        { "all back in: the kept set itself", [&](auto) { return full; }, Answer::reused },
        { "one left out while another is edited",
          [&](auto) {
              auto c = full;
              c[5].vector = fresh();
              // Removes the neighbour of the edited candidate and not the edited one, which would
              // undo the change.
              c.erase(c.begin() + 6);
              return c;
          },
          Answer::updated },
        { "a few added",
          [&](auto c) {
              // Inserting at the front moves each older candidate to a new position. The expected
              // update shows that candidates are matched by id, since by position nearly all of
              // them would look changed.
              for (int i = 0; i < 5; ++i)
                  c.insert(c.begin(), Candidate { QUuid::createUuid(), fresh() });
              return c;
          },
          Answer::updated },
        { "a vector dropped",
          [](auto c) {
              // The candidate stays in the list and only its vector goes. For the baseline that is
              // the same as leaving it out, so the answer is derived.
              c[20].vector.reset();
              return c;
          },
          Answer::derived },
        { "a vector turned broken",
          [](auto c) {
              // The set of usable vectors shrinks here just as in the step before, but the
              // candidate still has a vector, and a different one. That counts as an edit, so the
              // answer is updated and not derived.
              c[21].vector = QList<double>(8, inf);
              return c;
          },
          Answer::updated },
        { "most replaced",
          [&](auto c) {
              // Every second of the 304 candidates gets a new vector, 152 in all, which is too
              // many changes to be worked in one at a time.
              for (size_t i = 0; i < c.size(); i += 2)
                  c[i].vector = fresh();
              return c;
          },
          Answer::rebuilt },
        { "an id twice",
          [](auto c) {
              // Two entries now share an id, so the id no longer tells which one is meant. The
              // next step passes the same set with the duplicate still in it and must be rebuilt
              // as well, not reused.
              c.push_back(c[30]);
              return c;
          },
          Answer::rebuilt },
        { "after the duplicate", [](auto c) { return c; }, Answer::rebuilt },
    };
    // One cache serves all steps, because each expected answer depends on what the calls before it
    // left there.
    BaselineCache cache;
    std::vector<Candidate> current = set;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        current = step.change(current);
        std::vector<BaselineCache::Candidate> candidates;
        std::vector<QList<double>> plain;
        for (const Candidate &c : current) {
            // Points into `current`, which stays unchanged until the next step replaces it. A null
            // pointer stands for a candidate without a vector.
            candidates.push_back({ c.id, c.vector ? &*c.vector : nullptr });
            if (c.vector)
                plain.push_back(*c.vector);
        }
        std::vector<const BaselineCache::Member *> members;
        const double value = cache.baseline(candidates, members);
        EXPECT_EQ(cache.lastAnswer(), step.answer);
        // The expected value is computed afresh from the full set in each step, whichever answer
        // the cache gave. Broken vectors are in `plain` too, and allPairCosines() skips their
        // pairs.
        EXPECT_EQ(value, plainMedian(allPairCosines(plain))); // bit for bit
        // The cache fills one slot for each candidate, in the order they were passed, including
        // those that take no part.
        ASSERT_EQ(members.size(), current.size());
        for (size_t i = 0; i < current.size(); ++i) {
            // A vector has a cosine with itself only if it is not zero and its sum of squares is
            // finite, which makes this a short test for a usable one.
            const bool usable = current[i].vector
                && SemanticSearch::cosineSimilarity(*current[i].vector, *current[i].vector);
            // An unusable vector gets a null slot, so a caller has to test the pointer before
            // using it.
            ASSERT_EQ(members[i] != nullptr, usable);
            if (members[i]) {
                // Would catch a slot that still shows the vector from before an edit, or one that
                // belongs to another candidate.
                EXPECT_EQ(members[i]->vector, *current[i].vector);
            }
        }
    }
}

} // namespace
