#pragma once
// String helpers of the reminder code: comparisons by user-perceived characters, under canonical
// equivalence, code points, and the number reading of the time and day resolvers and the
// date detector.

#include <QList>
#include <QString>

#include <optional>

namespace ReminderText {

// Canonically composed, for comparing with the (composed) word tables.
QString folded(const QString &text, bool lowerCase);
// `text` begins (ends) with `word`, and the word ends (starts) on a character boundary. Both are
// expected in the same normal form.
bool hasPrefix(const QString &text, const QString &word);
bool hasSuffix(const QString &text, const QString &word);
// The number of characters (extended grapheme clusters).
qsizetype characterCount(const QString &text);
// The UTF-16 offset after the first `characters` characters of `text` (its length when shorter).
qsizetype offsetAfterCharacters(const QString &text, qsizetype characters);
// The UTF-16 offset where the last `characters` characters of `text` begin (0 when shorter).
qsizetype offsetOfLastCharacters(const QString &text, qsizetype characters);
// The character at (before) the UTF-16 offset is a letter, judged by its base.
bool letterAt(const QString &text, qsizetype offset);
bool letterBefore(const QString &text, qsizetype offset);

// Drops leading characters that have the Unicode White_Space property.
QString withoutLeadingWhiteSpace(const QString &text);
QString withoutTrailingWhiteSpace(const QString &text);

// The code point at a UTF-16 offset (a lone surrogate stands for itself), and its width in
// UTF-16 units. Inline: the date detector calls it for every character it scans.
inline char32_t codePointAt(const QString &text, qsizetype offset, qsizetype *width = nullptr)
{
    const QChar c = text.at(offset);
    if (c.isHighSurrogate() && offset + 1 < text.size() && text.at(offset + 1).isLowSurrogate()) {
        if (width)
            *width = 2;
        return QChar::surrogateToUcs4(c, text.at(offset + 1));
    }
    if (width)
        *width = 1;
    return c.unicode();
}
// The code point that ends before a UTF-16 offset; 0 at the start.
inline char32_t codePointBefore(const QString &text, qsizetype offset)
{
    if (offset <= 0)
        return 0;
    const char16_t unit = text.at(offset - 1).unicode();
    if (QChar::isLowSurrogate(unit) && offset >= 2 && text.at(offset - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(offset - 2).unicode(), unit);
    return unit;
}
// The same tests as below for characters beyond ASCII.
bool isNonAsciiLetterOrMark(char32_t c);
bool isNonAsciiDecimalDigit(char32_t c);
// A letter or a combining mark. Inline for ASCII, like the two below, for the detector's scan.
inline bool isLetterOrMark(char32_t c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return isNonAsciiLetterOrMark(c);
}
// A decimal digit of any script.
inline bool isDecimalDigit(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return isNonAsciiDecimalDigit(c);
}
// The decimal numbers written in text[from, to), digits of any script; very long ones saturate.
QList<int> decimalNumbersIn(const QString &text, qsizetype from, qsizetype to);
// A character whose numeric type is decimal, digit or numeric.
bool isNumberCharacter(char32_t c);

// A decimal integer written with decimal digits (of any script); nothing for an empty text or one
// holding any other character. Very long numbers saturate instead of wrapping.
std::optional<qint64> decimalValue(const QString &digits);

} // namespace ReminderText
