/*
 * Turns a list of reminders into JSON bytes and back. Writing passes each reminder through
 * writeElement; reading lets JsonReader collect the members of an object, and buildReminder then
 * makes typed fields of their texts.
 */
#include "reminders/ReminderJson.h"

#include "storage/JsonReader.h"
#include "storage/JsonWriter.h"

namespace ReminderJson {

namespace {

void writeElement(JsonWriter &out, const Reminder &r)
{
    out.beginRecord();
    out.member("createdAt", r.createdAt);
    out.member("fireAt", r.fireAt);
    out.member("fullText", r.fullText);
    out.member("id", r.id);
    out.member("noteID", r.noteID);
    out.member("text", r.text);
    out.endRecord();
}

// The values index both the table below and the `values` given to buildReminder, so a new key
// needs the same position in both lists.
enum Field { Id, NoteId, TextField, FullText, FireAt, CreatedAt };
constexpr JsonReader::Member members[] = {
    { "id", true },       { "noteID", true }, { "text", true },
    { "fullText", true }, { "fireAt", true }, { "createdAt", true },
};

bool buildReminder(const JsonReader::Value *values, Reminder &r)
{
    // All four conversions are checked before `r` is touched, so a refused object leaves it
    // unchanged.
    const auto id = values[Id].text.toUuid();
    const auto noteID = values[NoteId].text.toUuid();
    const auto fireAt = values[FireAt].text.toDate();
    const auto createdAt = values[CreatedAt].text.toDate();
    if (!id || !noteID || !fireAt || !createdAt)
        return false;
    r.id = *id;
    r.noteID = *noteID;
    r.text = values[TextField].text.toString();
    r.fullText = values[FullText].text.toString();
    r.fireAt = *fireAt;
    r.createdAt = *createdAt;
    return true;
}

} // namespace

QByteArray encode(const QList<Reminder> &reminders)
{
    // A size estimate: 250 bytes per reminder plus three per UTF-16 unit, the most a unit needs in
    // plain UTF-8. Texts of 10 and 20 units add 250 + 30 * 3 = 340.
    qsizetype expected = 0;
    for (const Reminder &r : reminders)
        expected += 250 + (r.text.size() + r.fullText.size()) * 3;
    return JsonWriter::array(reminders, expected,
                             [](JsonWriter &out, const Reminder &r) { writeElement(out, r); });
}

std::optional<QList<Reminder>> decode(const QByteArray &bytes)
{
    // No reminder is shorter than about 150 bytes.
    return JsonReader::readArray<Reminder>(
        bytes, members, 150,
        [](const JsonReader::Value *values, Reminder &r) { return buildReminder(values, r); });
}

} // namespace ReminderJson
