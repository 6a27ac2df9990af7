#pragma once
// Reads an import file whatever its format: the JSON note array first, else Markdown.

#include "model/Note.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <variant>

namespace NoteFileCodec {

enum class ImportError {
    unrecognizedFormat, // neither format gave a note
};

// A JSON note array as it is (also when empty); otherwise the bytes as UTF-8 (each bad sequence
// becomes one U+FFFD) read as Markdown with `now` as the day of undated lines, if that gives a
// note.
std::variant<QList<Note>, ImportError> decode(const QByteArray &bytes, const QDateTime &now);

} // namespace NoteFileCodec
