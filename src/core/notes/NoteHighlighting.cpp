#include "notes/NoteHighlighting.h"

#include "notes/TagEditing.h"
#include "text/IcuRegex.h"
#include "text/TextUtil.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <optional>

namespace NoteHighlighting {

namespace {

// An amount, a date or a time. No word boundaries, on purpose: a time is also found inside a
// longer run of digits and colons. None of them holds a "#", so none reaches into a tag.
const QString &numberPattern()
{
    static const QString pattern = QString::fromUtf8(
        R"re([¥$€£]\s?\d[\d,]*(?:\.\d+)?|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|\d{1,2}:\d{2})re");
    return pattern;
}

// A text under full Unicode case folding, with the way back to the original offsets, so that a
// query can be found in it while the match keeps the note's own characters.
struct FoldedText {
    QString folded;
    QList<qsizetype> source; // per folded unit: offset of the code point it came from
    QList<bool> opensCodePoint; // per folded unit: first unit of that code point's folding
};

FoldedText foldCase(const QString &text)
{
    FoldedText out;
    out.folded.reserve(text.size());
    out.source.reserve(text.size());
    out.opensCodePoint.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const bool pair
            = text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate();
        const int width = pair ? 2 : 1;
        UChar buffer[8];
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = u_strFoldCase(buffer, 8, reinterpret_cast<const UChar *>(text.utf16() + i),
                                       width, U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status) || length <= 0 || length > 8) {
            // Unfoldable: keep the unit as it stands.
            length = width;
            for (int k = 0; k < width; ++k)
                buffer[k] = text.at(i + k).unicode();
        }
        for (int32_t k = 0; k < length; ++k) {
            out.folded.append(QChar(buffer[k]));
            out.source.append(i);
            out.opensCodePoint.append(k == 0);
        }
        i += width;
    }
    return out;
}

QString foldCaseOnly(const QString &text)
{
    return foldCase(text).folded;
}

struct Occurrence {
    qsizetype start; // in the original text
    qsizetype end;
    qsizetype foldedEnd;
};

// The next occurrence of an already folded query at or after foldedFrom, aligned to whole code
// points of the original text at both ends.
std::optional<Occurrence> findFolded(const FoldedText &text, qsizetype originalSize,
                                     const QString &foldedQuery, qsizetype foldedFrom)
{
    const qsizetype foldedSize = text.folded.size();
    for (qsizetype at = text.folded.indexOf(foldedQuery, foldedFrom); at >= 0;
         at = text.folded.indexOf(foldedQuery, at + 1)) {
        const qsizetype end = at + foldedQuery.size();
        if (!text.opensCodePoint[at])
            continue;
        if (end < foldedSize && !text.opensCodePoint[end])
            continue;
        return Occurrence { text.source[at], end < foldedSize ? text.source[end] : originalSize,
                            end };
    }
    return std::nullopt;
}

} // namespace

QList<Segment> segments(const QString &text)
{
    // Tags come from the tag scanner, which has no time limit; the numbers are looked for
    // between them.
    static const IcuRegex::Regex numbers(numberPattern());
    QList<Segment> result;
    qsizetype cursor = 0;
    const auto appendUpTo = [&](qsizetype end) {
        if (numbers.isValid()) {
            for (const IcuRegex::Match &match : numbers.allMatches(text, cursor, end)) {
                if (cursor < match.start())
                    result.append({ SegmentKind::Plain, text.mid(cursor, match.start() - cursor) });
                result.append({ SegmentKind::Number, text.mid(match.start(), match.length()) });
                cursor = match.end();
            }
        }
        if (cursor < end)
            result.append({ SegmentKind::Plain, text.mid(cursor, end - cursor) });
        cursor = end;
    };
    for (const TagEditing::TagToken &tag : TagEditing::tokens(text)) {
        appendUpTo(tag.start);
        result.append({ SegmentKind::Tag, text.mid(tag.start, tag.end - tag.start) });
        cursor = tag.end;
    }
    appendUpTo(text.size());
    return result;
}

QList<QString> tags(const QString &text)
{
    QList<QString> result;
    for (const TagEditing::TagToken &tag : TagEditing::tokens(text))
        result.append(text.mid(tag.start, tag.end - tag.start));
    return result;
}

QList<Segment> segments(const QString &text, const QString &query)
{
    const QString q = TextUtil::trimmed(query);
    if (q.isEmpty())
        return segments(text);
    const QString foldedQuery = foldCaseOnly(q);
    if (foldedQuery.isEmpty())
        return segments(text);
    const FoldedText folded = foldCase(text);
    QList<Segment> result;
    qsizetype cursor = 0;
    qsizetype foldedCursor = 0;
    while (true) {
        const auto occurrence = findFolded(folded, text.size(), foldedQuery, foldedCursor);
        if (!occurrence) {
            if (cursor < text.size())
                result.append(segments(text.mid(cursor)));
            return result;
        }
        if (cursor < occurrence->start)
            result.append(segments(text.mid(cursor, occurrence->start - cursor)));
        result.append({ SegmentKind::Match,
                        text.mid(occurrence->start, occurrence->end - occurrence->start) });
        cursor = occurrence->end;
        foldedCursor = occurrence->foldedEnd;
    }
}

} // namespace NoteHighlighting
