/*
 * Keeps the live notes and the trash in memory and writes them to their two files. An operation
 * builds a changed copy of a list, hands it to setNotes or setTrash, which raise that list's
 * version and emit its signal, and then calls save. The save compares versions to choose the files
 * to write, and a version counts as saved only once the commit reports success. Operations that
 * touch several files open a commit batch before their first change. Other code here relies on the
 * live list being newest first.
 */
#include "notes/NoteStore.h"

#include "notes/Logging.h"
#include "notes/NoteJson.h"
#include "reminders/ReminderStore.h"
#include "storage/AppPaths.h"
#include "storage/DataCommit.h"
#include "storage/DataFile.h"
#include "text/Calendar.h"
#include "text/Log.h"
#include "text/TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

NoteStore::NoteStore(const QString &fileURL,
                     std::shared_ptr<SentenceEmbeddingProviding> embeddingProvider, QObject *parent)
    : QObject(parent)
    , m_embeddingProvider(std::move(embeddingProvider))
    , m_fileURL(fileURL)
    , m_saveLog(notesLog(), QStringLiteral("Nimbrel: failed to save notes: "),
                QStringLiteral("Nimbrel: saved notes again"))
{
    // Runs before anything can connect to the new object, and fills the lists directly, so loading
    // emits no signals.
    load();
    // A change that could not be written gets one more try before the process ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_saveLog.failing())
                save();
        });
}

NoteStore::~NoteStore() = default;

QString NoteStore::defaultFileURL()
{
    const QString base = AppPaths::applicationSupportDirectory();
    AppPaths::migrateLegacyDataIfNeeded(base);
    return QDir(base).filePath(QStringLiteral("Nimbrel/notes.json"));
}

QString NoteStore::trashFileURL() const
{
    return QFileInfo(m_fileURL).dir().filePath(QStringLiteral("trash.json"));
}

// The store does not own the reminder store. The QPointer reads as null once that object is
// destroyed, so callers must test the result.
ReminderStore *NoteStore::reminderStore() const
{
    return m_reminderStore.data();
}

void NoteStore::setReminderStore(ReminderStore *store)
{
    m_reminderStore = store;
}

void NoteStore::cancelRemindersOfMissingNotes()
{
    if (!m_reminderStore || m_notesFileUnreadable)
        return;
    QSet<QUuid> live;
    for (const Note &note : std::as_const(m_notes))
        live.insert(note.id);
    // A copy, so that cancelling inside the loop cannot disturb the list being walked.
    const QList<Reminder> reminders = m_reminderStore->reminders();
    DataCommit::Batch batch;
    for (const Reminder &r : reminders) {
        if (!live.contains(r.noteID))
            m_reminderStore->cancelReminder(r.id);
    }
}

// Notes with the same createdAt keep their relative order, both when the sort is skipped and when
// the stable sort runs.
void NoteStore::sortNewestFirst(QList<Note> &notes)
{
    const auto newer = [](const Note &a, const Note &b) { return a.createdAt > b.createdAt; };
    // Files are written newest first, so loading mostly finds the order already there.
    if (!std::is_sorted(notes.cbegin(), notes.cend(), newer))
        std::stable_sort(notes.begin(), notes.end(), newer);
}

// Leaves the versions at 0, so a store that loaded cleanly has nothing to save. A file that cannot
// be read or decoded leaves its list empty and sets its flag, and the flag alone makes the next
// save write that file. Any other read status means an empty list and no flag.
void NoteStore::load()
{
    const DataFile::ReadResult notesFile = DataFile::read(m_fileURL);
    if (notesFile.status == DataFile::ReadStatus::Read) {
        if (auto notes = NoteJson::decode(notesFile.bytes)) {
            sortNewestFirst(*notes);
            m_notes = std::move(*notes);
        } else {
            m_notesFileUnreadable = true;
        }
    } else if (notesFile.status == DataFile::ReadStatus::Unreadable) {
        m_notesFileUnreadable = true;
    }

    const DataFile::ReadResult trashFile = DataFile::read(trashFileURL());
    if (trashFile.status == DataFile::ReadStatus::Read) {
        // Not sorted, unlike the notes: the order in the file is the order of deletion, which
        // createdAt cannot give back.
        if (auto trash = NoteJson::decode(trashFile.bytes))
            m_trash = std::move(*trash);
        else
            m_trashFileUnreadable = true;
    } else if (trashFile.status == DataFile::ReadStatus::Unreadable) {
        m_trashFileUnreadable = true;
    }
}

void NoteStore::save()
{
    const bool writeNotes = m_notesVersion != m_savedNotesVersion || m_notesFileUnreadable;
    const bool writeTrash = m_trashVersion != m_savedTrashVersion || m_trashFileUnreadable;
    if (!writeNotes && !writeTrash)
        return;
    QList<DataCommit::FileChange> changes;
    if (writeNotes)
        changes.append({ m_fileURL, m_notesEncoder.encode(m_notes), &m_notesFileUnreadable });
    if (writeTrash)
        changes.append({ trashFileURL(), m_trashEncoder.encode(m_trash), &m_trashFileUnreadable });
    // The callback may find the store already destroyed, hence the guarded pointer.
    QPointer<NoteStore> self(this);
    // The versions are captured as they are now, not read in the callback. If version 3 is
    // submitted and a change makes it 4 before the result arrives, the saved version becomes 3 and
    // the next save still sees a difference. On an error neither saved version moves, so the same
    // files are due again.
    DataCommit::submit(std::move(changes),
                       [self, notes = m_notesVersion, trash = m_trashVersion, writeNotes,
                        writeTrash](const std::optional<QString> &error) {
                           if (!self)
                               return;
                           self->m_saveLog.report(error);
                           if (error)
                               return;
                           if (writeNotes)
                               self->m_savedNotesVersion = notes;
                           if (writeTrash)
                               self->m_savedTrashVersion = trash;
                       });
}

// Changes memory and notifies listeners only; the caller must still call save.
void NoteStore::setNotes(QList<Note> notes)
{
    m_notes = std::move(notes);
    ++m_notesVersion;
    emit notesChanged();
}

void NoteStore::setTrash(QList<Note> trash)
{
    m_trash = std::move(trash);
    ++m_trashVersion;
    emit trashChanged();
}

void NoteStore::dropCachedData(const QUuid &id)
{
    m_embeddingCache.remove(id);
}

// Ids in the trash count as known too, so an import does not bring back a deleted note.
int NoteStore::importNotes(const QList<Note> &imported)
{
    QSet<QUuid> known;
    for (const Note &note : m_notes)
        known.insert(note.id);
    for (const Note &note : m_trash)
        known.insert(note.id);
    QList<Note> kept;
    for (const Note &note : imported) {
        if (known.contains(note.id))
            continue;
        // Also catches an id that occurs twice in the import: the first one wins.
        known.insert(note.id);
        kept.append(note);
    }
    if (kept.isEmpty())
        return 0;
    // Existing notes come first, so after the stable sort they stay ahead of imported ones with
    // the same createdAt.
    QList<Note> merged = m_notes;
    merged.append(kept);
    sortNewestFirst(merged);
    setNotes(std::move(merged));
    save();
    return int(kept.size());
}

// Returns nothing, and changes nothing, when the text is empty after trimming. The quoted note's
// text is copied, so later edits to that note do not change the quote. A reminder is passed over
// when no reminder store is set.
std::optional<Note> NoteStore::add(const QString &text, const std::optional<Note> &quoting,
                                   const std::optional<Url> &link,
                                   const std::optional<ParsedReminder> &reminder)
{
    const QString trimmed = TextUtil::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    Note note;
    note.id = QUuid::createUuid();
    note.text = trimmed;
    if (quoting) {
        note.quote = quoting->text;
        note.quoteID = quoting->id;
    }
    note.link = link;
    note.createdAt = now();
    // The note and its reminder reach the disk together.
    DataCommit::Batch batch;
    QList<Note> notes = m_notes;
    notes.prepend(note);
    setNotes(std::move(notes));
    save();
    if (reminder && m_reminderStore)
        m_reminderStore->schedule(note.id, reminder->fireAt, reminder->content, trimmed);
    return note;
}

// Text that is empty after trimming is ignored rather than clearing the note. createdAt stays as
// it was, so the note keeps its place in the list.
void NoteStore::update(const QUuid &id, const QString &text)
{
    const QString trimmed = TextUtil::trimmed(text);
    if (trimmed.isEmpty())
        return;
    const auto it
        = std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) { return n.id == id; });
    if (it == m_notes.cend())
        return;
    // The iterator points into m_notes, which is still unchanged here, so its distance from the
    // start is also the index in the copy.
    QList<Note> notes = m_notes;
    notes[it - m_notes.cbegin()].text = trimmed;
    setNotes(std::move(notes));
    dropCachedData(id);
    save();
}

// Applies the title only while the note's text is still exactly the address, so an edit made in
// the meantime is kept. A blank title leaves the address, because update ignores it.
void NoteStore::applyLinkTitle(const QString &title, const QUuid &id, const QString &addressText)
{
    const auto it
        = std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) { return n.id == id; });
    if (it == m_notes.cend() || it->text != addressText)
        return;
    update(id, title);
}

void NoteStore::remove(const QUuid &id)
{
    const auto it
        = std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) { return n.id == id; });
    if (it == m_notes.cend())
        return;
    // Copied because setNotes below replaces the list that the iterator points into.
    const Note note = *it;
    // The move between the note files and the cancelled reminders reach the disk together.
    DataCommit::Batch batch;
    QList<Note> notes = m_notes;
    notes.removeAt(it - m_notes.cbegin());
    // Prepending keeps the trash ordered by most recent deletion.
    QList<Note> trash = m_trash;
    trash.prepend(note);
    // Listeners run between these two calls, and at that moment the note is in neither list.
    setNotes(std::move(notes));
    setTrash(std::move(trash));
    dropCachedData(id);
    if (m_reminderStore)
        m_reminderStore->cancel(note.id);
    save();
}

// The reminders cancelled by remove do not come back with the note.
void NoteStore::restore(const QUuid &id)
{
    const auto it
        = std::find_if(m_trash.cbegin(), m_trash.cend(), [&](const Note &n) { return n.id == id; });
    if (it == m_trash.cend())
        return;
    const Note note = *it;
    QList<Note> trash = m_trash;
    trash.removeAt(it - m_trash.cbegin());
    QList<Note> notes = m_notes;
    // Puts the note before the first older one, and so after those with the same time: restoring a
    // note of time 7 into 9, 7, 5 gives 9, 7, 7, 5. With no older note it goes to the end.
    const auto before = std::find_if(notes.begin(), notes.end(),
                                     [&](const Note &n) { return n.createdAt < note.createdAt; });
    notes.insert(before, note);
    setTrash(std::move(trash));
    setNotes(std::move(notes));
    save();
}

void NoteStore::emptyTrash()
{
    if (m_trash.isEmpty())
        return;
    setTrash({});
    save();
}

// The first match is the latest reply because the live list is newest first. Notes without a
// quoteID do not match, and replies in the trash are not looked at.
std::optional<Note> NoteStore::latestReply(const QUuid &id) const
{
    for (const Note &note : m_notes) {
        if (note.quoteID == id)
            return note;
    }
    return std::nullopt;
}

// Sections stand in the order in which their days first appear, and notes keep their input order
// within a section. Input from Tuesday, Monday and Tuesday again gives two sections, Tuesday with
// two notes and then Monday, so the input need not be sorted.
QList<DaySection> NoteStore::groupByDay(const QList<Note> &notes)
{
    const Calendar calendar = Calendar::current();
    QList<DaySection> sections;
    QHash<qint64, qsizetype> sectionOfDay;
    // Neighbouring notes mostly share a day: remember the last day's bounds so the calendar is
    // asked only when a note falls outside them.
    QDateTime dayStart, nextDayStart;
    for (const Note &note : notes) {
        if (!dayStart.isValid() || note.createdAt < dayStart || note.createdAt >= nextDayStart) {
            dayStart = calendar.startOfDay(note.createdAt);
            const auto next = calendar.addingDays(1, dayStart);
            // Taking the start of the next day, rather than adding 24 hours, keeps the bound right
            // on days when the clocks change. If there is no next day the range is empty, so the
            // following note asks the calendar again.
            nextDayStart = next ? calendar.startOfDay(*next) : dayStart;
        }
        const qint64 key = dayStart.toMSecsSinceEpoch();
        const auto found = sectionOfDay.constFind(key);
        if (found == sectionOfDay.constEnd()) {
            // Stores an index, not a pointer, since appending can move the sections in memory.
            sectionOfDay.insert(key, sections.size());
            sections.append(DaySection { dayStart, { note } });
        } else {
            sections[*found].notes.append(note);
        }
    }
    return sections;
}

QList<DaySection> NoteStore::trashDaySections() const
{
    // Sorted as a copy: the trash itself must stay in order of deletion.
    QList<Note> trash = m_trash;
    sortNewestFirst(trash);
    return groupByDay(trash);
}
