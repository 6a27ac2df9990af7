#pragma once
// The timeline page's rows and everything a row's actions do to the panel.
//
// The rows are the day sections of the draft's matches flattened in their order (the view groups
// consecutive rows by the section role, so flattening keeps each day together even when the
// fallback list orders its days by their best hit). When the draft matches no note, the rows are
// the semantic fallback's hits and `showsFallbackLabel` is true; with no hits the page is blank.
// The rows are rebuilt once per input change (the draft or a store), never while painting; the
// roles are computed in data(). Lookups that a row needs (a live note by id, the newest live reply
// to a note, a note's earliest reminder) are indexed once per store version.
//
// Jumps: scrollAndFlash clears the draft at once when the target is not among the draft's
// matches, then one event-loop turn later asks the view to scroll (scrollToRow), flashes the row
// and, for an outside request, clears the panel's jump target; 0.5 s later the flash ends (with
// `flashFading` true while that change is applied) unless another note holds it by then.
//
// Single and double click: a click waits for the desktop's double-click interval; a double click
// within it quotes and the pending edit is dropped.
//
// Failure: without a root state or a store the model is empty and every action does nothing.
// Main thread only.

#include "model/Note.h"
#include "search/SemanticSearch.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class NoteStore;
class PanelRootState;
class ReminderStore;

class TimelineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelRootState *rootState READ rootState WRITE setRootState NOTIFY rootStateChanged)
    Q_PROPERTY(bool showsFallbackLabel READ showsFallbackLabel NOTIFY rowsRebuilt)
    Q_PROPERTY(QString fallbackLabel READ fallbackLabel CONSTANT)
    Q_PROPERTY(QVariant flashId READ flashIdValue NOTIFY flashIdChanged)
    Q_PROPERTY(bool flashFading READ flashFading NOTIFY flashFadingChanged)
    Q_PROPERTY(int doubleClickInterval READ doubleClickInterval CONSTANT)

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TextRole, // the plain note text
        HighlightedTextRole, // styled text, every run HTML-escaped
        TimeRole,
        SectionRole, // the day's key; consecutive equal values form one section (sectionTitle)
        SemanticOnlyRole,
        HasReplyRole,
        HasReminderRole,
        ReminderHelpRole, // the bell's tooltip
        HasLinkRole,
        LinkIconRole,
        LinkTooltipRole,
        HasQuoteRole,
        QuoteTextRole,
        CanJumpToQuoteRole,
        TintRole, // Tint
    };
    Q_ENUM(Roles)
    // The row's background: a flash wins over editing.
    enum Tint { NoTint, FlashTint, EditingTint };
    Q_ENUM(Tint)

    explicit TimelineModel(QObject *parent = nullptr);
    ~TimelineModel() override;

    PanelRootState *rootState() const { return m_rootState.data(); }
    void setRootState(PanelRootState *state);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool showsFallbackLabel() const { return m_fallback; }
    QString fallbackLabel() const;
    const std::optional<QUuid> &flashId() const { return m_flashId; }
    QVariant flashIdValue() const;
    bool flashFading() const { return m_flashFading; }
    int doubleClickInterval() const;

    const QList<Note> &rows() const { return m_rows; }
    // The row of a note, or -1.
    Q_INVOKABLE int rowOf(const QString &noteId) const;
    int rowOf(const QUuid &id) const;
    bool isSemanticOnly(int row) const;

    // The page came on screen: an outside jump request waiting there is carried out.
    Q_INVOKABLE void appeared();

    // Row actions, by note id.
    Q_INVOKABLE void rowClicked(const QString &noteId);
    Q_INVOKABLE void rowDoubleClicked(const QString &noteId);
    Q_INVOKABLE void edit(const QString &noteId);
    Q_INVOKABLE void quote(const QString &noteId);
    Q_INVOKABLE void jumpToReply(const QString &noteId);
    Q_INVOKABLE void jumpToQuote(const QString &noteId);
    Q_INVOKABLE void jumpTo(const QString &noteId);
    Q_INVOKABLE void cancelReminder(const QString &noteId);
    Q_INVOKABLE void remove(const QString &noteId);
    Q_INVOKABLE void copy(const QString &noteId);
    Q_INVOKABLE void openLink(const QString &noteId);
    Q_INVOKABLE void menuAction(const QString &noteId, const QString &action);

    // The context menu in order: {action, text, destructive} maps, {separator: true} for a
    // divider. Only entries that apply are listed, so the menu leaves no gap.
    Q_INVOKABLE QVariantList menuEntries(const QString &noteId) const;
    // The related notes as {id, time, text}, computed afresh at each call.
    Q_INVOKABLE QVariantList relatedNotes(const QString &noteId) const;
    Q_INVOKABLE QString localized(const QString &key) const;
    // The header title of a section key.
    Q_INVOKABLE QString sectionTitle(const QString &section) const;

    void scrollAndFlash(const QUuid &id, bool clearsExternalTarget);

    // How links open (the desktop's handler unless a test sets one).
    void setLinkOpener(std::function<void(const QUrl &)> opener) { m_openLink = std::move(opener); }

signals:
    void rootStateChanged();
    void rowsRebuilt();
    // The rows were replaced as a whole (a new filter), after the view has taken the reset.
    void listReplaced();
    void flashIdChanged();
    void flashFadingChanged();
    // The view scrolls, animated, to centre the row.
    void scrollToRow(int row);
    void relatedNotesRequested(const QString &noteId);

private:
    NoteStore *store() const;
    ReminderStore *reminders() const;
    std::optional<Note> noteOf(const QString &noteId) const;
    void rebuild();
    void storeChanged();
    void remindersChanged();
    void restyled();
    void editingChanged();
    void jumpTargetChanged();
    void handleJumpTarget();
    void setFlash(const std::optional<QUuid> &id, bool fading);
    void emitRowChanged(const std::optional<QUuid> &id, const QList<int> &roles);
    void applyRows(QList<Note> rows, QList<QDateTime> days, QHash<QUuid, SemanticHitKind> kinds,
                   bool fallback);
    bool applyAsChanges(const QList<Note> &rows, const QList<QDateTime> &days);
    // The per-store-version indexes, built on first use after a change.
    void ensureIndexes() const;
    void ensureRowIndex() const;
    std::optional<Note> newestReply(const QUuid &id) const;
    bool isLive(const QUuid &id) const;

    QPointer<PanelRootState> m_rootState;
    QList<QMetaObject::Connection> m_connections;
    QList<Note> m_rows;
    QList<QDateTime> m_rowDays; // the start of each row's day, its section
    mutable QHash<qint64, QString> m_dayTitles;
    QHash<QUuid, SemanticHitKind> m_kinds; // first hit's kind per id, fallback only
    bool m_fallback = false;
    QString m_query;
    bool m_queryChanged = false;
    std::optional<QUuid> m_editingId; // the tinted row's note, to repaint it when editing moves on

    mutable bool m_indexesValid = false;
    mutable QHash<QUuid, qsizetype> m_liveIndex; // id → position in NoteStore::notes()
    mutable QHash<QUuid, qsizetype> m_newestReply; // quoted id → position of its newest reply
    mutable bool m_remindersValid = false;
    mutable QHash<QUuid, QDateTime> m_earliestReminder; // note id → earliest fireAt
    mutable bool m_rowIndexValid = false;
    mutable QHash<QUuid, int> m_rowIndex;

    std::optional<QUuid> m_flashId;
    bool m_flashFading = false;
    bool m_externalHandled = false;

    QTimer m_clickTimer;
    QString m_pendingClick;
    std::function<void(const QUrl &)> m_openLink;
};
