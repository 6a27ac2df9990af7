#pragma once
// The one note store: the live notes (newest first) and the trash (most recently deleted first),
// written to notes.json and trash.json after every change.
//
// Every change is on disk when the operation returns, or is logged and kept in memory, to be
// written with the next change or when the application quits. An operation that changes several
// files (both note files, or a note and its reminder in reminders.json) changes them as one:
// after a crash at any moment the files hold the state before it or after it.

#include "model/Note.h"
#include "model/ParsedReminder.h"
#include "notes/NoteFileEncoder.h"
#include "search/SemanticHit.h"
#include "search/SentenceEmbeddingProviding.h"
#include "storage/SaveLog.h"
#include "text/Clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class ReminderStore;
class SearchIndex;

class NoteStore : public QObject {
    Q_OBJECT
public:
    // Creates the store and loads both files. notes.json is at `fileURL` (a local path);
    // trash.json is beside it.
    explicit NoteStore(const QString &fileURL,
                       std::shared_ptr<SentenceEmbeddingProviding> embeddingProvider = {},
                       QObject *parent = nullptr);
    ~NoteStore() override;

    // notes.json in the data folder, after the legacy folder has been migrated.
    static QString defaultFileURL();

    const QList<Note> &notes() const { return m_notes; }
    const QList<Note> &trash() const { return m_trash; }
    const QString &fileURL() const { return m_fileURL; }
    QString trashFileURL() const;

    ReminderStore *reminderStore() const;
    void setReminderStore(ReminderStore *store);
    // Cancels the reminders whose note is not a live note (in the trash or gone), as at start-up
    // after a crash of an older version left some behind. Does nothing while notes.json could not
    // be read, since its notes may still be there.
    void cancelRemindersOfMissingNotes();
    const std::shared_ptr<SentenceEmbeddingProviding> &embeddingProvider() const
    {
        return m_embeddingProvider;
    }
    const QHash<QUuid, QList<double>> &embeddingCache() const { return m_embeddingCache; }

    // The clock every operation reads "now" from (the system clock unless a test sets one).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // Merges imported notes whose ids are new; returns how many were added.
    int importNotes(const QList<Note> &imported);

    // Note operations.
    std::optional<Note> add(const QString &text, const std::optional<Note> &quoting = std::nullopt,
                            const std::optional<Url> &link = std::nullopt,
                            const std::optional<ParsedReminder> &reminder = std::nullopt);
    void update(const QUuid &id, const QString &text);
    void applyLinkTitle(const QString &title, const QUuid &id, const QString &addressText);
    void remove(const QUuid &id);
    void restore(const QUuid &id);
    void emptyTrash();
    std::optional<Note> latestReply(const QUuid &id) const;
    QList<DaySection> trashDaySections() const;
    static QList<DaySection> groupByDay(const QList<Note> &notes);

    // Tag operations: tags live only inside note texts.
    QList<TagSummary> tagSummaries() const;
    QStringList tags() const;
    qsizetype noteCount(const QString &tag) const;
    void renameTag(const QString &oldName, const QString &newName);
    void removeTag(const QString &name);

    // The stable newest-first order of loading and importing.
    static void sortNewestFirst(QList<Note> &notes);

    // Search: the timeline's filter and fallback list, a note's related notes. The bodies are
    // with the search code (search/NoteStoreSearch.cpp).
    QList<DaySection> daySections(const QString &text) const;
    QList<DaySection> daySections(const QList<SemanticHit> &hits) const;
    QList<SemanticHit> semanticMatches(const QString &text, int limit);
    QList<Note> relatedNotes(const Note &note, int limit);

signals:
    void notesChanged();
    void trashChanged();

private:
    void load();
    void save();
    void setNotes(QList<Note> notes);
    void setTrash(QList<Note> trash);
    // Forgets what the store derived from a note's text (its vector …).
    void dropCachedData(const QUuid &id);

    QList<Note> m_notes;
    QList<Note> m_trash;
    QPointer<ReminderStore> m_reminderStore;
    std::shared_ptr<SentenceEmbeddingProviding> m_embeddingProvider;
    QHash<QUuid, QList<double>> m_embeddingCache;
    QString m_fileURL;
    Clock m_clock = systemNow;
    // Set when a file existed but could not be read: it is moved aside before the first write.
    bool m_notesFileUnreadable = false;
    bool m_trashFileUnreadable = false;
    // Each list's version in memory and the one last written, so a save writes only the files
    // that changed (and retries those that failed).
    quint64 m_notesVersion = 0;
    quint64 m_savedNotesVersion = 0;
    quint64 m_trashVersion = 0;
    quint64 m_savedTrashVersion = 0;
    NoteFileEncoder m_notesEncoder;
    NoteFileEncoder m_trashEncoder;
    SaveLog m_saveLog;

    // Search (bodies in search/NoteStoreSearch.cpp).
    std::optional<QList<double>> vector(const Note &note);
    // What the search keeps between calls (per-note forms, the baseline); made on first use.
    mutable std::shared_ptr<SearchIndex> m_searchIndex;
};
