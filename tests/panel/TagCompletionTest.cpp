/*
 * Checks tag completion in two layers. The free functions find the token that ends at the caret
 * and compare tag names with its prefix; TagCompletionState builds the candidate list from them,
 * moves the selection and applies a choice. Offsets are UTF-16 units throughout, but the token is
 * read in whole user-perceived characters. The order of calls matters: `update` opens the list,
 * `apply` needs it open and closes it, and the `update` that follows an `apply` is skipped once.
 */
#include "panel/TagCompletion.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using TagCompletion::activeToken;
using TagCompletion::nameStartsWith;

namespace {

// "|" in `marked` is the caret; returns the text without it and the caret's UTF-16 offset.
std::pair<QString, qsizetype> caretText(const QString &marked)
{
    // The units before the bar stay where they are, so its index is also the caret in the cleaned
    // text: "#wo|rk" gives "#work" and 3. `marked` must contain a bar, or -1 would be returned as
    // the caret.
    const qsizetype caret = marked.indexOf(u'|');
    QString text = marked;
    text.remove(caret, 1);
    return { text, caret };
}

// Opens `state` on `marked` with the given tags.
void open(TagCompletionState &state, const QString &marked, const QStringList &tags)
{
    const auto [text, caret] = caretText(marked);
    state.update(text, caret, tags);
}

} // namespace

TEST(TagCompletion, TokenAtTheCaret)
{
    struct Row {
        const char *name;
        QString marked;
        std::optional<QString> prefix; // nothing: no token
    };
    // The nearest hash before the caret starts the token, and white space or "@" in between breaks
    // it. A hash that a keycap sequence or a combining mark joins into a larger character does not
    // count as a hash.
    const Row rows[] = {
        { "empty prefix", u"#|"_qs, u""_qs },
        { "second hash", u"##|"_qs, u""_qs },
        { "typed name", u"#wo|"_qs, u"wo"_qs },
        { "glued to a word", u"note#wo|"_qs, u"wo"_qs },
        { "text after the caret plays no part", u"#wo|rk more"_qs, u"wo"_qs },
        { "blank between", u"#foo bar|"_qs, std::nullopt },
        { "start of the text", u"|#work"_qs, std::nullopt },
        { "no hash at all", u"work|"_qs, std::nullopt },
        { "at sign between", u"#a@b|"_qs, std::nullopt },
        { "at sign before the hash", u"@x#wo|"_qs, u"wo"_qs },
        { "emoji before the token", u"😀 #w|"_qs, u"w"_qs },
        { "emoji inside the name", u"#🌱x|"_qs, u"🌱x"_qs },
        { "family emoji (ZWJ) inside the name", u"#a👨‍👩‍👧|"_qs,
          u"a👨‍👩‍👧"_qs },
        { "keycap is not a hash", u"#️⃣w|"_qs, std::nullopt },
        { "hash joined by a combining mark", u"#\u0301w|"_qs, std::nullopt },
        { "ideographic space", u"#a\u3000b|"_qs, std::nullopt },
        { "no-break space", u"#a\u00A0b|"_qs, std::nullopt },
        { "line separator", u"#a\u2028b|"_qs, std::nullopt },
        { "vertical tab", u"#a\u000Bb|"_qs, std::nullopt },
        { "next line", u"#a\u0085b|"_qs, std::nullopt },
        { "line feed", u"#a\nb|"_qs, std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto [text, caret] = caretText(row.marked);
        const auto token = activeToken(text, caret);
        ASSERT_EQ(token.has_value(), row.prefix.has_value());
        if (!token)
            continue;
        EXPECT_EQ(token->prefix, *row.prefix);
        EXPECT_EQ(token->end, caret);
        // The range covers the name without its hash: for "#wo|" it is 1 to 3.
        EXPECT_EQ(token->start, caret - row.prefix->size());
        EXPECT_EQ(text.at(token->start - 1), u'#');
    }
}

TEST(TagCompletion, CaretOutsideTheTextOrInsideACharacter)
{
    EXPECT_FALSE(activeToken(u"#wo"_qs, -1));
    EXPECT_FALSE(activeToken(u"#wo"_qs, 4));
    // Between the two halves of 🌱: the character counts from its start.
    const QString text = u"#a🌱"_qs;
    // The emoji takes units 2 and 3, so a caret at 3 is moved back to 2 and the emoji is left out
    // of the prefix.
    const auto token = activeToken(text, 3);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->prefix, u"a"_qs);
    EXPECT_EQ(token->end, 2);
}

TEST(TagCompletion, NamesThatBeginWithThePrefix)
{
    struct Row {
        QString name;
        QString prefix;
        bool matches;
    };
    // Case is ignored and accents are not. The decomposed "café" does begin with the units of
    // "cafe", but that match would end inside a character, so it is refused.
    const Row rows[] = {
        { u"work"_qs, u"Wo"_qs, true },
        { u"WORK"_qs, u"Wo"_qs, true },
        { u"homework"_qs, u"Wo"_qs, false },
        { u"work"_qs, u""_qs, true },
        { u"work"_qs, u"works"_qs, false },
        // Canonically equivalent forms match both ways; accents count.
        { u"caf\u00E9"_qs, u"cafe\u0301"_qs, true },
        { u"cafe\u0301s"_qs, u"CAF\u00C9"_qs, true },
        { u"caf\u00E9"_qs, u"cafe"_qs, false },
        { u"cafe\u0301"_qs, u"cafe"_qs, false },
        { u"Élan"_qs, u"él"_qs, true },
        { u"工作"_qs, u"工"_qs, true },
        { u"🌱garden"_qs, u"🌱"_qs, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name.toStdString() + " / " + row.prefix.toStdString());
        EXPECT_EQ(nameStartsWith(row.name, row.prefix), row.matches);
    }
}

TEST(TagCompletionState, OffersUpToFiveNamesInStoreOrder)
{
    TagCompletionState state;
    const QStringList tags
        = { u"w1"_qs, u"x"_qs, u"W2"_qs, u"w3"_qs, u"w4"_qs, u"w5"_qs, u"w6"_qs, u"w7"_qs };
    open(state, u"go #w|"_qs, tags);
    EXPECT_TRUE(state.isActive());
    // "x" does not match, and "w6" and "w7" fall beyond the limit of five. "W2" matches in spite
    // of its case and keeps its spelling.
    EXPECT_EQ(state.candidates(),
              (QStringList { u"w1"_qs, u"W2"_qs, u"w3"_qs, u"w4"_qs, u"w5"_qs }));
    EXPECT_EQ(state.selection(), 0);
    ASSERT_TRUE(state.token());
    EXPECT_EQ(state.token()->prefix, u"w"_qs);

    open(state, u"#|"_qs, tags);
    EXPECT_EQ(state.candidates(),
              (QStringList { u"w1"_qs, u"x"_qs, u"W2"_qs, u"w3"_qs, u"w4"_qs }));

    // No name begins with the prefix, or no token: closed, back to the initial values.
    open(state, u"#zz|"_qs, tags);
    EXPECT_FALSE(state.isActive());
    EXPECT_TRUE(state.candidates().isEmpty());
    EXPECT_FALSE(state.token());
    // The list is opened first, so that the plain text has something to close.
    open(state, u"#w|"_qs, tags);
    open(state, u"plain|"_qs, tags);
    EXPECT_FALSE(state.isActive());
}

TEST(TagCompletionState, EveryAssignmentNotifiesEvenWhenEqual)
{
    TagCompletionState state;
    QSignalSpy active(&state, &TagCompletionState::isActiveChanged);
    QSignalSpy candidates(&state, &TagCompletionState::candidatesChanged);
    QSignalSpy selection(&state, &TagCompletionState::selectionChanged);
    open(state, u"#w|"_qs, { u"work"_qs });
    open(state, u"#w|"_qs, { u"work"_qs });
    // Composer code and tests may count these signals as updates handled, so an equal value must
    // not be swallowed. A `dismiss` on a closed list notifies as well.
    EXPECT_EQ(active.count(), 2);
    EXPECT_EQ(candidates.count(), 2);
    EXPECT_EQ(selection.count(), 2);
    state.dismiss();
    state.dismiss();
    EXPECT_EQ(active.count(), 4);
}

TEST(TagCompletionState, SelectionWrapsBothWays)
{
    TagCompletionState state;
    state.moveSelection(1); // closed: nothing
    EXPECT_EQ(state.selection(), 0);
    EXPECT_FALSE(state.selectedCandidate());

    open(state, u"#|"_qs, { u"a"_qs, u"b"_qs, u"c"_qs });
    state.moveSelection(-1);
    EXPECT_EQ(state.selection(), 2);
    EXPECT_EQ(state.selectedCandidate(), u"c"_qs);
    state.moveSelection(1);
    EXPECT_EQ(state.selection(), 0);
    state.moveSelection(1);
    state.moveSelection(1);
    state.moveSelection(1);
    EXPECT_EQ(state.selection(), 0);
    // A step larger than the list still lands inside it.
    state.moveSelection(-4);
    // From 0, four steps back in a list of three is -4, which wraps to 2. The C++ remainder alone
    // would be -1, outside the list. Seven steps on from 2 make 9, which wraps to 0.
    EXPECT_EQ(state.selection(), 2);
    state.moveSelection(7);
    EXPECT_EQ(state.selection(), 0);
}

TEST(TagCompletionState, ApplyReplacesTheTokenAndPlacesTheCaretInUtf16)
{
    struct Row {
        QString marked;
        QString candidate;
        QString text;
        qsizetype cursor;
    };
    // The caret lands at the token's start plus the length of the name. In the second row the
    // emoji takes two units, the blank and the hash one each, so 4 + 4 = 8. Text behind the old
    // caret is kept, as the "rk" of the first row shows.
    const Row rows[] = {
        { u"#wo|rk"_qs, u"work"_qs, u"#workrk"_qs, 5 },
        { u"😀 #w|"_qs, u"work"_qs, u"😀 #work"_qs, 8 },
        { u"a #|"_qs, u"读书"_qs, u"a #读书"_qs, 5 },
        { u"#w| later"_qs, u"🌱w"_qs, u"#🌱w later"_qs, 4 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.marked.toStdString());
        TagCompletionState state;
        const auto [text, caret] = caretText(row.marked);
        // In the last row "work" keeps the list open, since "🌱w" does not begin with "w"; `apply`
        // inserts the name it is given, even one that was not offered.
        state.update(text, caret, { row.candidate, u"work"_qs, u"🌱w"_qs, u"读书"_qs });
        ASSERT_TRUE(state.isActive());
        const auto applied = state.apply(row.candidate, text);
        ASSERT_TRUE(applied);
        EXPECT_EQ(applied->text, row.text);
        EXPECT_EQ(applied->cursorUTF16, row.cursor);
        EXPECT_FALSE(state.isActive());
        EXPECT_TRUE(state.suppressNextUpdate());
    }
}

TEST(TagCompletionState, ApplyNeedsAnOpenListAndARangeInsideTheText)
{
    TagCompletionState state;
    EXPECT_FALSE(state.apply(u"work"_qs, u"#w"_qs));
    EXPECT_FALSE(state.suppressNextUpdate());

    open(state, u"long text #wo|"_qs, { u"work"_qs });
    ASSERT_TRUE(state.isActive());
    // The token covers 11 to 13, while this text has only 3 units. The refusal must leave the list
    // open and set no skip, or the next real update would be lost.
    EXPECT_FALSE(state.apply(u"work"_qs, u"#wo"_qs)); // the range lies beyond this text
    EXPECT_FALSE(state.suppressNextUpdate());
    EXPECT_TRUE(state.isActive());
}

TEST(TagCompletionState, TheUpdateAfterApplyIsSkippedOnce)
{
    TagCompletionState state;
    const QStringList tags = { u"work"_qs, u"workshop"_qs };
    open(state, u"#w|"_qs, tags);
    const auto applied = state.apply(u"work"_qs, u"#w"_qs);
    ASSERT_TRUE(applied);
    QSignalSpy active(&state, &TagCompletionState::isActiveChanged);
    // This is the change that the completion itself caused. Handling it would open the list again
    // at once, because "work" still matches both tags, as the second call shows.
    state.update(applied->text, applied->cursorUTF16, tags);
    EXPECT_EQ(active.count(), 0);
    EXPECT_FALSE(state.isActive());
    EXPECT_FALSE(state.suppressNextUpdate());
    state.update(applied->text, applied->cursorUTF16, tags);
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.candidates(), tags);
}

TEST(TagCompletionState, ActiveNamesTheNewestWhileItLives)
{
    TagCompletionState first;
    EXPECT_EQ(TagCompletionState::active(), &first);
    auto second = std::make_unique<TagCompletionState>();
    EXPECT_EQ(TagCompletionState::active(), second.get());
    second.reset();
    // `first` is still alive, but the pointer does not fall back to it when the newest state is
    // destroyed.
    EXPECT_EQ(TagCompletionState::active(), nullptr);
}
