#include "reminders/ReminderJson.h"

#include "storage/JsonCoding.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ReminderJson {

QByteArray encode(const QList<Reminder> &reminders)
{
    QJsonArray array;
    for (const Reminder &r : reminders) {
        QJsonObject object;
        object.insert(u"id", JsonCoding::encodeUuid(r.id));
        object.insert(u"noteID", JsonCoding::encodeUuid(r.noteID));
        object.insert(u"text", r.text);
        object.insert(u"fullText", r.fullText);
        object.insert(u"fireAt", JsonCoding::encodeDate(r.fireAt));
        object.insert(u"createdAt", JsonCoding::encodeDate(r.createdAt));
        array.append(object);
    }
    return JsonCoding::encode(array);
}

std::optional<QList<Reminder>> decode(const QByteArray &bytes)
{
    const auto value = JsonCoding::decode(bytes);
    if (!value || !value->isArray())
        return std::nullopt;
    QList<Reminder> reminders;
    for (const QJsonValue &element : value->toArray()) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject object = element.toObject();
        bool ok = true;
        Reminder r;
        r.id = JsonCoding::requiredUuid(object, u"id"_qs, ok);
        if (ok)
            r.noteID = JsonCoding::requiredUuid(object, u"noteID"_qs, ok);
        if (ok)
            r.text = JsonCoding::requiredString(object, u"text"_qs, ok);
        if (ok)
            r.fullText = JsonCoding::requiredString(object, u"fullText"_qs, ok);
        if (ok)
            r.fireAt = JsonCoding::requiredDate(object, u"fireAt"_qs, ok);
        if (ok)
            r.createdAt = JsonCoding::requiredDate(object, u"createdAt"_qs, ok);
        if (!ok)
            return std::nullopt;
        reminders.append(r);
    }
    return reminders;
}

} // namespace ReminderJson
