#pragma once
// A strict reader of the note array files that works on their UTF-8 bytes and builds the notes
// directly, without a QJsonDocument in between.
//
// It takes standard JSON only (RFC 8259): any whitespace, any member order, unknown members of any
// type checked and skipped, \u escapes (surrogate pairs included); the last of duplicate keys wins,
// as with QJsonDocument. Invalid JSON, invalid UTF-8, nesting deeper than QJsonDocument allows
// (1024) and any note that is not readable fail the whole array.

#include "model/Note.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace JsonReader {

// The notes of a note array file, or nothing.
std::optional<QList<Note>> readNoteArray(QByteArrayView bytes);

} // namespace JsonReader
