#pragma once
// The byte-level writer behind the JSON files: appends straight into one growing buffer, so a
// whole note array is written without building a QJsonValue tree or converting strings twice.
// Strings come out as the files want them: UTF-8 as is, "/" as "\/", control characters escaped.

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QUuid>

#include <cstring>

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

    // A quoted JSON string. Lone surrogates come out as "?", as QString::toUtf8 writes them.
    void string(QStringView text);
    // "2024-03-05T08:30:00Z" in quotes, truncated towards the past to the whole second.
    void date(const QDateTime &moment);
    // "0F8FAD5B-D9CB-469F-A165-70867728950E" in quotes.
    void uuid(const QUuid &id);

    QByteArray take();

    // The unquoted forms, for callers that need the text alone.
    static QByteArray dateText(const QDateTime &moment);
    static QByteArray uuidText(const QUuid &id);

private:
    static constexpr int dateSize = 20;
    static constexpr int uuidSize = 36;
    // Writes exactly dateSize bytes; false for an invalid date-time and for a moment outside the
    // years 1 to 9999, whose year is not four digits.
    static bool formatDate(const QDateTime &moment, char *out);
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
};
