#pragma once
// Writes one note array file (notes.json or trash.json) from the file it wrote last: the element
// of a note that is unchanged is copied from there, and a run of such notes that stood together is
// copied in one piece, so one edit encodes one note and copies the rest in three runs. The file is
// byte for byte NoteJson::encode of the list.
//
// A change mostly leaves the order of the notes as it was (an edit) or shifts it by one (an added
// or removed note), so the new list is matched against the old one in step, and by id only where
// the two part.

#include "model/Note.h"

#include <QByteArray>
#include <QList>

#include <vector>

class NoteFileEncoder {
public:
    // The whole file, in parts to be written one after the other.
    QList<QByteArray> encode(const QList<Note> &notes);

private:
    struct Span {
        qsizetype offset;
        qsizetype size;
    };
    QList<Note> m_notes; // the list last encoded
    std::vector<Span> m_spans; // where each of its notes' elements stands in m_file
    QByteArray m_file; // the file last encoded
    QByteArray m_spare; // the one before, whose memory the next file reuses
};
