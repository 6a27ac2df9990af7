/*
 * Hands out per-thread ICU break iterators and points them at UTF-16 text in place. A caller takes
 * an iterator from characters() or words(), checks it for null, and then calls setText() before
 * iterating. The boundaries it gets index the QStringView directly, so they can go straight to
 * codePointAt() and codePointBefore().
 */
#include "search/IcuText.h"

#include <unicode/utext.h>

#include <memory>

namespace IcuText {

namespace {

template <class Make>
icu::BreakIterator *cached(std::unique_ptr<icu::BreakIterator> &slot, bool &made, Make make)
{
    if (!made) {
        // Set before the attempt, so a failed creation is not repeated: later calls on this thread
        // return null at once.
        made = true;
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(make(status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

} // namespace

icu::BreakIterator *characters()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    thread_local bool made = false;
    return cached(iterator, made, [](UErrorCode &status) {
        return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
    });
}

icu::BreakIterator *words()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    thread_local bool made = false;
    return cached(iterator, made, [](UErrorCode &status) {
        return icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status);
    });
}

bool setText(icu::BreakIterator &iterator, QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, reinterpret_cast<const UChar *>(text.utf16()), int64_t(text.size()),
                     &status);
    if (U_FAILURE(status))
        return false;
    // The iterator keeps its own shallow clone of `ut`; the characters stay in `text`.
    iterator.setText(&ut, status);
    utext_close(&ut);
    return U_SUCCESS(status);
}

// Needs 0 <= position < text.size(). An unpaired surrogate comes back as its own value.
char32_t codePointAt(QStringView text, qsizetype position)
{
    const char16_t unit = text[position].unicode();
    if (QChar::isHighSurrogate(unit) && position + 1 < text.size()
        && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[position + 1].unicode());
    return unit;
}

char32_t codePointBefore(QStringView text, qsizetype position)
{
    const char16_t unit = text[position - 1].unicode();
    // At position 1 there is no earlier unit to pair with, so a low surrogate is returned as it
    // is.
    if (QChar::isLowSurrogate(unit) && position >= 2 && text[position - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[position - 2].unicode(), unit);
    return unit;
}

} // namespace IcuText
