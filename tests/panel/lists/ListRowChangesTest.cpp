/*
 * Feeds letters as list items to removedRuns and compares the result with a table of runs, for
 * changes that removals alone explain and for changes that they do not.
 */
#include "panel/ListRowChanges.h"

#include <gtest/gtest.h>

#include <QString>

using Runs = QList<std::pair<int, int>>;

TEST(ListRowChanges, RemovalsAreRunsFromTheEndAnythingElseIsNone)
{
    struct Row {
        const char *before;
        const char *after;
        // A pair holds the first and last removed index of the old list, both inclusive. From
        // abcdef to adf, e (4) goes first, then b and c (1 to 2), so the lower indices stay valid
        // while rows are taken out. An empty list means no change.
        std::optional<Runs> runs;
    };
    const Row rows[] = {
        { "abc", "abc", Runs {} },
        { "abc", "ac", Runs { { 1, 1 } } },
        { "abcdef", "adf", Runs { { 4, 4 }, { 1, 2 } } },
        { "abc", "", Runs { { 0, 2 } } },
        { "", "", Runs {} },
        { "abc", "abcd", std::nullopt }, // an insertion
        { "abc", "acb", std::nullopt }, // a move
        { "abc", "axc", std::nullopt },
        { "", "a", std::nullopt },
    };
    const auto same = [](QChar a, QChar b) { return a == b; };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.before) + " -> " + row.after);
        const QString before = QString::fromLatin1(row.before);
        const QString after = QString::fromLatin1(row.after);
        const QList<QChar> a(before.begin(), before.end());
        const QList<QChar> b(after.begin(), after.end());
        EXPECT_EQ(ListRowChanges::removedRuns(a, b, same), row.runs);
    }
}
