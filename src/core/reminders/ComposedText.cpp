/*
 * Composes a text to NFC segment by segment, marking where each segment starts on both sides. The
 * two lookups search these ascending marks to carry a found span back to the original.
 * Lower-casing is separate and needs no marks, since it keeps every offset.
 */
#include "reminders/ComposedText.h"

#include "text/TextUtil.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

ComposedText::ComposedText(const QString &original)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(original.utf16()),
                                    int32_t(original.size()));
    // Leaves the marks empty, which both lookups take to mean equal offsets.
    if (U_FAILURE(status) || nfc->isNormalized(source, status) || U_FAILURE(status)) {
        m_text = original;
        return;
    }
    // Compose segment by segment, cut where composition cannot reach across, and remember
    // where each segment began on both sides.
    qsizetype segmentStart = 0;
    auto flush = [&](qsizetype end) {
        if (end <= segmentStart)
            return;
        // Marked before the append, while the size of `m_text` is still this segment's composed
        // start.
        m_marks.append({ m_text.size(), segmentStart });
        m_text += TextUtil::nfc(original.mid(segmentStart, end - segmentStart));
        segmentStart = end;
    };
    for (qsizetype i = 0; i < original.size();) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(original, i, &width);
        if (i > segmentStart && nfc->hasBoundaryBefore(UChar32(c)))
            flush(i);
        i += width;
    }
    flush(original.size());
    // Closing mark for the end of the text: e, U+0301, x gives (0,0), (1,2), (2,3).
    m_marks.append({ m_text.size(), original.size() });
}

qsizetype ComposedText::originalStart(qsizetype composed) const
{
    if (m_marks.isEmpty())
        return composed;
    // Takes the last mark at or before `composed`, so an offset inside a segment falls back to the
    // segment's start.
    const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), composed,
                                        [](qsizetype c, const Mark &m) { return c < m.first; });
    return after == m_marks.begin() ? 0 : std::prev(after)->second;
}

qsizetype ComposedText::originalEnd(qsizetype composed) const
{
    if (m_marks.isEmpty())
        return composed;
    // Takes the first mark at or after it: in "e, U+0301, x", end 1 gives 2, which keeps the
    // accent in the span.
    const auto at = std::lower_bound(m_marks.begin(), m_marks.end(), composed,
                                     [](const Mark &m, qsizetype c) { return m.first < c; });
    return at == m_marks.end() ? m_marks.last().second : at->second;
}

QString ComposedText::lowercasedKeepingOffsets(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        qsizetype width = 1;
        const char32_t c = TextUtil::codePointAt(out, i, &width);
        const bool pair = width == 2;
        const char32_t lower = char32_t(u_tolower(UChar32(c)));
        // A lower-case form of another UTF-16 width is skipped, as it would shift the offsets
        // after it.
        if (lower != c && QChar::requiresSurrogates(lower) == pair) {
            if (pair) {
                out[i] = QChar(QChar::highSurrogate(lower));
                out[i + 1] = QChar(QChar::lowSurrogate(lower));
            } else {
                out[i] = QChar(char16_t(lower));
            }
        }
        if (pair)
            ++i;
    }
    return out;
}
