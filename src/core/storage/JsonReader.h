#pragma once
// The strict reader of the JSON files (notes, trash, reminders, note exports): walks a top-level
// array of records straight over the UTF-8 bytes, with no document tree in between. Each record
// kind names the members it reads; every other member is checked and skipped, and the last of
// duplicate keys wins.
//
// Accepted: standard JSON (RFC 8259), a leading UTF-8 byte order mark, and the forms the files
// were read with before, which files edited by hand may hold: raw control characters in strings;
// a backslash before any other byte standing for that byte as a code point ("\q" is "q", a
// backslash and byte FF is U+00FF); numbers as -?(0|digits*)(.digits*)?([eE][+-]?digits*)? that
// QByteArray::toLongLong or toDouble reads (".5", "5.", "1.e5", but not "1e400").
// Refused, failing the whole array: anything else, invalid UTF-8, nesting deeper than 1024, an
// element that is not an object, or one its record kind refuses.
// Threading: plain functions over the bytes given.

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <span>
#include <type_traits>

namespace JsonReader {

// A string as it stands between its quotes, already checked; converted on demand.
class Text {
public:
    QString toString() const;
    // The forms of JsonCoding::decodeUuid and decodeDate.
    std::optional<QUuid> toUuid() const;
    std::optional<QDateTime> toDate() const;

    const char *begin = nullptr;
    const char *end = nullptr;
    bool escaped = false;
};

// What a record found for one member it reads, the last time its key appeared.
struct Value {
    enum Kind : quint8 { Absent, Null, String, Other } kind = Absent;
    Text text; // when a String
};

// A member a record kind reads: a required one must be a string, an optional one a string, null
// or absent. The key is plain ASCII; it still matches when the file escapes it.
struct Member {
    QByteArrayView key;
    bool required;
};

// At most this many members per record kind.
constexpr int maxMembers = 8;

// Calls `record(context, values)` for each element, with the values in the order of `members`
// and their kinds already checked; a false return fails the array.
using RecordFunction = bool (*)(void *context, const Value *values);
bool walkArray(QByteArrayView bytes, std::span<const Member> members, RecordFunction record,
               void *context);
// A guess at the number of records, for reserving: never more than the bytes allow at
// `minimumRecordSize` bytes each.
qsizetype expectedRecords(QByteArrayView bytes, qsizetype minimumRecordSize);

// The records of an array file, or nothing. `build(values, record)` fills a record in place from
// its members' values, or returns false to refuse it.
template <typename Record, typename Build>
std::optional<QList<Record>> readArray(QByteArrayView bytes, std::span<const Member> members,
                                       qsizetype minimumRecordSize, Build &&build)
{
    QList<Record> records;
    records.reserve(expectedRecords(bytes, minimumRecordSize));
    struct Context {
        QList<Record> *records;
        std::remove_reference_t<Build> *build;
    } context { &records, &build };
    const RecordFunction add = [](void *opaque, const Value *values) {
        auto *c = static_cast<Context *>(opaque);
        // Built in place; a failure drops the whole list anyway.
        return bool((*c->build)(values, c->records->emplaceBack()));
    };
    if (!walkArray(bytes, members, add, &context))
        return std::nullopt;
    return records;
}

} // namespace JsonReader
