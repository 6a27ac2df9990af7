/*
 * Checks the JSON reader and writer through a small record with one required and one optional
 * member. readPairs and writePairs supply the callbacks that map this record to and from JSON, and
 * the tests compare whole lists or exact bytes. The array test also feeds the writer's output back
 * to the reader, so the two must agree on the form. The string tests use a bare writer to look at
 * escaping alone.
 */
#include "storage/JsonReader.h"
#include "storage/JsonWriter.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// A record kind of two members, one required and one optional, as the stores' kinds are made.
struct Pair {
    QString name;
    std::optional<QString> note;
    friend bool operator==(const Pair &, const Pair &) = default;
};

// The order here sets the index in the values array that the callback in readPairs gets: 0 is
// name, 1 is note. Reordering the entries means changing those indexes too.
constexpr JsonReader::Member pairMembers[] = { { "name", true }, { "note", false } };

std::optional<QList<Pair>> readPairs(const QByteArray &bytes)
{
    // One refused record costs the whole list: a good record followed by a refused one is expected
    // to give nullopt, not a list of one.
    return JsonReader::readArray<Pair>(bytes, pairMembers, 10,
                                       [](const JsonReader::Value *values, Pair &pair) {
                                           // The kind is not checked here, so refusing a missing,
                                           // null or wrongly typed name is left to the reader,
                                           // which knows from pairMembers that it is required.
                                           pair.name = values[0].text.toString();
                                           // An absent or null note gets past the reader, so the
                                           // kind must be tested; otherwise the record would hold
                                           // a text instead of nullopt.
                                           if (values[1].kind == JsonReader::Value::String)
                                               pair.note = values[1].text.toString();
                                           // The kind may refuse what the types allow.
                                           return pair.name != u"refused";
                                       });
}

QByteArray writePairs(const QList<Pair> &pairs)
{
    return JsonWriter::array(pairs, 0, [](JsonWriter &out, const Pair &pair) {
        out.beginRecord();
        out.key("name");
        out.string(pair.name);
        // An empty note is left out altogether, not written as null; reading it back gives nullopt
        // either way.
        if (pair.note) {
            out.key("note");
            out.string(*pair.note);
        }
        out.endRecord();
    });
}

QByteArray written(QStringView text)
{
    JsonWriter out;
    out.string(text);
    return out.take();
}

} // namespace

TEST(JsonReader, ReadsTheMembersEachRecordKindNames)
{
    const Pair a { u"a"_qs, std::nullopt };
    const Pair ab { u"a"_qs, u"b"_qs };
    // In the duplicate case the number given first for name does no harm, because the later "a"
    // replaces it before types are judged, and the later null likewise clears "x", leaving a
    // record equal to a.
    const struct {
        const char *what;
        QByteArray bytes;
        std::optional<QList<Pair>> expected;
    } cases[] = {
        { "both members", R"([{"name":"a","note":"b"}])", QList { ab } },
        { "any order, unknown members skipped",
          R"([{"x":[{"name":1}],"note":"b","y":null,"name":"a"}])", QList { ab } },
        { "optional absent or null", R"([{"name":"a"},{"note":null,"name":"a"}])", QList { a, a } },
        { "escaped key", R"([{"n\u0061me":"a"}])", QList { a } },
        { "last duplicate wins", R"([{"name":1,"note":"x","name":"a","note":null}])", QList { a } },
        { "no records", "[\n\n]", QList<Pair> {} },
        { "required missing", R"([{"note":"b"}])", std::nullopt },
        { "required null", R"([{"name":null}])", std::nullopt },
        { "required of another type", R"([{"name":["a"]}])", std::nullopt },
        { "optional of another type", R"([{"name":"a","note":false}])", std::nullopt },
        { "element not an object", R"([{"name":"a"},"b"])", std::nullopt },
        { "refused by its kind", R"([{"name":"a"},{"name":"refused"}])", std::nullopt },
        { "not an array", R"({"name":"a"})", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readPairs(c.bytes), c.expected) << c.what;
}

TEST(JsonWriter, WritesArraysOfRecordsInTheFileForm)
{
    const QList<Pair> pairs = { { u"a/b"_qs, u"x"_qs }, { u"c"_qs, std::nullopt } };
    EXPECT_EQ(writePairs(pairs),
              QByteArray("[\n"
                         "  {\n"
                         "    \"name\" : \"a\\/b\",\n"
                         "    \"note\" : \"x\"\n"
                         "  },\n"
                         "  {\n"
                         "    \"name\" : \"c\"\n"
                         "  }\n"
                         "]"));
    // The same bytes as the reader's "no records" case, so an empty list survives a round trip.
    EXPECT_EQ(writePairs({}), QByteArray("[\n\n]"));
    EXPECT_EQ(readPairs(writePairs(pairs)), pairs);
}

TEST(JsonWriter, EscapesWhatStringsNeed)
{
    EXPECT_EQ(written(u"q\" b\\ s/ \b\f\n\r\t \x01\x1f\x7f é中😀"),
              QByteArray("\"q\\\" b\\\\ s\\/ \\b\\f\\n\\r\\t \\u0001\\u001f\x7f é中😀\""));
    // Built from a QChar because a plain literal would be cut at its first null, leaving nothing
    // to escape.
    EXPECT_EQ(written(QString(QChar(0))), QByteArray("\"\\u0000\""));
}

// UTF-8 cannot hold a surrogate without its partner, so it keeps its \u escape: a text read from
// a file is written back unchanged.
TEST(JsonWriter, LoneSurrogatesKeepTheirEscapes)
{
    // Together these two units encode U+1F600, the emoji in the expected texts; apart, neither is
    // a character. In "two highs" the first has no low unit after it and is escaped, while the
    // second pairs up.
    const QChar high(0xd83d), low(0xde00);
    const struct {
        const char *what;
        QString text;
        QByteArray expected;
    } cases[] = {
        { "lone high", QString(high) + u'a', "\"\\ud83da\"" },
        { "lone low", u"a"_qs + low, "\"a\\ude00\"" },
        { "reversed pair", QString(low) + high, "\"\\ude00\\ud83d\"" },
        { "two highs", QString(high) + high + low, "\"\\ud83d😀\"" },
        { "valid pair", QString(high) + low, "\"😀\"" },
        { "highest code point", QString(QChar(0xdbff)) + QChar(0xdfff), "\"\xF4\x8F\xBF\xBF\"" },
    };
    // The second check strips the quotes from the expected bytes before setting them between the
    // letters. Eight letters make two groups of four, so the text under test starts on a group's
    // edge.
    for (const auto &c : cases) {
        EXPECT_EQ(written(c.text), c.expected) << c.what;
        // The same inside a run of plain ASCII, which is written four units at a time.
        EXPECT_EQ(written(u"abcdefgh"_qs + c.text + u"ijklmnop"_qs),
                  "\"abcdefgh" + c.expected.mid(1).chopped(1) + "ijklmnop\"")
            << c.what;
    }
}
