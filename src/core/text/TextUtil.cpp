#include "text/TextUtil.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>

namespace TextUtil {

namespace {
icu::UnicodeString alias(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                              int32_t(text.size()));
}
QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}
} // namespace

QString lowercased(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_strToLower(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                             reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                             "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        n = u_strToLower(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                         reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "",
                         &status);
    }
    if (U_FAILURE(status))
        return text.toLower();
    out.resize(n);
    return out;
}

QString nfc(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString source = alias(text);
    if (normalizer->isNormalized(source, status) && U_SUCCESS(status))
        return text;
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = normalizer->normalize(source, status);
    return U_SUCCESS(status) ? fromIcu(result) : text;
}

qsizetype characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return text.size();
    const icu::UnicodeString source = alias(text);
    it->setText(source);
    qsizetype count = 0;
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        ++count;
    return count;
}

bool isWhitespaceOrNewline(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        char32_t c = text.at(begin).unicode();
        int width = 1;
        if (QChar::isHighSurrogate(c) && begin + 1 < end && text.at(begin + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(begin), text.at(begin + 1));
            width = 2;
        }
        if (!isWhitespaceOrNewline(c))
            break;
        begin += width;
    }
    while (end > begin) {
        char32_t c = text.at(end - 1).unicode();
        int width = 1;
        if (QChar::isLowSurrogate(c) && end - 2 >= begin && text.at(end - 2).isHighSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(end - 2), text.at(end - 1));
            width = 2;
        }
        if (!isWhitespaceOrNewline(c))
            break;
        end -= width;
    }
    return text.mid(begin, end - begin);
}

QString blankTrimmed(const QString &text)
{
    const auto isBlank
        = [](char16_t c) { return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<int> asciiDecimalValue(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace TextUtil
