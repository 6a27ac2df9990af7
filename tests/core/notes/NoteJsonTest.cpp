#include "notes/JsonCoding.h"
#include "notes/NoteJson.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

Note sampleNote()
{
    Note note;
    note.id = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    note.text = QStringLiteral("买牛奶 \"2L\" #家");
    note.createdAt = utcTime(2024, 3, 5, 8, 30, 0, 900);
    return note;
}

} // namespace

TEST(NoteJson, WritesTheExactFileForm)
{
    Note plain = sampleNote();
    Note full = sampleNote();
    full.id = QUuid::fromString(QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7"));
    full.text = QStringLiteral("Example Domain");
    full.quote = QStringLiteral("a\\b\nc");
    full.quoteID = plain.id;
    full.link = Url::parse(QStringLiteral("https://example.com/a%20b?q=1"));
    ASSERT_TRUE(full.link);

    const QByteArray expected =
        "[\n"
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
    EXPECT_EQ(NoteJson::encode({plain, full}), expected);
    EXPECT_EQ(NoteJson::encode({}), QByteArray("[\n\n]"));
}

TEST(NoteJson, ReadsBackWholeSecondsAndUpperCaseIds)
{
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
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_FALSE(written.contains("quote"));

    // The fraction of a second is dropped on writing, so the note read back differs from memory.
    const Note inMemory = sampleNote();
    const auto roundTrip = NoteJson::decode(NoteJson::encode({inMemory}));
    ASSERT_TRUE(roundTrip);
    EXPECT_NE(roundTrip->first(), inMemory);
    EXPECT_EQ(roundTrip->first().createdAt, utcTime(2024, 3, 5, 8, 30, 0));
}

TEST(NoteJson, OneBadElementFailsTheWholeArray)
{
    const QString good = QStringLiteral(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"a","createdAt":"2024-03-05T08:30:00Z"})");
    const struct {
        const char *what;
        QString element;
    } cases[] = {
        {"missing createdAt", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b"})"},
        {"missing text", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","createdAt":"2024-03-05T08:30:00Z"})"},
        {"text of wrong type", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":5,"createdAt":"2024-03-05T08:30:00Z"})"},
        {"text null", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":null,"createdAt":"2024-03-05T08:30:00Z"})"},
        {"bad uuid", R"({"id":"not-a-uuid","text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"uuid in braces", R"({"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"bad quoteID", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","quoteID":"x","text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"quote of wrong type", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","quote":1,"text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"bad url", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","link":"http://a b/%zz","text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"empty url", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","link":"","text":"b","createdAt":"2024-03-05T08:30:00Z"})"},
        {"bad date", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b","createdAt":"2024-02-30T08:30:00Z"})"},
        {"date without zone", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"b","createdAt":"2024-03-05T08:30:00"})"},
        {"not an object", R"("note")"},
    };
    for (const auto &c : cases) {
        const QString file = QStringLiteral("[%1,%2,%1]").arg(good, c.element);
        EXPECT_FALSE(NoteJson::decode(file.toUtf8())) << c.what;
    }
    EXPECT_TRUE(NoteJson::decode(QStringLiteral("[%1]").arg(good).toUtf8()));
    EXPECT_FALSE(NoteJson::decode("{\"id\":1}"));
    EXPECT_FALSE(NoteJson::decode("[ not json"));
}

TEST(JsonCoding, DatesTruncateAndReadOffsets)
{
    EXPECT_EQ(JsonCoding::encodeDate(utcTime(2024, 12, 31, 23, 59, 59, 999)),
              QStringLiteral("2024-12-31T23:59:59Z"));
    // A moment before 1970 still truncates towards the past.
    EXPECT_EQ(JsonCoding::encodeDate(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)),
              QStringLiteral("1969-12-31T23:59:59Z"));
    EXPECT_EQ(JsonCoding::decodeDate(QStringLiteral("2024-03-05T16:30:00+08:00")),
              utcTime(2024, 3, 5, 8, 30));
    EXPECT_FALSE(JsonCoding::decodeDate(QStringLiteral("2024-03-05T24:00:00Z")));
    EXPECT_FALSE(JsonCoding::decodeDate(QStringLiteral("2024-03-05 08:30:00Z")));
}

TEST(Records, EqualityComparesEveryField)
{
    Note a = sampleNote();
    Note b = a;
    EXPECT_EQ(a, b);
    b.quote = QString();
    EXPECT_NE(a, b); // an empty quote is not no quote
    EXPECT_NE((TagSummary{QStringLiteral("家"), 1}), (TagSummary{QStringLiteral("家"), 2}));
}
