#pragma once
// The JSON form of a note and of the note array files (notes.json, trash.json, JSON export),
// through the storage library's writer and reader.
// Failure: decoding fails whole (see decode); encoding cannot fail.
// Threading: plain functions.

#include "model/Note.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace NoteJson {

// The whole array file, in list order.
QByteArray encode(const QList<Note> &notes);
// One note as it stands inside the array file (indented, without the comma between notes).
QByteArray encodeElement(const Note &note);
// Fails whole: one unreadable element means no notes at all. A note needs id, text and createdAt
// as strings; quote, quoteID and link may be null or absent; ids, dates and links must parse.
std::optional<QList<Note>> decode(const QByteArray &bytes);

} // namespace NoteJson
