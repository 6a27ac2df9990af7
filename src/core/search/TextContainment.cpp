/*
 * Brings texts into a normal form and then searches one form in the other unit by unit, accepting
 * a hit only when both of its ends are character boundaries. Both public tests pass text and part
 * through the same form function and end in containsPrepared, which normalises nothing itself, so
 * its two arguments must come from the same function. The caseless form asks ICU's default locale
 * on each call; a form kept from before a locale change does not match new ones.
 */
#include "search/TextContainment.h"

#include "text/BreakIterators.h"
#include "text/TextUtil.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstring>

namespace TextContainment {

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QString decomposed(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text;
    // The first argument says the buffer need not be null-terminated; this constructor aliases the
    // memory of `text` instead of copying it, so `text` must stay alive and unchanged while
    // `source` is used.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(text.utf16()),
                                    int32_t(text.size()));
    if (nfd->isNormalized(source, status) && U_SUCCESS(status))
        return text;
    // ICU calls do nothing when handed a failed status, so an error from the check above must be
    // cleared before normalising.
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = nfd->normalize(source, status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar *>(result.getBuffer()), result.length());
}

QString folded(const QString &text, bool turkic)
{
    const uint32_t options = turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    QString out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_strFoldCase(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                              reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                              options, &status);
    // Full folding can lengthen a text: "ß" becomes "ss", so one unit of room is too few. ICU then
    // returns the needed length in `n`, and the second call fits.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        n = u_strFoldCase(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                          reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                          options, &status);
    }
    if (U_FAILURE(status))
        return text.toCaseFolded();
    out.resize(n);
    return out;
}

} // namespace

bool usesTurkicCaseFolding()
{
    const char *language = icu::Locale::getDefault().getLanguage();
    return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

QString characterForm(const QString &text)
{
    return TextUtil::nfc(text);
}

QString caselessForm(const QString &text)
{
    const bool turkic = usesTurkicCaseFolding();
    // For ASCII, lower-casing equals full folding and nothing decomposes. Turkic folding is
    // excluded because it turns "I" into the non-ASCII "ı".
    if (!turkic && isAscii(text))
        return text.toLower();
    // Folding can produce text that is no longer decomposed, hence the second pass.
    return decomposed(folded(decomposed(text), turkic));
}

bool containsPrepared(QStringView text, QStringView part)
{
    if (part.isEmpty() || part.size() > text.size())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return false;
        if (TextUtil::isCharacterBoundary(text, at)
            && TextUtil::isCharacterBoundary(text, at + part.size()))
            return true;
        // Moves on by one unit, not by the part's length, so overlapping hits are tried too.
        // Looking for "e" in e, U+0301, e: the hit at 0 ends inside a character, and the search
        // from 1 finds the one at 2.
        from = at + 1;
    }
}

bool containsCharacters(const QString &text, const QString &part)
{
    return containsPrepared(characterForm(text), characterForm(part));
}

bool localizedCaseInsensitiveContains(const QString &text, const QString &part)
{
    return containsPrepared(caselessForm(text), caselessForm(part));
}

} // namespace TextContainment
