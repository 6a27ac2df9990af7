#pragma once
// Writes one note array file (notes.json or trash.json) from each note's encoded element, kept
// until the note changes: one edit re-encodes one note. The file is byte for byte
// NoteJson::encode of the list.
//
// The elements are kept in the order of the list last written; a change mostly leaves that order
// as it was (an edit), or shifts it by one (an added or removed note), so the new list is matched
// against the old one in step, and by id only where the two part.

#include "model/Note.h"

#include <QByteArray>
#include <QList>

class NoteFileEncoder {
public:
    QList<QByteArray> encode(const QList<Note> &notes);

private:
    QList<Note> m_notes; // the list last encoded, and each note's element
    QList<QByteArray> m_elements;
    QByteArray m_file;
};
