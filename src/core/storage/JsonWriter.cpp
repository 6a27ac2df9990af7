/*
 * Builds JSON text by moving a raw write position through one byte buffer. The writing methods
 * first reserve their largest possible output, then store bytes unchecked and advance the
 * position, so a reserve that is too small would write past the buffer. The static formatters fill
 * a caller's buffer of fixed size, which lets the quoted and the unquoted forms of dates and ids
 * share them. take() trims the buffer to what was written and hands it over, ending the writer's
 * use.
 */
#include "storage/JsonWriter.h"

#include <QString>
#include <QtEndian>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How each ASCII character is written inside a string: 0 as is, 'u' as \u00XX, else a backslash
// and that letter.
constexpr auto asciiEscapes = [] {
    struct Table {
        char escape[128] = {};
    } table;
    // Sets every control character to the long form first; the five with a letter of their own are
    // overwritten below, so this loop has to come first.
    for (int c = 0; c < 0x20; ++c)
        table.escape[c] = 'u';
    table.escape[int('\b')] = 'b';
    table.escape[int('\f')] = 'f';
    table.escape[int('\n')] = 'n';
    table.escape[int('\r')] = 'r';
    table.escape[int('\t')] = 't';
    table.escape[int('"')] = '"';
    table.escape[int('\\')] = '\\';
    table.escape[int('/')] = '/';
    return table;
}();

constexpr char lowerHex[] = "0123456789abcdef";
constexpr char upperHex[] = "0123456789ABCDEF";

// Seconds of 0001-01-01T00:00:00Z and of 9999-12-31T23:59:59Z (proleptic Gregorian).
constexpr qint64 firstFourDigitYearSecond = -62135596800;
constexpr qint64 lastFourDigitYearSecond = 253402300799;

// The value must be 0 to 99: 7 gives "07", while 100 would give a byte that is not a digit.
void twoDigits(char *out, int value)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

// The two upper-case hexadecimal digits of every byte.
constexpr auto hexPairs = [] {
    struct Table {
        char digits[256][2] = {};
    } table;
    for (int b = 0; b < 256; ++b) {
        table.digits[b][0] = upperHex[b >> 4];
        table.digits[b][1] = upperHex[b & 0xf];
    }
    return table;
}();

// Moves `out` past what it wrote, two characters per byte, so that calls can follow one another.
void hexBytes(char *&out, const uchar *bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        std::memcpy(out, hexPairs.digits[bytes[i]], 2);
        out += 2;
    }
}

// The whole seconds of a moment, truncated towards the past: 08:30:00.900 is 08:30:00, and
// 0.1 s before the epoch is the last second of 1969.
qint64 floorSeconds(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    // Division alone truncates towards zero: -100 ms would give 0, while (100 + 999) / 1000
    // negated gives -1. Exactly -1000 ms stays -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Whether four UTF-16 units (little-endian, in one word) are all ASCII that is written as is.
bool plainAscii(quint64 units)
{
    constexpr quint64 ones = 0x0001000100010001;
    constexpr quint64 highs = 0x8000800080008000;
    const auto zeroUnits = [](quint64 v) { return (v - ones) & ~v & highs; };
    // Any bit from 0x80 up in any of the units means it is not ASCII. The tests below rely on
    // this, as they use each unit's top bit as their flag.
    if (units & 0xff80ff80ff80ff80)
        return false;
    // All ASCII: a borrow between units can only start at a unit that matches, so any flag
    // below means that one does.
    const quint64 controls = (units - ones * 0x20) & ~units & highs;
    // The XOR turns a unit equal to the sought character into 0, and subtracting 1 from 0 borrows
    // into its top bit. For controls, 0x1f - 0x20 borrows in the same way, while a space gives 0
    // and no flag.
    return !(controls | zeroUnits(units ^ (ones * '"')) | zeroUnits(units ^ (ones * '\\'))
             | zeroUnits(units ^ (ones * '/')));
}

} // namespace

JsonWriter::JsonWriter(qsizetype expectedSize)
{
    m_buffer.resize(std::max<qsizetype>(expectedSize, 16));
    m_pos = m_buffer.data();
    m_end = m_pos + m_buffer.size();
}

// Resizing may move the bytes, so the position is kept as an offset and both pointers are set
// again. Doubling keeps repeated growth cheap; the other bound serves a large request: 10 bytes
// used of 16 and 40 more wanted gives 50, not 32.
void JsonWriter::grow(qsizetype more)
{
    const qsizetype used = m_pos - m_buffer.data();
    m_buffer.resize(std::max(used + more, m_buffer.size() * 2));
    m_pos = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
}

// Must be the last call on a writer, as it leaves no buffer or position to write to.
QByteArray JsonWriter::take()
{
    m_buffer.resize(m_pos - m_buffer.data());
    m_pos = m_end = nullptr;
    return std::move(m_buffer);
}

void JsonWriter::indent(int level)
{
    reserve(qsizetype(level) * 2);
    std::memset(m_pos, ' ', size_t(level) * 2);
    m_pos += qsizetype(level) * 2;
}

// Tries blocks of eight and four units first; when a block holds anything special, one unit goes
// through the general code below and the blocks are tried again from the next.
void JsonWriter::string(QStringView text)
{
    const qsizetype size = text.size();
    // The worst case is six bytes per UTF-16 unit (\u001f).
    reserve(size * 6 + 2);
    char *out = m_pos;
    *out++ = '"';
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
#if defined(__SSE2__)
        // Runs of plain ASCII eight units at a time.
        while (size - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            const __m128i ascii
                = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x80)), _mm_setzero_si128());
            // Signed, so units from 0x8000 count too, but those are not ASCII anyway.
            const __m128i special
                = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)),
                                            _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))),
                               _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\\')),
                                            _mm_cmpeq_epi16(v, _mm_set1_epi16('/'))));
            // All 16 mask bits must be set, meaning that each of the eight units is ASCII and none
            // needs an escape.
            if (_mm_movemask_epi8(_mm_andnot_si128(special, ascii)) != 0xffff)
                break;
            // Narrows the eight units to bytes and stores the low half, exactly 8 bytes.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
            out += 8;
            i += 8;
        }
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // Runs of plain ASCII four units at a time.
        while (size - i >= 4) {
            quint64 four;
            std::memcpy(&four, units + i, 8);
            if (!plainAscii(four))
                break;
            out[0] = char(four);
            out[1] = char(four >> 16);
            out[2] = char(four >> 32);
            out[3] = char(four >> 48);
            out += 4;
            i += 4;
        }
        // The blocks may have used up the text, and reading units[i] would then pass its end.
        if (i == size)
            break;
#endif
        const char16_t c = units[i];
        if (c < 0x80) {
            const char escape = asciiEscapes.escape[c];
            if (!escape) {
                *out++ = char(c);
            } else if (escape == 'u') {
                std::memcpy(out, "\\u00", 4);
                // The value is below 0x20 here, so this digit is 0 or 1.
                out[4] = lowerHex[c >> 4];
                out[5] = lowerHex[c & 0xf];
                out += 6;
            } else {
                out[0] = '\\';
                out[1] = escape;
                out += 2;
            }
        } else if (c < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            out[0] = char(0xc0 | (c >> 6));
            out[1] = char(0x80 | (c & 0x3f));
            out += 2;
        } else if (c < 0xd800 || c > 0xdfff) {
            // Three bytes: U+20AC becomes E2 82 AC.
            out[0] = char(0xe0 | (c >> 12));
            out[1] = char(0x80 | ((c >> 6) & 0x3f));
            out[2] = char(0x80 | (c & 0x3f));
            out += 3;
        } else if (c < 0xdc00 && i + 1 < size && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const char32_t code
                = 0x10000 + ((char32_t(c) - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            out[0] = char(0xf0 | (code >> 18));
            out[1] = char(0x80 | ((code >> 12) & 0x3f));
            out[2] = char(0x80 | ((code >> 6) & 0x3f));
            out[3] = char(0x80 | (code & 0x3f));
            out += 4;
            // Skips the low half, which was written together with the high one.
            ++i;
        } else {
            // A surrogate without its partner cannot be written as UTF-8; its escape keeps it.
            std::memcpy(out, "\\u", 2);
            out[2] = lowerHex[c >> 12];
            out[3] = lowerHex[(c >> 8) & 0xf];
            out[4] = lowerHex[(c >> 4) & 0xf];
            out[5] = lowerHex[c & 0xf];
            out += 6;
        }
    }
    *out++ = '"';
    m_pos = out;
}

// Writes nothing when it returns false, as both checks come before the first byte.
bool JsonWriter::formatDate(const QDateTime &moment, char *out, DayCache *cache)
{
    if (!moment.isValid())
        return false;
    const qint64 seconds = floorSeconds(moment);
    if (seconds < firstFourDigitYearSecond || seconds > lastFourDigitYearSecond)
        return false;
    qint64 days = seconds / 86400;
    qint64 secondOfDay = seconds % 86400;
    // The remainder takes the sign of the seconds: -1 gives day 0 and second -1, corrected to day
    // -1 and 86399, which is 1969-12-31T23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // The cache starts at the lowest qint64, a day that the range check above rules out, so its
    // empty text is never copied.
    if (cache && cache->day == days) {
        std::memcpy(out, cache->text, sizeof cache->text);
    } else {
        formatDay(days, out);
        if (cache) {
            cache->day = days;
            std::memcpy(cache->text, out, sizeof cache->text);
        }
    }
    out[10] = 'T';
    twoDigits(out + 11, int(secondOfDay / 3600));
    out[13] = ':';
    twoDigits(out + 14, int(secondOfDay / 60 % 60));
    out[16] = ':';
    twoDigits(out + 17, int(secondOfDay % 60));
    out[19] = 'Z';
    return true;
}

void JsonWriter::formatDay(qint64 days, char *out)
{
    // Civil date from days since 1970-01-01, in eras of 400 years (146097 days).
    const qint64 z = days + 719468;
    // Days are now counted from 0000-03-01; with years starting in March, a leap day comes last
    // and shifts no month. Day 0 gives 719468, which is era 4 and day 135080 of it.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365: (135080 - 92 + 3 - 0) / 365 is year 369 of
    // the era. The last term keeps the era's final day in year 399.
    const qint64 yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months from March make 153 days. Day 306 of the year gives month 10, which is January,
    // and day 1 below.
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the next calendar year: 369 + 1600 + 1 = 1970.
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    twoDigits(out, year / 100);
    twoDigits(out + 2, year % 100);
    out[4] = '-';
    twoDigits(out + 5, month);
    out[7] = '-';
    twoDigits(out + 8, day);
}

QByteArray JsonWriter::dateText(const QDateTime &moment)
{
    char buffer[dateSize];
    if (formatDate(moment, buffer))
        return QByteArray(buffer, dateSize);
    // Years of other than four digits: Qt's own form of them.
    return QDateTime::fromSecsSinceEpoch(floorSeconds(moment), Qt::UTC)
        .toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'")
        .toUtf8();
}

void JsonWriter::date(const QDateTime &moment)
{
    reserve(dateSize + 2);
    // Formats in place behind the room for the quote. On failure the position has not moved, so
    // the fallback below starts at the same spot.
    if (formatDate(moment, m_pos + 1, &m_dayCache)) {
        m_pos[0] = '"';
        m_pos[dateSize + 1] = '"';
        m_pos += dateSize + 2;
        return;
    }
    string(QString::fromUtf8(dateText(moment)));
}

void JsonWriter::formatUuid(const QUuid &id, char *out)
{
    // Shifting the integer fields apart puts the highest byte first whatever the machine's byte
    // order; data4 is already an array of bytes.
    const uchar head[8] = {
        uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
    };
    hexBytes(out, head, 4);
    *out++ = '-';
    hexBytes(out, head + 4, 2);
    *out++ = '-';
    hexBytes(out, head + 6, 2);
    *out++ = '-';
    hexBytes(out, id.data4, 2);
    *out++ = '-';
    hexBytes(out, id.data4 + 2, 6);
}

QByteArray JsonWriter::uuidText(const QUuid &id)
{
    // May stay uninitialized because formatUuid fills all 36 bytes, 32 digits and 4 dashes.
    QByteArray text(uuidSize, Qt::Uninitialized);
    formatUuid(id, text.data());
    return text;
}

void JsonWriter::uuid(const QUuid &id)
{
    reserve(uuidSize + 2);
    m_pos[0] = '"';
    formatUuid(id, m_pos + 1);
    m_pos[uuidSize + 1] = '"';
    m_pos += uuidSize + 2;
}
