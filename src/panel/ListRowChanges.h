#pragma once
// How a list page's rows changed between two rebuilds, so that a removal (a cancelled reminder,
// a restored note) is told to the view as a removal and the list keeps its scroll position; any
// other change is a reset. Pure functions, any thread.

#include <QList>

#include <algorithm>

#include <optional>
#include <utility>

namespace ListRowChanges {

// When `after` is `before` with some rows taken out (same identity by `same`, same order), those
// rows as runs {first, last} of `before`, last run first, so each can be removed in turn without
// shifting the rest; none when `after` differs in any other way.
template <class Row, class Same>
std::optional<QList<std::pair<int, int>>> removedRuns(const QList<Row> &before,
                                                      const QList<Row> &after, Same same)
{
    QList<std::pair<int, int>> runs;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (kept < after.size() && same(before[i], after[kept])) {
            ++kept;
            continue;
        }
        if (!runs.isEmpty() && runs.last().second == i - 1)
            runs.last().second = int(i);
        else
            runs.append({ int(i), int(i) });
    }
    if (kept != after.size())
        return std::nullopt;
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace ListRowChanges
