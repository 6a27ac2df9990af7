#include "storage/JsonReader.h"

#include "storage/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace JsonReader {

namespace {

// QJsonDocument refuses containers nested deeper than this, so we do too.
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

// Which bytes end a run of plain ASCII inside a string: a quotation mark, a backslash, a control
// character or a byte of a multi-byte sequence.
constexpr auto stringStops = [] {
    struct Table {
        bool stop[256] = {};
    } table;
    for (int c = 0; c < 256; ++c)
        table.stop[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

// The same for eight bytes at once: a mask with the high bit of each stopping byte set. Bytes
// above the first stop may be flagged wrongly, so only the lowest flag is meaningful.
quint64 stringStopMask(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highs = 0x8080808080808080;
    const auto zeroBytes = [](quint64 v) { return (v - ones) & ~v & highs; };
    const quint64 controls = (word - ones * 0x20) & ~word & highs;
    return zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) | controls
        | (word & highs);
}

// A string as it stands in the bytes, between its quotes, already checked. Left unset until a
// string is read into it.
struct Text {
    const char *begin;
    const char *end;
    bool escaped;

    QByteArrayView bytes() const { return QByteArrayView(begin, end - begin); }

    QString toString() const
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
};

// The six members of a note; anything else is skipped.
enum Field { CreatedAt, Id, Link, Quote, QuoteId, TextField, FieldCount, Unknown = FieldCount };

Field fieldOf(const Text &key)
{
    if (key.escaped) {
        const QString name = key.toString();
        static const QString names[FieldCount] = {
            QStringLiteral("createdAt"), QStringLiteral("id"),      QStringLiteral("link"),
            QStringLiteral("quote"),     QStringLiteral("quoteID"), QStringLiteral("text"),
        };
        for (int field = 0; field < FieldCount; ++field)
            if (name == names[field])
                return Field(field);
        return Unknown;
    }
    const char *name = key.begin;
    const auto is = [&](const char *field, qsizetype size) {
        return key.end - name == size && std::memcmp(name, field, size_t(size)) == 0;
    };
    switch (key.end - name) {
    case 2:
        return is("id", 2) ? Id : Unknown;
    case 4:
        return is("text", 4) ? TextField : is("link", 4) ? Link : Unknown;
    case 5:
        return is("quote", 5) ? Quote : Unknown;
    case 7:
        return is("quoteID", 7) ? QuoteId : Unknown;
    case 9:
        return is("createdAt", 9) ? CreatedAt : Unknown;
    default:
        return Unknown;
    }
}

// What a note member held, the last time its key appeared.
struct Member {
    enum Kind { Absent, Null, String, Other } kind = Absent;
    Text text;
};

class Reader {
public:
    Reader(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    {
    }

    bool readNotes(QList<Note> &notes)
    {
        // QJsonDocument skips a UTF-8 byte order mark, so do we.
        if (m_end - m_p > 3 && uchar(m_p[0]) == 0xef && uchar(m_p[1]) == 0xbb
            && uchar(m_p[2]) == 0xbf)
            m_p += 3;
        skipSpace();
        if (!consume('['))
            return false;
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                // Built in place; a failure drops the whole list anyway.
                if (!readNote(notes.emplaceBack()))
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
            // The plain ASCII run, eight bytes at a time.
            for (;;) {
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
            if (c != '\\')
                return false; // control characters must be escaped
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
                return false;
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

    bool skipNumber()
    {
        const char *start = m_p;
        consume('-');
        if (!consume('0') && (m_p >= m_end || *m_p < '1' || *m_p > '9' || !skipDigits()))
            return false;
        // QJsonDocument takes a number whose fraction is all zeros and that has no exponent as
        // an integer first, and refuses one that no double holds (1e400, 1e-400).
        bool integral = true;
        if (consume('.')) {
            const char *fraction = m_p;
            if (!skipDigits())
                return false;
            for (const char *d = fraction; d < m_p; ++d)
                integral = integral && *d == '0';
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (!consume('+'))
                consume('-');
            if (!skipDigits())
                return false;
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

    // One element of the array (nesting level 2), which must be a readable note.
    bool readNote(Note &note)
    {
        constexpr int level = 2;
        if (!consume('{'))
            return false;
        Member members[FieldCount];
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
                const Field field = fieldOf(key);
                if (field == Unknown) {
                    if (!skipValue(level))
                        return false;
                } else {
                    // A later duplicate replaces an earlier one, whatever their types.
                    Member &member = members[field];
                    if (m_p < m_end && *m_p == '"') {
                        member.kind = Member::String;
                        if (!readString(member.text))
                            return false;
                    } else if (m_p < m_end && *m_p == 'n') {
                        member.kind = Member::Null;
                        if (!consumeWord("null"))
                            return false;
                    } else {
                        member.kind = Member::Other;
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
        return buildNote(members, note);
    }

    static std::optional<QUuid> uuidOf(const Text &text)
    {
        return text.escaped ? JsonCoding::decodeUuid(text.toString())
                            : JsonCoding::decodeUuidUtf8(text.bytes());
    }

    static std::optional<QDateTime> dateOf(const Text &text)
    {
        return text.escaped ? JsonCoding::decodeDate(text.toString())
                            : JsonCoding::decodeDateUtf8(text.bytes());
    }

    static bool buildNote(const Member (&members)[FieldCount], Note &note)
    {
        // Required members are strings; optional ones may be absent or null.
        const auto required = [&](Field field) { return members[field].kind == Member::String; };
        const auto optional = [&](Field field, bool &present) {
            present = members[field].kind == Member::String;
            return present || members[field].kind == Member::Absent
                || members[field].kind == Member::Null;
        };
        bool present = false;
        if (!required(Id) || !required(TextField) || !required(CreatedAt))
            return false;
        const auto id = uuidOf(members[Id].text);
        if (!id)
            return false;
        note.id = *id;
        note.text = members[TextField].text.toString();
        if (!optional(Quote, present))
            return false;
        if (present)
            note.quote = members[Quote].text.toString();
        if (!optional(QuoteId, present))
            return false;
        if (present) {
            note.quoteID = uuidOf(members[QuoteId].text);
            if (!note.quoteID)
                return false;
        }
        if (!optional(Link, present))
            return false;
        if (present) {
            note.link = Url::parse(members[Link].text.toString());
            if (!note.link)
                return false;
        }
        const auto createdAt = dateOf(members[CreatedAt].text);
        if (!createdAt)
            return false;
        note.createdAt = *createdAt;
        return true;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace

std::optional<QList<Note>> readNoteArray(QByteArrayView bytes)
{
    QList<Note> notes;
    // Each note has one "{" of its own, and none can be shorter than about 80 bytes; counting
    // them spares growing the list many times over.
    qsizetype braces = 0;
    for (const char *p = bytes.data(), *end = p + bytes.size();
         p < end && (p = static_cast<const char *>(std::memchr(p, '{', size_t(end - p)))); ++p)
        ++braces;
    notes.reserve(std::min(braces, bytes.size() / 80 + 1));
    Reader reader(bytes.data(), bytes.data() + bytes.size());
    if (!reader.readNotes(notes))
        return std::nullopt;
    return notes;
}

} // namespace JsonReader
