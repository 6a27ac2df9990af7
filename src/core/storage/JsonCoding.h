#pragma once
// The text forms of the dates and ids in the note, reminder and export files (the files
// themselves are written by JsonWriter and read by JsonReader).
// Failure: the decoders return nothing for any other form.
// Threading: plain functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace JsonCoding {

// 2024-03-05T08:30:00Z, truncated (never rounded) to the whole second.
QString encodeDate(const QDateTime &moment);
// Reads the form above (also with a numeric offset instead of Z); nothing for anything else.
std::optional<QDateTime> decodeDate(const QString &text);
// Upper-case 8-4-4-4-12 without braces.
QString encodeUuid(const QUuid &id);
// Accepts exactly 8-4-4-4-12 hexadecimal digits of either case.
std::optional<QUuid> decodeUuid(const QString &text);
// The same two over the UTF-8 bytes of an unescaped string, for the byte-level reader.
std::optional<QDateTime> decodeDateUtf8(QByteArrayView text);
std::optional<QUuid> decodeUuidUtf8(QByteArrayView text);

} // namespace JsonCoding
