#include "notes/NoteHighlighting.h"
#include "notes/TagEditing.h"

#include <gtest/gtest.h>

#include <string>

using NoteHighlighting::Segment;
using NoteHighlighting::SegmentKind;

namespace {

// "T[#plan] P[ buy ]": one letter per kind, the run's text in brackets.
std::string describe(const QList<Segment> &segments)
{
    std::string out;
    for (const Segment &segment : segments) {
        if (!out.empty())
            out += ' ';
        switch (segment.kind) {
        case SegmentKind::Plain:
            out += 'P';
            break;
        case SegmentKind::Number:
            out += 'N';
            break;
        case SegmentKind::Tag:
            out += 'T';
            break;
        case SegmentKind::Match:
            out += 'M';
            break;
        }
        out += '[' + segment.text.toStdString() + ']';
    }
    return out;
}

QString joined(const QList<Segment> &segments)
{
    QString out;
    for (const Segment &segment : segments)
        out += segment.text;
    return out;
}

struct Row {
    const char *text;
    const char *expected;
};

} // namespace

TEST(NoteHighlighting, SegmentsOfTagsAmountsDatesAndTimes)
{
    const Row rows[] = {
        { "#plan buy #home", "T[#plan] P[ buy ] T[#home]" },
        { "#", "P[#]" },
        { "# a", "P[# a]" },
        { "a#b", "P[a] T[#b]" },
        { "#a@b", "T[#a] P[@b]" },
        { "#a#b", "T[#a] T[#b]" },
        { "#标签 和 #タグ", "T[#标签] P[ 和 ] T[#タグ]" },
        // Only white space, "#" and "@" end a tag: an emoji belongs to it, an ideographic space,
        // a no-break space or a line break do not.
        { "😀 #tag😀 x", "P[😀 ] T[#tag😀] P[ x]" },
        { "#a\u3000b #c\u00a0d #e\nf", "T[#a] P[\u3000b ] T[#c] P[\u00a0d ] T[#e] P[\nf]" },
        // No word boundaries: the fragment of an address is a tag too.
        { "see https://example.com/page#section now",
          "P[see https://example.com/page] T[#section] P[ now]" },
        { "$12", "N[$12]" },
        { "¥ 1,200.50", "N[¥ 1,200.50]" },
        // Commas belong to the amount, a final point without digits does not.
        { "€3.5 and £2, then $1,000,000.99.",
          "N[€3.5] P[ and ] N[£2,] P[ then ] N[$1,000,000.99] P[.]" },
        { "$\t5", "N[$\t5]" },
        { "12", "P[12]" },
        { "¥  12", "P[¥  12]" },
        { "￥12", "P[￥12]" }, // the full-width yen sign is not one of the four signs
        { "¥１２", "N[¥１２]" },
        { "2024-3-5", "N[2024-3-5]" },
        { "2024/03/05", "N[2024/03/05]" },
        { "2024年3月5日开会", "N[2024年3月5日] P[开会]" },
        { "2024年3月5", "N[2024年3月5]" },
        { "24-3-5", "P[24-3-5]" },
        { "2024-03-05 10:30", "N[2024-03-05] P[ ] N[10:30]" },
        { "9:05", "N[9:05]" },
        { "１０:３０开会", "N[１０:３０] P[开会]" },
        { "123:456", "P[1] N[23:45] P[6]" },
        { "#1 at 10:30", "T[#1] P[ at ] N[10:30]" },
        { "", "" },
    };
    for (const Row &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        const QList<Segment> segments = NoteHighlighting::segments(text);
        EXPECT_EQ(describe(segments), row.expected) << row.text;
        EXPECT_EQ(joined(segments), text) << row.text;
    }
}

TEST(NoteHighlighting, RunsKeepUtf16Offsets)
{
    // The emoji takes two UTF-16 units: the tag begins at index 3 and the amount at index 9.
    const QString text = QStringLiteral("😀 #标签 ¥ 1,200.50");
    const QList<Segment> segments = NoteHighlighting::segments(text);
    ASSERT_EQ(segments.size(), 4);
    QList<qsizetype> starts;
    qsizetype offset = 0;
    for (const Segment &segment : segments) {
        starts.append(offset);
        offset += segment.text.size();
    }
    EXPECT_EQ(starts, (QList<qsizetype> { 0, 3, 6, 7 }));
    EXPECT_EQ(segments[1], (Segment { SegmentKind::Tag, QStringLiteral("#标签") }));
    EXPECT_EQ(segments[3], (Segment { SegmentKind::Number, QStringLiteral("¥ 1,200.50") }));
}

TEST(NoteHighlighting, TagsAreListedInOrderWithRepeats)
{
    EXPECT_EQ(NoteHighlighting::tags(QStringLiteral("#plan buy #home, then #plan")),
              (QList<QString> { QStringLiteral("#plan"), QStringLiteral("#home,"),
                                QStringLiteral("#plan") }));
    EXPECT_TRUE(NoteHighlighting::tags(QStringLiteral("# no tags, 10:30 $5")).isEmpty());
}

// A long text is searched whole: a time-out of the regex engine must not read as "no tags" (nor
// "no numbers"), and the tag list must hold the tags that editing finds.
TEST(NoteHighlighting, AVeryLongTextKeepsItsTagsAndNumbers)
{
    // Digits everywhere make the number search take several engine steps per character.
    const QString filler = QStringLiteral("note 1234 5678 at 12:30 ");
    const qsizetype repeats = 1500000 / filler.size();
    const QString half = filler.repeated(repeats);
    const QString text = "#start " + half + "#middle " + half + "#end";
    ASSERT_GT(text.size(), 3000000);

    const QList<QString> expectedTags { "#start", "#middle", "#end" };
    EXPECT_EQ(NoteHighlighting::tags(text), expectedTags);
    for (const QString &tag : expectedTags)
        EXPECT_EQ(TagEditing::occurrences(tag.mid(1), text), 1) << tag.toStdString();

    QList<QString> segmentTags;
    qsizetype numbers = 0;
    const QList<Segment> segments = NoteHighlighting::segments(text);
    for (const Segment &segment : segments) {
        if (segment.kind == SegmentKind::Tag)
            segmentTags.append(segment.text);
        numbers += segment.kind == SegmentKind::Number;
    }
    EXPECT_EQ(segmentTags, expectedTags);
    EXPECT_EQ(numbers, 2 * repeats); // each "12:30"
    EXPECT_EQ(joined(segments), text);
}

TEST(NoteHighlighting, SegmentsMatchingAQuery)
{
    struct MatchRow {
        const char *text;
        const char *query;
        const char *expected;
    };
    const MatchRow rows[] = {
        { "#home now", "HOME", "P[#] M[home] P[ now]" },
        { "#homework", "work", "T[#home] M[work]" },
        { "Buy milk, buy bread", "buy", "M[Buy] P[ milk, ] M[buy] P[ bread]" },
        { "aaa", "aa", "M[aa] P[a]" },
        // Text between two matches is highlighted by itself: ":30 at " is no time.
        { "meet 10:30 at 10:30", "10", "P[meet ] M[10] P[:30 at ] M[10] P[:30]" },
        { "😀Ab😀", "ab", "P[😀] M[Ab] P[😀]" },
        { "a b", " b\n", "P[a ] M[b]" },
        { "Café cafe", "CAFÉ", "M[Café] P[ cafe]" }, // diacritics count
        { "STRASSE", "straße", "M[STRASSE]" }, // full case folding
        { "#plan buy #home", " \n ", "T[#plan] P[ buy ] T[#home]" },
        { "#plan", "none", "T[#plan]" },
        { "", "x", "" },
    };
    for (const MatchRow &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        const QList<Segment> segments
            = NoteHighlighting::segments(text, QString::fromUtf8(row.query));
        EXPECT_EQ(describe(segments), row.expected) << row.text << " / " << row.query;
        EXPECT_EQ(joined(segments), text) << row.text;
    }
}
