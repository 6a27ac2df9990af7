/*
 * Keeps the panel's page and the shared draft, edit, quote and jump state, and turns row,
 * page-button and notification actions into changes of it. Setters assign before they signal, so a
 * slot reads the new value. An action that touches several fields wraps them in an Operation and
 * asks for the composer's focus only after that Operation has closed, so draftEdited() has gone
 * out by then. Changes in either store meet in storeChanged(), which passes them on and tracks
 * whether the trash is empty.
 */
#include "panel/PanelRootState.h"

#include "format/L10n.h"
#include "notes/NoteStore.h"
#include "panel/PanelController.h"
#include "panel/Rebind.h"
#include "reminders/ReminderStore.h"

#include <QTimer>

PanelRootState::PanelRootState(QObject *parent)
    : QObject(parent)
{
    // With this as the receiver, Qt drops the connection when the state is destroyed; the bus
    // outlives it and would otherwise call into a dead object.
    connect(PanelController::instance(), &PanelController::openNote, this,
            &PanelRootState::openNote);
}

QObject *PanelRootState::noteStoreObject() const
{
    return m_noteStore.data();
}

void PanelRootState::setNoteStore(QObject *store)
{
    // An object of another class casts to null, so assigning one has the same effect as clearing
    // the store.
    NoteStore *typed = qobject_cast<NoteStore *>(store);
    // Must come before the connects: it removes the old store's connections, and its early exit
    // for an unchanged store keeps the signals from being connected twice.
    if (!rebind(m_noteStore, typed, this))
        return;
    if (typed) {
        connect(typed, &NoteStore::notesChanged, this, &PanelRootState::storeChanged);
        connect(typed, &NoteStore::trashChanged, this, &PanelRootState::storeChanged);
    }
    emit noteStoreChanged();
    // The new store may differ from the old one in contents and in trash state, so a swap is
    // handled like a published change.
    storeChanged();
}

QObject *PanelRootState::reminderStoreObject() const
{
    return m_reminderStore.data();
}

void PanelRootState::setReminderStore(QObject *store)
{
    ReminderStore *typed = qobject_cast<ReminderStore *>(store);
    if (!rebind(m_reminderStore, typed, this))
        return;
    if (typed)
        connect(typed, &ReminderStore::remindersChanged, this, &PanelRootState::storeChanged);
    emit reminderStoreChanged();
    storeChanged();
}

PanelRootState::Operation::Operation(PanelRootState &state)
    : m_state(state)
{
    ++m_state.m_operationDepth;
}

PanelRootState::Operation::~Operation()
{
    // Only the outermost operation reaches depth 0. In selectTag() the depth goes to 1, setDraft()
    // takes it to 2 and back to 1 without emitting, and the closing brace there brings it to 0 and
    // emits.
    if (--m_state.m_operationDepth == 0 && m_state.m_draftDirty) {
        // Cleared before the signal: a slot that opens an Operation without changing the draft
        // would otherwise find the flag still set and emit again.
        m_state.m_draftDirty = false;
        emit m_state.draftEdited();
    }
}

void PanelRootState::setDraft(const QString &draft)
{
    if (draft == m_draft)
        return;
    // A lone setDraft() is thus an operation of its own, and draftEdited() follows draftChanged()
    // as the function returns.
    Operation operation(*this);
    m_draft = draft;
    m_draftDirty = true;
    emit draftChanged();
}

void PanelRootState::setEditingId(const std::optional<QUuid> &id)
{
    if (id == m_editingId)
        return;
    m_editingId = id;
    emit editingIdChanged();
}

void PanelRootState::setQuoting(const std::optional<Note> &note)
{
    if (note == m_quoting)
        return;
    m_quoting = note;
    emit quotingChanged();
}

void PanelRootState::setMode(PanelMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void PanelRootState::setJumpTargetId(const std::optional<QUuid> &id)
{
    // Assigned even when equal: jumping to the same note twice must act twice.
    m_jumpTargetId = id;
    emit jumpTargetIdChanged();
}

QVariant PanelRootState::editingIdValue() const
{
    // QML sees the invalid QVariant as undefined. The text has no braces, and liveNote() can parse
    // it back, since QUuid accepts both spellings.
    return m_editingId ? QVariant::fromValue(m_editingId->toString(QUuid::WithoutBraces))
                       : QVariant();
}

QVariant PanelRootState::jumpTargetValue() const
{
    return m_jumpTargetId ? QVariant::fromValue(m_jumpTargetId->toString(QUuid::WithoutBraces))
                          : QVariant();
}

QString PanelRootState::title() const
{
    switch (m_mode) {
    case PanelMode::Timeline:
        return L10n::localized(QStringLiteral("笔记"));
    case PanelMode::Tags:
        return L10n::localized(QStringLiteral("标签"));
    case PanelMode::Reminders:
        return L10n::localized(QStringLiteral("提醒"));
    case PanelMode::Trash:
        return L10n::localized(QStringLiteral("回收站"));
    }
    return {};
}

bool PanelRootState::isTrashEmpty() const
{
    // A store that was never set, or has been destroyed since, counts as an empty trash; this
    // agrees with the initial value of m_trashWasEmpty.
    return !m_noteStore || m_noteStore->trash().isEmpty();
}

void PanelRootState::storeChanged()
{
    emit storesChanged();
    const bool empty = isTrashEmpty();
    // Signals only when emptiness flips: a trash growing from 0 to 2 to 3 notes gives one
    // trashEmptyChanged(), but storesChanged() each time.
    if (empty != m_trashWasEmpty) {
        m_trashWasEmpty = empty;
        emit trashEmptyChanged();
    }
}

void PanelRootState::requestComposerFocusLater()
{
    // After the page switch has built the new page's composer.
    QTimer::singleShot(0, PanelController::instance(), [] {
        // The lambda captures nothing and the timer's context is the bus, so the request still
        // goes out if this state is destroyed before the event loop runs it.
        PanelController::instance()->post(PanelController::focusComposerNotification());
    });
}

void PanelRootState::beginEdit(const Note &note)
{
    {
        // The inner block ends the operation before the focus is requested. Editing and quoting
        // exclude each other, so starting one clears the other.
        Operation operation(*this);
        setDraft(note.text);
        setEditingId(note.id);
        setQuoting(std::nullopt);
    }
    PanelController::instance()->post(PanelController::focusComposerNotification());
}

void PanelRootState::beginQuote(const Note &note)
{
    {
        Operation operation(*this);
        setQuoting(note);
        setEditingId(std::nullopt);
    }
    PanelController::instance()->post(PanelController::focusComposerNotification());
}

std::optional<Note> PanelRootState::liveNote(const QString &noteId) const
{
    if (!m_noteStore)
        return std::nullopt;
    // Text that is no identifier parses to the null QUuid, which can match only a note whose own
    // id is null. The result is a copy, independent of later changes to the store's list.
    const QUuid id(noteId);
    for (const Note &note : m_noteStore->notes())
        if (note.id == id)
            return note;
    return std::nullopt;
}

void PanelRootState::beginEdit(const QString &noteId)
{
    if (const auto note = liveNote(noteId))
        beginEdit(*note);
}

void PanelRootState::beginQuote(const QString &noteId)
{
    if (const auto note = liveNote(noteId))
        beginQuote(*note);
}

void PanelRootState::clearQuote()
{
    setQuoting(std::nullopt);
}

void PanelRootState::pageButtonClicked(PanelMode page)
{
    // With Tags shown, clicking Tags gives Timeline and clicking Trash gives Trash. Focus is
    // requested for Timeline and Tags only.
    const PanelMode next = m_mode == page ? PanelMode::Timeline : page;
    setMode(next);
    if (next == PanelMode::Timeline || next == PanelMode::Tags)
        requestComposerFocusLater();
}

QString PanelRootState::pageButtonIcon(PanelMode page) const
{
    // The shown page's button turns into a close button, which is why pageButtons notifies with
    // modeChanged. Timeline has no button of its own and yields an empty name when it isn't the
    // current page.
    if (page == m_mode)
        return QStringLiteral("xmark");
    switch (page) {
    case PanelMode::Tags:
        return QStringLiteral("number");
    case PanelMode::Reminders:
        return QStringLiteral("bell");
    case PanelMode::Trash:
        return QStringLiteral("trash");
    case PanelMode::Timeline:
        break;
    }
    return {};
}

QString PanelRootState::pageButtonTooltip(PanelMode page) const
{
    if (page == m_mode)
        return L10n::localized(QStringLiteral("返回时间线"));
    switch (page) {
    case PanelMode::Tags:
        return L10n::localized(QStringLiteral("标签"));
    case PanelMode::Reminders:
        return L10n::localized(QStringLiteral("提醒"));
    case PanelMode::Trash:
        return L10n::localized(QStringLiteral("回收站"));
    case PanelMode::Timeline:
        break;
    }
    return {};
}

QVariantList PanelRootState::pageButtons() const
{
    QVariantList buttons;
    for (PanelMode page : { PanelMode::Tags, PanelMode::Reminders, PanelMode::Trash })
        buttons.append(QVariantMap { { QStringLiteral("page"), int(page) },
                                     { QStringLiteral("icon"), pageButtonIcon(page) },
                                     { QStringLiteral("tooltip"), pageButtonTooltip(page) } });
    return buttons;
}

void PanelRootState::selectTag(const QString &name)
{
    {
        Operation operation(*this);
        // Picking "work" makes the draft "#work". The mode changes inside the same operation, so a
        // draftEdited() handler already finds the timeline selected.
        setDraft(QStringLiteral("#") + name);
        setEditingId(std::nullopt);
        setQuoting(std::nullopt);
        setMode(PanelMode::Timeline);
    }
    requestComposerFocusLater();
}

void PanelRootState::reminderOpened(const QUuid &noteId)
{
    // The page changes first, so whoever hears jumpTargetIdChanged() finds the timeline already
    // selected.
    setMode(PanelMode::Timeline);
    setJumpTargetId(noteId);
}

void PanelRootState::reminderOpened(const QString &noteId)
{
    const QUuid id(noteId);
    if (!id.isNull())
        reminderOpened(id);
}

void PanelRootState::openNote(const QVariantMap &userInfo)
{
    // Only the identifier value itself: a text that reads as one is another kind and is ignored.
    const QVariant value = userInfo.value(QStringLiteral("noteID"));
    // The exact type test is needed because value<QUuid>() would also convert a string. A missing
    // key gives an invalid QVariant and ends here as well.
    if (value.metaType() != QMetaType::fromType<QUuid>())
        return;
    setMode(PanelMode::Timeline);
    setJumpTargetId(value.value<QUuid>());
}

void PanelRootState::clearJumpTarget()
{
    // setJumpTargetId() signals even for an equal value, so without this test clearing an absent
    // target would still notify.
    if (m_jumpTargetId)
        setJumpTargetId(std::nullopt);
}

void PanelRootState::emptyTrash()
{
    if (m_noteStore)
        m_noteStore->emptyTrash();
}

void PanelRootState::panelShown()
{
    if (m_reminderStore)
        m_reminderStore->pruneExpired();
}

QString PanelRootState::localized(const QString &key) const
{
    return L10n::localized(key);
}
