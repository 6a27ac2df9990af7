#pragma once
// How a list page's rows changed between two rebuilds, so that a removal (a cancelled reminder,
// a restored note) is told to the view as a removal and the list keeps its scroll position; any
// other change is a reset. The functions are pure; RowListModel applies them to a list model on
// the main thread.

#include <QAbstractListModel>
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

// What `replaceRows` asks of the model: the model's own (protected) begin/end calls.
enum class Step { BeginRemove, EndRemove, BeginReset, EndReset, DataChanged };

// Makes `next` the model's `rows`: as removals of whole runs when `next` is `rows` less some rows,
// telling the rest that their data may have changed (texts and times follow the notes and the
// clock); as a reset otherwise. `step(kind, first, last)` runs the model's begin/end calls.
template <class Row, class Same, class StepFunction>
void replaceRows(QList<Row> &rows, QList<Row> next, Same same, StepFunction step)
{
    const auto removed = removedRuns(rows, next, same);
    if (!removed) {
        step(Step::BeginReset, 0, 0);
        rows = std::move(next);
        step(Step::EndReset, 0, 0);
        return;
    }
    for (const auto &[first, last] : *removed) {
        step(Step::BeginRemove, first, last);
        rows.remove(first, last - first + 1);
        step(Step::EndRemove, first, last);
    }
    rows = std::move(next);
    if (!rows.isEmpty())
        step(Step::DataChanged, 0, int(rows.size()) - 1);
}

} // namespace ListRowChanges

// A list model whose rows are rebuilt whole: replaceRows tells the view what happened to them.
class RowListModel : public QAbstractListModel {
protected:
    using QAbstractListModel::QAbstractListModel;

    template <class Row, class Same> void replaceRows(QList<Row> &rows, QList<Row> next, Same same)
    {
        ListRowChanges::replaceRows(rows, std::move(next), same,
                                    [this](ListRowChanges::Step step, int first, int last) {
                                        applyStep(step, first, last);
                                    });
    }

private:
    void applyStep(ListRowChanges::Step step, int first, int last)
    {
        switch (step) {
        case ListRowChanges::Step::BeginRemove:
            beginRemoveRows({}, first, last);
            break;
        case ListRowChanges::Step::EndRemove:
            endRemoveRows();
            break;
        case ListRowChanges::Step::BeginReset:
            beginResetModel();
            break;
        case ListRowChanges::Step::EndReset:
            endResetModel();
            break;
        case ListRowChanges::Step::DataChanged:
            emit dataChanged(index(first), index(last));
            break;
        }
    }
};
