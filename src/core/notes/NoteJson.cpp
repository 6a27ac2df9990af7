/*
 * Turns notes into JSON and back, by way of the storage library's writer and reader. Encoding a
 * single note and encoding a whole list both go through writeElement, so the two give a note the
 * same members in the same order. Decoding hands each array element to buildNote as a row of
 * values whose places are fixed by the member table, and buildNote turns them into typed fields or
 * refuses the element. The functions keep no state between calls.
 */
#include "notes/NoteJson.h"

#include "storage/JsonReader.h"
#include "storage/JsonWriter.h"

namespace NoteJson {

namespace {

// Only sizes the writer's buffer, so it may be off without changing the output. A note with 10
// units of text and no optional parts gives 130 + 30 = 160; a quoteID makes it 220.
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

qsizetype expectedSize(const QList<Note> &notes)
{
    qsizetype expected = 0;
    for (const Note &note : notes)
        expected += expectedSize(note);
    return expected;
}

// Optional parts that are not set are left out rather than written as null, and buildNote reads a
// missing member back as not set.
void writeElement(JsonWriter &out, const Note &note)
{
    out.beginRecord();
    out.member("createdAt", note.createdAt);
    out.member("id", note.id);
    if (note.link)
        out.member("link", note.link->text());
    if (note.quote)
        out.member("quote", *note.quote);
    if (note.quoteID)
        out.member("quoteID", *note.quoteID);
    out.member("text", note.text);
    out.endRecord();
}

// The members a note reads, and their places in the values.
enum Field { Id, TextField, CreatedAt, Quote, QuoteId, Link };
constexpr JsonReader::Member members[] = {
    { "id", true },     { "text", true },     { "createdAt", true },
    { "quote", false }, { "quoteID", false }, { "link", false },
};

// May leave the note partly filled when it returns false, so the caller must discard it then.
bool buildNote(const JsonReader::Value *values, Note &note)
{
    // Null and absent members both fail this test, which leaves the optional field empty.
    const auto present
        = [&](Field field) { return values[field].kind == JsonReader::Value::String; };
    const auto id = values[Id].text.toUuid();
    if (!id)
        return false;
    note.id = *id;
    note.text = values[TextField].text.toString();
    if (present(Quote))
        note.quote = values[Quote].text.toString();
    // A quoteID that is present but does not parse refuses the note instead of being dropped; the
    // link below follows the same rule.
    if (present(QuoteId)) {
        note.quoteID = values[QuoteId].text.toUuid();
        if (!note.quoteID)
            return false;
    }
    if (present(Link)) {
        note.link = Url::parse(values[Link].text.toString());
        if (!note.link)
            return false;
    }
    const auto createdAt = values[CreatedAt].text.toDate();
    if (!createdAt)
        return false;
    note.createdAt = *createdAt;
    return true;
}

} // namespace

QByteArray encodeElement(const Note &note)
{
    JsonWriter out(expectedSize(note));
    writeElement(out, note);
    return out.take();
}

QByteArray encode(const QList<Note> &notes)
{
    return JsonWriter::array(notes, expectedSize(notes),
                             [](JsonWriter &out, const Note &note) { writeElement(out, note); });
}

std::optional<QList<Note>> decode(const QByteArray &bytes)
{
    // No note is shorter than about 80 bytes.
    return JsonReader::readArray<Note>(
        bytes, members, 80,
        [](const JsonReader::Value *values, Note &note) { return buildNote(values, note); });
}

} // namespace NoteJson
