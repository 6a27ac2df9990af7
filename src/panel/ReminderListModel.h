#pragma once
// The reminders page's list: the reminders still to come, then those whose moment has passed,
// each with its time text and, when the note's live text differs from the reminder's, that text.
// The split between the two is made against the clock read when the list is rebuilt (whenever
// either store publishes a change), never on a timer: a reminder whose moment passes while the
// page is open keeps its upcoming row until the next change.
// The stores come from the root state; without them the list is empty and the actions do
// nothing. Main thread only.

#include "model/Reminder.h"
#include "text/Clock.h"

#include "panel/ListRowChanges.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class NoteStore;
class PanelRootState;
class ReminderStore;

class ReminderListModel : public RowListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelRootState *rootState READ rootState WRITE setRootState NOTIFY rootStateChanged)
    // The user turned the app's notifications off: the page shows its warning banner.
    Q_PROPERTY(bool notificationsDenied READ notificationsDenied NOTIFY notificationsDeniedChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
public:
    enum Roles {
        ReminderIdRole = Qt::UserRole + 1,
        NoteIdRole,
        TimeTextRole, // "明天 09:00", or "已过期 · 昨天 09:00" for an expired one
        TextRole,
        NoteTextRole, // the live note's text when it differs from the reminder's, else empty
        ExpiredRole,
        // "upcoming" or "expired": the list's sections; only the expired one has a heading.
        SectionRole,
    };
    Q_ENUM(Roles)

    explicit ReminderListModel(QObject *parent = nullptr);

    PanelRootState *rootState() const { return m_rootState.data(); }
    void setRootState(PanelRootState *state);
    // The source of "now" for the split and the time texts (the system clock by default).
    void setClock(Clock clock);

    bool notificationsDenied() const;
    bool isEmpty() const { return m_rows.isEmpty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's note opens in the timeline (the panel switches page and jumps to it).
    Q_INVOKABLE void open(int row);
    // Cancels that one reminder (and withdraws its notification), without asking.
    Q_INVOKABLE void cancel(int row);

    // The second line's rule: the live note's text, only when it exists and differs.
    static std::optional<QString> secondLine(const Reminder &reminder, const NoteStore *notes);

signals:
    void rootStateChanged();
    void notificationsDeniedChanged();
    void emptyChanged();

private:
    struct Row {
        Reminder reminder;
        bool expired = false;
        friend bool operator==(const Row &, const Row &) = default;
    };

    void connectStores();
    void rebuild();
    NoteStore *noteStore() const;
    ReminderStore *reminderStore() const;

    QPointer<PanelRootState> m_rootState;
    QPointer<NoteStore> m_connectedNotes;
    QPointer<ReminderStore> m_connectedReminders;
    Clock m_clock = systemNow;
    QList<Row> m_rows; // upcoming first, then expired, each in store order
    QDateTime m_now; // read at the last rebuild
    bool m_denied = false;
};
