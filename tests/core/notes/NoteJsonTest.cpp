#include "notes/NoteJson.h"
#include "storage/JsonCoding.h"
#include "storage/JsonReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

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
    const auto roundTrip = NoteJson::decode(NoteJson::encode({ inMemory }));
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
    EXPECT_NE((TagSummary { QStringLiteral("家"), 1 }), (TagSummary { QStringLiteral("家"), 2 }));
}

// The coders as they were first written, on QJsonObject, QJsonDocument and QDateTime::toString:
// the faster ones must write and accept exactly what these do.
namespace reference {

void appendString(QByteArray &out, const QString &text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '/':
            out.append("\\/");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out.append(buffer);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}

void appendValue(QByteArray &out, const QJsonValue &value, int level)
{
    const auto indent = [&](int n) { out.append(QByteArray(n * 2, ' ')); };
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        double whole;
        if (!std::isfinite(d))
            out.append("null");
        else if (std::modf(d, &whole) == 0.0 && std::fabs(d) < 1e15)
            out.append(QByteArray::number(qint64(d)));
        else
            out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        break;
    }
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out.append("[\n");
        for (qsizetype i = 0; i < array.size(); ++i) {
            indent(level + 1);
            appendValue(out, array.at(i), level + 1);
            if (i + 1 < array.size())
                out.append(',');
            out.append('\n');
        }
        if (array.isEmpty())
            out.append('\n');
        indent(level);
        out.append(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        const QStringList keys = object.keys();
        out.append("{\n");
        for (qsizetype i = 0; i < keys.size(); ++i) {
            indent(level + 1);
            appendString(out, keys.at(i));
            out.append(" : ");
            appendValue(out, object.value(keys.at(i)), level + 1);
            if (i + 1 < keys.size())
                out.append(',');
            out.append('\n');
        }
        if (keys.isEmpty())
            out.append('\n');
        indent(level);
        out.append('}');
        break;
    }
    }
}

QByteArray encode(const QJsonValue &value)
{
    QByteArray out;
    appendValue(out, value, 0);
    return out;
}

QString encodeDate(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'");
}

bool twoDigits(const QString &s, qsizetype at, int &value)
{
    if (!s.at(at).isDigit() || !s.at(at + 1).isDigit() || s.at(at).unicode() > '9'
        || s.at(at + 1).unicode() > '9')
        return false;
    value = (s.at(at).unicode() - '0') * 10 + (s.at(at + 1).unicode() - '0');
    return true;
}

std::optional<QDateTime> decodeDate(const QString &text)
{
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
            return std::nullopt;
    int year = text.left(4).toInt();
    int month, day, hour, minute, second;
    if (text.at(4) != u'-' || !twoDigits(text, 5, month) || text.at(7) != u'-'
        || !twoDigits(text, 8, day) || text.at(10) != u'T' || !twoDigits(text, 11, hour)
        || text.at(13) != u':' || !twoDigits(text, 14, minute) || text.at(16) != u':'
        || !twoDigits(text, 17, second))
        return std::nullopt;
    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (text.at(19) != u'Z')
            return std::nullopt;
    } else {
        int oh, om;
        const QChar sign = text.at(19);
        if ((sign != u'+' && sign != u'-') || !twoDigits(text, 20, oh) || text.at(22) != u':'
            || !twoDigits(text, 23, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (sign == u'-' ? -1 : 1);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString encodeUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> decodeUuid(const QString &text)
{
    const auto isHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text.at(i) != u'-' : !isHex(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QByteArray encodeNotes(const QList<Note> &notes)
{
    QJsonArray array;
    for (const Note &note : notes) {
        QJsonObject object;
        object.insert(u"id", encodeUuid(note.id));
        object.insert(u"text", note.text);
        if (note.quote)
            object.insert(u"quote", *note.quote);
        if (note.quoteID)
            object.insert(u"quoteID", encodeUuid(*note.quoteID));
        if (note.link)
            object.insert(u"link", note.link->text());
        object.insert(u"createdAt", encodeDate(note.createdAt));
        array.append(object);
    }
    return encode(array);
}

std::optional<Note> noteFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto optionalString = [&](const QString &key, bool &ok) -> std::optional<QString> {
        const QJsonValue member = object.value(key);
        if (member.isUndefined() || member.isNull())
            return std::nullopt;
        ok = ok && member.isString();
        return member.toString();
    };
    Note note;
    bool ok = object.value(u"id").isString() && object.value(u"text").isString()
        && object.value(u"createdAt").isString();
    if (!ok)
        return std::nullopt;
    const auto id = decodeUuid(object.value(u"id").toString());
    const auto createdAt = decodeDate(object.value(u"createdAt").toString());
    if (!id || !createdAt)
        return std::nullopt;
    note.id = *id;
    note.text = object.value(u"text").toString();
    note.createdAt = *createdAt;
    note.quote = optionalString(u"quote"_qs, ok);
    if (const auto quoteID = optionalString(u"quoteID"_qs, ok)) {
        note.quoteID = decodeUuid(*quoteID);
        ok = ok && note.quoteID;
    }
    if (const auto link = optionalString(u"link"_qs, ok)) {
        note.link = Url::parse(*link);
        ok = ok && note.link;
    }
    if (!ok)
        return std::nullopt;
    return note;
}

std::optional<QList<Note>> decodeNotes(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Note> notes;
    for (const QJsonValue &element : document.array()) {
        auto note = noteFromJson(element);
        if (!note)
            return std::nullopt;
        notes.append(*note);
    }
    return notes;
}

} // namespace reference

namespace {

// Equal notes, and dates of the same kind (UTC, offset or local; == on QDateTime compares only
// the moment).
::testing::AssertionResult sameRead(const std::optional<QList<Note>> &actual,
                                    const std::optional<QList<Note>> &expected)
{
    if (actual.has_value() != expected.has_value())
        return ::testing::AssertionFailure() << (actual ? "read, but the reference refused it"
                                                        : "refused, but the reference read it");
    if (!actual)
        return ::testing::AssertionSuccess();
    if (*actual != *expected)
        return ::testing::AssertionFailure() << "notes differ from the reference";
    for (qsizetype i = 0; i < actual->size(); ++i)
        if (actual->at(i).createdAt.timeSpec() != expected->at(i).createdAt.timeSpec())
            return ::testing::AssertionFailure() << "kind of date differs at " << i;
    return ::testing::AssertionSuccess();
}

QString awkwardText(QRandomGenerator &random)
{
    static const QList<QString> pieces = {
        u"a"_qs,
        u"Z 9"_qs,
        u"\""_qs,
        u"\\"_qs,
        u"/"_qs,
        u"\b\f\n\r\t"_qs,
        QString(QChar(0)),
        QString(QChar(0x1f)),
        QString(QChar(0x7f)),
        u"é"_qs,
        u"ß"_qs,
        u"中文"_qs,
        u"😀"_qs,
        QString(QChar(0xd800)), // lone high surrogate
        QString(QChar(0xdc00)), // lone low surrogate
        QString(QChar(0xfeff)),
        QString(QChar(0xffff)),
        QString(QChar(0xdbff)) + QChar(0xdfff),
        u"#标签"_qs,
        u"https://x.test/y?z=1"_qs,
        u"                "_qs,
    };
    QString text;
    const int count = random.bounded(14);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

QDateTime awkwardMoment(QRandomGenerator &random)
{
    const auto between = [&](qint64 low, qint64 high) {
        return low + qint64(random.bounded(quint64(high - low)));
    };
    switch (random.bounded(8)) {
    case 0:
        return QDateTime::fromMSecsSinceEpoch(between(-86'400'000, 86'400'000), Qt::UTC);
    case 1: // around the first and last four-digit years
        return QDateTime::fromMSecsSinceEpoch(
            between(-62'135'596'800'000 - 86'400'000'0, -62'135'596'800'000 + 86'400'000'0),
            Qt::UTC);
    case 2:
        return QDateTime::fromMSecsSinceEpoch(
            between(253'402'300'799'000 - 86'400'000'0, 253'402'300'799'000 + 86'400'000'0),
            Qt::UTC);
    case 3: // centuries before 1970 and after 2100
        return QDateTime::fromMSecsSinceEpoch(between(-70'000'000'000'000, 400'000'000'000'000),
                                              Qt::UTC);
    case 4:
        return QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0, 900), Qt::LocalTime);
    case 5:
        return QDateTime(QDate(1900, 2, 28), QTime(23, 59, 59, 1), Qt::OffsetFromUTC, -3600);
    case 6:
        return QDateTime();
    default:
        return QDateTime::fromMSecsSinceEpoch(between(1'500'000'000'000, 1'900'000'000'000),
                                              Qt::UTC);
    }
}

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
        random.fillRange(reinterpret_cast<quint32 *>(idBytes.data()), 4);
        note.id = QUuid::fromRfc4122(idBytes);
        note.text = awkwardText(random);
        if (random.bounded(2))
            note.quote = awkwardText(random);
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

QByteArray required(const QByteArray &text = "\"a\"")
{
    return QByteArray("\"id\":\"") + goodId
        + "\",\"createdAt\":\"2024-03-05T08:30:00Z\",\"text\":" + text;
}

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

TEST(NoteJsonWriter, WritesWhatTheReferenceWriterWrites)
{
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QList<Note> notes = awkwardNotes(50, seed);
        ASSERT_EQ(NoteJson::encode(notes), reference::encodeNotes(notes)) << "seed " << seed;
        // Every note alone, so that a mismatch names its note.
        for (const Note &note : notes)
            ASSERT_EQ(NoteJson::encode({ note }), reference::encodeNotes({ note }))
                << note.text.toStdString() << " " << note.createdAt.toString().toStdString();
    }
    // The generic writer, with the values the note files never hold.
    QJsonArray values = {
        QJsonValue(),      true, false,   0,      -0.0,         42,           -17, 1.5, 1e300, 3e-8,
        123456789012345.0, 1e15, qQNaN(), qInf(), QJsonArray(), QJsonObject()
    };
    QRandomGenerator random(7);
    for (int i = 0; i < 50; ++i)
        values.append(awkwardText(random));
    QJsonObject object;
    for (int i = 0; i < values.size(); ++i)
        object.insert(awkwardText(random) + QString::number(i), values.at(i));
    object.insert(u"nested"_qs,
                  QJsonArray { QJsonArray { QJsonObject { { u"a/b"_qs, values } } } });
    const QJsonValue tree = QJsonArray { object, values, QJsonObject {} };
    EXPECT_EQ(JsonCoding::encode(tree), reference::encode(tree));
    EXPECT_EQ(JsonCoding::encode(QJsonArray()), QByteArray("[\n\n]"));
}

TEST(JsonCoding, DateAndUuidCodingMatchTheReference)
{
    QRandomGenerator random(3);
    for (int i = 0; i < 20000; ++i) {
        const QDateTime moment = awkwardMoment(random);
        ASSERT_EQ(JsonCoding::encodeDate(moment), reference::encodeDate(moment))
            << moment.toMSecsSinceEpoch();
        const QUuid id = QUuid::createUuid();
        ASSERT_EQ(JsonCoding::encodeUuid(id), reference::encodeUuid(id));
    }

    // Texts around the date form: each must read as before, as UTF-16 and as UTF-8 bytes.
    QStringList dates = {
        u"2024-03-05T08:30:00Z"_qs,      u"0000-01-01T00:00:00Z"_qs,
        u"0001-01-01T00:00:00Z"_qs,      u"9999-12-31T23:59:59Z"_qs,
        u"2024-02-29T00:00:00Z"_qs,      u"2023-02-29T00:00:00Z"_qs,
        u"2100-02-29T00:00:00Z"_qs,      u"2000-02-29T00:00:00Z"_qs,
        u"2024-04-31T00:00:00Z"_qs,      u"2024-13-01T00:00:00Z"_qs,
        u"2024-00-10T00:00:00Z"_qs,      u"2024-01-00T00:00:00Z"_qs,
        u"2024-03-05T23:59:60Z"_qs,      u"2024-03-05T08:60:00Z"_qs,
        u"2024-03-05t08:30:00z"_qs,      u"2024-03-05T08:30:00+23:59"_qs,
        u"2024-03-05T08:30:00+24:00"_qs, u"2024-03-05T08:30:00-00:00"_qs,
        u"0001-01-01T00:30:00+01:00"_qs, u"9999-12-31T23:59:59-01:00"_qs,
        u"2024-03-05T08:30:00+08:60"_qs, u"2024-03-05T08:30:00.5Z"_qs,
        u"2024-03-05T08:30:00+0800"_qs,  u"2024-03-05T08:30:00 08:00"_qs,
        u"٢٠٢٤-03-05T08:30:00Z"_qs,      u"２０２４-03-05T08:30:00Z"_qs,
        u"2024-03-05T08:30:0５Z"_qs,     u"+024-03-05T08:30:00Z"_qs,
        u" 024-03-05T08:30:00Z"_qs,      u""_qs,
    };
    const QString chars = u"0123456789-T:Z+ .٣"_qs;
    for (int i = 0; i < 20000; ++i) {
        QString text = i % 2 ? u"2024-03-05T08:30:00Z"_qs : u"2024-03-05T08:30:00+08:00"_qs;
        text[random.bounded(int(text.size()))] = chars[random.bounded(int(chars.size()))];
        dates.append(text);
    }
    for (const QString &text : dates) {
        const auto expected = reference::decodeDate(text);
        ASSERT_EQ(JsonCoding::decodeDate(text), expected) << text.toStdString();
        ASSERT_EQ(JsonCoding::decodeDateUtf8(text.toUtf8()), expected) << text.toStdString();
        if (expected) {
            ASSERT_EQ(JsonCoding::decodeDate(text)->timeSpec(), Qt::UTC);
        }
    }

    QStringList ids = {
        u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs,   u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs,
        u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"_qs, u"0F8FAD5BD9CB469FA16570867728950E"_qs,
        u"0F8FAD5B-D9CB-469F-A165-70867728950"_qs,    u"0F8FAD5B-D9CB-469F-A165-70867728950G"_qs,
        u"00000000-0000-0000-0000-000000000000"_qs,   u"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"_qs,
        u"0F8FAD5B-D9CB-469F-A165-70867728950Ｅ"_qs,  u"0F8FAD5B+D9CB-469F-A165-70867728950E"_qs,
    };
    const QString hexish = u"09afAFgG-x{}Ｆ"_qs;
    for (int i = 0; i < 20000; ++i) {
        QString text = QUuid::createUuid().toString(QUuid::WithoutBraces);
        text[random.bounded(36)] = hexish[random.bounded(int(hexish.size()))];
        ids.append(text);
    }
    for (const QString &text : ids) {
        const auto expected = reference::decodeUuid(text);
        ASSERT_EQ(JsonCoding::decodeUuid(text), expected) << text.toStdString();
        ASSERT_EQ(JsonCoding::decodeUuidUtf8(text.toUtf8()), expected) << text.toStdString();
    }
}

struct ReadableCase {
    const char *what;
    QByteArray bytes;
    bool strict; // standard JSON, read without handing it to QJsonDocument
};

std::vector<ReadableCase> readableCases()
{
    const QByteArray base = required();
    return {
        { "escapes",
          file(required(
              R"("q\" b\\ s\/ \b\f\n\r\t \u0000\u001F \u00e9\u4E2D \ud83d\ude00 \uFFFF")")),
          true },
        { "lone surrogate escapes", file(required(R"("\ud800 \udc00x \ud83d")")), true },
        { "raw UTF-8",
          file(required("\"中文 😀 \xEF\xBB\xBF \xEF\xBF\xBE \xF4\x8F\xBF\xBF \xC2\x80 \x7F\"")),
          true },
        { "byte order mark inside strings",
          file(required("\"\xEF\xBB\xBF"
                        "a\"")
               + ",\"quote\":\"\xEF\xBB\xBF\\n\""),
          true },
        { "escapes among raw UTF-8", file(required("\"中\\n😀é\\t\xF4\x8F\xBF\xBF\\u00e9ß\\/\"")),
          true },
        { "escaped keys",
          file(QByteArray(R"("\u0069d":")") + goodId
               + R"(","cre\u0061tedAt":"2024-03-05T08:30:00Z","t\u0065xt":"a","q\u0075ote":"b")"),
          true },
        { "escaped id and date",
          file(
              R"("id":"\u0030F8FAD5B-D9CB-469F-A165-70867728950\u0045","createdAt":"2024\u002d03-05T08:30:00\u005a","text":"a")"),
          true },
        { "whitespace everywhere",
          QByteArray(" \t\r\n[ \n{ \"text\" \t: \r\n\"a\" ,\n \"id\"\t:\"") + goodId
              + "\"\r\n,\"createdAt\"  :  \"2024-03-05T08:30:00Z\" \n}\n ] \n\t",
          true },
        { "reversed order",
          file(QByteArray(R"("text":"a","quoteID":")") + goodId
               + R"(","quote":"q","link":"https://example.com","id":")" + goodId
               + R"(","createdAt":"2024-03-05T08:30:00Z")"),
          true },
        { "unknown members of every type",
          file(
              base
              + R"(,"x":{"a":[1,-0,0.5,0.0,1e5,1E-2,-12.5e+3,123456789012345678901234567890,true,false,null,{},[],""],"b":{"c":{"d":[[[]]]}}},"y":"\\\"\u00e9","z":null,"w":[ ],"v":{ },"u":-0.0e-0)"),
          true },
        { "unknown members with known names inside",
          file(base + R"(,"x":{"id":5,"text":null,"createdAt":[]})"), true },
        { "last duplicate wins",
          file(R"("text":5,"id":"bad","createdAt":"bad","quote":"x","link":"bad url",)" + base
               + R"(,"text":"last","quote":null,"link":null)"),
          true },
        { "null optionals", file(base + R"(,"quote":null,"quoteID":null,"link":null)"), true },
        { "lower-case ids, escaped slashes",
          file(
              R"("id":"0f8fad5b-d9cb-469f-a165-70867728950e","quoteID":"7c9e6679-7425-40de-944b-e07fc1f90ae7","link":"https:\/\/example.com\/a%20b","createdAt":"2024-03-05T08:30:00Z","text":"a")"),
          true },
        { "offset dates",
          "[{" + base + ",\"createdAt\":\"2024-03-05T16:30:00+08:00\"},{" + base
              + ",\"createdAt\":\"2024-03-05T08:30:00-00:00\"},{" + base
              + ",\"createdAt\":\"0001-01-01T00:00:00+00:01\"}]",
          true },
        { "byte order mark", "\xEF\xBB\xBF" + file(base), true },
        { "empty", "[]", true },
        { "empty with blanks", " [ \n ] ", true },
        { "empty as written", "[\n\n]", true },
        { "nested to the limit", file(base + ",\"x\":" + nested(1022)), true },
        { "long strings",
          file(required("\"" + QByteArray(100, 'x') + "\\n" + QByteArray(7, 'y') + "中"
                        + QByteArray(9, 'z') + "\"")),
          true },
        // QJsonDocument takes these although standard JSON does not; they still read.
        { "unknown escape", file(required(R"("a\qb\'c")")), false },
        { "raw tab and control characters",
          file(required("\"a\tb\x01"
                        "c\x1f\"")),
          false },
        { "raw NUL", file(required(QByteArray("\"a\0b\"", 5))), false },
        { "control characters within long runs",
          file(required("\"abcdefghijklm\x01nopqrstu\tvwxyz0123456789\"")), false },
        { "backslash before a stray byte", file(required("\"a\\\xFF\"")), false },
        { "numbers without integer digits", file(base + R"(,"x":[.5,-.5,5.,1.e5])"), false },
    };
}

TEST(NoteJsonReader, ReadsWhatQJsonDocumentReads)
{
    const auto cases = readableCases();
    for (const auto &c : cases) {
        const auto expected = reference::decodeNotes(c.bytes);
        EXPECT_TRUE(expected) << c.what; // the table is of inputs that read
        EXPECT_TRUE(sameRead(NoteJson::decode(c.bytes), expected)) << c.what;
        EXPECT_EQ(JsonReader::readNoteArray(c.bytes).has_value(), c.strict) << c.what;
        if (c.strict) {
            EXPECT_TRUE(sameRead(JsonReader::readNoteArray(c.bytes), expected)) << c.what;
        }
    }
    // The last duplicate wins, whatever came before it.
    const auto duplicates
        = NoteJson::decode(std::find_if(cases.begin(), cases.end(), [](const auto &c) {
                               return std::strcmp(c.what, "last duplicate wins") == 0;
                           })->bytes);
    ASSERT_TRUE(duplicates);
    EXPECT_EQ(duplicates->first().text, u"last"_qs);
    EXPECT_FALSE(duplicates->first().quote);
    EXPECT_FALSE(duplicates->first().link);
}

TEST(NoteJsonReader, RefusesWhatQJsonDocumentRefuses)
{
    const QByteArray base = required();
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
    for (const auto &c : cases) {
        EXPECT_FALSE(reference::decodeNotes(c.bytes)) << c.what;
        EXPECT_FALSE(NoteJson::decode(c.bytes)) << c.what;
        EXPECT_FALSE(JsonReader::readNoteArray(c.bytes)) << c.what;
    }
}

// Damaged copies of real files must be read, or refused, exactly as QJsonDocument did.
TEST(NoteJsonReader, DamagedFilesReadAsBefore)
{
    QList<QByteArray> files = {
        NoteJson::encode(awkwardNotes(3, 11)),
        NoteJson::encode(awkwardNotes(2, 12)),
        file(required(R"("q\" b\\ s\/ \b\f\n\r\t \u0000 \u00e9\u4E2D \ud83d\ude00 中")")
             + R"(,"x":{"a":[1,-0.5e+3,true,null,{}]},"quote":null)"),
    };
    static const char interesting[]
        = "\"\\{}[],: \n0123456789eE.-+utrfaln\x80\xBF\xC3\xE4\xED\xF0\xF4\xFF";
    QRandomGenerator random(2024);
    int strictReads = 0;
    for (int i = 0; i < 30000; ++i) {
        QByteArray bytes = files[i % files.size()];
        const int edits = 1 + random.bounded(3);
        for (int e = 0; e < edits; ++e) {
            const int at = random.bounded(int(bytes.size()));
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
                bytes.remove(at, 1 + random.bounded(3));
                break;
            default:
                bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), random.bounded(12)));
                break;
            }
        }
        const auto expected = reference::decodeNotes(bytes);
        ASSERT_TRUE(sameRead(NoteJson::decode(bytes), expected)) << bytes.toStdString();
        const auto strict = JsonReader::readNoteArray(bytes);
        if (strict) {
            ++strictReads;
            ASSERT_TRUE(sameRead(strict, expected)) << bytes.toStdString();
        }
    }
    EXPECT_GT(strictReads, 1000); // the damage must leave enough files readable to mean something
}

// ---- temporary: golden generation ----
#include <QCryptographicHash>
#include <QFile>
namespace golden {

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != u'\\' && u != u'|')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar(u'0'));
    }
    return out;
}

QString dumpNote(const Note &n)
{
    const auto opt = [](const std::optional<QString> &s) { return s ? escaped(*s) : u"~"_qs; };
    return QStringList {
        n.id.toString(QUuid::WithoutBraces),
        escaped(n.text),
        opt(n.quote),
        n.quoteID ? n.quoteID->toString(QUuid::WithoutBraces) : u"~"_qs,
        n.link ? escaped(n.link->text()) : u"~"_qs,
        QString::number(n.createdAt.toMSecsSinceEpoch()),
        QString::number(int(n.createdAt.timeSpec())),
    }
        .join(u'|');
}

QString dump(const std::optional<QList<Note>> &notes)
{
    if (!notes)
        return u"-"_qs;
    QStringList parts;
    for (const Note &n : *notes)
        parts.append(dumpNote(n));
    return u"["_qs + parts.join(u" ; "_qs) + u"]"_qs;
}

QString dumpDate(const std::optional<QDateTime> &d)
{
    return d ? QString::number(d->toMSecsSinceEpoch()) + u'/' + QString::number(int(d->timeSpec()))
             : u"-"_qs;
}

QString dumpUuid(const std::optional<QUuid> &id)
{
    return id ? id->toString(QUuid::WithoutBraces) : u"-"_qs;
}

QStringList blockDigests(const QStringList &outcomes, int block = 1000)
{
    QStringList digests;
    for (qsizetype at = 0; at < outcomes.size(); at += block) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qsizetype i = at; i < std::min(outcomes.size(), at + block); ++i) {
            hash.addData(outcomes.at(i).toUtf8());
            hash.addData("\n");
        }
        digests.append(QString::fromLatin1(hash.result().toHex().left(16)));
    }
    return digests;
}

} // namespace golden

namespace gen {
// Inputs, regenerated by the final tests from the same seeds.
QList<QDateTime> encodeMoments(QRandomGenerator &random)
{
    QList<QDateTime> m;
    for (int i = 0; i < 20000; ++i)
        m.append(awkwardMoment(random));
    return m;
}
QList<QUuid> randomIds(QRandomGenerator &random, int count)
{
    QList<QUuid> ids;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(16, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
        ids.append(QUuid::fromRfc4122(bytes));
    }
    return ids;
}
QStringList mutatedDates(QRandomGenerator &random)
{
    QStringList dates;
    const QString chars = u"0123456789-T:Z+ .٣"_qs;
    for (int i = 0; i < 20000; ++i) {
        QString text = i % 2 ? u"2024-03-05T08:30:00Z"_qs : u"2024-03-05T08:30:00+08:00"_qs;
        text[random.bounded(int(text.size()))] = chars[random.bounded(int(chars.size()))];
        dates.append(text);
    }
    return dates;
}
QStringList mutatedIds(QRandomGenerator &random)
{
    QStringList ids;
    const QString hexish = u"09afAFgG-x{}Ｆ"_qs;
    for (const QUuid &id : randomIds(random, 20000)) {
        QString text = id.toString(QUuid::WithoutBraces);
        text[random.bounded(36)] = hexish[random.bounded(int(hexish.size()))];
        ids.append(text);
    }
    return ids;
}
QList<QByteArray> damagedFiles()
{
    QList<QByteArray> files = {
        reference::encodeNotes(awkwardNotes(3, 11)),
        reference::encodeNotes(awkwardNotes(2, 12)),
        file(required(R"("q\" b\\ s\/ \b\f\n\r\t \u0000 \u00e9\u4E2D \ud83d\ude00 中")")
             + R"(,"x":{"a":[1,-0.5e+3,true,null,{}]},"quote":null)"),
    };
    static const char interesting[]
        = "\"\\{}[],: \n0123456789eE.-+utrfaln\x80\xBF\xC3\xE4\xED\xF0\xF4\xFF";
    QRandomGenerator random(2024);
    QList<QByteArray> out;
    for (int i = 0; i < 30000; ++i) {
        QByteArray bytes = files[i % files.size()];
        const int edits = 1 + random.bounded(3);
        for (int e = 0; e < edits; ++e) {
            const int at = random.bounded(int(bytes.size()));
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
                bytes.remove(at, 1 + random.bounded(3));
                break;
            default:
                bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), random.bounded(12)));
                break;
            }
        }
        out.append(bytes);
    }
    return out;
}
} // namespace gen

TEST(Golden, Generate)
{
    const QByteArray dir = qgetenv("GOLDEN_OUT");
    if (dir.isEmpty())
        GTEST_SKIP();
    QStringList lines;
    const auto put
        = [&](const QString &key, const QString &value) { lines.append(key + u'\t' + value); };
    const auto putBlocks = [&](const QString &key, const QStringList &outcomes) {
        const QStringList d = golden::blockDigests(outcomes);
        for (int i = 0; i < d.size(); ++i)
            put(key + u'/' + QString::number(i), d[i]);
    };
    const auto writeOut = [&](const QString &name, const QByteArray &bytes) {
        QFile f(QString::fromUtf8(dir) + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The writer corpus.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QByteArray bytes = reference::encodeNotes(awkwardNotes(50, seed));
        if (seed <= 2)
            writeOut(QStringLiteral("awkward-notes-%1.json").arg(seed), bytes);
        put(QStringLiteral("corpus/%1").arg(seed),
            QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16)));
    }
    // Dates and UUIDs.
    {
        QRandomGenerator random(3);
        QStringList dates, ids;
        for (const QDateTime &m : gen::encodeMoments(random))
            dates.append(reference::encodeDate(m));
        for (const QUuid &id : gen::randomIds(random, 20000))
            ids.append(reference::encodeUuid(id));
        putBlocks(u"dates/encode"_qs, dates);
        putBlocks(u"uuids/encode"_qs, ids);
        const QStringList listed = {
            u"2024-03-05T08:30:00Z"_qs,      u"0000-01-01T00:00:00Z"_qs,
            u"0001-01-01T00:00:00Z"_qs,      u"9999-12-31T23:59:59Z"_qs,
            u"2024-02-29T00:00:00Z"_qs,      u"2023-02-29T00:00:00Z"_qs,
            u"2100-02-29T00:00:00Z"_qs,      u"2000-02-29T00:00:00Z"_qs,
            u"2024-04-31T00:00:00Z"_qs,      u"2024-13-01T00:00:00Z"_qs,
            u"2024-00-10T00:00:00Z"_qs,      u"2024-01-00T00:00:00Z"_qs,
            u"2024-03-05T23:59:60Z"_qs,      u"2024-03-05T08:60:00Z"_qs,
            u"2024-03-05t08:30:00z"_qs,      u"2024-03-05T08:30:00+23:59"_qs,
            u"2024-03-05T08:30:00+24:00"_qs, u"2024-03-05T08:30:00-00:00"_qs,
            u"0001-01-01T00:30:00+01:00"_qs, u"9999-12-31T23:59:59-01:00"_qs,
            u"2024-03-05T08:30:00+08:60"_qs, u"2024-03-05T08:30:00.5Z"_qs,
            u"2024-03-05T08:30:00+0800"_qs,  u"2024-03-05T08:30:00 08:00"_qs,
            u"٢٠٢٤-03-05T08:30:00Z"_qs,      u"２０２４-03-05T08:30:00Z"_qs,
            u"2024-03-05T08:30:0５Z"_qs,     u"+024-03-05T08:30:00Z"_qs,
            u" 024-03-05T08:30:00Z"_qs,      u""_qs,
        };
        for (const QString &t : listed)
            put(u"date/"_qs + golden::escaped(t), golden::dumpDate(reference::decodeDate(t)));
        QStringList out;
        for (const QString &t : gen::mutatedDates(random))
            out.append(golden::dumpDate(reference::decodeDate(t)));
        putBlocks(u"dates/decode"_qs, out);
        const QStringList listedIds = {
            u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs,
            u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs,
            u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"_qs,
            u"0F8FAD5BD9CB469FA16570867728950E"_qs,
            u"0F8FAD5B-D9CB-469F-A165-70867728950"_qs,
            u"0F8FAD5B-D9CB-469F-A165-70867728950G"_qs,
            u"00000000-0000-0000-0000-000000000000"_qs,
            u"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"_qs,
            u"0F8FAD5B-D9CB-469F-A165-70867728950Ｅ"_qs,
            u"0F8FAD5B+D9CB-469F-A165-70867728950E"_qs,
        };
        for (const QString &t : listedIds)
            put(u"uuid/"_qs + golden::escaped(t), golden::dumpUuid(reference::decodeUuid(t)));
        out.clear();
        for (const QString &t : gen::mutatedIds(random))
            out.append(golden::dumpUuid(reference::decodeUuid(t)));
        putBlocks(u"uuids/decode"_qs, out);
    }
    // Damaged files.
    {
        QString classes;
        QStringList out;
        int reads = 0;
        for (const QByteArray &bytes : gen::damagedFiles()) {
            const auto notes = reference::decodeNotes(bytes);
            classes += notes ? u'+' : u'-';
            reads += notes ? 1 : 0;
            out.append(golden::dump(notes));
        }
        put(u"damaged/classes"_qs, classes);
        for (const auto &c : readableCases())
            put(u"read/"_qs + QString::fromUtf8(c.what),
                golden::dump(reference::decodeNotes(c.bytes)));
        putBlocks(u"damaged"_qs, out);
        printf("damaged reads %d\n", reads);
    }
    // Forms beyond standard JSON, byte by byte.
    {
        QString escapes, raws, spaces;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            put(QStringLiteral("escape/%1").arg(b, 2, 16, QChar(u'0')),
                golden::dump(reference::decodeNotes(file(required("\"a\\" + byte + "b\"")))));
            put(QStringLiteral("raw/%1").arg(b, 2, 16, QChar(u'0')),
                golden::dump(reference::decodeNotes(file(required("\"a" + byte + "b\"")))));
            spaces
                += reference::decodeNotes(file(required() + byte + ",\"x\":" + byte + "1" + byte))
                ? u'+'
                : u'-';
        }
        put(u"spaces"_qs, spaces);
        for (const char *tail : { "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3", "\xC3\"",
                                  "u12\"", "\\u0041" }) {
            put(u"escape/"_qs + QString::fromLatin1(QByteArray(tail).toHex()),
                golden::dump(
                    reference::decodeNotes(file(required("\"a\\" + QByteArray(tail) + "b\"")))));
        }
        QStringList numbers = { QString() };
        const QString symbols = u"-01.eE+"_qs;
        QString accepted;
        QStringList level = { QString() };
        for (int length = 1; length <= 4; ++length) {
            QStringList next;
            for (const QString &prefix : level)
                for (const QChar c : symbols)
                    next.append(prefix + c);
            for (const QString &n : next)
                accepted += reference::decodeNotes(file(required() + ",\"x\":" + n.toLatin1()))
                    ? u'+'
                    : u'-';
            level = next;
        }
        put(u"numbers"_qs, accepted);
    }
    writeOut(u"golden.txt"_qs, lines.join(u'\n').toUtf8() + "\n");
}
