/*
 * Pins down the Markdown form of notes in both directions: the exact text exportMarkdown() writes,
 * and the notes parse() makes from tidy, odd or damaged input. Parsed notes mostly go through
 * expectNotes(), which compares text, quote and time and checks the fields Markdown does not
 * carry. Undated lines take their day from the fallback argument, and untimed ones are spaced a
 * second apart from midnight. The later tests cover ill-formed UTF-8, the time prefix, a full
 * round trip and days on which the clocks change.
 */
#include "exchange/NoteMarkdown.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each call makes a new id and leaves quoteID and link unset, so a test that needs those sets them
// itself.
Note note(
    const QString &text, const QDateTime &createdAt, std::optional<QString> quote = std::nullopt)
{
    Note n;
    n.id = QUuid::createUuid();
    n.text = text;
    n.quote = std::move(quote);
    n.createdAt = createdAt;
    return n;
}

// What a parsed note can be compared on. The id is left out because parse() makes a new one each
// time.
struct Expected {
    QString text;
    std::optional<QString> quote;
    QDateTime createdAt;
};

void expectNotes(
    const QList<Note> &actual, const std::vector<Expected> &expected, const std::string &context)
{
    // A fatal failure returns from this helper only, not from the calling test. It is fatal
    // because the loop indexes actual by the expected size.
    ASSERT_EQ(actual.size(), qsizetype(expected.size())) << context;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Note &n = actual[qsizetype(i)];
        EXPECT_EQ(n.text, expected[i].text) << context << " #" << i;
        EXPECT_EQ(n.quote, expected[i].quote) << context << " #" << i;
        EXPECT_EQ(n.createdAt, expected[i].createdAt)
            << context << " #" << i << " " << n.createdAt.toString(Qt::ISODate).toStdString();
        // An id must have been made, while quoteID and link have no place in the Markdown text and
        // must stay empty.
        EXPECT_FALSE(n.id.isNull());
        EXPECT_FALSE(n.quoteID);
        EXPECT_FALSE(n.link);
    }
}

} // namespace

TEST(NoteMarkdown, ExportWritesTheExactText)
{
    // Each note loses something on the way out: 09:05:59 is written as 09:05, the first quote is
    // trimmed, and line breaks inside a text or quote become one space, CR LF counting as one
    // break. A quote that is blank or empty gets no line at all.
    const QList<Note> notes = {
        note(u"call Ann"_qs, localTime(2024, 3, 5, 9, 5, 59), u"  budget\n\n"_qs),
        note(u"line one\nline two\r\nline three\u2028four"_qs, localTime(2024, 3, 5, 18, 30),
            u"a\nb"_qs),
        note(u"x"_qs, localTime(2024, 3, 6, 0, 0), u" \n\t "_qs),
        // Out of time order: the earlier day gets a heading of its own again.
        note(u"back"_qs, localTime(2024, 3, 5, 7, 0), u""_qs),
    };
    EXPECT_EQ(NoteMarkdown::exportMarkdown(notes),
        u"# 2024-03-05\n"
        "\n"
        "- 09:05 call Ann\n"
        "  > budget\n"
        "- 18:30 line one line two line three four\n"
        "  > a b\n"
        "\n"
        "# 2024-03-06\n"
        "\n"
        "- 00:00 x\n"
        "\n"
        "# 2024-03-05\n"
        "\n"
        "- 07:00 back\n"_qs);
    // No notes still give a single line end, not an empty string.
    EXPECT_EQ(NoteMarkdown::exportMarkdown({}), u"\n"_qs);
}

TEST(NoteMarkdown, ParseLines)
{
    // Only the date of the fallback matters: the expected times start from d0, its midnight, and
    // 15:42 appears nowhere.
    const QDateTime fallback = localTime(2024, 3, 10, 15, 42);
    const QDateTime d0 = localTime(2024, 3, 10);
    // Adds elapsed seconds to midnight, which matches the clock time only while the zone's offset
    // does not change in between. at(d0, 0, 0, 1) is the place of the second untimed line.
    const auto at = [](const QDateTime &day, int h, int m, int s) {
        return day.addSecs(h * 3600 + m * 60 + s);
    };
    const QDateTime mar5 = localTime(2024, 3, 5);
    // Untimed lines count up in seconds and timed ones stand aside: "a", "09:00 t", "b" get
    // 00:00:00, 09:00:00 and 00:00:01. A heading with a valid date sets the day and restarts the
    // count; one with no date or an impossible one, such as 2024-02-30, makes no note and changes
    // neither. An hour or minute out of range leaves the prefix in the text, but 12:30:75 still
    // counts as 12:30. Quote lines join the note directly above, blank ones are skipped, and an
    // empty line ends the link.
    const struct {
        const char *name;
        QString text;
        std::vector<Expected> notes;
    } rows[] = {
        { "dated heading with slashes", u"## 2024/03/05 notes\nuntimed"_qs,
            { { u"untimed"_qs, {}, mar5 } } },
        { "single-digit month and day", u"#2024/3/5\nuntimed"_qs, { { u"untimed"_qs, {}, mar5 } } },
        { "heading without a date", u"- a\n#work call Bob\n> q\n- b"_qs,
            { { u"a"_qs, {}, d0 }, { u"b"_qs, {}, at(d0, 0, 0, 1) } } },
        { "malformed dates keep day and counter",
            u"- a\n# 2024-13-05\n- b\n# 2024-02-30\n- c\n# Inbox\n- d"_qs,
            { { u"a"_qs, {}, d0 }, { u"b"_qs, {}, at(d0, 0, 0, 1) },
                { u"c"_qs, {}, at(d0, 0, 0, 2) }, { u"d"_qs, {}, at(d0, 0, 0, 3) } } },
        { "task box and short hour", u"- [x] 7:30 buy milk"_qs,
            { { u"buy milk"_qs, {}, at(d0, 7, 30, 0) } } },
        { "numbered item with seconds", u"3) 07:30:15 buy milk"_qs,
            { { u"buy milk"_qs, {}, at(d0, 7, 30, 15) } } },
        { "other markers", u"* star\n+ plus\n2. two\n- [X] done\n+ [ ] open\n-\tnot a box [x]"_qs,
            { { u"star"_qs, {}, d0 }, { u"plus"_qs, {}, at(d0, 0, 0, 1) },
                { u"two"_qs, {}, at(d0, 0, 0, 2) }, { u"done"_qs, {}, at(d0, 0, 0, 3) },
                { u"open"_qs, {}, at(d0, 0, 0, 4) },
                { u"not a box [x]"_qs, {}, at(d0, 0, 0, 5) } } },
        { "not markers", u"1000. item\n-no blank\n[x] box alone\n-"_qs,
            { { u"1000. item"_qs, {}, d0 }, { u"-no blank"_qs, {}, at(d0, 0, 0, 1) },
                { u"[x] box alone"_qs, {}, at(d0, 0, 0, 2) }, { u"-"_qs, {}, at(d0, 0, 0, 3) } } },
        { "times out of range",
            u"- 24:00 x\n- 12:60 x\n- 12:30:75 x\n- 12:30\n- [ ]\n- ０９:３０ x"_qs,
            { { u"24:00 x"_qs, {}, d0 }, { u"12:60 x"_qs, {}, at(d0, 0, 0, 1) },
                { u"x"_qs, {}, at(d0, 12, 30, 0) }, { u"12:30"_qs, {}, at(d0, 0, 0, 2) },
                { u"[ ]"_qs, {}, at(d0, 0, 0, 3) }, { u"０９:３０ x"_qs, {}, at(d0, 0, 0, 4) } } },
        { "timed lines do not advance the counter; a heading resets it",
            u"# 2024-03-05\n- a\n- 09:00 t\n- b\n- c\n# 2024-03-06\n- d"_qs,
            { { u"a"_qs, {}, mar5 }, { u"t"_qs, {}, at(mar5, 9, 0, 0) },
                { u"b"_qs, {}, at(mar5, 0, 0, 1) }, { u"c"_qs, {}, at(mar5, 0, 0, 2) },
                { u"d"_qs, {}, localTime(2024, 3, 6) } } },
        { "quotes", u"> before any note\n- a\n> q\n  >   \n>r\n- b\n\n> after a gap"_qs,
            { { u"a"_qs, u"q\nr"_qs, d0 }, { u"b"_qs, {}, at(d0, 0, 0, 1) } } },
        { "Unicode spaces", u"\u3000- 09:00\u00a0text\t\u2003\n\t>\u00a0q\u3000"_qs,
            { { u"text"_qs, u"q"_qs, at(d0, 9, 0, 0) } } },
        { "CR LF line ends keep quotes attached",
            u"# 2024-03-05\r\n\r\n- 09:00 a\r\n  > q\r\n- b\r\n"_qs,
            { { u"a"_qs, u"q"_qs, at(mar5, 9, 0, 0) }, { u"b"_qs, {}, mar5 } } },
        { "lone CR and other line breaks", u"- a\r> q\u2028- b\u0085> r"_qs,
            { { u"a"_qs, u"q"_qs, d0 }, { u"b"_qs, u"r"_qs, at(d0, 0, 0, 1) } } },
        { "byte-order mark before a heading", u"\ufeff# 2024-03-05\n- 09:00 a"_qs,
            { { u"a"_qs, {}, at(mar5, 9, 0, 0) } } },
        { "nothing usable", u"\n# 2024-03-05\n\n> q\n   \n"_qs, {} },
    };
    for (const auto &row : rows)
        expectNotes(NoteMarkdown::parse(row.text, fallback), row.notes, row.name);
}

TEST(NoteMarkdown, EachIllFormedUtf8SequenceBecomesOneReplacement)
{
    const QDateTime fallback = localTime(2024, 3, 10, 15, 42);
    // A sequence cut short counts once for its valid beginning: F0 9F 98 gives one U+FFFD. E0 80
    // AF gives three, because 80 may not follow E0 and so no two of the bytes belong together. In
    // these literals the character after an escape is never a hex digit, which the escape would
    // otherwise swallow.
    const struct {
        const char *name;
        QByteArray bytes; // the note's text as written after "- "
        QString text;
    } rows[] = {
        { "truncated four-byte", "a\xF0\x9F\x98z", u"a\uFFFDz"_qs },
        { "truncated three-byte", "a\xE2\x82z", u"a\uFFFDz"_qs },
        { "truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"_qs },
        { "lone continuation bytes", "a\x80\xBFz", u"a\uFFFD\uFFFDz"_qs },
        { "overlong two-byte", "a\xC0\xAFz", u"a\uFFFD\uFFFDz"_qs },
        { "overlong three-byte", "a\xE0\x80\xAFz", u"a\uFFFD\uFFFD\uFFFDz"_qs },
        { "encoded surrogate", "a\xED\xA0\x80z", u"a\uFFFD\uFFFD\uFFFDz"_qs },
        { "above U+10FFFF", "a\xF4\x90\x80\x80z", u"a\uFFFD\uFFFD\uFFFD\uFFFDz"_qs },
        { "F5 lead", "a\xF5\x80z", u"a\uFFFD\uFFFDz"_qs },
        { "FF byte", "a\xFFz", u"a\uFFFDz"_qs },
        // Unicode's own example of maximal subparts.
        { "mixed", "a\xF1\x80\x80\xE1\x80\xC2q\x80r\x80\xBFs",
          u"a\uFFFD\uFFFD\uFFFDq\uFFFDr\uFFFD\uFFFDs"_qs },
        { "well-formed", "a\xF0\x9F\x98\x80\xE4\xB8\xAD\xC3\xA9z", u"a😀中éz"_qs },
    };
    for (const auto &row : rows) {
        // The input stays bytes, so the decoding under test is the one parse() does itself.
        const QList<Note> notes = NoteMarkdown::parse("- " + row.bytes, fallback);
        ASSERT_EQ(notes.size(), 1) << row.name;
        EXPECT_EQ(notes[0].text, row.text) << row.name;
    }
    // A byte-order mark before the first line is still no part of it.
    const QList<Note> marked = NoteMarkdown::parse(QByteArray("\xEF\xBB\xBF- a\x80"), fallback);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].text, u"a\uFFFD"_qs);
}

TEST(NoteMarkdown, SplitTimePrefix)
{
    // Seconds count from midnight, so 9:05 is 32700 and 23:59:59 is 86399. A time needs an hour of
    // one or two digits, two minute digits and text after it; otherwise seconds is empty and rest
    // is the whole line. Seconds of 75 are dropped from the text yet add nothing to the value.
    const struct {
        const char16_t *line;
        std::optional<int> seconds;
        const char16_t *rest;
    } rows[] = {
        { u"9:05 a b", 9 * 3600 + 5 * 60, u"a b" },
        { u"23:59:59\tx", 23 * 3600 + 59 * 60 + 59, u"x" },
        { u"12:30:75 x", 12 * 3600 + 30 * 60, u"x" },
        { u"12:30  x", 12 * 3600 + 30 * 60, u"x" },
        { u"24:00 x", std::nullopt, u"24:00 x" },
        { u"123:00 x", std::nullopt, u"123:00 x" },
        { u"12:30", std::nullopt, u"12:30" },
        { u"12:3 x", std::nullopt, u"12:3 x" },
        { u"x 12:30 y", std::nullopt, u"x 12:30 y" },
    };
    for (const auto &row : rows) {
        const auto prefix = NoteMarkdown::splitTimePrefix(QString::fromUtf16(row.line));
        EXPECT_EQ(prefix.seconds, row.seconds) << QString::fromUtf16(row.line).toStdString();
        EXPECT_EQ(prefix.rest, QString::fromUtf16(row.rest));
    }
}

TEST(NoteMarkdown, RoundTripKeepsTextsQuotesAndMinutes)
{
    // Texts that look like markup survive because export puts "- 18:30 " in front and parse()
    // takes off one marker and one time only. What remains, such as "- 10:00 looks like a line",
    // is plain text.
    const QList<Note> original = {
        note(u"#标签 call Ann 🙂"_qs, localTime(2024, 3, 5, 9, 5, 42), u"budget\nQ2"_qs),
        note(u"- 10:00 looks like a line"_qs, localTime(2024, 3, 5, 18, 30)),
        note(u"> not a quote"_qs, localTime(2024, 12, 31, 23, 59)),
    };
    QList<Note> withLinks = original;
    // Set on the copy so that expectNotes() can show that neither field comes back.
    withLinks[0].quoteID = QUuid::createUuid();
    withLinks[0].link = Url::parse(u"https://example.com/"_qs);

    const QString text = NoteMarkdown::exportMarkdown(withLinks);
    // The 2030 fallback must not show in the result, since every exported line has a dated heading
    // and a time.
    const QList<Note> first = NoteMarkdown::parse(text, localTime(2030, 1, 1));
    // The seconds (09:05:42) and the line break inside the quote are the parts that do not
    // survive.
    expectNotes(first,
        { { original[0].text, u"budget Q2"_qs, localTime(2024, 3, 5, 9, 5) },
            { original[1].text, {}, localTime(2024, 3, 5, 18, 30) },
            { original[2].text, {}, localTime(2024, 12, 31, 23, 59) } },
        "round trip");
    // Reading the same text twice makes new notes each time.
    const QList<Note> second = NoteMarkdown::parse(text, localTime(2030, 1, 1));
    ASSERT_EQ(second.size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i].id, second[i].id);
        EXPECT_NE(first[i].id, original[i].id);
    }
}

TEST(NoteMarkdown, DaylightSavingDaysKeepTheWrittenTime)
{
    ScopedTimeZone berlin("Europe/Berlin");
    // 31 March 2024: 02:00 CET jumps to 03:00 CEST. 27 October 2024: 03:00 CEST falls back to
    // 02:00 CET.
    const QString text = u"# 2024-03-31\n"
                         "- untimed\n"
                         "- 01:30 before the change\n"
                         "- 09:00 after the change\n"
                         "- 02:30 inside the gap\n"
                         "# 2024-10-27\n"
                         "- 02:30 the repeated hour\n"
                         "- 21:15 evening\n"_qs;
    // Expected times are in UTC, so they show the offset used. 09:00 on 31 March is 07:00 UTC;
    // counting nine elapsed hours from midnight would give 08:00. 02:30 does not exist that day
    // and becomes 01:00 UTC, which is 03:00 CEST, the first moment after the gap. In October 02:30
    // happens twice and the earlier one, in CEST, is taken: 00:30 UTC.
    expectNotes(NoteMarkdown::parse(text, utcTime(2024, 1, 1)),
        { { u"untimed"_qs, {}, utcTime(2024, 3, 30, 23, 0) },
            { u"before the change"_qs, {}, utcTime(2024, 3, 31, 0, 30) },
            { u"after the change"_qs, {}, utcTime(2024, 3, 31, 7, 0) },
            { u"inside the gap"_qs, {}, utcTime(2024, 3, 31, 1, 0) },
            { u"the repeated hour"_qs, {}, utcTime(2024, 10, 27, 0, 30) },
            { u"evening"_qs, {}, utcTime(2024, 10, 27, 20, 15) } },
        "Berlin");

    // The heading follows the local date: 22:10 UTC on 26 October is 00:10 CEST on the 27th.
    const QList<Note> notes = { note(u"late"_qs, utcTime(2024, 3, 31, 21, 45)),
        note(u"early"_qs, utcTime(2024, 10, 26, 22, 10)) };
    EXPECT_EQ(NoteMarkdown::exportMarkdown(notes),
        u"# 2024-03-31\n\n- 23:45 late\n\n# 2024-10-27\n\n- 00:10 early\n"_qs);
}
