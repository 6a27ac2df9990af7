#pragma once
// The byte-level writer of the JSON files (notes, trash, reminders, note exports): appends
// straight into one growing buffer, so a whole array is written without building a tree or
// converting strings twice. The files are an array of records, pretty-printed with two spaces per
// level and " : " after each key; records write their keys in sorted order.
// Strings come out as the files want them: UTF-8 as is, "/" as "\/", control characters escaped.
// Failure: none; a date Qt cannot give a four-digit year for is written in Qt's own form.
// Threading: one writer per thread.

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QUuid>

#include <cstring>
#include <limits>

class JsonWriter {
public:
    // `expectedSize` is only a first guess; the buffer grows when it is short.
    explicit JsonWriter(qsizetype expectedSize = 256);

    // Appends bytes that need no escaping (structure, indentation, keys known to be plain).
    void raw(const char *bytes, qsizetype size)
    {
        reserve(size);
        std::memcpy(m_pos, bytes, size_t(size));
        m_pos += size;
    }
    template <qsizetype N> void literal(const char (&bytes)[N]) { raw(bytes, N - 1); }
    void raw(char byte)
    {
        reserve(1);
        *m_pos++ = byte;
    }
    void indent(int level);

    // A quoted JSON string. A surrogate without its partner, which UTF-8 cannot hold, comes out
    // as its \u escape in lower case ("\ud83d"), so that a text read from a file is written back
    // unchanged.
    void string(QStringView text);
    // "2024-03-05T08:30:00Z" in quotes, truncated towards the past to the whole second.
    void date(const QDateTime &moment);
    // "0F8FAD5B-D9CB-469F-A165-70867728950E" in quotes.
    void uuid(const QUuid &id);

    // One record of an array file: "  {", then each member as key(name) and its value (or as
    // member(name, value)), then "  }". Keys are plain ASCII, given in sorted order.
    void beginRecord()
    {
        literal("  ");
        // The first key opens the record where the others write their comma.
        m_separator = '{';
    }
    template <qsizetype N> void key(const char (&name)[N])
    {
        constexpr qsizetype opening = 7, closing = 4; // `,\n    "` and `" : `
        reserve(opening + (N - 1) + closing);
        char *out = m_pos;
        out[0] = m_separator;
        std::memcpy(out + 1, "\n    \"", opening - 1);
        std::memcpy(out + opening, name, size_t(N - 1));
        std::memcpy(out + opening + N - 1, "\" : ", closing);
        m_pos = out + opening + N - 1 + closing;
        m_separator = ',';
    }
    void endRecord() { literal("\n  }"); }
    // A key and its value.
    template <qsizetype N> void member(const char (&name)[N], QStringView text)
    {
        key(name);
        string(text);
    }
    template <qsizetype N> void member(const char (&name)[N], const QDateTime &moment)
    {
        key(name);
        date(moment);
    }
    template <qsizetype N> void member(const char (&name)[N], const QUuid &id)
    {
        key(name);
        uuid(id);
    }

    QByteArray take();

    // A whole array file: "[", the elements one per `write(writer, element)` separated by
    // commas, "]"; "[\n\n]" when there are none. `expectedSize` guesses the elements' bytes.
    template <typename List, typename Write>
    static QByteArray array(const List &elements, qsizetype expectedSize, Write &&write)
    {
        if (elements.isEmpty())
            return QByteArrayLiteral("[\n\n]");
        JsonWriter out(expectedSize + 2 * elements.size() + 4);
        out.literal("[\n");
        bool first = true;
        for (const auto &element : elements) {
            if (!first)
                out.literal(",\n");
            first = false;
            write(out, element);
        }
        out.literal("\n]");
        return out.take();
    }

    // The unquoted forms, for callers that need the text alone.
    static QByteArray dateText(const QDateTime &moment);
    static QByteArray uuidText(const QUuid &id);

private:
    static constexpr int dateSize = 20;
    static constexpr int uuidSize = 36;
    // Writes exactly dateSize bytes; false for an invalid date-time and for a moment outside the
    // years 1 to 9999, whose year is not four digits.
    // Notes close in time share their day, so the last day's text is kept.
    struct DayCache {
        qint64 day = std::numeric_limits<qint64>::min();
        char text[10] = {};
    };
    static bool formatDate(const QDateTime &moment, char *out, DayCache *cache = nullptr);
    // "yyyy-MM-dd" of a day since 1970-01-01 (of a four-digit year).
    static void formatDay(qint64 days, char *out);
    static void formatUuid(const QUuid &id, char *out);

    void reserve(qsizetype more)
    {
        if (m_end - m_pos < more)
            grow(more);
    }
    void grow(qsizetype more);

    QByteArray m_buffer;
    char *m_pos = nullptr;
    char *m_end = nullptr;
    char m_separator = '{';
    DayCache m_dayCache;
};
