#pragma once
// The shared JSON coder pair of the note, reminder and export files.
//
// Writing: pretty-printed with two spaces per level, " : " between key and value, keys sorted,
// "/" escaped as "\/", non-ASCII written as is, no final newline. Qt's own writer cannot produce
// that format, so the files are written here.
// Reading: any valid JSON, strictly typed; dates are RFC 3339 in UTC, whole seconds.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace JsonCoding {

QByteArray encode(const QJsonValue &value);
// The top-level value of a JSON text, or nothing when it is not valid JSON.
std::optional<QJsonValue> decode(const QByteArray &bytes);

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

// Strict member readers: a required member must be present with the right type; an optional one
// may be absent or null. A failure sets `ok` to false and leaves it false.
QString requiredString(const QJsonObject &object, const QString &key, bool &ok);
std::optional<QString> optionalString(const QJsonObject &object, const QString &key, bool &ok);
QUuid requiredUuid(const QJsonObject &object, const QString &key, bool &ok);
std::optional<QUuid> optionalUuid(const QJsonObject &object, const QString &key, bool &ok);
QDateTime requiredDate(const QJsonObject &object, const QString &key, bool &ok);

} // namespace JsonCoding
