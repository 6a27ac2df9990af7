#pragma once
// Unicode helpers shared by the core: locale-free lower-casing, canonical normalisation and
// grapheme-cluster counting, all on ICU.

#include <QString>

#include <optional>

namespace TextUtil {

// Unicode default lower-casing (root locale, no language-specific rules).
QString lowercased(const QString &text);
// Canonical composition (NFC), so canonically equivalent texts compare equal.
QString nfc(const QString &text);
// Number of user-perceived characters (extended grapheme clusters).
qsizetype characterCount(const QString &text);
// Trims white space and newlines (Unicode White_Space) from both ends.
QString trimmed(const QString &text);
bool isWhitespaceOrNewline(char32_t c);
// Trims blanks and tabs (space separators and U+0009) from both ends, not line breaks.
QString blankTrimmed(const QString &text);
// A decimal integer written with ASCII digits only; nothing for an empty text, any other
// character or more than nine digits.
std::optional<int> asciiDecimalValue(const QString &digits);

} // namespace TextUtil
