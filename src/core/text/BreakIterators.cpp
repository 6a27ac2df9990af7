/*
 * Lends out ICU iterators for character and word boundaries, one of each per thread, made on first
 * request for the root locale. A caller gets one, checks it for null, then gives it a text through
 * setText.
 */
#include "text/BreakIterators.h"

#include <unicode/utext.h>

#include <memory>

namespace TextUtil {

namespace {

template <class Make>
icu::BreakIterator *cached(std::unique_ptr<icu::BreakIterator> &slot, bool &made, Make make)
{
    // Set before the attempt, so a failed creation is not retried and later calls on this thread
    // return null.
    if (!made) {
        made = true;
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(make(status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

} // namespace

// Callers on a thread share this object: a new setText ends any walk still under way.
icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    thread_local bool made = false;
    return cached(iterator, made, [](UErrorCode &status) {
        return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
    });
}

icu::BreakIterator *wordIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    thread_local bool made = false;
    return cached(iterator, made, [](UErrorCode &status) {
        return icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status);
    });
}

// The text must stay alive and unchanged while the iterator is used on it.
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

} // namespace TextUtil
