#pragma once
// The trash page's list: the trashed notes under the days on which they were written (not the
// days they were deleted), newest first, each with a button that puts the note back. The day
// headers' "today" is judged by the clock read when the list is rebuilt, which it is whenever the
// note store publishes a change of its notes or its trash.
// The store comes from the root state; without one the list is empty and restoring does nothing.
// Main thread only.

#include "model/Note.h"
#include "text/Clock.h"

#include "panel/ListRowChanges.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NoteStore;
class PanelRootState;

class TrashListModel : public RowListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelRootState *rootState READ rootState WRITE setRootState NOTIFY rootStateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
public:
    enum Roles {
        NoteIdRole = Qt::UserRole + 1,
        TextRole, // the note's own text, highlighted by the view
        TimeTextRole, // "HH:mm" of its creation
        QuoteRole, // the quoted text, empty when the note quotes nothing
        HasQuoteRole,
        // The day header of the row's section, "今天 · …" for today: the list's sections.
        DayTitleRole,
    };
    Q_ENUM(Roles)

    explicit TrashListModel(QObject *parent = nullptr);

    PanelRootState *rootState() const { return m_rootState.data(); }
    void setRootState(PanelRootState *state);
    void setClock(Clock clock);

    bool isEmpty() const { return m_rows.isEmpty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Puts the row's note back on the timeline, at its place by creation time.
    Q_INVOKABLE void restore(int row);

signals:
    void rootStateChanged();
    void emptyChanged();

private:
    struct Row {
        Note note;
        QDateTime day;
    };

    void connectStore();
    void rebuild();
    NoteStore *noteStore() const;

    QPointer<PanelRootState> m_rootState;
    QPointer<NoteStore> m_connected;
    Clock m_clock = systemNow;
    QList<Row> m_rows; // the day sections, flattened in order
    QDateTime m_now;
};
