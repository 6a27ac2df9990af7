/*
 * Turns the root state's reminders into list rows and answers the view's role queries and row
 * actions. A new root state or a swapped store leads to connectStores(), which moves the signal
 * connections and then calls rebuild(). That reads the clock once, splits the reminders, hands the
 * new rows to replaceRows() and signals changes of the empty and denied flags. data() formats
 * times against the stored moment but looks the note's text up in the store on each call.
 */
#include "panel/ReminderListModel.h"

#include "format/L10n.h"
#include "format/NoteFormatting.h"
#include "notes/NoteStore.h"
#include "panel/PanelRootState.h"
#include "panel/Rebind.h"
#include "reminders/ReminderStore.h"

namespace {

QString filled(const QString &format, const QString &value)
{
    QString result = format;
    // Only the first placeholder is filled: "已过期 · %@" with "昨天 09:00" gives "已过期 · 昨天 09:00". A
    // format without one is returned unchanged and the value is dropped.
    const qsizetype at = result.indexOf(u"%@");
    if (at >= 0)
        result.replace(at, 2, value);
    return result;
}

} // namespace

ReminderListModel::ReminderListModel(QObject *parent)
    : RowListModel(parent)
{
}

void ReminderListModel::setRootState(PanelRootState *state)
{
    if (!rebind(m_rootState, state, this))
        return;
    if (state) {
        connect(state, &PanelRootState::noteStoreChanged, this, &ReminderListModel::connectStores);
        connect(state, &PanelRootState::reminderStoreChanged, this,
                &ReminderListModel::connectStores);
    }
    emit rootStateChanged();
    // Also runs for a null state: both stores are then null and the rebuild empties the list.
    connectStores();
}

void ReminderListModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    rebuild();
}

NoteStore *ReminderListModel::noteStore() const
{
    return m_rootState ? m_rootState->noteStore() : nullptr;
}

ReminderStore *ReminderListModel::reminderStore() const
{
    return m_rootState ? m_rootState->reminderStore() : nullptr;
}

void ReminderListModel::connectStores()
{
    // The root state already returns the new stores here, so the old ones have to be remembered
    // separately. Both are disconnected even if only one was swapped; otherwise the unchanged one
    // would be connected twice and rebuild twice per change.
    if (m_connectedNotes)
        disconnect(m_connectedNotes, nullptr, this, nullptr);
    if (m_connectedReminders)
        disconnect(m_connectedReminders, nullptr, this, nullptr);
    m_connectedNotes = noteStore();
    m_connectedReminders = reminderStore();
    // The second lines follow the notes' texts; the rows follow the reminders.
    if (m_connectedNotes)
        connect(m_connectedNotes, &NoteStore::notesChanged, this, &ReminderListModel::rebuild);
    if (m_connectedReminders) {
        connect(m_connectedReminders, &ReminderStore::remindersChanged, this,
                &ReminderListModel::rebuild);
        connect(m_connectedReminders, &ReminderStore::authorizationStatusChanged, this,
                &ReminderListModel::rebuild);
    }
    rebuild();
}

bool ReminderListModel::notificationsDenied() const
{
    return m_denied;
}

void ReminderListModel::rebuild()
{
    const ReminderStore *store = reminderStore();
    // One reading serves the whole rebuild, and data() reuses it, so a row's time text agrees with
    // the side of the split it is on.
    m_now = m_clock();
    QList<Row> upcoming;
    QList<Row> expired;
    if (store) {
        for (const Reminder &reminder : store->reminders()) {
            // A reminder due exactly now is already expired: at 09:00:00 one set for 09:00:00 goes
            // to the second list, one for 09:00:01 to the first.
            if (reminder.fireAt > m_now)
                upcoming.append({ reminder, false });
            else
                expired.append({ reminder, true });
        }
    }
    QList<Row> next = upcoming + expired;

    const bool wasEmpty = m_rows.isEmpty();
    // A row is identified by reminder id and side of the split together, so a reminder that has
    // expired since the last rebuild counts as a different row, not as an update of the old one.
    replaceRows(m_rows, std::move(next),
                [](const Row &a, const Row &b) { return a.reminder.id == b.reminder.id && a.expired == b.expired; });
    if (wasEmpty != m_rows.isEmpty())
        emit emptyChanged();

    // Without a reminder store this is false, so removing the store also withdraws the denied
    // state.
    const bool denied
        = store && store->authorizationStatus() == NotificationAuthorizationStatus::denied;
    if (denied != m_denied) {
        m_denied = denied;
        emit notificationsDeniedChanged();
    }
}

int ReminderListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

std::optional<QString> ReminderListModel::secondLine(const Reminder &reminder,
                                                     const NoteStore *notes)
{
    // No text comes back in three cases: no store, no live note with that id, or a note whose text
    // equals the reminder's.
    if (!notes)
        return std::nullopt;
    // Only the live notes: a trashed note's text is not shown.
    for (const Note &note : notes->notes()) {
        if (note.id == reminder.noteID) {
            if (note.text == reminder.text)
                return std::nullopt;
            return note.text;
        }
    }
    return std::nullopt;
}

QVariant ReminderListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case ReminderIdRole:
        return row.reminder.id.toString(QUuid::WithoutBraces);
    case NoteIdRole:
        return row.reminder.noteID.toString(QUuid::WithoutBraces);
    case TimeTextRole: {
        const QString time = NoteFormatting::reminderTimeString(row.reminder.fireAt, m_now);
        return row.expired ? filled(L10n::localized(u"已过期 · %@"_qs), time) : time;
    }
    case TextRole:
        return row.reminder.text;
    case NoteTextRole:
        return secondLine(row.reminder, noteStore()).value_or(QString());
    case ExpiredRole:
        return row.expired;
    case SectionRole:
        return row.expired ? u"expired"_qs : u"upcoming"_qs;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReminderListModel::roleNames() const
{
    return {
        { ReminderIdRole, "reminderId" }, { NoteIdRole, "noteId" },
        { TimeTextRole, "timeText" },     { TextRole, "text" },
        { NoteTextRole, "noteText" },     { ExpiredRole, "expired" },
        { SectionRole, "section" },
    };
}

void ReminderListModel::open(int row)
{
    // The row number comes from outside and may be out of date after a rebuild, so it is checked
    // before indexing.
    if (row < 0 || row >= m_rows.size() || !m_rootState)
        return;
    m_rootState->reminderOpened(m_rows[row].reminder.noteID);
}

void ReminderListModel::cancel(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // m_rows is left alone here; it changes only in rebuild(), which the store's signals trigger.
    if (ReminderStore *store = reminderStore())
        store->cancelReminder(m_rows[row].reminder.id);
}
