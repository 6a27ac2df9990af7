/*
 * Reads decimal numbers code point by code point, so digits outside the basic plane count once,
 * and caps each value as it grows so that no length of input overflows.
 */
#include "reminders/ReminderText.h"

#include "text/TextUtil.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace ReminderText {

QList<int> decimalNumbersIn(const QString &text, qsizetype from, qsizetype to)
{
    QList<int> numbers;
    bool inNumber = false;
    int value = 0;
    for (qsizetype i = from; i < to;) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(text, i, &width);
        if (TextUtil::isDecimalDigit(c)) {
            // The cap holds before the next step too: at most 1,000,000 * 10 + 9, which fits an
            // int.
            value = std::min(value * 10 + int(u_charDigitValue(UChar32(c))), 1'000'000);
            inNumber = true;
        } else if (inNumber) {
            numbers.append(value);
            value = 0;
            inNumber = false;
        }
        i += width;
    }
    // A number that runs up to `to` has no following character to close it.
    if (inNumber)
        numbers.append(value);
    return numbers;
}

std::optional<qint64> decimalValue(const QString &digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 ceiling = qint64(1) << 40;
    qint64 value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(digits, i, &width);
        if (u_charType(UChar32(c)) != U_DECIMAL_DIGIT_NUMBER)
            return std::nullopt;
        // Capped at 2^40 at each digit, so the next multiplication by ten stays within qint64.
        value = qMin(ceiling, value * 10 + u_charDigitValue(UChar32(c)));
        i += width;
    }
    return value;
}

} // namespace ReminderText
