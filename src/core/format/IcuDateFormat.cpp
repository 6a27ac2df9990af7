/*
 * Converts between QDateTime and text by handing UTF-16 text and milliseconds since 1970 to an ICU
 * formatter. The constructor prepares it once; if ICU rejects the pattern, m_format stays null and
 * format() and parse() both give an empty result.
 */
#include "format/IcuDateFormat.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

icu::UnicodeString toUnicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromUnicode(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

IcuDateFormat::IcuDateFormat(const QString &pattern, const char *localeId, const QByteArray &zoneId)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(
        toUnicode(pattern), icu::Locale(localeId), status);
    if (U_FAILURE(status))
        return;
    // The format takes ownership of the new zone, so nothing here deletes it.
    format->adoptTimeZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    format->setLenient(false);
    m_format = std::move(format);
}

IcuDateFormat::~IcuDateFormat() = default;

QString IcuDateFormat::format(const QDateTime &moment) const
{
    if (!m_format || !moment.isValid())
        return {};
    icu::UnicodeString out;
    m_format->format(UDate(moment.toMSecsSinceEpoch()), out);
    return fromUnicode(out);
}

std::optional<QDateTime> IcuDateFormat::parse(const QString &text) const
{
    if (!m_format)
        return std::nullopt;
    const icu::UnicodeString source = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate date = m_format->parse(source, position);
    // ICU stops without an error at text left over after the pattern: with "yyyy-MM-dd",
    // "2024-03-05x" ends at index 10 of 11 and is refused here.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC);
}
