#pragma once
// String helpers of the reminder code: comparisons by user-perceived characters, under canonical
// equivalence, and the number reading of the time and day resolvers.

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

// The code point at a UTF-16 offset (a lone surrogate stands for itself).
char32_t codePointAt(const QString &text, qsizetype offset, int *width = nullptr);
// A character whose numeric type is decimal, digit or numeric.
bool isNumberCharacter(char32_t c);

// A decimal integer written with decimal digits (of any script); nothing for an empty text or one
// holding any other character. Very long numbers saturate instead of wrapping.
std::optional<qint64> decimalValue(const QString &digits);

} // namespace ReminderText
