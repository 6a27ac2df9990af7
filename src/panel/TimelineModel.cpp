/*
 * Lists the notes matching the root state's draft, grouped by day, and falls back to semantic
 * matches when the draft finds none. Signals of the root state drive it: rebuild() computes the
 * rows and applyRows() passes them to the view as single changes or as a reset. data() answers
 * from those rows and from indexes of live notes, replies and reminders, which are dropped on a
 * change and built again on the next lookup. Clicks, menu actions and jumps arrive with a note id
 * as text and end in the root state or a store; a jump also tints its target through a chain of
 * timers.
 */
#include "panel/TimelineModel.h"

#include "format/L10n.h"
#include "format/NoteFormatting.h"
#include "notes/NoteStore.h"
#include "panel/NoteStyle.h"
#include "panel/PanelRootState.h"
#include "reminders/ReminderStore.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSet>
#include <QStyleHints>

namespace {

// How long the target of a jump keeps its tint before the fade starts.
const int kFlashMilliseconds = 500;

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

TimelineModel::TimelineModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_openLink([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        // Emptied before edit() runs, so the click is used up whatever the edit sets off.
        const QString id = std::exchange(m_pendingClick, QString());
        edit(id);
    });
    connect(NoteStyle::instance(), &NoteStyle::changed, this, &TimelineModel::restyled);
}

TimelineModel::~TimelineModel() = default;

void TimelineModel::setRootState(PanelRootState *state)
{
    if (state == m_rootState)
        return;
    // Drops just the connections made to the previous state, which may live on; the constructor's
    // connections stay.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_rootState = state;
    if (state) {
        m_connections
            << connect(state, &PanelRootState::draftChanged, this, &TimelineModel::rebuild)
            << connect(state, &PanelRootState::noteStoreChanged, this, &TimelineModel::storeChanged)
            << connect(state, &PanelRootState::reminderStoreChanged, this,
                       &TimelineModel::remindersChanged)
            << connect(state, &PanelRootState::editingIdChanged, this,
                       &TimelineModel::editingChanged)
            << connect(state, &PanelRootState::jumpTargetIdChanged, this,
                       &TimelineModel::jumpTargetChanged)
            // The stores' own signals, relayed by the root state.
            << connect(state, &PanelRootState::storesChanged, this, &TimelineModel::storeChanged);
    }
    // Needs no tint signal of its own: storeChanged() below ends in a reset or in a dataChanged
    // over all rows. Without a state it also empties the list, as store() is then null.
    m_editingId = state ? state->editingId() : std::nullopt;
    emit rootStateChanged();
    storeChanged();
}

NoteStore *TimelineModel::store() const
{
    return m_rootState ? m_rootState->noteStore() : nullptr;
}

ReminderStore *TimelineModel::reminders() const
{
    return m_rootState ? m_rootState->reminderStore() : nullptr;
}

// --- Rows ---------------------------------------------------------------------------------

void TimelineModel::storeChanged()
{
    // Both indexes go, because storesChanged does not say which store changed. The live index
    // holds positions in the store's list, which a change may shift.
    m_indexesValid = false;
    m_remindersValid = false;
    rebuild();
}

void TimelineModel::remindersChanged()
{
    // Reminders decide neither which notes are listed nor their order, so the rows stay and two
    // roles are read again.
    m_remindersValid = false;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                         { HasReminderRole, ReminderHelpRole });
}

void TimelineModel::rebuild()
{
    NoteStore *notes = store();
    const QString query = m_rootState ? m_rootState->draft() : QString();
    // A new filter is a new list; a store change within one filter is told as changes.
    m_queryChanged = query != m_query;
    // Set before the rows are applied, since data() highlights with m_query as soon as the view
    // reads a row.
    m_query = query;
    if (!notes) {
        applyRows({}, {}, {}, false);
        return;
    }
    QList<DaySection> sections = notes->daySections(m_query);
    QHash<QUuid, SemanticHitKind> kinds;
    bool fallback = false;
    // The fallback needs a draft that finds nothing in a store that has notes; an empty store
    // stays an empty list.
    if (sections.isEmpty() && !notes->notes().isEmpty()) {
        const QList<SemanticHit> hits = notes->semanticMatches(m_query, 20);
        if (!hits.isEmpty()) {
            fallback = true;
            // The first hit of a note decides how it was found.
            for (const SemanticHit &hit : hits)
                if (!kinds.contains(hit.id()))
                    kinds.insert(hit.id(), hit.kind);
            // The hits go through the same grouping by day, so the code below treats both kinds of
            // result alike.
            sections = notes->daySections(hits);
        }
    }
    QList<Note> rows;
    QList<QDateTime> rowDays;
    qsizetype total = 0;
    for (const DaySection &section : std::as_const(sections))
        total += section.notes.size();
    rows.reserve(total);
    rowDays.reserve(total);
    // Flattens the sections into two parallel lists: rowDays[i] is the day of rows[i]. Sections of
    // 2 and 3 notes give 5 rows with the days d1, d1, d2, d2, d2.
    for (const DaySection &section : std::as_const(sections)) {
        for (const Note &note : section.notes) {
            rows.append(note);
            rowDays.append(section.day);
        }
    }
    applyRows(std::move(rows), std::move(rowDays), std::move(kinds), fallback);
}

void TimelineModel::applyRows(QList<Note> rows, QList<QDateTime> days,
                              QHash<QUuid, SemanticHitKind> kinds, bool fallback)
{
    // Marked stale before the change and again after it: a slot that looks up a row while the
    // change is under way would build the index from half-changed rows.
    m_rowIndexValid = false;
    // Titles are worked out against the current time, so each rebuild discards them.
    m_dayTitles.clear();
    // The kinds and the fallback flag must be in place before the rows change, because the view
    // may ask for them during the signals below.
    m_kinds = std::move(kinds);
    m_fallback = fallback;
    if (!applyAsChanges(rows, days)) {
        beginResetModel();
        // The lists can be moved from here: applyAsChanges() only read them, and when it refuses
        // it has not yet touched m_rows.
        m_rows = std::move(rows);
        m_rowDays = std::move(days);
        endResetModel();
        m_rowIndexValid = false;
        emit listReplaced();
    }
    m_rowIndexValid = false;
    emit rowsRebuilt();
}

// A store change that only removed or added notes (a deletion, a new note) reaches the view as
// removals and insertions, so it keeps its scroll position; rows whose order changed, or a
// different query, reset the list.
bool TimelineModel::applyAsChanges(const QList<Note> &rows, const QList<QDateTime> &days)
{
    // Each refusal in this method comes before the first removal, so false means m_rows is still
    // the old list and a reset can follow.
    if (m_queryChanged || m_rows.isEmpty() || rows.isEmpty())
        return false;
    QHash<QUuid, qsizetype> newPosition;
    newPosition.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        newPosition.insert(rows[i].id, i);
    // The kept notes must have rising positions in the new list. Old A B C against new A X C gives
    // 0 and 2, which passes; old A B against new B A gives 1 and then 0, which is refused.
    // Starting at -1 lets position 0 pass.
    qsizetype last = -1;
    qsizetype kept = 0;
    for (const Note &note : std::as_const(m_rows)) {
        const auto found = newPosition.constFind(note.id);
        if (found == newPosition.constEnd())
            continue;
        if (*found <= last)
            return false;
        last = *found;
        ++kept;
    }
    // Mostly new rows: a reset is as good and cheaper.
    if (kept == 0)
        return false;
    // Goes from the end, so a removal does not shift the rows still to be visited.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (newPosition.contains(m_rows[i].id))
            continue;
        // Widens the removal to the whole run of vanished rows. Old A B C D with new A D stops at
        // C (2), widens to B (1) and removes rows 1 to 2 in one step.
        qsizetype first = i;
        while (first > 0 && !newPosition.contains(m_rows[first - 1].id))
            --first;
        beginRemoveRows({}, int(first), int(i));
        m_rows.remove(first, i - first + 1);
        m_rowDays.remove(first, i - first + 1);
        endRemoveRows();
        // The loop's own decrement then moves on to the row before the run, which is known to be
        // kept if there is one.
        i = first;
    }
    // Now m_rows holds the kept rows in the new order; insert the others in runs.
    for (qsizetype i = 0; i < rows.size();) {
        // Everything before i already agrees in both lists, so one index serves for both.
        if (i < m_rows.size() && m_rows[i].id == rows[i].id) {
            ++i;
            continue;
        }
        // The run ends at the next kept row or at the end of the list. With A D kept and X Y A Z D
        // wanted, the first run is 0 to 1, before A, and the second is row 3, before D.
        qsizetype end = i;
        while (end < rows.size() && !(i < m_rows.size() && rows[end].id == m_rows[i].id))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        // Makes room in one step and fills it below. The real notes must be in place before
        // endInsertRows(), when the view starts to read them.
        m_rows.insert(i, end - i, Note());
        m_rowDays.insert(i, end - i, QDateTime());
        for (qsizetype k = i; k < end; ++k) {
            m_rows[k] = rows[k];
            m_rowDays[k] = days[k];
        }
        endInsertRows();
        i = end;
    }
    // Edited texts, moved links …: the kept rows read their roles again.
    m_rows = rows;
    m_rowDays = days;
    // Without a list of roles the signal covers all of them.
    emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    return true;
}

int TimelineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> TimelineModel::roleNames() const
{
    return {
        { IdRole, "noteId" },
        { TextRole, "plainText" },
        { HighlightedTextRole, "highlightedText" },
        { TimeRole, "time" },
        { SectionRole, "day" },
        { SemanticOnlyRole, "semanticOnly" },
        { HasReplyRole, "hasReply" },
        { HasReminderRole, "hasReminder" },
        { ReminderHelpRole, "reminderHelp" },
        { HasLinkRole, "hasLink" },
        { LinkIconRole, "linkIcon" },
        { LinkTooltipRole, "linkTooltip" },
        { HasQuoteRole, "hasQuote" },
        { QuoteTextRole, "quoteText" },
        { CanJumpToQuoteRole, "canJumpToQuote" },
        { TintRole, "tint" },
    };
}

QVariant TimelineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Note &note = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return idText(note.id);
    case TextRole:
        return note.text;
    case HighlightedTextRole:
        return NoteStyle::instance()->highlightedText(note.text, m_query);
    case TimeRole:
        return NoteFormatting::timeString(note.createdAt);
    case SectionRole:
        // The day travels as milliseconds in text form; equal text puts rows in one section, and
        // sectionTitle() parses it back.
        return QString::number(m_rowDays[index.row()].toMSecsSinceEpoch());
    case SemanticOnlyRole:
        return isSemanticOnly(index.row());
    case HasReplyRole:
        return newestReply(note.id).has_value();
    case HasReminderRole:
    // Both roles share one lookup: the first wants to know whether there is an entry, the second
    // wants its time.
    case ReminderHelpRole: {
        ensureIndexes();
        const auto found = m_earliestReminder.constFind(note.id);
        if (role == HasReminderRole)
            return found != m_earliestReminder.constEnd();
        // A reminder without a valid time still gets a help text, just one that names no time.
        if (found == m_earliestReminder.constEnd() || !found->isValid())
            return L10n::localized(QStringLiteral("有提醒"));
        // The store's clock comes first, so the text is relative to the same "now" as the section
        // titles.
        const QDateTime now = store() ? store()->now() : QDateTime::currentDateTimeUtc();
        return L10n::localized(QStringLiteral("%@ 提醒"))
            .replace(QStringLiteral("%@"), NoteFormatting::reminderTimeString(*found, now));
    }
    case HasLinkRole:
        return note.link.has_value();
    case LinkIconRole:
        if (!note.link)
            return QString();
        return note.link->isFileURL() ? QStringLiteral("folder") : QStringLiteral("globe");
    case LinkTooltipRole:
        if (!note.link)
            return QString();
        // A file link shows its local path, any other link its own text.
        return note.link->isFileURL() ? note.link->toQUrl().toLocalFile() : note.link->text();
    case HasQuoteRole:
        return note.quote.has_value();
    case QuoteTextRole:
        return note.quote.value_or(QString());
    case CanJumpToQuoteRole:
        // A quote outlives the note it came from, so the jump is offered only while that note is
        // among the live ones.
        return note.quoteID && isLive(*note.quoteID);
    case TintRole:
        // The flash is tested first, so a jump to the note being edited shows the flash, and the
        // editing tint returns when it ends.
        if (m_flashId == note.id)
            return FlashTint;
        if (m_rootState && m_rootState->editingId() == note.id)
            return EditingTint;
        return NoTint;
    }
    return {};
}

QString TimelineModel::sectionTitle(const QString &section) const
{
    bool ok = false;
    const qint64 key = section.toLongLong(&ok);
    if (!ok)
        return {};
    // Kept per day, since the view may ask for one title many times; text that is not a number has
    // already given an empty title.
    auto found = m_dayTitles.find(key);
    if (found == m_dayTitles.end()) {
        const QDateTime now = store() ? store()->now() : QDateTime::currentDateTimeUtc();
        found = m_dayTitles.insert(
            key, NoteFormatting::dayTitle(QDateTime::fromMSecsSinceEpoch(key), now));
    }
    return *found;
}

bool TimelineModel::isSemanticOnly(int row) const
{
    if (!m_fallback || row < 0 || row >= m_rows.size())
        return false;
    // A note without a recorded kind counts as lexical and is not marked.
    return m_kinds.value(m_rows[row].id, SemanticHitKind::Lexical) == SemanticHitKind::SemanticOnly;
}

QString TimelineModel::fallbackLabel() const
{
    return L10n::localized(QStringLiteral("语义相关"));
}

QString TimelineModel::localized(const QString &key) const
{
    return L10n::localized(key);
}

int TimelineModel::doubleClickInterval() const
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// --- Indexes ------------------------------------------------------------------------------

void TimelineModel::ensureIndexes() const
{
    // Two flags, so that a change of reminders alone does not cost a pass over the notes. The
    // stored values are positions in the store's list, valid until storeChanged() drops them.
    if (!m_indexesValid) {
        m_indexesValid = true;
        m_liveIndex.clear();
        m_newestReply.clear();
        if (NoteStore *notes = store()) {
            const QList<Note> &live = notes->notes();
            m_liveIndex.reserve(live.size());
            // Newest first: the first reply met is the newest.
            for (qsizetype i = 0; i < live.size(); ++i) {
                m_liveIndex.insert(live[i].id, i);
                // Indexed by the quoted note, not by the reply. If the notes at positions 0 and 3
                // both quote X, X maps to 0.
                if (live[i].quoteID && !m_newestReply.contains(*live[i].quoteID))
                    m_newestReply.insert(*live[i].quoteID, i);
            }
        }
    }
    if (!m_remindersValid) {
        m_remindersValid = true;
        m_earliestReminder.clear();
        if (ReminderStore *store = reminders()) {
            // Ascending by moment: the first of a note is its earliest.
            for (const Reminder &reminder : store->reminders())
                if (!m_earliestReminder.contains(reminder.noteID))
                    m_earliestReminder.insert(reminder.noteID, reminder.fireAt);
        }
    }
}

std::optional<Note> TimelineModel::newestReply(const QUuid &id) const
{
    ensureIndexes();
    const auto found = m_newestReply.constFind(id);
    if (found == m_newestReply.constEnd())
        return std::nullopt;
    return store()->notes().at(*found);
}

bool TimelineModel::isLive(const QUuid &id) const
{
    ensureIndexes();
    return m_liveIndex.contains(id);
}

void TimelineModel::ensureRowIndex() const
{
    // Built once per change of the rows, which makes each rowOf() a hash lookup instead of a scan.
    if (m_rowIndexValid)
        return;
    m_rowIndexValid = true;
    m_rowIndex.clear();
    m_rowIndex.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowIndex.insert(m_rows[i].id, i);
}

int TimelineModel::rowOf(const QUuid &id) const
{
    ensureRowIndex();
    return m_rowIndex.value(id, -1);
}

int TimelineModel::rowOf(const QString &noteId) const
{
    return rowOf(QUuid(noteId));
}

std::optional<Note> TimelineModel::noteOf(const QString &noteId) const
{
    const QUuid id(noteId);
    // The rows are tried first, then all live notes, so an action still finds a note that has left
    // the filtered list, such as a click whose timer ran out after the draft changed.
    const int row = rowOf(id);
    if (row >= 0)
        return m_rows[row];
    ensureIndexes();
    const auto found = m_liveIndex.constFind(id);
    if (found == m_liveIndex.constEnd())
        return std::nullopt;
    return store()->notes().at(*found);
}

// --- Repaints -----------------------------------------------------------------------------

void TimelineModel::emitRowChanged(const std::optional<QUuid> &id, const QList<int> &roles)
{
    if (!id)
        return;
    // A note hidden by the filter has no row to repaint, which is not an error.
    const int row = rowOf(*id);
    if (row >= 0)
        emit dataChanged(index(row), index(row), roles);
}

void TimelineModel::restyled()
{
    // The style feeds the highlighted text and no other role.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), { HighlightedTextRole });
}

void TimelineModel::editingChanged()
{
    // The root state has already moved on when its signal arrives, so m_editingId supplies the
    // note that loses the tint. Both rows repaint: the old one and the new one.
    const std::optional<QUuid> previous = std::exchange(
        m_editingId, m_rootState ? m_rootState->editingId() : std::optional<QUuid>());
    emitRowChanged(previous, { TintRole });
    emitRowChanged(m_editingId, { TintRole });
}

// --- Jumps --------------------------------------------------------------------------------

QVariant TimelineModel::flashIdValue() const
{
    // Without a flash the value is an invalid QVariant, which QML sees as undefined.
    return m_flashId ? QVariant(idText(*m_flashId)) : QVariant();
}

void TimelineModel::setFlash(const std::optional<QUuid> &id, bool fading)
{
    if (id == m_flashId)
        return;
    const std::optional<QUuid> previous = std::exchange(m_flashId, id);
    // The flag is true just while the signals of this change go out, so whoever reacts to the tint
    // can tell a fade from an immediate switch.
    if (fading) {
        m_flashFading = true;
        emit flashFadingChanged();
    }
    emitRowChanged(previous, { TintRole });
    emitRowChanged(m_flashId, { TintRole });
    emit flashIdChanged();
    if (fading) {
        m_flashFading = false;
        emit flashFadingChanged();
    }
}

void TimelineModel::appeared()
{
    // Takes up a request that came before the page was shown. If jumpTargetChanged() has already
    // handled it, showing the page does not jump again.
    if (!m_externalHandled)
        handleJumpTarget();
}

void TimelineModel::jumpTargetChanged()
{
    // A new request (or the target cleared by a jump).
    m_externalHandled = false;
    handleJumpTarget();
}

void TimelineModel::handleJumpTarget()
{
    // Clearing the target signals as well and comes through here, where it ends without a jump.
    if (!m_rootState || !m_rootState->jumpTargetId())
        return;
    // Set before the jump starts, because the jump itself finishes on later event-loop turns.
    m_externalHandled = true;
    scrollAndFlash(*m_rootState->jumpTargetId(), true);
}

void TimelineModel::scrollAndFlash(const QUuid &id, bool clearsExternalTarget)
{
    if (!m_rootState)
        return;
    // The rows are the draft's matches unless they are the fallback list.
    if (m_fallback || rowOf(id) < 0)
        m_rootState->setDraft(QString());
    // Waits one turn so the view can take in the rows of a cleared draft before it is told to
    // scroll. The id is copied, as the caller's value need not last that long.
    QTimer::singleShot(0, this, [this, id, clearsExternalTarget] {
        // Looked up now, since clearing the draft has moved the rows. A note deleted meanwhile
        // gives no scroll, but the external target is still cleared below.
        const int row = rowOf(id);
        if (row >= 0)
            emit scrollToRow(row);
        setFlash(id, false);
        if (clearsExternalTarget && m_rootState)
            m_rootState->clearJumpTarget();
        QTimer::singleShot(kFlashMilliseconds, this, [this, id] {
            // A newer jump keeps its flash. With jumps to A at 0 ms and to B at 300 ms, the timer
            // of A finds B at 500 ms and leaves it; B fades at 800 ms.
            if (m_flashId == id)
                setFlash(std::nullopt, true);
        });
    });
}

void TimelineModel::jumpTo(const QString &noteId)
{
    const QUuid id(noteId);
    // Text that is not a UUID parses to the null one and is ignored here, before it could clear
    // the draft.
    if (!id.isNull())
        scrollAndFlash(id, false);
}

void TimelineModel::jumpToReply(const QString &noteId)
{
    if (const auto reply = newestReply(QUuid(noteId)))
        scrollAndFlash(reply->id, false);
}

void TimelineModel::jumpToQuote(const QString &noteId)
{
    const auto note = noteOf(noteId);
    // Checked before the jump, because scrollAndFlash() may clear the draft, which would be lost
    // for a target that no longer exists.
    if (note && note->quoteID && isLive(*note->quoteID))
        scrollAndFlash(*note->quoteID, false);
}

// --- Row actions --------------------------------------------------------------------------

void TimelineModel::rowClicked(const QString &noteId)
{
    // Wait for a possible second click; a double click quotes instead.
    m_pendingClick = noteId;
    // Starting a running timer restarts it, so of two quick clicks on different rows only the
    // later one leads to an edit.
    m_clickTimer.start(doubleClickInterval());
}

void TimelineModel::rowDoubleClicked(const QString &noteId)
{
    // The first press of the double click has left an edit waiting; without the stop it would
    // follow the quote.
    m_clickTimer.stop();
    m_pendingClick.clear();
    quote(noteId);
}

void TimelineModel::edit(const QString &noteId)
{
    if (const auto note = noteOf(noteId); note && m_rootState)
        m_rootState->beginEdit(*note);
}

void TimelineModel::quote(const QString &noteId)
{
    if (const auto note = noteOf(noteId); note && m_rootState)
        m_rootState->beginQuote(*note);
}

void TimelineModel::cancelReminder(const QString &noteId)
{
    if (ReminderStore *store = reminders())
        store->cancel(QUuid(noteId));
}

void TimelineModel::remove(const QString &noteId)
{
    if (NoteStore *notes = store())
        notes->remove(QUuid(noteId));
}

void TimelineModel::copy(const QString &noteId)
{
    // The note's own text, never its quote.
    if (const auto note = noteOf(noteId))
        QGuiApplication::clipboard()->setText(note->text);
}

void TimelineModel::openLink(const QString &noteId)
{
    const auto note = noteOf(noteId);
    // The function is replaceable and may be empty, in which case the link does nothing.
    if (note && note->link && m_openLink)
        m_openLink(note->link->toQUrl());
}

QVariantList TimelineModel::menuEntries(const QString &noteId) const
{
    // "action" is the fixed word that menuAction() compares, "text" is the translated label; the
    // two lists of words must stay in step.
    const auto entry = [](const char *action, const char *key, bool destructive = false) {
        return QVariantMap { { QStringLiteral("action"), QString::fromLatin1(action) },
                             { QStringLiteral("text"), L10n::localized(QString::fromUtf8(key)) },
                             { QStringLiteral("destructive"), destructive },
                             { QStringLiteral("separator"), false } };
    };
    QVariantList entries;
    ensureIndexes();
    // The entry to cancel appears for a note with a reminder and brings its own separator, so a
    // menu without it does not begin with a line.
    if (m_earliestReminder.contains(QUuid(noteId))) {
        entries << entry("cancelReminder", "取消提醒");
        entries << QVariantMap { { QStringLiteral("separator"), true } };
    }
    entries << entry("quote", "引用") << entry("related", "相关笔记") << entry("copy", "复制")
            << entry("delete", "删除", true);
    return entries;
}

// An unknown action does nothing. "related" is the one that changes no state here: it emits a
// signal, and relatedNotes() supplies the list on request.
void TimelineModel::menuAction(const QString &noteId, const QString &action)
{
    if (action == QLatin1String("cancelReminder"))
        cancelReminder(noteId);
    else if (action == QLatin1String("quote"))
        quote(noteId);
    else if (action == QLatin1String("related"))
        emit relatedNotesRequested(noteId);
    else if (action == QLatin1String("copy"))
        copy(noteId);
    else if (action == QLatin1String("delete"))
        remove(noteId);
}

QVariantList TimelineModel::relatedNotes(const QString &noteId) const
{
    QVariantList result;
    NoteStore *notes = store();
    const auto note = noteOf(noteId);
    if (!notes || !note)
        return result;
    // Asks the store for at most 5 notes and passes each on as plain values, so QML holds no
    // reference into the store.
    for (const Note &related : notes->relatedNotes(*note, 5))
        result.append(
            QVariantMap { { QStringLiteral("id"), idText(related.id) },
                          { QStringLiteral("time"), NoteFormatting::timeString(related.createdAt) },
                          { QStringLiteral("text"), related.text } });
    return result;
}
