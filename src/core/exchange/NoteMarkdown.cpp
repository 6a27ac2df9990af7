#include "exchange/NoteMarkdown.h"

#include "format/IcuDateFormat.h"
#include "text/Calendar.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <QStringList>
#include <QUuid>

#include <unicode/ucnv.h>

#include <limits>
#include <memory>

namespace {

// Fixed forms, whatever the user's locale; the zone is the current calendar's.
const QString dayPattern = QStringLiteral("yyyy-MM-dd");
const QString timePattern = QStringLiteral("HH:mm");
constexpr const char *posixLocale = "en_US_POSIX";

bool isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Each line break becomes one blank; CR LF is one break.
QString onOneLine(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        result.append(isNewline(c) ? QChar(u' ') : QChar(c));
    }
    return result;
}

// Lines split at every line break, CR LF counting as one (a Windows file keeps its quotes
// attached to their notes).
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isNewline(c))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

// The day a heading names, or nothing. Month and day may be written with one digit.
std::optional<QDateTime> headingDay(const QString &line, const IcuDateFormat &dayFormat)
{
    static const IcuRegex::Regex datePattern(QStringLiteral(R"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"));
    if (!datePattern.isValid())
        return std::nullopt;
    const auto match = datePattern.firstMatch(line);
    if (!match)
        return std::nullopt;
    QStringList parts = match->captured(line).replace(u'/', u'-').split(u'-');
    // ICU's strict reading wants two digits for "dd"; pad so 2024/3/5 reads as 2024-03-05.
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() == 1)
            parts[i].prepend(u'0');
    return dayFormat.parse(parts.join(u'-'));
}

// The wall-clock time `seconds` after midnight on `day`, so a daylight-saving change that day
// keeps the written time; past the day's end, plain seconds from its start.
QDateTime atTime(const Calendar &calendar, const QDateTime &day, int seconds)
{
    if (seconds < 24 * 3600) {
        if (auto moment
            = calendar.bySettingTime(seconds / 3600, seconds / 60 % 60, seconds % 60, day))
            return *moment;
    }
    return day.addSecs(seconds);
}

// ICU's UTF-8 converter substitutes per maximal subpart; Qt's decoder gives one U+FFFD per byte.
QString decodeUtf8(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter *)> converter(ucnv_open("UTF-8", &status),
                                                                        ucnv_close);
    // Every byte gives at most one UTF-16 unit (a four-byte character gives two), so the size of
    // the input is room enough.
    if (U_FAILURE(status) || bytes.size() >= std::numeric_limits<int32_t>::max())
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length
        = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                        int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromUtf8(bytes);
    text.resize(length);
    return text;
}

} // namespace

namespace NoteMarkdown {

QString exportMarkdown(const QList<Note> &notes)
{
    const Calendar calendar = Calendar::current();
    const IcuDateFormat dayFormat(dayPattern, posixLocale, calendar.zoneId());
    const IcuDateFormat timeFormat(timePattern, posixLocale, calendar.zoneId());
    QStringList lines;
    QDateTime previousDay;
    for (const Note &note : notes) {
        const QDateTime day = calendar.startOfDay(note.createdAt);
        if (lines.isEmpty() || day != previousDay) {
            if (!lines.isEmpty())
                lines.append(QString());
            lines.append(u"# "_qs + dayFormat.format(day));
            lines.append(QString());
            previousDay = day;
        }
        lines.append(u"- "_qs + timeFormat.format(note.createdAt) + u' ' + onOneLine(note.text));
        if (note.quote) {
            const QString quote = TextUtil::trimmed(*note.quote);
            if (!quote.isEmpty())
                lines.append(u"  > "_qs + onOneLine(quote));
        }
    }
    return lines.join(u'\n') + u'\n';
}

TimePrefix splitTimePrefix(const QString &line)
{
    static const IcuRegex::Regex timePattern(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s+)"));
    const auto match = timePattern.isValid() ? timePattern.firstMatch(line) : std::nullopt;
    if (!match)
        return { std::nullopt, line };
    const auto hours = TextUtil::asciiDecimalValue(match->captured(line, 1));
    const auto minutes = TextUtil::asciiDecimalValue(match->captured(line, 2));
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return { std::nullopt, line };
    int seconds = 0;
    if (match->hasGroup(3)) {
        const auto written = TextUtil::asciiDecimalValue(match->captured(line, 3));
        if (written && *written <= 59)
            seconds = *written;
    }
    return { *hours * 3600 + *minutes * 60 + seconds, line.mid(match->end()) };
}

QList<Note> parse(const QByteArray &utf8, const QDateTime &fallbackDay)
{
    return parse(decodeUtf8(utf8), fallbackDay);
}

QList<Note> parse(const QString &text, const QDateTime &fallbackDay)
{
    static const IcuRegex::Regex markerPattern(
        QStringLiteral(R"(^(?:[-*+]|\d{1,3}[.)])\s+(?:\[[ xX]\]\s+)?)"));
    const Calendar calendar = Calendar::current();
    const IcuDateFormat dayFormat(dayPattern, posixLocale, calendar.zoneId());

    // A byte-order mark is no part of the first line.
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;

    QList<Note> notes;
    QDateTime day = calendar.startOfDay(fallbackDay);
    int untimed = 0;
    qsizetype current = -1; // index of the note that quote lines attach to

    for (const QString &rawLine : splitLines(body)) {
        const QString line = TextUtil::blankTrimmed(rawLine);
        if (line.isEmpty()) {
            current = -1;
            continue;
        }
        if (line.startsWith(u'#')) {
            if (const auto named = headingDay(line, dayFormat)) {
                day = calendar.startOfDay(*named);
                untimed = 0;
            }
            current = -1;
            continue;
        }
        if (line.startsWith(u'>')) {
            const QString content = TextUtil::blankTrimmed(line.mid(1));
            if (current < 0 || content.isEmpty())
                continue;
            std::optional<QString> &quote = notes[current].quote;
            if (!quote || quote->isEmpty())
                quote = content;
            else
                *quote += u'\n' + content;
            continue;
        }
        QString rest = line;
        if (markerPattern.isValid()) {
            if (const auto marker = markerPattern.firstMatch(line))
                rest = line.mid(marker->end());
        }
        const TimePrefix prefix = splitTimePrefix(rest);
        const QString noteText = TextUtil::blankTrimmed(prefix.rest);
        if (noteText.isEmpty())
            continue;
        Note note;
        note.id = QUuid::createUuid();
        note.text = noteText;
        note.createdAt = atTime(calendar, day, prefix.seconds ? *prefix.seconds : untimed++);
        notes.append(std::move(note));
        current = notes.size() - 1;
    }
    return notes;
}

} // namespace NoteMarkdown
