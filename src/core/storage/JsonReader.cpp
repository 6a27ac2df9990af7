#include "storage/JsonReader.h"

#include "storage/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JsonReader {

namespace {

// The files were once read by a reader that refused containers nested deeper than this.
constexpr int nestingLimit = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isContinuation(uchar c)
{
    return (c & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence (RFC 3629) of two to four bytes at `p`, or 0:
// no overlong forms, no surrogates, nothing above U+10FFFF.
int utf8SequenceLength(const uchar *p, const uchar *end)
{
    const uchar lead = p[0];
    const qsizetype available = end - p;
    if (lead >= 0xc2 && lead <= 0xdf)
        return available >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (available < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if ((lead == 0xe0 && p[1] < 0xa0) || (lead == 0xed && p[1] > 0x9f))
            return 0;
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (available < 4 || !isContinuation(p[1]) || !isContinuation(p[2])
            || !isContinuation(p[3]))
            return 0;
        if ((lead == 0xf0 && p[1] < 0x90) || (lead == 0xf4 && p[1] > 0x8f))
            return 0;
        return 4;
    }
    return 0;
}

// Which bytes end a run of plain ASCII inside a string: a quotation mark, a backslash or a byte
// of a multi-byte sequence. Raw control characters were always read, so they do not stop it.
constexpr auto stringStops = [] {
    struct Table {
        bool stop[256] = {};
    } table;
    for (int c = 0; c < 256; ++c)
        table.stop[c] = c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

// The same for eight bytes at once: a mask with the high bit of each stopping byte set. Bytes
// above the first stop may be flagged wrongly, so only the lowest flag is meaningful.
quint64 stringStopMask(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highs = 0x8080808080808080;
    const auto zeroBytes = [](quint64 v) { return (v - ones) & ~v & highs; };
    return zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) | (word & highs);
}

class Reader {
public:
    Reader(const char *begin, const char *end, std::span<const Member> members)
        : m_p(begin)
        , m_end(end)
        , m_members(members)
    {
        for (qsizetype i = 0; i < qsizetype(members.size()); ++i) {
            const QByteArrayView key = members[i].key;
            const size_t used = size_t(std::min<qsizetype>(key.size(), 8));
            char bytes[8] = {};
            char mask[8] = {};
            std::memcpy(bytes, key.data(), used);
            std::memset(mask, 0xff, used);
            std::memcpy(&m_keyWords[i].head, bytes, 8);
            std::memcpy(&m_keyWords[i].mask, mask, 8);
            m_keyWords[i].size = key.size();
        }
    }

    bool readArray(RecordFunction record, void *context)
    {
        // A UTF-8 byte order mark was always skipped (when something follows it).
        if (m_end - m_p > 3 && uchar(m_p[0]) == 0xef && uchar(m_p[1]) == 0xbb
            && uchar(m_p[2]) == 0xbf)
            m_p += 3;
        skipSpace();
        if (!consume('['))
            return false;
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                for (qsizetype i = 0; i < qsizetype(m_members.size()); ++i)
                    m_values[i].kind = Value::Absent;
                if (!readRecord(m_values) || !record(context, m_values))
                    return false;
                skipSpace();
                if (consume(']'))
                    break;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        skipSpace();
        return m_p == m_end;
    }

private:
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    bool consume(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool consumeWord(QByteArrayView word)
    {
        if (m_end - m_p < word.size() || QByteArrayView(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    // At the opening quote. Outside strings only ASCII can be valid JSON, so checking the UTF-8
    // here covers the whole file.
    bool readString(Text &text)
    {
        const char *p = m_p + 1;
        const char *const end = m_end;
        text.begin = p;
        text.escaped = false;
        for (;;) {
            // The plain ASCII run, sixteen or eight bytes at a time.
            for (;;) {
#if defined(__SSE2__)
                if (end - p >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                    // The high bit of each byte: set for a quotation mark, a backslash or a
                    // byte of a multi-byte sequence.
                    const unsigned stops = unsigned(_mm_movemask_epi8(
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                  _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                     v)));
                    if (!stops) {
                        p += 16;
                        continue;
                    }
                    p += std::countr_zero(stops);
                    break;
                }
#endif
                if (end - p >= 8) {
                    quint64 word;
                    std::memcpy(&word, p, 8);
                    const quint64 stops = stringStopMask(word);
                    if (!stops) {
                        p += 8;
                        continue;
                    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
                    p += std::countr_zero(stops) / 8;
                    break;
#endif
                }
                while (p < end && !stringStops.stop[uchar(*p)])
                    ++p;
                break;
            }
            if (p >= end)
                return false;
            const uchar c = uchar(*p);
            if (c >= 0x80) {
                do {
                    const auto *u = reinterpret_cast<const uchar *>(p);
                    // Three bytes (most of CJK) first; E0 and ED narrow their second byte.
                    if ((u[0] & 0xf0) == 0xe0 && end - p >= 3 && (u[2] & 0xc0) == 0x80
                        && u[1] >= (u[0] == 0xe0 ? 0xa0 : 0x80)
                        && u[1] <= (u[0] == 0xed ? 0x9f : 0xbf)) {
                        p += 3;
                        continue;
                    }
                    const int length = utf8SequenceLength(u, reinterpret_cast<const uchar *>(end));
                    if (!length)
                        return false;
                    p += length;
                } while (p < end && uchar(*p) >= 0x80);
                continue;
            }
            if (c == '"') {
                text.end = p;
                m_p = p + 1;
                return true;
            }
            text.escaped = true;
            if (end - p < 2)
                return false;
            switch (p[1]) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                p += 2;
                break;
            case 'u':
                if (end - p < 6)
                    return false;
                for (int i = 2; i < 6; ++i)
                    if (hexValue(p[i]) < 0)
                        return false;
                p += 6;
                break;
            default:
                // Any other byte after a backslash stands for itself (one byte, so the rest of
                // a multi-byte sequence is then invalid).
                p += 2;
                break;
            }
        }
    }

    bool skipDigits()
    {
        const char *start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p > start;
    }

    // The number forms read before: -?(0|digits*)(.digits*)?([eE][+-]?digits*)?, taken as an
    // integer when the fraction is all zeros and there is no exponent, else as a double; refused
    // when neither reads it (".", "1e", 1e400).
    bool skipNumber()
    {
        const char *start = m_p;
        consume('-');
        if (!consume('0'))
            skipDigits();
        bool integral = true;
        if (consume('.')) {
            for (; m_p < m_end && *m_p >= '0' && *m_p <= '9'; ++m_p)
                integral = integral && *m_p == '0';
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (!consume('+'))
                consume('-');
            skipDigits();
        }
        const QByteArray number = QByteArray::fromRawData(start, m_p - start);
        bool ok = false;
        if (integral)
            number.toLongLong(&ok);
        if (!ok)
            number.toDouble(&ok);
        return ok;
    }

    // Any value, checked and dropped; `level` is the nesting of the container that holds it.
    bool skipValue(int level)
    {
        if (m_p >= m_end)
            return false;
        switch (*m_p) {
        case '"': {
            Text text;
            return readString(text);
        }
        case '{': {
            if (level + 1 > nestingLimit)
                return false;
            ++m_p;
            skipSpace();
            if (consume('}'))
                return true;
            for (;;) {
                Text key;
                if (m_p >= m_end || *m_p != '"' || !readString(key))
                    return false;
                skipSpace();
                if (!consume(':'))
                    return false;
                skipSpace();
                if (!skipValue(level + 1))
                    return false;
                skipSpace();
                if (consume('}'))
                    return true;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        case '[': {
            if (level + 1 > nestingLimit)
                return false;
            ++m_p;
            skipSpace();
            if (consume(']'))
                return true;
            for (;;) {
                if (!skipValue(level + 1))
                    return false;
                skipSpace();
                if (consume(']'))
                    return true;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        case 't':
            return consumeWord("true");
        case 'f':
            return consumeWord("false");
        case 'n':
            return consumeWord("null");
        default:
            return skipNumber();
        }
    }

    // Which of the members a key names, or -1; `guess` is tried first.
    int memberOf(const Text &key, int guess) const
    {
        if (key.escaped) {
            const QString name = key.toString();
            for (qsizetype i = 0; i < qsizetype(m_members.size()); ++i)
                if (name == QLatin1StringView(m_members[i].key))
                    return int(i);
            return -1;
        }
        const qsizetype size = key.end - key.begin;
        // The first eight bytes as one word, when the buffer holds them, spare a memcmp call
        // per key; only longer keys compare the rest.
        if (m_end - key.begin >= 8) {
            quint64 head;
            std::memcpy(&head, key.begin, 8);
            const auto matches = [&](qsizetype i) {
                const KeyWord &word = m_keyWords[i];
                return word.size == size && (head & word.mask) == word.head
                    && (size <= 8
                        || std::memcmp(m_members[i].key.data() + 8, key.begin + 8, size_t(size - 8))
                            == 0);
            };
            if (matches(guess))
                return guess;
            for (qsizetype i = 0; i < qsizetype(m_members.size()); ++i)
                if (matches(i))
                    return int(i);
            return -1;
        }
        for (qsizetype i = 0; i < qsizetype(m_members.size()); ++i) {
            const QByteArrayView name = m_members[i].key;
            if (name.size() == size && std::memcmp(name.data(), key.begin, size_t(size)) == 0)
                return int(i);
        }
        return -1;
    }

    // One element of the array (nesting level 2): an object whose members have their kinds.
    bool readRecord(Value *values)
    {
        constexpr int level = 2;
        if (!consume('{'))
            return false;
        int previous = maxMembers; // the start of the record
        skipSpace();
        if (!consume('}')) {
            for (;;) {
                Text key;
                if (m_p >= m_end || *m_p != '"' || !readString(key))
                    return false;
                skipSpace();
                if (!consume(':'))
                    return false;
                skipSpace();
                const int member = memberOf(key, m_next[previous]);
                if (member < 0) {
                    if (!skipValue(level))
                        return false;
                } else {
                    m_next[previous] = qint8(member);
                    previous = member;
                    // A later duplicate replaces an earlier one, whatever their types.
                    Value &value = values[member];
                    if (m_p < m_end && *m_p == '"') {
                        value.kind = Value::String;
                        if (!readString(value.text))
                            return false;
                    } else if (m_p < m_end && *m_p == 'n') {
                        value.kind = Value::Null;
                        if (!consumeWord("null"))
                            return false;
                    } else {
                        value.kind = Value::Other;
                        if (!skipValue(level))
                            return false;
                    }
                }
                skipSpace();
                if (consume('}'))
                    break;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        for (qsizetype i = 0; i < qsizetype(m_members.size()); ++i) {
            const Value::Kind kind = values[i].kind;
            if (kind != Value::String && (m_members[i].required || kind == Value::Other))
                return false;
        }
        return true;
    }

    const char *m_p;
    const char *m_end;
    std::span<const Member> m_members;
    // Each member's key as a word of its first eight bytes and the mask of the bytes it uses.
    struct KeyWord {
        quint64 head = 0;
        quint64 mask = 0;
        qsizetype size = 0;
    } m_keyWords[maxMembers];
    Value m_values[maxMembers];
    // The records of a file mostly give their keys in one order: the member that followed each
    // one (and the first, at maxMembers) in the last record is tried first.
    qint8 m_next[maxMembers + 1] = {};
};

} // namespace

QString Text::toString() const
{
    if (!escaped)
        return QString::fromUtf8(begin, end - begin);
    // No sequence takes fewer bytes than the UTF-16 units it stands for.
    QString result(end - begin, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const auto *p = reinterpret_cast<const uchar *>(begin);
    const auto *stop = reinterpret_cast<const uchar *>(end);
    while (p < stop) {
        const uchar c = *p;
        if (c == '\\') {
            switch (p[1]) {
            case 'b':
                *out++ = u'\b';
                break;
            case 'f':
                *out++ = u'\f';
                break;
            case 'n':
                *out++ = u'\n';
                break;
            case 'r':
                *out++ = u'\r';
                break;
            case 't':
                *out++ = u'\t';
                break;
            case 'u':
                // Each \u escape is one UTF-16 unit; two in a row make a surrogate pair.
                *out++ = char16_t(hexValue(char(p[2])) << 12 | hexValue(char(p[3])) << 8
                                  | hexValue(char(p[4])) << 4 | hexValue(char(p[5])));
                p += 4;
                break;
            default: // " \ /
                *out++ = char16_t(p[1]);
                break;
            }
            p += 2;
        } else if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c < 0xe0) {
            *out++ = char16_t((c & 0x1f) << 6 | (p[1] & 0x3f));
            p += 2;
        } else if (c < 0xf0) {
            *out++ = char16_t((c & 0x0f) << 12 | (p[1] & 0x3f) << 6 | (p[2] & 0x3f));
            p += 3;
        } else {
            const char32_t code = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3f) << 12
                | char32_t(p[2] & 0x3f) << 6 | char32_t(p[3] & 0x3f);
            *out++ = char16_t(0xd800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xdc00 + ((code - 0x10000) & 0x3ff));
            p += 4;
        }
    }
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}

std::optional<QUuid> Text::toUuid() const
{
    return escaped ? JsonCoding::decodeUuid(toString())
                   : JsonCoding::decodeUuidUtf8(QByteArrayView(begin, end - begin));
}

std::optional<QDateTime> Text::toDate() const
{
    return escaped ? JsonCoding::decodeDate(toString())
                   : JsonCoding::decodeDateUtf8(QByteArrayView(begin, end - begin));
}

bool walkArray(QByteArrayView bytes, std::span<const Member> members, RecordFunction record,
               void *context)
{
    Q_ASSERT(!members.empty() && members.size() <= size_t(maxMembers));
    Reader reader(bytes.data(), bytes.data() + bytes.size(), members);
    return reader.readArray(record, context);
}

qsizetype expectedRecords(QByteArrayView bytes, qsizetype minimumRecordSize)
{
    // Each record has one "{" of its own; counting them spares growing the list many times
    // over. A large file is counted in its first part only, with a tenth more for the rest: the
    // records of one file are much alike.
    constexpr qsizetype sampleSize = 256 * 1024;
    const QByteArrayView counted = bytes.first(std::min(bytes.size(), sampleSize));
    qsizetype braces = 0;
    for (const char *p = counted.data(), *end = p + counted.size();
         p < end && (p = static_cast<const char *>(std::memchr(p, '{', size_t(end - p)))); ++p)
        ++braces;
    if (counted.size() < bytes.size())
        braces = qsizetype(double(braces) * double(bytes.size()) / double(counted.size()) * 1.1);
    return std::min(braces, bytes.size() / minimumRecordSize + 1);
}

} // namespace JsonReader
