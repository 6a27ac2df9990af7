#include "storage/JsonCoding.h"
#include "support/AwkwardValues.h"
#include "support/GoldenFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRandomGenerator>

namespace {

QString dumpDate(const std::optional<QDateTime> &date)
{
    return date
        ? QString::number(date->toMSecsSinceEpoch()) + u'/' + QString::number(int(date->timeSpec()))
        : u"-"_qs;
}

QString dumpUuid(const std::optional<QUuid> &id)
{
    return id ? id->toString(QUuid::WithoutBraces) : u"-"_qs;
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

// `count` texts, taken from `forms` in turn, each with one unit replaced by one of `units` at
// random.
QStringList mutated(QRandomGenerator &random, const QStringList &forms, qsizetype count,
                    const QString &units)
{
    QStringList texts;
    for (qsizetype i = 0; i < count; ++i) {
        QString text = forms[i % forms.size()];
        text[random.bounded(int(text.size()))] = units[random.bounded(int(units.size()))];
        texts.append(text);
    }
    return texts;
}

// Each golden block of `key` against the same block of `outcomes`.
void expectBlocks(const QHash<QString, QString> &golden, const QString &key,
                  const QStringList &outcomes)
{
    const QStringList digests = goldenBlockDigests(outcomes);
    for (qsizetype i = 0; i < digests.size(); ++i)
        EXPECT_EQ(digests[i], golden.value(key + u'/' + QString::number(i)))
            << key.toStdString() << ", cases " << i * 1000 << " on";
    EXPECT_FALSE(golden.contains(key + u'/' + QString::number(digests.size())));
}

// Texts read as UTF-16 and as UTF-8 bytes: the listed ones against their golden lines, the
// generated ones against the golden blocks.
template <typename Decode, typename DecodeUtf8, typename Dump>
void expectReadAsBefore(const QHash<QString, QString> &golden, const QString &listedKey,
                        const QStringList &listed, const QString &blockKey,
                        const QStringList &generated, Decode decode, DecodeUtf8 decodeUtf8,
                        Dump dump)
{
    for (const QString &text : listed) {
        const QString expected = golden.value(listedKey + goldenEscaped(text), u"?"_qs);
        EXPECT_EQ(dump(decode(text)), expected) << text.toStdString();
        EXPECT_EQ(dump(decodeUtf8(text.toUtf8())), expected) << text.toStdString();
    }
    QStringList read, readUtf8;
    for (const QString &text : generated) {
        read.append(dump(decode(text)));
        readUtf8.append(dump(decodeUtf8(text.toUtf8())));
    }
    expectBlocks(golden, blockKey, read);
    expectBlocks(golden, blockKey, readUtf8);
}

} // namespace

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

// Dates and ids are written and read as the first coders (on QDateTime::toString, QDate and
// QUuid) did; their outcomes are in the golden file.
TEST(JsonCoding, DateAndUuidCodingAsBefore)
{
    const auto golden = goldenOutcomes(u"json/outcomes.txt"_qs);
    ASSERT_FALSE(golden.isEmpty());
    QRandomGenerator random(3);
    QStringList dates, ids;
    for (int i = 0; i < 20000; ++i)
        dates.append(JsonCoding::encodeDate(awkwardMoment(random)));
    for (const QUuid &id : randomIds(random, 20000)) {
        ids.append(JsonCoding::encodeUuid(id));
        ASSERT_EQ(ids.last(), id.toString(QUuid::WithoutBraces).toUpper());
    }
    expectBlocks(golden, u"dates/encode"_qs, dates);
    expectBlocks(golden, u"uuids/encode"_qs, ids);

    // Texts around the date form: each must read as before, as UTF-16 and as UTF-8 bytes.
    const QStringList listedDates = {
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
    // Texts of either form with one unit changed.
    const QStringList dateForms = { u"2024-03-05T08:30:00+08:00"_qs, u"2024-03-05T08:30:00Z"_qs };
    expectReadAsBefore(golden, u"date/"_qs, listedDates, u"dates/decode"_qs,
                       mutated(random, dateForms, 20000, u"0123456789-T:Z+ .٣"_qs),
                       JsonCoding::decodeDate, JsonCoding::decodeDateUtf8, dumpDate);

    const QStringList listedIds = {
        u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs, // lower case
        u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs, // upper case
        u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"_qs, // braces
        u"0F8FAD5BD9CB469FA16570867728950E"_qs, // no dashes
        u"0F8FAD5B-D9CB-469F-A165-70867728950"_qs, // a digit short
        u"0F8FAD5B-D9CB-469F-A165-70867728950G"_qs, // not hexadecimal
        u"00000000-0000-0000-0000-000000000000"_qs, // nil
        u"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"_qs, // all bits
        u"0F8FAD5B-D9CB-469F-A165-70867728950Ｅ"_qs, // a full-width digit
        u"0F8FAD5B+D9CB-469F-A165-70867728950E"_qs, // another separator
    };
    // Random ids with one unit changed.
    QStringList idForms;
    for (const QUuid &id : randomIds(random, 20000))
        idForms.append(id.toString(QUuid::WithoutBraces));
    expectReadAsBefore(golden, u"uuid/"_qs, listedIds, u"uuids/decode"_qs,
                       mutated(random, idForms, idForms.size(), u"09afAFgG-x{}Ｆ"_qs),
                       JsonCoding::decodeUuid, JsonCoding::decodeUuidUtf8, dumpUuid);
}
