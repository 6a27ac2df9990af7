#include "storage/JsonCoding.h"

#include "storage/JsonWriter.h"

namespace JsonCoding {

namespace {

// The value of each hexadecimal digit of ASCII, -1 for any other byte.
constexpr auto hexDigits = [] {
    struct Table {
        signed char value[256] = {};
    } table;
    for (int c = 0; c < 256; ++c)
        table.value[c] = -1;
    for (int c = '0'; c <= '9'; ++c)
        table.value[c] = char(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table.value[c] = char(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table.value[c] = char(c - 'A' + 10);
    return table;
}();

template <typename Unit> int hexValue(Unit c)
{
    return uint(c) < 256 ? hexDigits.value[uint(c)] : -1;
}

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a proleptic Gregorian date, in eras of 400 years (146097 days).
qint64 daysFromCivil(int year, int month, int day)
{
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// The value of the ASCII digit at `at`, or 10 or more for any other unit (Unicode's other digits
// included).
template <typename Unit> uint digitAt(const Unit *text, int at)
{
    return uint(text[at]) - '0';
}

// yyyy-MM-ddTHH:mm:ss then Z or ±hh:mm; the units are UTF-16 or UTF-8 bytes.
template <typename Unit> std::optional<QDateTime> parseDate(const Unit *text, qsizetype size)
{
    if (size != 20 && size != 25)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    static constexpr int positions[14] = { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 };
    uint digits[14];
    uint invalid = 0;
    for (int i = 0; i < 14; ++i) {
        digits[i] = digitAt(text, positions[i]);
        invalid |= digits[i] > 9;
    }
    if (invalid)
        return std::nullopt;
    const int year = int(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
    const int month = int(digits[4] * 10 + digits[5]);
    const int day = int(digits[6] * 10 + digits[7]);
    const int hour = int(digits[8] * 10 + digits[9]);
    const int minute = int(digits[10] * 10 + digits[11]);
    const int second = int(digits[12] * 10 + digits[13]);
    int offsetSeconds = 0;
    if (size == 20) {
        if (text[19] != 'Z')
            return std::nullopt;
    } else {
        const char16_t sign = text[19];
        const uint h1 = digitAt(text, 20), h2 = digitAt(text, 21);
        const uint m1 = digitAt(text, 23), m2 = digitAt(text, 24);
        if ((sign != u'+' && sign != u'-') || text[22] != ':' || h1 > 9 || h2 > 9 || m1 > 9
            || m2 > 9)
            return std::nullopt;
        const int oh = int(h1 * 10 + h2);
        const int om = int(m1 * 10 + m2);
        if (oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (sign == u'-' ? -1 : 1);
    }
    // There is no year 0; leap seconds are not read.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)
        || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60
        + second - offsetSeconds;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

template <typename Unit> std::optional<QUuid> parseUuid(const Unit *text, qsizetype size)
{
    // QUuid turns anything it cannot read into the nil UUID, so the form is checked here.
    if (size != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    static constexpr int byteStarts[16]
        = { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    uchar bytes[16];
    int invalid = 0; // negative once any digit is not hexadecimal
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
        const int high = hexValue(text[byteStarts[i]]);
        const int low = hexValue(text[byteStarts[i] + 1]);
        invalid |= high | low;
        bytes[i] = uchar(high << 4 | low);
    }
    if (invalid < 0)
        return std::nullopt;
    return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3],
                 ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8],
                 bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

const uchar *bytesOf(QByteArrayView text)
{
    return reinterpret_cast<const uchar *>(text.data());
}

} // namespace

QString encodeDate(const QDateTime &moment)
{
    return QString::fromLatin1(JsonWriter::dateText(moment));
}

std::optional<QDateTime> decodeDate(const QString &text)
{
    return parseDate(text.utf16(), text.size());
}

std::optional<QDateTime> decodeDateUtf8(QByteArrayView text)
{
    return parseDate(bytesOf(text), text.size());
}

QString encodeUuid(const QUuid &id)
{
    return QString::fromLatin1(JsonWriter::uuidText(id));
}

std::optional<QUuid> decodeUuid(const QString &text)
{
    return parseUuid(text.utf16(), text.size());
}

std::optional<QUuid> decodeUuidUtf8(QByteArrayView text)
{
    return parseUuid(bytesOf(text), text.size());
}

} // namespace JsonCoding
