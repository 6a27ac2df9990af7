#include "notes/NoteJson.h"

#include "storage/JsonCoding.h"
#include "storage/JsonReader.h"
#include "storage/JsonWriter.h"

#include <QJsonArray>

namespace NoteJson {

QJsonObject toJson(const Note &note)
{
    QJsonObject object;
    object.insert(u"id", JsonCoding::encodeUuid(note.id));
    object.insert(u"text", note.text);
    if (note.quote)
        object.insert(u"quote", *note.quote);
    if (note.quoteID)
        object.insert(u"quoteID", JsonCoding::encodeUuid(*note.quoteID));
    if (note.link)
        object.insert(u"link", note.link->text());
    object.insert(u"createdAt", JsonCoding::encodeDate(note.createdAt));
    return object;
}

std::optional<Note> fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    bool ok = true;
    Note note;
    // Read in field order and stop at the first failure.
    note.id = JsonCoding::requiredUuid(object, u"id"_qs, ok);
    if (ok)
        note.text = JsonCoding::requiredString(object, u"text"_qs, ok);
    if (ok)
        note.quote = JsonCoding::optionalString(object, u"quote"_qs, ok);
    if (ok)
        note.quoteID = JsonCoding::optionalUuid(object, u"quoteID"_qs, ok);
    if (ok) {
        const auto link = JsonCoding::optionalString(object, u"link"_qs, ok);
        if (ok && link) {
            note.link = Url::parse(*link);
            ok = note.link.has_value();
        }
    }
    if (ok)
        note.createdAt = JsonCoding::requiredDate(object, u"createdAt"_qs, ok);
    if (!ok)
        return std::nullopt;
    return note;
}

namespace {

qsizetype expectedSize(const Note &note)
{
    // A first guess, seldom short: three bytes per UTF-16 unit covers all but escapes, and the
    // fixed part of a note is about 120 bytes.
    qsizetype expected = 130 + note.text.size() * 3;
    if (note.quote)
        expected += 20 + note.quote->size() * 3;
    if (note.quoteID)
        expected += 60;
    if (note.link)
        expected += 20 + note.link->text().size() * 2;
    return expected;
}

void writeElement(JsonWriter &out, const Note &note)
{
    // The members in sorted key order.
    out.literal("  {\n    \"createdAt\" : ");
    out.date(note.createdAt);
    out.literal(",\n    \"id\" : ");
    out.uuid(note.id);
    if (note.link) {
        out.literal(",\n    \"link\" : ");
        out.string(note.link->text());
    }
    if (note.quote) {
        out.literal(",\n    \"quote\" : ");
        out.string(*note.quote);
    }
    if (note.quoteID) {
        out.literal(",\n    \"quoteID\" : ");
        out.uuid(*note.quoteID);
    }
    out.literal(",\n    \"text\" : ");
    out.string(note.text);
    out.literal("\n  }");
}

} // namespace

QByteArray encodeElement(const Note &note)
{
    JsonWriter out(expectedSize(note));
    writeElement(out, note);
    return out.take();
}

QByteArray joinElements(const QList<QByteArray> &elements)
{
    if (elements.isEmpty())
        return QByteArrayLiteral("[\n\n]");
    qsizetype size = 4;
    for (const QByteArray &element : elements)
        size += element.size() + 2;
    JsonWriter out(size);
    out.literal("[\n");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            out.literal(",\n");
        out.raw(elements.at(i).constData(), elements.at(i).size());
    }
    out.literal("\n]");
    return out.take();
}

QByteArray encode(const QList<Note> &notes)
{
    if (notes.isEmpty())
        return QByteArrayLiteral("[\n\n]");
    qsizetype expected = 4;
    for (const Note &note : notes)
        expected += expectedSize(note);
    JsonWriter out(expected);
    out.literal("[\n");
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (i > 0)
            out.literal(",\n");
        writeElement(out, notes.at(i));
    }
    out.literal("\n]");
    return out.take();
}

std::optional<QList<Note>> decode(const QByteArray &bytes)
{
    if (auto notes = JsonReader::readNoteArray(bytes))
        return notes;
    // QJsonDocument takes a few forms that standard JSON does not (unknown escapes such as \q,
    // raw control characters in strings, numbers such as .5). Files it read before must still
    // read, so whatever the strict reader refuses goes to it for the final word.
    const auto value = JsonCoding::decode(bytes);
    if (!value || !value->isArray())
        return std::nullopt;
    const QJsonArray array = value->toArray();
    QList<Note> notes;
    notes.reserve(array.size());
    for (const QJsonValue &element : array) {
        auto note = fromJson(element);
        if (!note)
            return std::nullopt;
        notes.append(std::move(*note));
    }
    return notes;
}

} // namespace NoteJson
