#include "notes/NoteJson.h"

#include "notes/JsonCoding.h"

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

QByteArray encode(const QList<Note> &notes)
{
    QJsonArray array;
    for (const Note &note : notes)
        array.append(toJson(note));
    return JsonCoding::encode(array);
}

std::optional<QList<Note>> decode(const QByteArray &bytes)
{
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
