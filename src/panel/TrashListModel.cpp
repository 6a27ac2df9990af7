/*
 * Flattens the note store's trash sections into one list of rows and serves them to a view. A new
 * root state, or a new store on it, leads to connectStore, which moves the signal connections to
 * the current store and then rebuilds. Rebuilding reads the clock, collects the rows afresh and
 * hands them to replaceRows. Restoring goes only to the store, and the list follows through the
 * store's signals.
 */
#include "panel/TrashListModel.h"

#include "format/NoteFormatting.h"
#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/Rebind.h"

TrashListModel::TrashListModel(QObject *parent)
    : RowListModel(parent)
{
}

void TrashListModel::setRootState(PanelRootState *state)
{
    if (!rebind(m_rootState, state, this))
        return;
    if (state)
        connect(state, &PanelRootState::noteStoreChanged, this, &TrashListModel::connectStore);
    emit rootStateChanged();
    connectStore();
}

void TrashListModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    rebuild();
}

NoteStore *TrashListModel::noteStore() const
{
    return m_rootState ? m_rootState->noteStore() : nullptr;
}

void TrashListModel::connectStore()
{
    // Without this the former store would keep triggering rebuilds, and a store announced twice
    // would trigger two per change.
    if (m_connected)
        disconnect(m_connected, nullptr, this, nullptr);
    m_connected = noteStore();
    if (m_connected) {
        connect(m_connected, &NoteStore::trashChanged, this, &TrashListModel::rebuild);
        connect(m_connected, &NoteStore::notesChanged, this, &TrashListModel::rebuild);
    }
    rebuild();
}

void TrashListModel::rebuild()
{
    // Read before the rows change, because day titles asked for during replaceRows already use it.
    m_now = m_clock();
    QList<Row> next;
    if (const NoteStore *store = noteStore())
        for (const DaySection &section : store->trashDaySections())
            for (const Note &note : section.notes)
                next.append({ note, section.day });

    const bool wasEmpty = m_rows.isEmpty();
    // A row is the same only if note id and day both match.
    replaceRows(m_rows, std::move(next),
                [](const Row &a, const Row &b) { return a.note.id == b.note.id && a.day == b.day; });
    // Going from 0 to 3 rows signals, from 3 to 2 does not.
    if (wasEmpty != m_rows.isEmpty())
        emit emptyChanged();
}

int TrashListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrashListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case NoteIdRole:
        return row.note.id.toString(QUuid::WithoutBraces);
    case TextRole:
        return row.note.text;
    case TimeTextRole:
        return NoteFormatting::timeString(row.note.createdAt);
    case QuoteRole:
        return row.note.quote.value_or(QString());
    case HasQuoteRole:
        // Tells a missing quote from an empty one, which QuoteRole returns alike.
        return row.note.quote.has_value();
    case DayTitleRole:
        return NoteFormatting::dayTitle(row.day, m_now);
    default:
        return {};
    }
}

QHash<int, QByteArray> TrashListModel::roleNames() const
{
    return {
        { NoteIdRole, "noteId" }, { TextRole, "text" },         { TimeTextRole, "timeText" },
        { QuoteRole, "quote" },   { HasQuoteRole, "hasQuote" }, { DayTitleRole, "dayTitle" },
    };
}

void TrashListModel::restore(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (NoteStore *store = noteStore())
        store->restore(m_rows[row].note.id);
}
