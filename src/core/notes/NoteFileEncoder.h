#pragma once
// Writes note array files (notes.json, trash.json) from each note's encoded element, kept until
// the note changes: one edit re-encodes one note, and a note moving between the two files keeps
// its bytes. The file is byte for byte NoteJson::encode of the list.

#include "model/Note.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUuid>

class NoteFileEncoder {
public:
    QByteArray encode(const QList<Note> &notes);
    // Forgets the notes that are in neither list, once the kept elements clearly outnumber them.
    void prune(const QList<Note> &notes, const QList<Note> &trash);

private:
    struct Element {
        Note note;
        QByteArray bytes;
    };
    QHash<QUuid, Element> m_elements;
};
