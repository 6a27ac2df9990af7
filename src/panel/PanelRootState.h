#pragma once
// The panel's root state: the page shown and the editing state that the composer and the
// timeline share (the draft, the note being edited, the note being quoted, the jump target).
//
// Changes of several fields that belong together (beginEdit, beginQuote, selectTag, the
// composer's reset) run as one operation: each property notifies as it is assigned, and
// draftEdited() comes once at the end, only when the draft's value really changed, so the
// composer's change handling sees the finished state.
//
// Main thread only. A missing store makes its operations do nothing.

#include "model/Note.h"
#include "notes/NoteStore.h"
#include "reminders/ReminderStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PanelRootState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *noteStore READ noteStoreObject WRITE setNoteStore NOTIFY noteStoreChanged)
    Q_PROPERTY(QObject *reminderStore READ reminderStoreObject WRITE setReminderStore NOTIFY
                   reminderStoreChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QVariant editingId READ editingIdValue NOTIFY editingIdChanged)
    Q_PROPERTY(bool editing READ isEditing NOTIFY editingIdChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY quotingChanged)
    Q_PROPERTY(QString quoteText READ quoteText NOTIFY quotingChanged)
    Q_PROPERTY(PanelMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QVariant jumpTargetId READ jumpTargetValue NOTIFY jumpTargetIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(bool trashEmpty READ isTrashEmpty NOTIFY trashEmptyChanged)
    // The top bar's page buttons in order: {page, icon, tooltip}.
    Q_PROPERTY(QVariantList pageButtons READ pageButtons NOTIFY modeChanged)
    // What the stand-in pages list, as maps for QML delegates.
public:
    enum class PanelMode { Timeline, Tags, Reminders, Trash };
    Q_ENUM(PanelMode)

    explicit PanelRootState(QObject *parent = nullptr);

    QObject *noteStoreObject() const;
    void setNoteStore(QObject *store);
    NoteStore *noteStore() const { return m_noteStore.data(); }
    QObject *reminderStoreObject() const;
    void setReminderStore(QObject *store);
    ReminderStore *reminderStore() const { return m_reminderStore.data(); }

    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    const std::optional<QUuid> &editingId() const { return m_editingId; }
    void setEditingId(const std::optional<QUuid> &id);
    const std::optional<Note> &quoting() const { return m_quoting; }
    void setQuoting(const std::optional<Note> &note);
    PanelMode mode() const { return m_mode; }
    void setMode(PanelMode mode);
    const std::optional<QUuid> &jumpTargetId() const { return m_jumpTargetId; }
    void setJumpTargetId(const std::optional<QUuid> &id);

    QVariant editingIdValue() const;
    bool isEditing() const { return m_editingId.has_value(); }
    bool hasQuote() const { return m_quoting.has_value(); }
    QString quoteText() const { return m_quoting ? m_quoting->text : QString(); }
    QVariant jumpTargetValue() const;
    QString title() const;
    bool isTrashEmpty() const;
    QVariantList pageButtons() const;

    // Groups assignments into one operation (nests); draftEdited() fires when the outermost ends.
    class Operation {
    public:
        explicit Operation(PanelRootState &state);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        PanelRootState &m_state;
    };

    // The row actions: edit puts the note's text in the draft; quote leaves the draft alone.
    // Both then ask the composer for the focus.
    void beginEdit(const Note &note);
    void beginQuote(const Note &note);
    Q_INVOKABLE void beginEdit(const QString &noteId);
    Q_INVOKABLE void beginQuote(const QString &noteId);
    Q_INVOKABLE void clearQuote();

    // The page button of `page`: the shown page's button goes back to the timeline.
    Q_INVOKABLE void pageButtonClicked(PanelRootState::PanelMode page);
    Q_INVOKABLE QString pageButtonIcon(PanelRootState::PanelMode page) const;
    Q_INVOKABLE QString pageButtonTooltip(PanelRootState::PanelMode page) const;
    // A tag picked on the tags page: "#name" replaces the draft, editing and quoting end.
    Q_INVOKABLE void selectTag(const QString &name);
    void reminderOpened(const QUuid &noteId);
    Q_INVOKABLE void reminderOpened(const QString &noteId);
    Q_INVOKABLE void clearJumpTarget();
    Q_INVOKABLE void emptyTrash();
    // The root view came on screen.
    Q_INVOKABLE void panelShown();

    Q_INVOKABLE QString localized(const QString &key) const;

signals:
    void noteStoreChanged();
    void reminderStoreChanged();
    void draftChanged();
    void editingIdChanged();
    void quotingChanged();
    void modeChanged();
    void jumpTargetIdChanged();
    void trashEmptyChanged();
    // A store published a change.
    void storesChanged();
    // Once per operation that changed the draft's value, after all of its assignments.
    void draftEdited();

private:
    void openNote(const QVariantMap &userInfo);
    void storeChanged();
    std::optional<Note> liveNote(const QString &noteId) const;
    static void requestComposerFocusLater();

    QPointer<NoteStore> m_noteStore;
    QPointer<ReminderStore> m_reminderStore;
    QString m_draft;
    std::optional<QUuid> m_editingId;
    std::optional<Note> m_quoting;
    PanelMode m_mode = PanelMode::Timeline;
    std::optional<QUuid> m_jumpTargetId;
    int m_operationDepth = 0;
    bool m_draftDirty = false;
    bool m_trashWasEmpty = true;
};
