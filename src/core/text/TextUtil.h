#pragma once
// Unicode helpers shared by the core: locale-free lower-casing, canonical normalisation and
// grapheme-cluster counting, all on ICU.

#include <QString>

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

} // namespace TextUtil
