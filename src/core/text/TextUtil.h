#pragma once
// Unicode helpers shared by the core, all on ICU: code points, user-perceived characters
// (extended grapheme clusters), locale-free lower-casing, canonical normalisation, white space and
// character classes. Offsets are UTF-16 offsets; a lone surrogate stands for itself.
//
// Nothing here fails loudly: when ICU cannot make a break iterator the character functions fall
// back to one character per UTF-16 unit. Every function is safe to call from any thread (the break
// iterators behind them are per thread, see text/BreakIterators.h).

#include <QString>
#include <QStringView>

#include <concepts>
#include <optional>

namespace TextUtil {

// Unicode default lower-casing (root locale, no language-specific rules).
QString lowercased(const QString &text);
// Canonical composition (NFC), so canonically equivalent texts compare equal.
QString nfc(const QString &text);
// The lower-cased text in canonical composition, for comparing with composed lower-case words.
QString lowercasedNfc(const QString &text);

// --- Code points ------------------------------------------------------------------------------
// Inline, and taking a QString as it is (a QStringView made of one costs a test for null): the
// date detector and the search call them for every character they scan.

template <class Text>
concept Utf16Text = std::same_as<Text, QString> || std::same_as<Text, QStringView>;

// The code point at a UTF-16 offset (which must be inside the text), and its width in UTF-16
// units.
template <Utf16Text Text>
inline char32_t codePointAt(const Text &text, qsizetype offset, qsizetype *width = nullptr)
{
    const char16_t unit = text[offset].unicode();
    if (QChar::isHighSurrogate(unit) && offset + 1 < text.size()
        && text[offset + 1].isLowSurrogate()) {
        if (width)
            *width = 2;
        return QChar::surrogateToUcs4(unit, text[offset + 1].unicode());
    }
    if (width)
        *width = 1;
    return unit;
}
// The code point that ends before a UTF-16 offset; 0 at the start.
template <Utf16Text Text> inline char32_t codePointBefore(const Text &text, qsizetype offset)
{
    if (offset <= 0)
        return 0;
    const char16_t unit = text[offset - 1].unicode();
    if (QChar::isLowSurrogate(unit) && offset >= 2 && text[offset - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[offset - 2].unicode(), unit);
    return unit;
}

// --- User-perceived characters ------------------------------------------------------------------

// Number of user-perceived characters (extended grapheme clusters).
qsizetype characterCount(QStringView text);
// Whether `offset` lies between two user-perceived characters of `text`; the two ends always do.
bool isCharacterBoundary(QStringView text, qsizetype offset);
// True when text[at] is a user-perceived character on its own, not joined to the character before
// or after it (a combining mark after it, a prepended mark before it).
bool standsAlone(QStringView text, qsizetype at);
// `text` begins (ends) with `word`, and the word ends (starts) on a character boundary. Both are
// expected in the same normal form.
bool hasPrefix(const QString &text, const QString &word);
bool hasSuffix(const QString &text, const QString &word);
// The offset after the first `characters` characters of `text` (its length when shorter).
qsizetype offsetAfterCharacters(QStringView text, qsizetype characters);
// The offset where the last `characters` characters of `text` begin (0 when shorter).
qsizetype offsetOfLastCharacters(QStringView text, qsizetype characters);

// --- White space --------------------------------------------------------------------------------

// The Unicode White_Space property (blanks and line breaks).
bool isWhitespaceOrNewline(char32_t c);
// Whether any code point of `text` is white space.
bool containsWhitespace(QStringView text);
// Trims white space and newlines (Unicode White_Space) from both ends, or from one.
QString trimmed(const QString &text);
QString withoutLeadingWhiteSpace(const QString &text);
QString withoutTrailingWhiteSpace(const QString &text);
// Trims blanks and tabs (space separators and U+0009) from both ends, not line breaks.
QString blankTrimmed(const QString &text);

// --- Character classes --------------------------------------------------------------------------

// The same tests as below for characters beyond ASCII.
bool isNonAsciiLetterOrMark(char32_t c);
bool isNonAsciiDecimalDigit(char32_t c);
// A letter or a combining mark. Inline for ASCII, like the one below, for the detector's scan.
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
// A character whose numeric type is decimal, digit or numeric.
bool isNumberCharacter(char32_t c);
// The character at (before) the offset is a letter, judged by its base (combining marks before
// the offset are stepped over).
bool letterAt(QStringView text, qsizetype offset);
bool letterBefore(QStringView text, qsizetype offset);

// A decimal integer written with ASCII digits only; nothing for an empty text, any other
// character or more than nine digits.
std::optional<int> asciiDecimalValue(const QString &digits);

} // namespace TextUtil
