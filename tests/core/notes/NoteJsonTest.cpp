/*
 * Pins down the JSON form of the note array, first with literal examples and then against recorded
 * golden outcomes. The golden tests make their input from tables and seeded generators, encode or
 * decode it, and reduce the result to a digest, a dumped line or a row of plus and minus signs.
 * That is compared with the entry stored under a matching key. The case names, the order of random
 * draws and the dump format are therefore all tied to the golden data: changing one of them makes
 * the recorded values stop matching.
 */
#include "notes/NoteJson.h"
#include "notes/NoteFileEncoder.h"
#include "support/AwkwardValues.h"
#include "support/GoldenFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

Note sampleNote()
{
    Note note;
    note.id = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    note.text = QStringLiteral("买牛奶 \"2L\" #家");
    // The 900 milliseconds show that writing cuts the fraction off: the file says 08:30:00, where
    // rounding would give 08:30:01.
    note.createdAt = utcTime(2024, 3, 5, 8, 30, 0, 900);
    return note;
}

} // namespace

// The expected bytes fix the details of the layout: keys in alphabetical order, a space on both
// sides of the colon, slashes escaped, non-ASCII text left as UTF-8, absent optional fields left
// out and no line break after the closing bracket.
TEST(NoteJson, WritesTheExactFileForm)
{
    Note plain = sampleNote();
    Note full = sampleNote();
    full.id = QUuid::fromString(QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7"));
    full.text = QStringLiteral("Example Domain");
    full.quote = QStringLiteral("a\\b\nc");
    full.quoteID = plain.id;
    full.link = Url::parse(QStringLiteral("https://example.com/a%20b?q=1"));
    // Without this check a link that failed to parse would only show up as a missing line in the
    // comparison below.
    ASSERT_TRUE(full.link);

    const QByteArray expected = "[\n"
                                "  {\n"
                                "    \"createdAt\" : \"2024-03-05T08:30:00Z\",\n"
                                "    \"id\" : \"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n"
                                "    \"text\" : \"买牛奶 \\\"2L\\\" #家\"\n"
                                "  },\n"
                                "  {\n"
                                "    \"createdAt\" : \"2024-03-05T08:30:00Z\",\n"
                                "    \"id\" : \"7C9E6679-7425-40DE-944B-E07FC1F90AE7\",\n"
                                "    \"link\" : \"https:\\/\\/example.com\\/a%20b?q=1\",\n"
                                "    \"quote\" : \"a\\\\b\\nc\",\n"
                                "    \"quoteID\" : \"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n"
                                "    \"text\" : \"Example Domain\"\n"
                                "  }\n"
                                "]";
    EXPECT_EQ(NoteJson::encode({ plain, full }), expected);
    // An empty list still gets the line breaks after the opening and before the closing bracket,
    // which leaves an empty line between them.
    EXPECT_EQ(NoteJson::encode({}), QByteArray("[\n\n]"));
}

TEST(NoteJson, ReadsBackWholeSecondsAndUpperCaseIds)
{
    // Differs from the written form on purpose: other key order, a lower-case id, unescaped
    // slashes, a null optional and a member no note has.
    const QByteArray file = R"([{"text":"hi","id":"0f8fad5b-d9cb-469f-a165-70867728950e",
        "createdAt":"2024-03-05T08:30:00Z","quote":null,"extra":42,
        "link":"https://example.com/a%20b"}])";
    const auto notes = NoteJson::decode(file);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 1);
    const Note &note = notes->first();
    EXPECT_FALSE(note.quote);
    EXPECT_EQ(note.link->text(), QStringLiteral("https://example.com/a%20b"));
    EXPECT_EQ(note.createdAt, utcTime(2024, 3, 5, 8, 30));
    const QByteArray written = NoteJson::encode(*notes);
    EXPECT_TRUE(written.contains("\"0F8FAD5B-D9CB-469F-A165-70867728950E\""));
    // Unknown members are accepted on reading but not kept, so they are gone after the next save.
    EXPECT_FALSE(written.contains("extra"));
    // Searching for the bare word covers "quoteID" as well.
    EXPECT_FALSE(written.contains("quote"));

    // The fraction of a second is dropped on writing, so the note read back differs from memory.
    const Note inMemory = sampleNote();
    const auto roundTrip = NoteJson::decode(NoteJson::encode({ inMemory }));
    ASSERT_TRUE(roundTrip);
    EXPECT_NE(roundTrip->first(), inMemory);
    EXPECT_EQ(roundTrip->first().createdAt, utcTime(2024, 3, 5, 8, 30, 0));
}

TEST(NoteJson, OneBadElementFailsTheWholeArray)
{
    // A complete element that reads by itself; the last checks below confirm this, so each refusal
    // in the loop is owed to the other element.
    const QString good = QStringLiteral(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"a","createdAt":"2024-03-05T08:30:00Z"})");
    const struct {
        const char *what;
        QString element;
    } cases[] = {
        { "missing createdAt", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b"})" },
        { "missing text",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","createdAt":"2024-03-05T08:30:00Z"})" },
        { "text of wrong type",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":5,"createdAt":"2024-03-05T08:30:00Z"})" },
        { "text null",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":null,"createdAt":"2024-03-05T08:30:00Z"})" },
        { "bad uuid", R"({"id":"not-a-uuid","text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "uuid in braces",
          R"({"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "bad quoteID",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","quoteID":"x","text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "quote of wrong type",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","quote":1,"text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "bad url",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","link":"http://a b/%zz","text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "empty url",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","link":"","text":"b","createdAt":"2024-03-05T08:30:00Z"})" },
        { "bad date",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b","createdAt":"2024-02-30T08:30:00Z"})" },
        { "date without zone",
          R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b","createdAt":"2024-03-05T08:30:00"})" },
        { "not an object", R"("note")" },
    };
    for (const auto &c : cases) {
        // The bad element stands between two good ones, so a decoder that skipped it, or stopped
        // at it and kept what it had, would return notes and fail the test. Both arguments are
        // inserted in one pass, which keeps a percent sign inside an element from being taken for
        // a place marker.
        const QString file = QStringLiteral("[%1,%2,%1]").arg(good, c.element);
        EXPECT_FALSE(NoteJson::decode(file.toUtf8())) << c.what;
    }
    EXPECT_TRUE(NoteJson::decode(QStringLiteral("[%1]").arg(good).toUtf8()));
    EXPECT_FALSE(NoteJson::decode("{\"id\":1}"));
    EXPECT_FALSE(NoteJson::decode("[ not json"));
}

// A note file read and saved again keeps every text exactly, surrogates without their partners
// included; a valid pair written as two escapes comes back as UTF-8.
TEST(NoteJson, SavingWhatWasReadKeepsLoneSurrogates)
{
    // The quote holds a low surrogate followed by a high one, the wrong order for a pair. The text
    // holds a lone high one, a lone low one and, at its end, a valid pair.
    const QByteArray escaped
        = "[\n  {\n    \"createdAt\" : \"2024-03-05T08:30:00Z\",\n    \"id\" : "
          "\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n    \"quote\" : "
          "\"\\ude00\\ud83d\",\n    \"text\" : \"a\\ud83d b\\udc00 \\ud83d\\ude00\"\n  }\n]";
    const auto notes = NoteJson::decode(escaped);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->first().text, u"a"_qs + QChar(0xd83d) + u" b"_qs + QChar(0xdc00) + u" 😀"_qs);
    EXPECT_EQ(notes->first().quote, QString(QChar(0xde00)) + QChar(0xd83d));
    QByteArray expected = escaped;
    // Only the valid pair changes form. The lone surrogates have no UTF-8 encoding, so they must
    // be written as escapes again, with lower-case digits.
    expected.replace("\\ud83d\\ude00", "😀");
    EXPECT_EQ(NoteJson::encode(*notes), expected);
    EXPECT_EQ(NoteJson::decode(NoteJson::encode(*notes)), notes);
}

TEST(Records, EqualityComparesEveryField)
{
    Note a = sampleNote();
    Note b = a;
    EXPECT_EQ(a, b);
    b.quote = QString();
    EXPECT_NE(a, b); // an empty quote is not no quote
    EXPECT_NE((TagSummary { QStringLiteral("家"), 1 }), (TagSummary { QStringLiteral("家"), 2 }));
}

// The golden files were written by the first coders, on QJsonObject, QJsonDocument and
// QDateTime::toString: these must still write and read exactly what those did.
namespace {

// One file serves all the golden tests; prefixes such as "corpus/", "read/" and "damaged/" keep
// their entries apart.
const QString outcomesFile = u"json/outcomes.txt"_qs;

// Every field of the notes read (the kind of date too: == on QDateTime compares only the
// moment), or "-" when the file was refused.
QString dump(const std::optional<QList<Note>> &notes)
{
    if (!notes)
        return u"-"_qs;
    QStringList parts;
    for (const Note &n : *notes) {
        // An absent optional is dumped as "~" so that it differs from an empty string, just as the
        // two differ in a note.
        const auto text
            = [](const std::optional<QString> &s) { return s ? goldenEscaped(*s) : u"~"_qs; };
        const auto id = [](const std::optional<QUuid> &i) {
            return i ? i->toString(QUuid::WithoutBraces) : u"~"_qs;
        };
        // The order of the fields is part of the recorded outcomes. The date is given in
        // milliseconds since the epoch, 1709627400000 for 2024-03-05T08:30:00Z, followed by the
        // number of its time specification.
        parts.append(QStringList { id(n.id), text(n.text), text(n.quote), id(n.quoteID),
                                   text(n.link ? std::optional(n.link->text()) : std::nullopt),
                                   QString::number(n.createdAt.toMSecsSinceEpoch()),
                                   QString::number(int(n.createdAt.timeSpec())) }
                         .join(u'|'));
    }
    // A file that reads as no notes gives "[]", which cannot be confused with the "-" of a refused
    // one.
    return u"["_qs + parts.join(u" ; "_qs) + u"]"_qs;
}

// Builds the same notes for the same seed. All fields share one generator, so an added, removed or
// reordered draw changes everything after it, and with it the recorded digests.
QList<Note> awkwardNotes(int count, quint32 seed)
{
    static const QStringList links = {
        u"https://example.com/a%20b?q=1&r=/x#frag"_qs,
        u"file:///tmp/a%20b.txt"_qs,
        u"http://example.com/路径"_qs,
        u"HTTPS://Example.COM"_qs,
    };
    QRandomGenerator random(seed);
    QList<Note> notes;
    for (int i = 0; i < count; ++i) {
        Note note;
        QByteArray idBytes(16, Qt::Uninitialized);
        // Four 32-bit words fill the 16 bytes of the id, so none of them is left uninitialized.
        random.fillRange(reinterpret_cast<quint32 *>(idBytes.data()), 4);
        note.id = QUuid::fromRfc4122(idBytes);
        note.text = awkwardText(random);
        // Each optional field is present about half the time, and its value is drawn only when it
        // is.
        if (random.bounded(2))
            note.quote = awkwardText(random);
        // A version 5 id is a hash of its two inputs, so it is repeatable, whereas createUuid()
        // would differ on each run.
        if (random.bounded(2))
            note.quoteID = QUuid::createUuidV5(note.id, note.text);
        if (random.bounded(2))
            note.link = Url::parse(links[random.bounded(int(links.size()))]);
        note.createdAt = awkwardMoment(random);
        notes.append(note);
    }
    return notes;
}

const char *const goodId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// One note array holding one element with these members.
QByteArray file(const QByteArray &members)
{
    return "[{" + members + "}]";
}

// Gives the three members a note cannot do without, with no comma at the end: callers that append
// members start with one. `text` is raw JSON, quotes included, so that a case can pass a malformed
// string. It comes last, which lets a case damage the end of the text by cutting the result.
QByteArray required(const QByteArray &text = "\"a\"")
{
    return QByteArray("\"id\":\"") + goodId
        + "\",\"createdAt\":\"2024-03-05T08:30:00Z\",\"text\":" + text;
}

// Makes arrays within arrays, "[[]]" for a depth of 2. Within file() the outer array and the
// object add two levels, so nested(1022) reaches a depth of 1024, which reads, and nested(1023) a
// depth of 1025, which is refused.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

struct ReadableCase {
    // Also the end of the "read/" key in the outcomes file, so a renamed case no longer finds its
    // entry.
    const char *what;
    QByteArray bytes;
};

std::vector<ReadableCase> readableCases()
{
    const QByteArray base = required();
    return {
        { "escapes",
          file(required(
              R"("q\" b\\ s\/ \b\f\n\r\t \u0000\u001F \u00e9\u4E2D \ud83d\ude00 \uFFFF")")) },
        { "lone surrogate escapes", file(required(R"("\ud800 \udc00x \ud83d")")) },
        { "raw UTF-8",
          file(required("\"中文 😀 \xEF\xBB\xBF \xEF\xBF\xBE \xF4\x8F\xBF\xBF \xC2\x80 \x7F\"")) },
        { "byte order mark inside strings",
          file(required("\"\xEF\xBB\xBF"
                        "a\"")
               + ",\"quote\":\"\xEF\xBB\xBF\\n\"") },
        { "escapes among raw UTF-8", file(required("\"中\\n😀é\\t\xF4\x8F\xBF\xBF\\u00e9ß\\/\"")) },
        { "escaped keys",
          file(QByteArray(R"("\u0069d":")") + goodId
               + R"(","cre\u0061tedAt":"2024-03-05T08:30:00Z","t\u0065xt":"a","q\u0075ote":"b")") },
        { "escaped id and date",
          file(
              R"("id":"\u0030F8FAD5B-D9CB-469F-A165-70867728950\u0045","createdAt":"2024\u002d03-05T08:30:00\u005a","text":"a")") },
        { "whitespace everywhere",
          QByteArray(" \t\r\n[ \n{ \"text\" \t: \r\n\"a\" ,\n \"id\"\t:\"") + goodId
              + "\"\r\n,\"createdAt\"  :  \"2024-03-05T08:30:00Z\" \n}\n ] \n\t" },
        { "reversed order",
          file(QByteArray(R"("text":"a","quoteID":")") + goodId
               + R"(","quote":"q","link":"https://example.com","id":")" + goodId
               + R"(","createdAt":"2024-03-05T08:30:00Z")") },
        { "unknown members of every type",
          file(
              base
              + R"(,"x":{"a":[1,-0,0.5,0.0,1e5,1E-2,-12.5e+3,123456789012345678901234567890,true,false,null,{},[],""],"b":{"c":{"d":[[[]]]}}},"y":"\\\"\u00e9","z":null,"w":[ ],"v":{ },"u":-0.0e-0)") },
        { "unknown members with known names inside",
          file(base + R"(,"x":{"id":5,"text":null,"createdAt":[]})") },
        { "last duplicate wins",
          file(R"("text":5,"id":"bad","createdAt":"bad","quote":"x","link":"bad url",)" + base
               + R"(,"text":"last","quote":null,"link":null)") },
        { "null optionals", file(base + R"(,"quote":null,"quoteID":null,"link":null)") },
        { "lower-case ids, escaped slashes",
          file(
              R"("id":"0f8fad5b-d9cb-469f-a165-70867728950e","quoteID":"7c9e6679-7425-40de-944b-e07fc1f90ae7","link":"https:\/\/example.com\/a%20b","createdAt":"2024-03-05T08:30:00Z","text":"a")") },
        { "offset dates",
          "[{" + base + ",\"createdAt\":\"2024-03-05T16:30:00+08:00\"},{" + base
              + ",\"createdAt\":\"2024-03-05T08:30:00-00:00\"},{" + base
              + ",\"createdAt\":\"0001-01-01T00:00:00+00:01\"}]" },
        { "byte order mark", "\xEF\xBB\xBF" + file(base) },
        { "empty", "[]" },
        { "empty with blanks", " [ \n ] " },
        { "empty as written", "[\n\n]" },
        { "nested to the limit", file(base + ",\"x\":" + nested(1022)) },
        { "long strings",
          file(required("\"" + QByteArray(100, 'x') + "\\n" + QByteArray(7, 'y') + "中"
                        + QByteArray(9, 'z') + "\"")) },
        // Beyond standard JSON, as files were always read.
        { "unknown escape", file(required(R"("a\qb\'c")")) },
        { "raw tab and control characters",
          file(required("\"a\tb\x01"
                        "c\x1f\"")) },
        { "raw NUL", file(required(QByteArray("\"a\0b\"", 5))) },
        { "control characters within long runs",
          file(required("\"abcdefghijklm\x01nopqrstu\tvwxyz0123456789\"")) },
        { "backslash before a stray byte", file(required("\"a\\\xFF\"")) },
        { "numbers without integer digits", file(base + R"(,"x":[.5,-.5,5.,1.e5])") },
    };
}

// Copies of real files with one to three random edits each, from a fixed seed.
QList<QByteArray> damagedFiles()
{
    const QList<QByteArray> files = {
        goldenFile(u"json/damaged-base-1.json"_qs),
        goldenFile(u"json/damaged-base-2.json"_qs),
        file(required(R"("q\" b\\ s\/ \b\f\n\r\t \u0000 \u00e9\u4E2D \ud83d\ude00 中")")
             + R"(,"x":{"a":[1,-0.5e+3,true,null,{}]},"quote":null)"),
    };
    static const char interesting[]
        = "\"\\{}[],: \n0123456789eE.-+utrfaln\x80\xBF\xC3\xE4\xED\xF0\xF4\xFF";
    // The fixed seed ties case i to character i of the recorded classes; any change to the draws
    // below breaks that.
    QRandomGenerator random(2024);
    QList<QByteArray> damaged;
    for (int i = 0; i < 30000; ++i) {
        // Takes the base files in turn, which gives 10000 damaged copies of each.
        QByteArray bytes = files[i % files.size()];
        const int edits = 1 + random.bounded(3);
        for (int e = 0; e < edits; ++e) {
            // Drawn from the current size, because earlier edits may have changed the length.
            const int at = random.bounded(int(bytes.size()));
            // One time in four any byte at all, otherwise one from the table; the size less one
            // leaves out the table's terminating NUL. The byte is drawn for every edit, even for
            // those below that do not use it.
            const char byte = random.bounded(4) == 0
                ? char(random.bounded(256))
                : interesting[random.bounded(int(sizeof interesting - 1))];
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = byte;
                break;
            case 1:
                bytes.insert(at, byte);
                break;
            case 2:
                // Removes one to three bytes, or fewer at the end of the file.
                bytes.remove(at, 1 + random.bounded(3));
                break;
            default:
                // Inserts a copy of up to 11 bytes from the same file. The length may be 0, so an
                // edit can leave the file as it was.
                bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), random.bounded(12)));
                break;
            }
        }
        damaged.append(bytes);
    }
    return damaged;
}

} // namespace

TEST(NoteJsonWriter, WritesTheGoldenCorpus)
{
    const auto golden = goldenOutcomes(outcomesFile);
    // Stops at once when no outcomes were loaded, instead of reporting a mismatch for each seed.
    ASSERT_FALSE(golden.isEmpty());
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QList<Note> notes = awkwardNotes(50, seed);
        const QByteArray bytes = NoteJson::encode(notes);
        EXPECT_EQ(goldenDigest(bytes), golden.value(QStringLiteral("corpus/%1").arg(seed)))
            << "seed " << seed;
        // For the first two seeds the whole file is stored as well, so a failure there shows the
        // differing bytes and not just two digests.
        if (seed <= 2) {
            EXPECT_EQ(bytes, goldenFile(QStringLiteral("json/awkward-notes-%1.json").arg(seed)))
                << "seed " << seed;
        }
        // The saves' encoder, from nothing and after the list lost its first note.
        NoteFileEncoder encoder;
        EXPECT_EQ(encoder.encode(notes).join(), bytes) << "seed " << seed;
        // Dropping the first note moves all the others up by one, so elements kept from the call
        // before must be found again at new positions.
        EXPECT_EQ(encoder.encode(notes.mid(1)).join(), NoteJson::encode(notes.mid(1)))
            << "seed " << seed;
    }
    // The encoder for saves has to agree with the plain one on the empty list too, here without
    // any earlier call.
    EXPECT_EQ(NoteFileEncoder().encode({}).join(), QByteArray("[\n\n]"));
}

TEST(NoteJsonReader, ReadsWhatWasReadBefore)
{
    const auto golden = goldenOutcomes(outcomesFile);
    const auto cases = readableCases();
    for (const auto &c : cases) {
        const QString expected = golden.value(u"read/"_qs + QString::fromUtf8(c.what));
        EXPECT_NE(expected, u"-"_qs) << c.what; // the table is of inputs that read
        // dump() never returns an empty string, so an empty expected value cannot pass unnoticed.
        EXPECT_EQ(dump(NoteJson::decode(c.bytes)), expected) << c.what;
    }
    // The last duplicate wins, whatever came before it.
    const auto duplicates
        = NoteJson::decode(std::find_if(cases.begin(), cases.end(), [](const auto &c) {
                               // The case must stay in readableCases() under this name, because
                               // the result of the search is dereferenced at once.
                               return std::strcmp(c.what, "last duplicate wins") == 0;
                           })->bytes);
    ASSERT_TRUE(duplicates);
    // The text is given as 5, then "a", then "last". The wrong types and the bad id, date and link
    // that come earlier do not cause a refusal, as only the last member of each name counts.
    EXPECT_EQ(duplicates->first().text, u"last"_qs);
    // A final null also takes back a value given before: the quote was "x" at first.
    EXPECT_FALSE(duplicates->first().quote);
    EXPECT_FALSE(duplicates->first().link);
}

// Byte by byte, the forms beyond standard JSON: what follows a backslash, raw bytes in strings,
// bytes between tokens, and every number of up to four of the characters numbers are made of.
TEST(NoteJsonReader, FormsBeyondStandardJsonReadAsBefore)
{
    const auto golden = goldenOutcomes(outcomesFile);
    QString spaces;
    for (int b = 0; b < 256; ++b) {
        // Built with a length, so the NUL byte is tested like the others.
        const QByteArray byte(1, char(b));
        // Two digits with a leading zero, so byte 10 has the key "escape/0a".
        const QString hex = QStringLiteral("%1").arg(b, 2, 16, QChar(u'0'));
        EXPECT_EQ(dump(NoteJson::decode(file(required("\"a\\" + byte + "b\"")))),
                  golden.value(u"escape/"_qs + hex))
            << "backslash and byte " << hex.toStdString();
        EXPECT_EQ(dump(NoteJson::decode(file(required("\"a" + byte + "b\"")))),
                  golden.value(u"raw/"_qs + hex))
            << "raw byte " << hex.toStdString();
        // Tries the byte in three places at once: before a comma, after a colon and after a
        // number. Each byte adds one sign, so the position in the string is the byte's value, and
        // a single position where it is not accepted makes the sign a minus.
        spaces += NoteJson::decode(file(required() + byte + ",\"x\":" + byte + "1" + byte)) ? u'+'
                                                                                            : u'-';
    }
    EXPECT_EQ(spaces, golden.value(u"spaces"_qs));
    for (const char *tail :
         { "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3", "\xC3\"", "u12\"", "\\u0041" }) {
        // The key is the hex form of the whole tail, "escape/c3a9" for the first one. The lone C3
        // repeats an input of the loop above and shares its key.
        EXPECT_EQ(dump(NoteJson::decode(file(required("\"a\\" + QByteArray(tail) + "b\"")))),
                  golden.value(u"escape/"_qs + QString::fromLatin1(QByteArray(tail).toHex())))
            << "backslash and " << QByteArray(tail).toHex().toStdString();
    }
    const QString symbols = u"-01.eE+"_qs;
    QString numbers;
    QStringList level = { QString() };
    // Each round appends every symbol to every string of the round before, giving 7, 49, 343 and
    // 2401 strings, 2800 in all. The recorded signs follow this order, shorter strings first, so
    // neither the symbols nor the loops may be reordered.
    for (int length = 1; length <= 4; ++length) {
        QStringList next;
        for (const QString &prefix : level)
            for (const QChar c : symbols)
                next.append(prefix + c);
        for (const QString &n : next)
            numbers += NoteJson::decode(file(required() + ",\"x\":" + n.toLatin1())) ? u'+' : u'-';
        level = next;
    }
    EXPECT_EQ(numbers, golden.value(u"numbers"_qs));
}

TEST(NoteJsonReader, RefusesWhatWasRefusedBefore)
{
    const QByteArray base = required();
    // Most cases add one defect to a file that would otherwise read, so the refusal can be put
    // down to that defect. "unterminated string" cuts the closing quote off the text, which works
    // because required() puts the text last. "NUL after the array" gives its length of 3, as the
    // NUL would otherwise end the literal.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "nested past the limit", file(base + ",\"x\":" + nested(1023)) },
        { "overlong UTF-8", file(required("\"\xC0\xAF\"")) },
        { "UTF-8 surrogate", file(required("\"\xED\xA0\x80\"")) },
        { "above U+10FFFF", file(required("\"\xF4\x90\x80\x80\"")) },
        { "lone continuation byte", file(required("\"a\x80\"")) },
        { "two continuation bytes", file(required("\"a\x82\x80\"")) },
        { "truncated sequence", file(required("\"a\xE4\xB8\"")) },
        { "bad bytes within long runs",
          file(required("\"abcdefghijklm\x80nopqrstuvwxyz\xC3(0123456789\"")) },
        { "byte FF", file(required("\"\xFF\"")) },
        { "invalid UTF-8 in an unknown key", file(base + ",\"\xC3\":1") },
        { "non-ASCII outside strings", "[\xC2\xA0]" },
        { "short \\u escape", file(required(R"("\u12")")) },
        { "bad \\u digit", file(required(R"("\u12G4")")) },
        { "trailing comma in array", "[{" + base + "},]" },
        { "trailing comma in object", file(base + ",") },
        { "missing colon", file(base + R"(,"x" 1)") },
        { "missing comma", file(base + R"( "x":1)") },
        { "garbage after the array", "[{" + base + "}] x" },
        { "second value", "[] []" },
        { "NUL after the array", QByteArray("[]\0", 3) },
        { "truncated literal", file(base + R"(,"x":nul)") },
        { "capitalised literal", file(base + R"(,"x":True)") },
        { "leading zero", file(base + R"(,"x":01)") },
        { "plus sign", file(base + R"(,"x":+1)") },
        { "lone minus", file(base + R"(,"x":-)") },
        { "exponent without digits", file(base + R"(,"x":1e)") },
        { "number too large for a double", file(base + R"(,"x":1e400)") },
        { "number too small for a double", file(base + R"(,"x":-1e-400)") },
        { "hexadecimal number", file(base + R"(,"x":0x10)") },
        { "NaN", file(base + R"(,"x":NaN)") },
        { "single quotes", file(base + R"(,'x':1)") },
        { "comment", file(base + R"(/* no */)") },
        { "top-level object", "{" + base + "}" },
        { "top-level string", "\"a\"" },
        { "nothing", "" },
        { "blanks only", " \n" },
        { "byte order mark only", "\xEF\xBB\xBF" },
        { "unterminated array", "[{" + base + "}" },
        { "unterminated string", "[{" + base.chopped(1) },
        { "unterminated object", "[{" + base + "]" },
        { "element not an object", "[{" + base + "},[]]" },
        { "empty object", "[{}]" },
        { "key not a string", file(base + ",x:1") },
        { "escaped key that is not a field",
          file(R"("id\u0000":")" + QByteArray(goodId)
               + R"(","createdAt":"2024-03-05T08:30:00Z","text":"a")") },
        { "last duplicate is wrong", file(base + R"(,"text":5)") },
        { "quoteID that is not a UUID", file(base + R"(,"quoteID":"")") },
        { "link of the wrong type", file(base + R"(,"link":[])") },
        { "date with a fraction",
          file(R"("id":")" + QByteArray(goodId)
               + R"(","createdAt":"2024-03-05T08:30:00.000Z","text":"a")") },
    };
    // The expected outcome is the same for the whole table, so no golden entry is needed here.
    for (const auto &c : cases)
        EXPECT_FALSE(NoteJson::decode(c.bytes)) << c.what;
}

// Damaged copies of real files must be read, or refused, exactly as before.
TEST(NoteJsonReader, DamagedFilesReadAsBefore)
{
    const auto golden = goldenOutcomes(outcomesFile);
    const QString classes = golden.value(u"damaged/classes"_qs);
    const QList<QByteArray> files = damagedFiles();
    // Protects the indexing below, and shows early that the generator and the recorded classes no
    // longer belong together.
    ASSERT_EQ(classes.size(), files.size());
    QStringList outcomes;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto notes = NoteJson::decode(files[i]);
        // Checked file by file, before the digests, so that a file that is newly read or newly
        // refused is named together with its bytes.
        ASSERT_EQ(notes ? u'+' : u'-', classes[i])
            << "case " << i << ": " << files[i].toStdString();
        outcomes.append(dump(notes));
    }
    // The digests also catch files that are still read but give different notes. Each covers a
    // block of 1000 outcomes, so a mismatch in digest 3 points to cases 3000 to 3999.
    const QStringList digests = goldenBlockDigests(outcomes);
    for (qsizetype i = 0; i < digests.size(); ++i)
        EXPECT_EQ(digests[i], golden.value(u"damaged/"_qs + QString::number(i)))
            << "the notes read from cases " << i * 1000 << " on";
    // The damage must leave enough files readable to mean something.
    EXPECT_GT(classes.count(u'+'), 1000);
}
