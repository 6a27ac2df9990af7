// The note store's tag operations.

#include "notes/NoteHighlighting.h"
#include "notes/NoteStore.h"
#include "notes/TagEditing.h"
#include "reminders/ReminderStore.h"
#include "storage/DataCommit.h"
#include "text/TextUtil.h"

// Covers live notes only, unlike noteCount. Tags come in the order of their first appearance,
// starting from the newest note.
QList<TagSummary> NoteStore::tagSummaries() const
{
    QHash<QString, qsizetype> indexOfName;
    QList<TagSummary> summaries;
    for (const Note &note : m_notes) {
        for (const QString &tag : NoteHighlighting::tags(note.text)) {
            // Drops the leading "#", so "#home" is listed as "home", the form that the other tag
            // operations take.
            const QString name = tag.mid(1);
            const auto found = indexOfName.constFind(name);
            if (found == indexOfName.constEnd()) {
                indexOfName.insert(name, summaries.size());
                summaries.append(TagSummary { name, 1 });
            } else {
                ++summaries[*found].count;
            }
        }
    }
    return summaries;
}

QStringList NoteStore::tags() const
{
    QStringList names;
    for (const TagSummary &summary : tagSummaries())
        names.append(summary.name);
    return names;
}

// Counts notes, not tokens, in both the live list and the trash: the comparison adds 1 for a note
// however often the tag stands in it, so "#a #a" counts once.
qsizetype NoteStore::noteCount(const QString &tag) const
{
    qsizetype count = 0;
    for (const QList<Note> *list : { &m_notes, &m_trash })
        for (const Note &note : *list)
            count += TagEditing::occurrences(tag, note.text) > 0;
    return count;
}

// Renaming to a name already in use merges the two tags, and the texts no longer show which notes
// had which.
void NoteStore::renameTag(const QString &oldName, const QString &newName)
{
    // Spaces and tabs around the new name go; anything that cannot stand inside a tag (a pasted
    // line break too) refuses the rename.
    const QString name = TextUtil::blankTrimmed(newName);
    if (!TagEditing::isValidTagName(name) || name == oldName)
        return;

    QList<Note> notes = m_notes;
    QList<QUuid> changedLive;
    for (Note &note : notes) {
        if (TagEditing::occurrences(oldName, note.text) == 0)
            continue;
        note.text = TagEditing::replacingTag(note.text, oldName, name);
        changedLive.append(note.id);
    }
    QList<Note> trash = m_trash;
    // Hides the signal of the same name inside this function; setTrash emits that signal.
    bool trashChanged = false;
    for (Note &note : trash) {
        if (TagEditing::occurrences(oldName, note.text) == 0)
            continue;
        note.text = TagEditing::replacingTag(note.text, oldName, name);
        trashChanged = true;
    }
    if (changedLive.isEmpty() && !trashChanged)
        return;
    // Only a list that really changed gets a new version, so save leaves the other file alone.
    if (!changedLive.isEmpty())
        setNotes(std::move(notes));
    if (trashChanged)
        setTrash(std::move(trash));
    // Only live notes are listed here, since remove and removeTag drop a note's cached data when
    // they move it to the trash.
    for (const QUuid &id : std::as_const(changedLive))
        dropCachedData(id);
    save();
}

void NoteStore::removeTag(const QString &name)
{
    // Emptied notes move to the trash and lose their reminders in one commit.
    DataCommit::Batch batch;
    QList<Note> kept;
    QList<Note> emptied;
    bool changed = false;
    for (const Note &original : std::as_const(m_notes)) {
        // Notes without the tag must skip the rewrite: removingTag also trims the ends of the
        // text, and would alter notes that have nothing to do with the tag.
        if (TagEditing::occurrences(name, original.text) == 0) {
            kept.append(original);
            continue;
        }
        Note note = original;
        note.text = TagEditing::removingTag(note.text, name);
        dropCachedData(note.id);
        changed = true;
        if (!note.text.isEmpty()) {
            kept.append(note);
            continue;
        }
        // A note that was only the tag goes to the trash, and its reminders with it.
        if (ReminderStore *reminders = reminderStore()) {
            // A copy, so the loop walks a fixed list while reminders are being cancelled.
            const QList<Reminder> before = reminders->reminders();
            for (const Reminder &r : before)
                if (r.noteID == note.id)
                    reminders->cancelReminder(r.id);
        }
        emptied.append(note);
    }
    // A trashed note that was only the tag is dropped for good, as it has no further place to go.
    QList<Note> remaining;
    for (const Note &original : std::as_const(m_trash)) {
        if (TagEditing::occurrences(name, original.text) == 0) {
            remaining.append(original);
            continue;
        }
        changed = true;
        Note note = original;
        note.text = TagEditing::removingTag(note.text, name);
        if (!note.text.isEmpty())
            remaining.append(note);
    }
    if (!changed)
        return;
    setNotes(std::move(kept));
    // Newly emptied notes go in front, which keeps the most recently deleted first.
    setTrash(emptied + remaining);
    save();
}
