/*
 * Writes JSON values as indented bytes, reads them back, and converts dates and UUIDs to and from
 * strict text forms. Encoding recurses through one append helper that adds to a single buffer, so
 * nested values continue where the parent stopped. The object readers build on each other: a
 * string is fetched first, then decoded as a UUID or date. They share the caller's `ok`, which
 * must start true; a failure clears it and nothing here sets it again, so several fields can be
 * read before one check.
 */
#include "notes/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace JsonCoding {

namespace {

void appendString(QByteArray &out, const QString &text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        // Plain char may be signed; bytes from 0x80 up would then be negative and be taken for
        // control characters below. As unsigned they reach the default case and pass through, so
        // non-ASCII text stays UTF-8.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '/': out.append("\\/"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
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

void appendIndent(QByteArray &out, int level)
{
    out.append(QByteArray(level * 2, ' '));
}

// JSON has no form for infinity or NaN, so these become null. Whole values print without exponent
// or fraction: 3.0 gives 3.
void appendNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    double whole;
    // The 1e15 limit also keeps the cast to qint64 in range.
    if (std::modf(value, &whole) == 0.0 && std::fabs(value) < 1e15) {
        out.append(QByteArray::number(qint64(value)));
        return;
    }
    // The fewest digits that read back as the same double, so 0.1 stays 0.1.
    out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

// `level` is the depth of the line the value starts on. The caller has already written that line's
// indent, so only the children and the closing bracket are indented here.
void appendValue(QByteArray &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out.append("null"); break;
    case QJsonValue::Bool: out.append(value.toBool() ? "true" : "false"); break;
    case QJsonValue::Double: appendNumber(out, value.toDouble()); break;
    case QJsonValue::String: appendString(out, value.toString()); break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out.append("[\n");
        for (qsizetype i = 0; i < array.size(); ++i) {
            appendIndent(out, level + 1);
            appendValue(out, array.at(i), level + 1);
            if (i + 1 < array.size())
                out.append(',');
            out.append('\n');
        }
        // An empty array still gets a blank line, "[\n\n]" at level 0, the same bytes
        // NoteFileEncoder writes for an empty list.
        if (array.isEmpty())
            out.append('\n');
        appendIndent(out, level);
        out.append(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // QJsonObject keeps its keys sorted, which is the order the files want.
        const QStringList keys = object.keys();
        out.append("{\n");
        for (qsizetype i = 0; i < keys.size(); ++i) {
            appendIndent(out, level + 1);
            appendString(out, keys.at(i));
            out.append(" : ");
            appendValue(out, object.value(keys.at(i)), level + 1);
            if (i + 1 < keys.size())
                out.append(',');
            out.append('\n');
        }
        if (keys.isEmpty())
            out.append('\n');
        appendIndent(out, level);
        out.append('}');
        break;
    }
    }
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Reads two ASCII digits; the caller must make sure that at + 1 lies inside the string. `value` is
// left unset on failure.
bool twoDigits(const QString &s, qsizetype at, int &value)
{
    // isDigit also accepts decimal digits of other scripts, hence the upper bound at '9'.
    if (!s.at(at).isDigit() || !s.at(at + 1).isDigit() || s.at(at).unicode() > '9'
        || s.at(at + 1).unicode() > '9')
        return false;
    value = (s.at(at).unicode() - '0') * 10 + (s.at(at + 1).unicode() - '0');
    return true;
}

} // namespace

QByteArray encode(const QJsonValue &value)
{
    QByteArray out;
    appendValue(out, value, 0);
    return out;
}

// A successful result is always an array or an object.
std::optional<QJsonValue> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

QString encodeDate(const QDateTime &moment)
{
    // Truncate towards the past: 08:30:00.900 is 08:30:00, and so is -0.1 s before 08:30:01.
    const qint64 ms = moment.toMSecsSinceEpoch();
    // Integer division rounds towards zero, which before 1970 would be towards the future. Adding
    // 999 to the magnitude rounds it up instead: -1 ms gives -1 s, -1000 gives -1, -1001 gives -2.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'");
}

std::optional<QDateTime> decodeDate(const QString &text)
{
    // yyyy-MM-ddTHH:mm:ss then Z or ±hh:mm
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
    // Digits alone do not make a date: February 30 or hour 24 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Local time minus its offset is UTC: 08:30:00-05:30 has offset -19800, so 19800 seconds are
    // added, giving 14:00:00Z.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString encodeUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Hex digits of either case are accepted, though encodeUuid writes upper case.
std::optional<QUuid> decodeUuid(const QString &text)
{
    // QUuid turns anything it cannot read into the nil UUID, so check the form first.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text.at(i) != u'-' : !isHex(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// A missing key reads as undefined, so it fails just like null or a number.
QString requiredString(const QJsonObject &object, const QString &key, bool &ok)
{
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        ok = false;
        return {};
    }
    return value.toString();
}

// Absent and null both mean no value and leave `ok` alone; another type is an error.
std::optional<QString> optionalString(const QJsonObject &object, const QString &key, bool &ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        ok = false;
        return std::nullopt;
    }
    return value.toString();
}

// If `ok` was already false on entry, the result is a nil UUID even when this field is good.
QUuid requiredUuid(const QJsonObject &object, const QString &key, bool &ok)
{
    const QString text = requiredString(object, key, ok);
    if (!ok)
        return {};
    const auto id = decodeUuid(text);
    if (!id) {
        ok = false;
        return {};
    }
    return *id;
}

// An empty result is an error only if `ok` is false; malformed text is not treated as absent.
std::optional<QUuid> optionalUuid(const QJsonObject &object, const QString &key, bool &ok)
{
    const auto text = optionalString(object, key, ok);
    if (!ok || !text)
        return std::nullopt;
    const auto id = decodeUuid(*text);
    if (!id)
        ok = false;
    return id;
}

QDateTime requiredDate(const QJsonObject &object, const QString &key, bool &ok)
{
    const QString text = requiredString(object, key, ok);
    if (!ok)
        return {};
    const auto date = decodeDate(text);
    if (!date) {
        ok = false;
        return {};
    }
    return *date;
}

} // namespace JsonCoding
