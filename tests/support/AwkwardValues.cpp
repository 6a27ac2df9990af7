/*
 * Draws awkward texts and moments from a random generator owned by the caller. Each value depends
 * on the generator's state and on how many draws came before it, so the order of the pieces, the
 * bounds and the number of draws are all part of the result. Adding a piece or a draw shifts every
 * later value from the same seed.
 */
#include "support/AwkwardValues.h"

#include <QList>

QString awkwardText(QRandomGenerator &random)
{
    // Pieces are picked by index and joined without a separator, so neighbours can combine: the
    // lone 0xd800 followed by the lone 0xdc00 forms a valid surrogate pair.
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
    // From 0 to 13 pieces, so an empty text is possible.
    const int count = random.bounded(14);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

QDateTime awkwardMoment(QRandomGenerator &random)
{
    // Includes low but not high: between(-86'400'000, 86'400'000) spans a day either side of the
    // epoch and ends at 86'399'999. The difference must be positive.
    const auto between = [&](qint64 low, qint64 high) {
        return low + qint64(random.bounded(quint64(high - low)));
    };
    switch (random.bounded(8)) {
    case 0:
        return QDateTime::fromMSecsSinceEpoch(between(-86'400'000, 86'400'000), Qt::UTC);
    case 1: // around the first and last four-digit years
        // 86'400'000'0 is 864,000,000 ms, so the window reaches ten days either side of the start
        // of year 1.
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
        // Local time: the clock reading is fixed, but the instant follows the machine's time zone.
        return QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0, 900), Qt::LocalTime);
    case 5:
        // One hour behind UTC, so in UTC this is 00:59:59.001 on 1 March, as 1900 was no leap
        // year.
        return QDateTime(QDate(1900, 2, 28), QTime(23, 59, 59, 1), Qt::OffsetFromUTC, -3600);
    case 6:
        // An invalid moment, which callers must be ready to receive.
        return QDateTime();
    default:
        return QDateTime::fromMSecsSinceEpoch(between(1'500'000'000'000, 1'900'000'000'000),
                                              Qt::UTC);
    }
}
