#pragma once
// A date pattern in one locale and time zone, on ICU's SimpleDateFormat. Made per use and not
// shared, so each caller sees the time zone and language of the moment.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

class IcuDateFormat {
public:
    // `localeId` is an ICU locale ("de_DE", "en_US_POSIX"); `zoneId` an IANA zone.
    IcuDateFormat(const QString &pattern, const char *localeId, const QByteArray &zoneId);
    ~IcuDateFormat();
    IcuDateFormat(const IcuDateFormat &) = delete;
    IcuDateFormat &operator=(const IcuDateFormat &) = delete;

    // Empty for an invalid moment or a pattern ICU cannot use.
    QString format(const QDateTime &moment) const;
    // Strict: the whole text must be read and every field be in range (no February 30).
    std::optional<QDateTime> parse(const QString &text) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
