#include "notes/NoteFileEncoder.h"

#include "notes/NoteJson.h"

#include <QSet>

QByteArray NoteFileEncoder::encode(const QList<Note> &notes)
{
    QList<QByteArray> elements;
    elements.reserve(notes.size());
    for (const Note &note : notes) {
        auto found = m_elements.find(note.id);
        if (found == m_elements.end())
            found = m_elements.insert(note.id, Element{note, NoteJson::encodeElement(note)});
        else if (!(found->note == note))
            *found = Element{note, NoteJson::encodeElement(note)};
        elements.append(found->bytes);
    }
    return NoteJson::joinElements(elements);
}

void NoteFileEncoder::prune(const QList<Note> &notes, const QList<Note> &trash)
{
    if (m_elements.size() <= 2 * (notes.size() + trash.size()) + 64)
        return;
    QSet<QUuid> kept;
    for (const QList<Note> *list : {&notes, &trash})
        for (const Note &note : *list)
            kept.insert(note.id);
    m_elements.removeIf([&](const auto &entry) { return !kept.contains(entry.key()); });
}
