#include "notes/NoteFileEncoder.h"

#include "notes/NoteJson.h"

#include <QHash>

namespace {

// Two copies of one QString share their data, so most unchanged notes compare by pointer.
bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameNote(const Note &a, const Note &b)
{
    return a.id == b.id && sameText(a.text, b.text) && a.createdAt == b.createdAt
        && a.quote.has_value() == b.quote.has_value() && (!a.quote || sameText(*a.quote, *b.quote))
        && a.quoteID == b.quoteID && a.link == b.link;
}

} // namespace

QList<QByteArray> NoteFileEncoder::encode(const QList<Note> &notes)
{
    QList<QByteArray> elements;
    elements.reserve(notes.size());
    QHash<QUuid, qsizetype> oldIndex; // made only when the lists part
    qsizetype j = 0; // the old note expected next
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &note = notes.at(i);
        // Where this note stood in the old list: in step, one further on (the one in step was
        // removed), nowhere (it was added in front of the one in step), or found by its id.
        qsizetype old = -1;
        if (j < m_notes.size() && note.id == m_notes.at(j).id) {
            old = j;
        } else if (j + 1 < m_notes.size() && note.id == m_notes.at(j + 1).id) {
            old = j + 1;
        } else if (j < m_notes.size() && i + 1 < notes.size()
                   && notes.at(i + 1).id == m_notes.at(j).id) {
            old = -1;
        } else if (!m_notes.isEmpty()) {
            if (oldIndex.isEmpty()) {
                oldIndex.reserve(m_notes.size());
                for (qsizetype k = m_notes.size() - 1; k >= 0; --k)
                    oldIndex.insert(m_notes.at(k).id, k);
            }
            old = oldIndex.value(note.id, -1);
        }
        if (old >= 0)
            j = old + 1;
        elements.append(old >= 0 && sameNote(note, m_notes.at(old))
                            ? m_elements.at(old)
                            : NoteJson::encodeElement(note));
    }
    m_notes = notes;
    m_elements = elements;
    // One buffer serves every save: its pages are kept, so a save copies the elements without
    // faulting fresh memory in.
    NoteJson::joinElements(elements, m_file);
    return { m_file };
}
