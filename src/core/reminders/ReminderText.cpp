#include "reminders/ReminderText.h"

#include "text/TextUtil.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace ReminderText {

namespace {

// One character break iterator per thread, made once: making one costs far more than a search.
icu::BreakIterator *characterIterator(const QString &text, icu::UnicodeString &source)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    if (!iterator)
        return nullptr;
    source.setTo(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    iterator->setText(source);
    return iterator.get();
}

// Whether a character boundary lies at `offset`: only needs the break rules when the text goes
// on with something that can join the character before it.
bool isCharacterBoundary(const QString &text, qsizetype offset)
{
    if (offset <= 0 || offset >= text.size())
        return true;
    const char32_t before = codePointAt(text, offset - 1);
    const char32_t after = codePointAt(text, offset);
    if (before < 0x80 && after < 0x80)
        return !(before == '\r' && after == '\n');
    icu::UnicodeString source;
    icu::BreakIterator *it = characterIterator(text, source);
    return !it || it->isBoundary(int32_t(offset));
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

QString folded(const QString &text, bool lowerCase)
{
    return TextUtil::nfc(lowerCase ? TextUtil::lowercased(text) : text);
}

bool hasPrefix(const QString &text, const QString &word)
{
    return text.startsWith(word) && isCharacterBoundary(text, word.size());
}

bool hasSuffix(const QString &text, const QString &word)
{
    return text.endsWith(word) && isCharacterBoundary(text, text.size() - word.size());
}

qsizetype offsetAfterCharacters(const QString &text, qsizetype characters)
{
    if (characters <= 0)
        return 0;
    icu::UnicodeString source;
    icu::BreakIterator *it = characterIterator(text, source);
    if (!it)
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

qsizetype offsetOfLastCharacters(const QString &text, qsizetype characters)
{
    if (characters <= 0)
        return text.size();
    icu::UnicodeString source;
    icu::BreakIterator *it = characterIterator(text, source);
    if (!it)
        return qMax<qsizetype>(0, text.size() - characters);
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

qsizetype characterCount(const QString &text)
{
    bool simple = true;
    for (const QChar c : text)
        simple = simple && c.unicode() < 0x80 && c != u'\r';
    if (simple)
        return text.size();
    icu::UnicodeString source;
    icu::BreakIterator *it = characterIterator(text, source);
    if (!it)
        return text.size();
    qsizetype count = 0;
    it->first();
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

bool letterAt(const QString &text, qsizetype offset)
{
    if (offset < 0 || offset >= text.size())
        return false;
    return isLetter(codePointAt(text, offset));
}

bool letterBefore(const QString &text, qsizetype offset)
{
    // Step back over combining marks to the base they belong to.
    qsizetype i = qMin(offset, text.size());
    while (i > 0) {
        qsizetype start = i - 1;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        const char32_t c = codePointAt(text, start);
        if (!isMark(c))
            return isLetter(c);
        i = start;
    }
    return false;
}

QString withoutLeadingWhiteSpace(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype width = 1;
        if (!TextUtil::isWhitespaceOrNewline(codePointAt(text, begin, &width)))
            break;
        begin += width;
    }
    return text.mid(begin);
}

QString withoutTrailingWhiteSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end - 1;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        if (!TextUtil::isWhitespaceOrNewline(codePointAt(text, start)))
            break;
        end = start;
    }
    return text.left(end);
}

bool isNonAsciiLetterOrMark(char32_t c)
{
    return u_isalpha(UChar32(c)) || (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK);
}

bool isNonAsciiDecimalDigit(char32_t c)
{
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

QList<int> decimalNumbersIn(const QString &text, qsizetype from, qsizetype to)
{
    QList<int> numbers;
    bool inNumber = false;
    int value = 0;
    for (qsizetype i = from; i < to;) {
        qsizetype width = 1;
        const char32_t c = codePointAt(text, i, &width);
        if (isDecimalDigit(c)) {
            value = std::min(value * 10 + int(u_charDigitValue(UChar32(c))), 1'000'000);
            inNumber = true;
        } else if (inNumber) {
            numbers.append(value);
            value = 0;
            inNumber = false;
        }
        i += width;
    }
    if (inNumber)
        numbers.append(value);
    return numbers;
}

bool isNumberCharacter(char32_t c)
{
    const int type = u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE);
    return type == U_NT_DECIMAL || type == U_NT_DIGIT || type == U_NT_NUMERIC;
}

std::optional<qint64> decimalValue(const QString &digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 ceiling = qint64(1) << 40;
    qint64 value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        qsizetype width = 1;
        const char32_t c = codePointAt(digits, i, &width);
        if (u_charType(UChar32(c)) != U_DECIMAL_DIGIT_NUMBER)
            return std::nullopt;
        value = qMin(ceiling, value * 10 + u_charDigitValue(UChar32(c)));
        i += width;
    }
    return value;
}

} // namespace ReminderText
