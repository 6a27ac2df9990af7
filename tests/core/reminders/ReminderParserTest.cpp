/*
 * Checks how a typed line becomes a reminder: parse must find a date and time phrase at the start,
 * turn it into a moment relative to a given clock, and hand the rest to content, which strips
 * reminder verbs and punctuation. The first tests go through parse with a fixed clock. Later ones
 * call content, the verb length functions and the pattern accessors directly, so a failure there
 * points to one stage. Expected moments are local times, so they depend on the time zone of the
 * test process.
 */
#include "reminders/ReminderParser.h"

#include "support/TestSupport.h"
#include "text/IcuRegex.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using L = ReminderLanguage;

// Wall-clock fields in the test time zone. There are no seconds, as a parsed phrase is expected to
// land on a full minute.
struct Moment {
    int year;
    int month;
    int day;
    int hour;
    int minute;
};

struct Case {
    const char16_t *text;
    std::optional<Moment> expected; // nothing: the parser finds no phrase
    // Compared only when a moment is expected, so rows without a phrase can leave it out.
    const char16_t *content = u"";
    std::optional<ReminderLanguage> language = std::nullopt; // nothing: detected
};

// Wednesday 4 June 2025, 10:00 in the test time zone.
QDateTime fixedNow()
{
    // The relative rows hang on this date: yesterday is 3 June, a plain Friday is 6 June, and the
    // Friday of next week is 13 June. Another date here means recomputing those rows.
    return localTime(2025, 6, 4, 10, 0);
}

TEST(ReminderParserTest, ParsesPhrasesAtTheStartOfATable)
{
    // In the first full row 明天 gives 5 June, 下午 turns 3 into 15, and the remaining 开会 becomes the
    // content. When nothing but punctuation remains, the whole input is the content, as for "5pm"
    // and "tomorrow 5pm!". A midnight phrase adds a day on top of the date word: "demain 12h du
    // soir" starts from 5 June and ends at 00:00 on 6 June. A phrase later in the text does not
    // count, so "call mom at 5pm" gives nothing.
    const Case cases[] = {
        { u"", std::nullopt },
        { u"  \n ", std::nullopt },
        // Chinese, Japanese, Korean.
        { u"明天下午3点开会", Moment { 2025, 6, 5, 15, 0 }, u"开会" },
        { u"  明天下午3点提醒我开会  ", Moment { 2025, 6, 5, 15, 0 }, u"开会" },
        { u"3点半开会", Moment { 2025, 6, 4, 15, 30 }, u"开会" },
        { u"明日15時に会議", Moment { 2025, 6, 5, 15, 0 }, u"会議" },
        { u"明日の15時に会議", std::nullopt },
        { u"내일 오후 3시에 회의", Moment { 2025, 6, 5, 15, 0 }, u"회의" },
        { u"周五下午3点", std::nullopt }, // no weekdays in the Chinese phrase
        // English: a date then a time, or a time then an optional date.
        { u"tomorrow at 5pm call mom", Moment { 2025, 6, 5, 17, 0 }, u"call mom" },
        { u"5pm tomorrow call mom", Moment { 2025, 6, 5, 17, 0 }, u"call mom" },
        { u"5pm", Moment { 2025, 6, 4, 17, 0 }, u"5pm" },
        { u"3am call", Moment { 2025, 6, 4, 3, 0 }, u"call" }, // in the past: left so
        { u"at 5pm", std::nullopt },
        { u"call mom at 5pm", std::nullopt },
        { u"remind me to call mom tomorrow at 5pm", std::nullopt },
        { u"tomorrow 5pm remind me to call mom", Moment { 2025, 6, 5, 17, 0 }, u"call mom" },
        { u"tomorrow 5pm call mom, don't forget", Moment { 2025, 6, 5, 17, 0 }, u"call mom," },
        { u"tomorrow 5pm!", Moment { 2025, 6, 5, 17, 0 }, u"tomorrow 5pm!" },
        { u"next friday 5pm review", Moment { 2025, 6, 6, 17, 0 }, u"review" },
        { u"15:30 Zahnarzt", Moment { 2025, 6, 4, 15, 30 }, u"Zahnarzt" }, // detected English
        { u"3:30 Zahnarzt", Moment { 2025, 6, 4, 3, 30 }, u"Zahnarzt" },
        // German; case does not matter.
        { u"morgen 15:30 Zahnarzt", Moment { 2025, 6, 5, 15, 30 }, u"Zahnarzt" },
        { u"morgen nachmittags um 3 Uhr Arzt", Moment { 2025, 6, 5, 15, 0 }, u"Arzt" },
        { u"MORGEN 15:30 x", Moment { 2025, 6, 5, 15, 30 }, u"x" },
        { u"morgen um 15 uhr Arzt", Moment { 2025, 6, 5, 15, 0 }, u"Arzt" },
        { u"morgens 8 Uhr joggen", Moment { 2025, 6, 4, 8, 0 }, u"joggen" }, // backtracks
        { u"halb 3 Kaffee", Moment { 2025, 6, 4, 14, 30 }, u"Kaffee" },
        // Other Latin-script languages.
        { u"mañana a las 5 de la tarde llamar", Moment { 2025, 6, 5, 17, 0 }, u"llamar" },
        { u"i morgen 9 møde", Moment { 2025, 6, 5, 9, 0 }, u"møde" },
        { u"i morgen kl. 9 møde", Moment { 2025, 6, 5, 9, 0 }, u"møde" },
        { u"i morgon klockan 9 möte", Moment { 2025, 6, 5, 9, 0 }, u"möte" },
        { u"domani alle 9 di sera cena", Moment { 2025, 6, 5, 21, 0 }, u"cena" },
        { u"amanhã às 3 da tarde reunião", Moment { 2025, 6, 5, 15, 0 }, u"reunião" },
        { u"8h et demie du soir dîner", Moment { 2025, 6, 4, 20, 30 }, u"dîner" },
        { u"7 pan", Moment { 2025, 6, 4, 7, 0 }, u"pan", L::spanish },
        // Midnight rolls over into the next day.
        { u"今天晚上12点睡觉", Moment { 2025, 6, 5, 0, 0 }, u"睡觉" },
        { u"demain 12h du soir fête", Moment { 2025, 6, 6, 0, 0 }, u"fête" },
        // A part-of-day word also applies to a colon time.
        { u"下午3:30开会", Moment { 2025, 6, 4, 15, 30 }, u"开会" },
        { u"heute abends 3:30 Kino", Moment { 2025, 6, 4, 15, 30 }, u"Kino" },
        { u"8:30 du soir dîner", Moment { 2025, 6, 4, 20, 30 }, u"dîner" },
        // Noon words.
        { u"中午1点吃饭", Moment { 2025, 6, 4, 13, 0 }, u"吃饭" },
        { u"mittags 1 Uhr Essen", Moment { 2025, 6, 4, 13, 0 }, u"Essen" },
        { u"vanmiddag 3 uur thee", Moment { 2025, 6, 4, 15, 0 }, u"thee" },
        // Danish "klokken".
        { u"i morgen klokken 9 møde", Moment { 2025, 6, 5, 9, 0 }, u"møde" },
        // Suffixes and verbs end at word boundaries.
        { u"5 amazing ideas", std::nullopt },
        { u"5 a.m. run", Moment { 2025, 6, 4, 5, 0 }, u"run" },
        { u"amanhã às 15h lembrar de ligar", Moment { 2025, 6, 5, 15, 0 }, u"lembrar de ligar" },
        { u"amanhã às 15h lembra-me ligar", Moment { 2025, 6, 5, 15, 0 }, u"ligar" },
        { u"tomorrow 5pm remembering day", Moment { 2025, 6, 5, 17, 0 }, u"remembering day" },
        { u"i morgen 17:00 betal husleje, husk", Moment { 2025, 6, 5, 17, 0 }, u"betal husleje," },
        // Hours and minutes off the clock are no moment.
        { u"25:99 x", std::nullopt },
        { u"halb 0 Kaffee", std::nullopt },
        { u"nachmittags halb 0 Kaffee", std::nullopt, u"", L::german },
        { u"99点", std::nullopt },
        { u"下午99点", std::nullopt },
        // Yesterday words are the past day, not today.
        { u"昨天下午3点和老王吃饭", Moment { 2025, 6, 3, 15, 0 }, u"和老王吃饭" },
        { u"yesterday 5pm met John", Moment { 2025, 6, 3, 17, 0 }, u"met John" },
        { u"前天3点", Moment { 2025, 6, 2, 15, 0 }, u"前天3点" },
        // Explicit next-week markers.
        { u"来週の金曜日15時に会議", Moment { 2025, 6, 13, 15, 0 }, u"会議" },
        { u"金曜日15時に会議", Moment { 2025, 6, 6, 15, 0 }, u"会議" },
        { u"다음 주 금요일 3시 회의", Moment { 2025, 6, 13, 15, 0 }, u"회의" },
        // Emoji after the phrase stay in the content; before it there is no phrase.
        { u"明天下午3点😀开会", Moment { 2025, 6, 5, 15, 0 }, u"😀开会" },
        { u"tomorrow 5pm 👍🏽 call mom", Moment { 2025, 6, 5, 17, 0 }, u"👍🏽 call mom" },
        { u"😀 tomorrow 5pm call mom", std::nullopt },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // An empty language makes parse detect it from the text. The "7 pan" row names Spanish
        // because the text itself carries no clear sign of it.
        const auto got = ReminderParser::parse(text, fixedNow(), c.language);
        if (!c.expected) {
            // The streamed part is evaluated only when the check fails, which is when got holds a
            // value, so reading got-> in the message is valid.
            EXPECT_FALSE(got.has_value())
                << text.toStdString() << " gave "
                << got->fireAt.toLocalTime().toString(Qt::ISODate).toStdString();
            // Skips the checks below, which read both optionals.
            continue;
        }
        // ASSERT ends the whole test here, because the next lines read got. Rows after a missing
        // phrase are therefore not run.
        ASSERT_TRUE(got.has_value()) << text.toStdString();
        const Moment &m = *c.expected;
        // QDateTime compares instants, so the result may be held in UTC or in local time.
        EXPECT_EQ(got->fireAt, localTime(m.year, m.month, m.day, m.hour, m.minute))
            << text.toStdString() << " gave "
            << got->fireAt.toLocalTime().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(got->content, QString::fromUtf16(c.content)) << text.toStdString();
    }
}

// The same text is parsed twice, so the language is the one thing that differs between no result
// and a result.
TEST(ReminderParserTest, GivenLanguageOverridesDetection)
{
    // "15 Uhr" is a German time but no English one.
    EXPECT_FALSE(ReminderParser::parse(u"15 Uhr Treffen"_qs, fixedNow(), ReminderLanguage::english)
                     .has_value());
    // With no language passed, "Uhr" leads the detector to German.
    const auto german = ReminderParser::parse(u"15 Uhr Treffen"_qs, fixedNow());
    ASSERT_TRUE(german.has_value());
    // Without a date word the day stays that of the clock, 4 June.
    EXPECT_EQ(german->fireAt, localTime(2025, 6, 4, 15, 0));
    EXPECT_EQ(german->content, u"Treffen"_qs);
}

TEST(ReminderParserTest, SkippedWallTimeMovesToTheNextValidTime)
{
    // Has to be in place before parse runs, since that turns wall times into instants. The clock
    // below, 11:00 UTC, is 12:00 in Berlin on 28 March, so "morgen" means 29 March.
    ScopedTimeZone zone("Europe/Berlin");
    // 02:30 on 29 March 2026 does not exist in Berlin: the clocks jump from 02:00 to 03:00.
    const auto got = ReminderParser::parse(u"morgen 2:30 Bäcker"_qs, utcTime(2026, 3, 28, 11, 0));
    ASSERT_TRUE(got.has_value());
    // The result is the first valid minute after the gap. Carrying the half hour across would give
    // 03:30 CEST, which is 01:30 UTC, and would fail here.
    EXPECT_EQ(got->fireAt, utcTime(2026, 3, 29, 1, 0)); // 03:00 CEST
    EXPECT_EQ(got->content, u"Bäcker"_qs);
}

// Here rest is what follows the date and time phrase, and expected is the content made from it.
struct ContentCase {
    ReminderLanguage language;
    const char16_t *rest;
    const char16_t *expected;
};

TEST(ReminderParserTest, CleansTheContentAfterAPhrase)
{
    // Stands for the whole input. It occurs in no row's rest, so seeing it in a result proves that
    // content fell back to it.
    const QString full = u"FULL"_qs;
    // A verb goes from either end, but only as a whole word: "unremember" and "rememberall" stay.
    // In "call mom, don’t forget  " the trailing spaces and the verb go while the comma before the
    // verb stays, giving "call mom,". A leading comma does go, as in ，开会. The Japanese に is
    // dropped at the front and kept at the end. If nothing is left, the full text is returned, as
    // for "!!" and a lone "remind me".
    const ContentCase cases[] = {
        { L::chinese, u"提醒我开会", u"开会" },
        { L::chinese, u"，开会", u"开会" },
        { L::japanese, u"に 会議", u"会議" },
        { L::japanese, u"会議に", u"会議に" },
        { L::korean, u"에 회의", u"회의" },
        { L::english, u"  Remind me to call mom", u"call mom" },
        { L::english, u"remind meal prep", u"meal prep" }, // "remind me" runs into "al"
        { L::english, u"call mom, don\u2019t forget  ", u"call mom," },
        { L::english, u"call mom, Dont forget to", u"call mom," },
        { L::english, u"homework forget", u"homework forget" },
        { L::english, u"rememberall", u"rememberall" },
        { L::english, u"unremember", u"unremember" },
        { L::english, u"!!", u"FULL" },
        { L::english, u"remind me", u"FULL" },
        { L::english, u"  ", u"FULL" },
        { L::french, u"n'oublie pas le pain", u"le pain" },
        { L::french, u"pense a\u0300 lui", u"lui" }, // decomposed "à"
        { L::german, u"Erinnere mich: Arzt", u"Arzt" },
        { L::danish, u"husk at købe mælk", u"købe mælk" },
        { L::swedish, u"köp mjölk kom ihåg", u"köp mjölk" },
        { L::portuguese, u"lembrar de ligar", u"lembrar de ligar" },
        { L::english, u"😀 remind me", u"😀" },
        { L::english, u"😀remind me", u"😀" }, // an emoji is no letter
        { L::english, u"remind me 😀", u"😀" },
    };
    for (const ContentCase &c : cases) {
        const QString rest = QString::fromUtf16(c.rest);
        // Calling content directly tests the cleaning without any date matching before it.
        EXPECT_EQ(ReminderParser::content(rest, full, c.language), QString::fromUtf16(c.expected))
            << "language " << int(c.language) << " rest " << rest.toStdString();
    }
}

// The lengths count QString units, so a caller can cut the text with them directly.
TEST(ReminderParserTest, VerbLengthsAreUtf16Lengths)
{
    // The space after the verb is not part of the length: "REMIND ME" has 9 units.
    EXPECT_EQ(ReminderParser::leadingVerbLength(u"REMIND ME now"_qs, L::english), 9);
    // The longer form wins: "Remind me to" has 12 units, where "Remind me" alone would give 9.
    EXPECT_EQ(ReminderParser::leadingVerbLength(u"Remind me to go"_qs, L::english), 12);
    // The emoji takes two units but lies before the verb, so "remember" still counts 8.
    EXPECT_EQ(ReminderParser::trailingVerbLength(u"go 😀 remember"_qs, L::english), 8);
    EXPECT_EQ(ReminderParser::trailingVerbLength(u"go😀remember"_qs, L::english), 8);
    // A letter directly before the verb makes it part of a longer word, unlike the emoji above.
    EXPECT_EQ(ReminderParser::trailingVerbLength(u"goremember"_qs, L::english), 0);
    EXPECT_EQ(ReminderParser::leadingVerbLength(u"提醒我开会"_qs, L::chinese), 3);
    // The combining accent turns the e into é, so this is another word than "remember".
    EXPECT_EQ(ReminderParser::leadingVerbLength(u"re\u0301member"_qs, L::english), 0);
}

TEST(ReminderParserTest, ExposesTheLanguagePatterns)
{
    // The detector tests found dates and times with these, compiled with these options.
    const ReminderLanguage all[]
        = { L::chinese, L::english,   L::japanese, L::korean, L::german,  L::french,    L::spanish,
            L::danish,  L::norwegian, L::swedish,  L::dutch,  L::italian, L::portuguese };
    // A language added to the enum has to be added to the list above by hand, or its patterns go
    // unchecked.
    for (const ReminderLanguage language : all) {
        const unsigned options = ReminderParser::patternOptions(language);
        // Each pattern is compiled with its own language's options, so a syntax error shows up
        // here and not as a phrase that silently fails to match.
        EXPECT_TRUE(IcuRegex::Regex(ReminderParser::timePattern(language), options).isValid());
        EXPECT_TRUE(IcuRegex::Regex(ReminderParser::datePattern(language), options).isValid());
        EXPECT_FALSE(ReminderParser::verbs(language).isEmpty());
    }
    EXPECT_EQ(ReminderParser::patternOptions(L::english), unsigned(IcuRegex::CaseInsensitive));
    EXPECT_EQ(ReminderParser::patternOptions(L::chinese), unsigned(IcuRegex::NoOptions));

    // Looks for a time pattern in a text. Unlike parse, it also accepts a time in the middle, as
    // in "call mom at 5 PM".
    const auto finds = [](ReminderLanguage language, const QString &text) {
        return IcuRegex::Regex(ReminderParser::timePattern(language),
                               ReminderParser::patternOptions(language))
            .matches(text);
    };
    EXPECT_TRUE(finds(L::english, u"call mom at 5 PM"_qs));
    // The "am" of "amazing" must not count as a suffix.
    EXPECT_FALSE(finds(L::english, u"5 amazing ideas"_qs));
    EXPECT_TRUE(finds(L::german, u"um 15 uhr"_qs));
    EXPECT_TRUE(finds(L::danish, u"klokken 9"_qs));
    // A bare Danish hour is not a time for this pattern, although parse accepts "i morgen 9 møde",
    // where a date comes first.
    EXPECT_FALSE(finds(L::danish, u"9 møde"_qs));
    EXPECT_FALSE(finds(L::french, u"3hello"_qs));
    // The date pattern knows Chinese weekdays even though parse finds no phrase in 周五下午3点, so the
    // two cannot be swapped for each other.
    EXPECT_TRUE(IcuRegex::Regex(ReminderParser::datePattern(L::chinese)).matches(u"周五"_qs));
}

} // namespace
