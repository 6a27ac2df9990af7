/*
 * Checks how NoteFileCodec::decode() reads a file's bytes: as JSON notes, as Markdown or plain
 * lines, or as unrecognizedFormat. A table pairs each input with the note texts it must yield, and
 * two closing checks compare whole notes and a creation date.
 */
#include "exchange/NoteFileCodec.h"
#include "notes/NoteJson.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

Note sample(const QString &text)
{
    Note note;
    note.id = QUuid::createUuid();
    note.text = text;
    note.link = Url::parse(u"https://example.com/a%20b"_qs);
    note.createdAt = utcTime(2024, 3, 5, 8, 30);
    return note;
}

} // namespace

TEST(NoteFileCodec, DetectsTheFormat)
{
    // An afternoon time, so that the last check can tell the day's midnight from the moment passed
    // in.
    const QDateTime now = localTime(2024, 3, 5, 15, 20);
    const QDateTime today = localTime(2024, 3, 5);
    const QList<Note> stored = { sample(u"one"_qs), sample(u"two"_qs) };
    // JSON of another shape is read as text: the three lines of the "x" row become three notes,
    // the middle one without its indent. An empty JSON array succeeds with no notes, while an
    // empty file is an error.
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<QStringList> texts; // nothing: unrecognizedFormat
    } rows[] = {
        { "JSON notes", NoteJson::encode(stored), QStringList { u"one"_qs, u"two"_qs } },
        { "empty JSON array", "[]", QStringList {} },
        { "JSON array with a byte-order mark", "\xEF\xBB\xBF[]", QStringList {} },
        { "JSON of another shape", "[\n  {\"x\" : 1}\n]",
            QStringList { u"["_qs, u"{\"x\" : 1}"_qs, u"]"_qs } },
        { "Markdown", "# 2024-03-01\n\n- 09:00 a\n  > q\n", QStringList { u"a"_qs } },
        { "Markdown with a byte-order mark and CR LF", "\xEF\xBB\xBF- a\r\n- b\r\n",
            QStringList { u"a"_qs, u"b"_qs } },
        { "invalid UTF-8", "- a\xFF b", QStringList { u"a\uFFFD b"_qs } },
        { "empty file", "", std::nullopt },
        { "headings and quotes only", "# 2024-03-01\n\n> q\n", std::nullopt },
    };
    for (const auto &row : rows) {
        const auto result = NoteFileCodec::decode(row.bytes, now);
        if (!row.texts) {
            ASSERT_TRUE(std::holds_alternative<NoteFileCodec::ImportError>(result)) << row.name;
            EXPECT_EQ(std::get<NoteFileCodec::ImportError>(result),
                NoteFileCodec::ImportError::unrecognizedFormat);
            continue;
        }
        // std::get throws on the wrong alternative, so the test has to stop here first.
        ASSERT_TRUE(std::holds_alternative<QList<Note>>(result)) << row.name;
        QStringList texts;
        for (const Note &note : std::get<QList<Note>>(result))
            texts.append(note.text);
        EXPECT_EQ(texts, *row.texts) << row.name;
    }

    // JSON comes back as written, ids and links included; undated Markdown lines fall on
    // today.
    EXPECT_EQ(std::get<QList<Note>>(NoteFileCodec::decode(NoteJson::encode(stored), now)), stored);
    // value(0) gives a default note for an empty list, so a parse without notes shows as a wrong
    // date.
    EXPECT_EQ(std::get<QList<Note>>(NoteFileCodec::decode("- x", now)).value(0).createdAt, today);
}
