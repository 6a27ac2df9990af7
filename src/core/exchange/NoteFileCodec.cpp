/*
 * Tries JSON before Markdown, because the Markdown reader takes nearly any line with text as a
 * note and would turn JSON source into notes.
 */
#include "exchange/NoteFileCodec.h"

#include "exchange/NoteMarkdown.h"
#include "notes/NoteJson.h"

#include <QString>

namespace NoteFileCodec {

std::variant<QList<Note>, ImportError> decode(const QByteArray &bytes, const QDateTime &now)
{
    if (auto notes = NoteJson::decode(bytes))
        return std::move(*notes);
    QList<Note> notes = NoteMarkdown::parse(bytes, now);
    if (notes.isEmpty())
        return ImportError::unrecognizedFormat;
    return notes;
}

} // namespace NoteFileCodec
