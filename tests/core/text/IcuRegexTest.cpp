/*
 * Checks that the regex wrapper reports matches as UTF-16 offsets, marks groups that took no part
 * as absent, and answers "no match" for a pattern that does not compile or a search that runs too
 * long. The tests share no state.
 */
#include "text/IcuRegex.h"

#include <gtest/gtest.h>

using IcuRegex::Regex;

TEST(IcuRegex, OffsetsAreUtf16Indices)
{
    // The emoji takes two UTF-16 units, so the match starts at index 3.
    const QString text = QStringLiteral("a😀 3点开会");
    const auto m = Regex(QStringLiteral("(\\d+)点")).firstMatch(text);
    ASSERT_TRUE(m);
    // "a" is unit 0, the emoji 1 and 2, the space 3, the digit 4 and 点 5; `end` is exclusive,
    // hence 6.
    EXPECT_EQ(m->start(), 4);
    EXPECT_EQ(m->start(1), 4);
    EXPECT_EQ(m->captured(text, 1), QStringLiteral("3"));
    EXPECT_EQ(m->end(), 6);
}

TEST(IcuRegex, GroupsThatDidNotTakePartAreAbsent)
{
    const QString text = QStringLiteral("at 5");
    const auto m = Regex(QStringLiteral("at (\\d+)(?::(\\d+))?")).firstMatch(text);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->hasGroup(1));
    EXPECT_FALSE(m->hasGroup(2));
    EXPECT_TRUE(m->captured(text, 2).isNull());
}

TEST(IcuRegex, OptionsAndAnchoring)
{
    EXPECT_FALSE(Regex(QStringLiteral("pm")).matches(QStringLiteral("5 PM")));
    EXPECT_TRUE(
        Regex(QStringLiteral("pm"), IcuRegex::CaseInsensitive).matches(QStringLiteral("5 PM")));
    const Regex digits(QStringLiteral("\\d+"));
    // Anchored at 0 the search fails on "a", although an unanchored one would find "12"; started
    // at 2 it succeeds.
    EXPECT_FALSE(digits.firstMatch(QStringLiteral("ab12"), 0, -1, true));
    EXPECT_TRUE(digits.firstMatch(QStringLiteral("ab12"), 2, -1, true));
    const auto all = digits.allMatches(QStringLiteral("1 22 333"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].start(), 5);
}

TEST(IcuRegex, BadPatternsAndRunawaySearchesAreNoMatch)
{
    const Regex broken(QStringLiteral("(unclosed"));
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.matches(QStringLiteral("unclosed")));
    // Catastrophic backtracking hits the engine's time limit and counts as no match.
    const Regex runaway(QStringLiteral("^(a+)+$"));
    EXPECT_FALSE(runaway.matches(QString(40, QLatin1Char('a')) + QLatin1Char('b')));
}
