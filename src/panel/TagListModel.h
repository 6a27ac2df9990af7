#pragma once
// The tags page's decisions: which tags it lists for the composer's text, what a click, a double
// click and the two menu entries do, the inline rename (its validation, the merge it may become)
// and the deletion of a tag, each destructive step after a confirmation.
//
// Rows are the live notes' tags in the store's order (first appearance, newest note first) whose
// name contains the trimmed query, case-insensitively in the current locale. The summaries come
// from the store's TagSummaryCache, so opening the page again costs no pass over the notes.
// When the notes change, rows whose names stay the same and in the same order only update their
// counts (the delegates, an open rename field among them, stay); any other change resets the model.
//
// A single click selects the tag only once the desktop's double-click interval has passed without
// a second click; a double click renames instead. Qt Quick of this version has no exclusive tap
// signals, so the rule lives here.
//
// Confirmations run through a ConfirmationRunner on a later event-loop turn; declining changes no
// note. Invalid or unchanged names end the rename without a message. Store operations report
// nothing. A missing store or root state makes the operations that need it do nothing.
//
// Main thread only.

#include "model/Note.h"
#include "panel/ConfirmationRunner.h"
#include "panel/PanelRootState.h"
#include "panel/TagRenameState.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class NoteStore;
class TagSummaryCache;

class TagListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *noteStore READ noteStoreObject WRITE setNoteStore NOTIFY noteStoreChanged)
    Q_PROPERTY(PanelRootState *rootState READ rootState WRITE setRootState NOTIFY rootStateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(TagRenameState *renameState READ renameState CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // What the page says instead of rows; empty while there are rows.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1, // without "#"
        CountRole, // occurrences in the live notes
        CountTextRole, // the count as shown
        RenamingRole, // the row is the rename field
    };
    Q_ENUM(Roles)

    // Makes the page's rename state, which becomes TagRenameState::active().
    explicit TagListModel(QObject *parent = nullptr);
    ~TagListModel() override;

    QObject *noteStoreObject() const;
    void setNoteStore(QObject *store);
    PanelRootState *rootState() const { return m_rootState.data(); }
    void setRootState(PanelRootState *state);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    TagRenameState *renameState() const { return m_renameState; }
    int count() const { return int(m_rows.size()); }
    QString emptyText() const;
    // The rows shown.
    const QList<TagSummary> &summaries() const { return m_rows; }

    // Test seams: how confirmations are answered (a modal message box unless set) and the
    // double-click interval in milliseconds (the desktop's unless set; 0 or less: the desktop's).
    void setConfirm(Confirm confirm);
    void setDoubleClickInterval(int milliseconds) { m_doubleClickInterval = milliseconds; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on a row, with the press count the view saw (1, or 2 for a double click).
    Q_INVOKABLE void rowClicked(const QString &name, int clickCount);
    // A double click or the menu's "重命名": the row becomes the rename field.
    Q_INVOKABLE void beginRename(const QString &name);
    // Return in the rename field of `original`; commits once per rename.
    Q_INVOKABLE void finishRename(const QString &original, const QString &text);
    // The rename field of `original` lost the focus: commits only while that rename is still on.
    Q_INVOKABLE void renameFocusLost(const QString &original, const QString &text);
    // Validates the new name, asks before a merge onto an existing tag, renames through the store.
    // Ends the rename on every path (a merge when the question is answered).
    Q_INVOKABLE void commitRename(const QString &from, const QString &to);
    // Asks, then removes the tag from every note.
    Q_INVOKABLE void deleteTag(const QString &name);

    Q_INVOKABLE QString localized(const QString &key) const;

signals:
    void noteStoreChanged();
    void rootStateChanged();
    void queryChanged();
    void countChanged();
    void emptyTextChanged();

private:
    void refresh();
    void renamingChanged();
    void select(const QString &name);
    void singleClickTimedOut();
    int doubleClickInterval() const;
    int rowOf(const QString &name) const;

    QPointer<NoteStore> m_store;
    QPointer<TagSummaryCache> m_cache;
    QPointer<PanelRootState> m_rootState;
    QString m_query;
    TagRenameState *m_renameState;
    ConfirmationRunner *m_confirmation;
    QList<TagSummary> m_rows;
    QString m_emptyText;
    // The row shown as the rename field, and whether its rename has been committed.
    QString m_renamingRow;
    bool m_renameFinished = false;
    // A single click waiting for the double-click interval.
    QTimer m_clickTimer;
    QString m_pendingClick;
    int m_doubleClickInterval = 0;
};
