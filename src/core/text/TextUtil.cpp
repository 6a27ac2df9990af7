/*
 * Implements the Unicode helpers by lending QString buffers to ICU and turning its answers back
 * into UTF-16 offsets or new strings. Character functions try cheap tests where they can and
 * otherwise point the thread's shared break iterator at the text, so each of them sets the text
 * again before it iterates. The trimming functions share two scans that find where white space
 * ends and begins, and the letter tests build on the code point readers in the header. When ICU
 * fails, string functions return a usable text instead of an error.
 */
#include "text/TextUtil.h"

#include "text/BreakIterators.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace TextUtil {

namespace {
// Wraps the QString's buffer without copying, so `text` must outlive the result and stay
// unmodified meanwhile.
icu::UnicodeString alias(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                              int32_t(text.size()));
}
QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

int graphemeBreakOf(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// CR before LF is the one exception, and isCharacterBoundary settles that pair before it asks
// here.
bool breaksAround(int property)
{
    return property == U_GCB_CONTROL || property == U_GCB_CR || property == U_GCB_LF;
}

// Where the white space at the start of `text` ends.
qsizetype leadingWhiteSpaceEnd(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype width = 1;
        if (!isWhitespaceOrNewline(codePointAt(text, begin, &width)))
            break;
        begin += width;
    }
    return begin;
}

// Where the white space at the end of `text` begins, not before `begin`.
qsizetype trailingWhiteSpaceStart(QStringView text, qsizetype begin)
{
    // Stopping at `begin` keeps the two scans from crossing: for text that is all white space both
    // give its length, and trimmed() returns an empty text.
    qsizetype end = text.size();
    while (end > begin) {
        // White space is all in the BMP, so a surrogate pair always ends the scan.
        if (!isWhitespaceOrNewline(codePointBefore(text, end)))
            break;
        --end;
    }
    return end;
}
bool isMark(char32_t c)
{
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

bool isLetter(char32_t c)
{
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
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
    // Lower-casing can lengthen a text: U+0130 becomes i plus U+0307, two units for one. ICU then
    // returns the length it needs, and the second run has room for it.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        n = u_strToLower(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                         reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "",
                         &status);
    }
    // A result that exactly fills the buffer only raises a warning about the missing terminator,
    // which U_FAILURE does not count.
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
    // Text already in NFC is returned as it is, sharing its buffer instead of building a new
    // string.
    if (normalizer->isNormalized(source, status) && U_SUCCESS(status))
        return text;
    // Cleared so that a failed check above does not stop the normalisation, which does nothing
    // when given an error status.
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = normalizer->normalize(source, status);
    return U_SUCCESS(status) ? fromIcu(result) : text;
}

QString lowercasedNfc(const QString &text)
{
    // Normalising comes last, so the result is composed whatever sequences lower-casing produced.
    return nfc(lowercased(text));
}

qsizetype characterCount(QStringView text)
{
    // ASCII characters never join, CR LF aside.
    bool simple = true;
    for (const QChar c : text)
        simple = simple && c.unicode() < 0x80 && c != u'\r';
    // With CR ruled out, one unit is one character. "a", CR, LF, "b" goes on to the iterator
    // instead and counts as 3, not 4.
    if (simple)
        return text.size();
    icu::BreakIterator *it = characterIterator();
    if (!it || !setText(*it, text))
        return text.size();
    qsizetype count = 0;
    // first() stands at offset 0, so each further boundary that next() reaches closes one
    // character.
    it->first();
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

// Runs from cheap to costly: the ends, ASCII pairs, surrogate halves, break properties, and the
// iterator only for what is left. For e followed by U+0301 the mark's property is not "other", so
// the iterator decides and answers false.
bool isCharacterBoundary(QStringView text, qsizetype offset)
{
    if (offset <= 0 || offset >= text.size())
        return true;
    const char16_t unitBefore = text[offset - 1].unicode();
    const char16_t unitAfter = text[offset].unicode();
    if (unitBefore < 0x80 && unitAfter < 0x80)
        return !(unitBefore == u'\r' && unitAfter == u'\n');
    if (QChar::isLowSurrogate(unitAfter) && QChar::isHighSurrogate(unitBefore))
        return false;
    const int breakBefore = graphemeBreakOf(codePointBefore(text, offset));
    const int breakAfter = graphemeBreakOf(codePointAt(text, offset));
    // Two ordinary characters, or a control on either side, always part; every other case is
    // decided by the full rules (combining marks, joiners, Hangul syllables, flags …).
    if ((breakBefore == U_GCB_OTHER && breakAfter == U_GCB_OTHER) || breaksAround(breakBefore)
        || breaksAround(breakAfter))
        return true;
    icu::BreakIterator *it = characterIterator();
    if (!it || !setText(*it, text))
        return true;
    return it->isBoundary(int32_t(offset));
}

bool standsAlone(QStringView text, qsizetype at)
{
    // Looks at a single UTF-16 unit. Either half of a surrogate pair gives false, because one of
    // the two offsets then lies inside the pair.
    return isCharacterBoundary(text, at) && isCharacterBoundary(text, at + 1);
}

bool hasPrefix(const QString &text, const QString &word)
{
    // The boundary test rejects a match that cuts a character: "e" is no prefix of e plus U+0301.
    // An empty word is a prefix of any text.
    return text.startsWith(word) && isCharacterBoundary(text, word.size());
}

bool hasSuffix(const QString &text, const QString &word)
{
    return text.endsWith(word) && isCharacterBoundary(text, text.size() - word.size());
}

// For e, U+0301, x, one character ends at offset 2 and two end at 3. Zero or a negative count
// gives 0.
qsizetype offsetAfterCharacters(QStringView text, qsizetype characters)
{
    if (characters <= 0)
        return 0;
    icu::BreakIterator *it = characterIterator();
    if (!it || !setText(*it, text))
        return qMin<qsizetype>(characters, text.size());
    it->first();
    int32_t position = 0;
    for (qsizetype i = 0; i < characters; ++i) {
        const int32_t next = it->next();
        if (next == icu::BreakIterator::DONE)
            return text.size();
        position = next;
    }
    return position;
}

qsizetype offsetOfLastCharacters(QStringView text, qsizetype characters)
{
    if (characters <= 0)
        return text.size();
    icu::BreakIterator *it = characterIterator();
    if (!it || !setText(*it, text))
        return qMax<qsizetype>(0, text.size() - characters);
    // Walks back from the end: for e, U+0301, x, the last character begins at 2 and the last two
    // at 0.
    it->last();
    int32_t position = int32_t(text.size());
    for (qsizetype i = 0; i < characters; ++i) {
        const int32_t previous = it->previous();
        if (previous == icu::BreakIterator::DONE)
            return 0;
        position = previous;
    }
    return position;
}

bool isWhitespaceOrNewline(char32_t c)
{
    // Includes the no-break space U+00A0 but not the zero-width space U+200B.
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool containsWhitespace(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype width = 1;
        if (isWhitespaceOrNewline(codePointAt(text, i, &width)))
            return true;
        i += width;
    }
    return false;
}

QString trimmed(const QString &text)
{
    const qsizetype begin = leadingWhiteSpaceEnd(text);
    const qsizetype end = trailingWhiteSpaceStart(text, begin);
    return text.mid(begin, end - begin);
}

QString withoutLeadingWhiteSpace(const QString &text)
{
    return text.mid(leadingWhiteSpaceEnd(text));
}

QString withoutTrailingWhiteSpace(const QString &text)
{
    return text.left(trailingWhiteSpaceStart(text, 0));
}

QString blankTrimmed(const QString &text)
{
    // Testing single units is enough, because space separators all lie in the BMP and a surrogate
    // is never one.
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

bool isNonAsciiLetterOrMark(char32_t c)
{
    return u_isalpha(UChar32(c)) || (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK);
}

bool isNonAsciiDecimalDigit(char32_t c)
{
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// Wider than isDecimalDigit: superscript two and the fraction one half count here, though neither
// is a decimal digit.
bool isNumberCharacter(char32_t c)
{
    const int type = u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE);
    return type == U_NT_DECIMAL || type == U_NT_DIGIT || type == U_NT_NUMERIC;
}

bool letterAt(QStringView text, qsizetype offset)
{
    if (offset < 0 || offset >= text.size())
        return false;
    // A combining mark at the offset is not a letter; only letterBefore looks past marks to the
    // base.
    return isLetter(codePointAt(text, offset));
}

// For e plus U+0301 and offset 2, the mark is skipped and e answers true. An offset past the end
// is treated as the end, and text holding only marks gives false.
bool letterBefore(QStringView text, qsizetype offset)
{
    // Step back over combining marks to the base they belong to.
    qsizetype i = qMin(offset, text.size());
    while (i > 0) {
        const char32_t c = codePointBefore(text, i);
        if (!isMark(c))
            return isLetter(c);
        // Marks beyond the BMP take two units, and a step of one would land inside the pair.
        i -= c > 0xFFFF ? 2 : 1;
    }
    return false;
}

std::optional<int> asciiDecimalValue(const QString &digits)
{
    // Nine digits reach at most 999,999,999, which fits an int, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "42" gives 4, then 4 * 10 + 2 = 42.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace TextUtil
