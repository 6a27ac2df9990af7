/*
 * Checks the text helpers on input where UTF-16 units, code points and user-perceived characters
 * differ. The middle test uses ICU's character iterator as the reference: it lists the boundaries
 * of each sample text and derives from that one list what the faster helpers must answer at every
 * offset.
 */
#include "text/TextUtil.h"
#include "text/BreakIterators.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

TEST(TextUtil, LowercasingNormalisationAndCharacters)
{
    EXPECT_EQ(TextUtil::lowercased(QStringLiteral("MORGEN ÜBER İ")),
              QStringLiteral("morgen über i̇"));
    EXPECT_EQ(TextUtil::nfc(QStringLiteral("e\u0301")), QStringLiteral("\u00e9"));
    // Three characters: "e" with its accent, the thumb with its skin tone, and "a".
    EXPECT_EQ(TextUtil::characterCount(QStringLiteral("e\u0301👍🏽a")), 3);
    EXPECT_EQ(TextUtil::trimmed(QStringLiteral("\u3000 note\n\t")), QStringLiteral("note"));
}

// The boundary test decides most offsets without the break rules; it must agree with them
// everywhere, and the character offsets, count and lone-character test must follow from it.
TEST(TextUtil, CharacterBoundariesAgreeWithTheBreakRules)
{
    const QStringList texts = {
        QStringLiteral("plain ascii\r\nline"),
        QStringLiteral("e\u0301 caf\u00e9 a\u0308\u0301"),
        QStringLiteral("\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467 ok"),
        QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE"),
        QStringLiteral("\u1100\u1161\u11A8\uAC00\u11A8 \uD55C\uAE00"),
        QStringLiteral("\u0915\u094D\u0937 \u0600\u0661 \u0E01\u0E33"),
        QStringLiteral("\u65E5\u672C\u8A9E\u3002\t\u0301x"),
        QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("\u0301"),
    };
    for (const QString &text : texts) {
        icu::BreakIterator *it = TextUtil::characterIterator();
        ASSERT_TRUE(it && TextUtil::setText(*it, text));
        QList<qsizetype> boundaries;
        // The list holds both ends of the text, 0 and its size, so it has one entry more than
        // there are characters.
        for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
            boundaries.append(p);
        for (qsizetype offset = 0; offset <= text.size(); ++offset)
            EXPECT_EQ(TextUtil::isCharacterBoundary(text, offset), boundaries.contains(offset))
                << qPrintable(text) << " at " << offset;
        const qsizetype count = boundaries.size() - 1;
        EXPECT_EQ(TextUtil::characterCount(text), count) << qPrintable(text);
        // The defaults cover texts of fewer than two characters: the offset then stops at the end
        // of the text, or at 0 when counting from the back.
        EXPECT_EQ(TextUtil::offsetAfterCharacters(text, 2), boundaries.value(2, text.size()));
        EXPECT_EQ(TextUtil::offsetOfLastCharacters(text, 2), boundaries.value(count - 2, 0));
        // A unit stands alone when boundaries lie on both sides of it, so half of a surrogate pair
        // or a letter with a combining mark does not.
        for (qsizetype at = 0; at < text.size(); ++at)
            EXPECT_EQ(TextUtil::standsAlone(text, at),
                      boundaries.contains(at) && boundaries.contains(at + 1))
                << qPrintable(text) << " at " << at;
    }
}

TEST(TextUtil, WhiteSpaceAndCodePoints)
{
    const QString text = QStringLiteral("\u3000 \U0001F44D note \u0301\n\t");
    // Trimming at the end stops at the combining mark, so the space in front of the mark stays.
    EXPECT_EQ(TextUtil::trimmed(text), QStringLiteral("\U0001F44D note \u0301"));
    EXPECT_EQ(TextUtil::withoutLeadingWhiteSpace(text),
              QStringLiteral("\U0001F44D note \u0301\n\t"));
    EXPECT_EQ(TextUtil::withoutTrailingWhiteSpace(text),
              QStringLiteral("\u3000 \U0001F44D note \u0301"));
    EXPECT_TRUE(TextUtil::containsWhitespace(QStringLiteral("a\u00A0b")));
    EXPECT_FALSE(TextUtil::containsWhitespace(QStringLiteral("\U0001F44Dab")));
    qsizetype width = 0;
    EXPECT_EQ(TextUtil::codePointAt(text, 2, &width), char32_t(0x1F44D));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(TextUtil::codePointBefore(text, 4), char32_t(0x1F44D));
    EXPECT_EQ(TextUtil::codePointBefore(text, 0), char32_t(0));
    // The marks are skipped to reach the base character: "e" is a letter, "1" is not.
    EXPECT_TRUE(TextUtil::letterBefore(QStringLiteral("e\u0301\u0308"), 3));
    EXPECT_FALSE(TextUtil::letterBefore(QStringLiteral("1\u0301"), 2));
}
