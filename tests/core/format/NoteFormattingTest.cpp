/*
 * Checks the choice of language and locale in L10n and the date and time strings NoteFormatting
 * builds on it. The L10n tests go from the user's language list to a shipped translation, from a
 * language to an ICU locale, and then confirm that the two sets fit together. The formatting tests
 * pass the current moment in where today matters, so their results do not depend on the day they
 * run. The last one repeats the day arithmetic across a clock change in Berlin.
 */
#include "format/NoteFormatting.h"
#include "format/L10n.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The ICU name, such as "zh_CN", as a QString, so that a mismatch prints readably.
QString localeName(const QString &language)
{
    return QString::fromLatin1(L10n::locale(language).getName());
}

} // namespace

TEST(L10n, LocaleTableByPrefix)
{
    // The match is by prefix and case-sensitive: "de-AT" finds de_DE, while "ZH" misses the zh
    // entry. Whatever matches nothing, the empty string included, ends in en_US. Only zh-Hant
    // leads to the traditional locale, so "zh-HK" gives zh_CN here.
    const struct {
        const char16_t *language;
        const char *locale;
    } rows[] = {
        { u"zh-Hant-TW", "zh_Hant" },
        { u"zh-Hant", "zh_Hant" },
        { u"zh-HK", "zh_CN" },
        { u"zh-Hans", "zh_CN" },
        { u"zh", "zh_CN" },
        { u"ja", "ja_JP" },
        { u"ko-KR", "ko_KR" },
        { u"de-AT", "de_DE" },
        { u"fr", "fr_FR" },
        { u"es-MX", "es_ES" },
        { u"da", "da_DK" },
        { u"nb", "nb_NO" },
        { u"no", "nb_NO" },
        { u"sv", "sv_SE" },
        { u"nl", "nl_NL" },
        { u"it", "it_IT" },
        { u"pt-BR", "pt_PT" },
        { u"en-GB", "en_US" },
        { u"fi", "en_US" },
        { u"ZH", "en_US" },
        { u"", "en_US" },
    };
    for (const auto &row : rows)
        EXPECT_EQ(localeName(QString::fromUtf16(row.language)), QString::fromLatin1(row.locale))
            << QString::fromUtf16(row.language).toStdString();
}

TEST(L10n, UserLanguagesMatchTheShippedTranslations)
{
    // Here the region does count: "zh-HK" picks zh-Hant, and an underscore works like a hyphen. A
    // language without a translation is passed over, so { "fi-FI", "sv-FI" } gives "sv". When
    // nothing matches the result is zh-Hans, not English.
    const struct {
        QStringList userLanguages;
        const char *expected;
    } rows[] = {
        { { "de", "de-Latn-DE", "de-DE", "en" }, "de" },
        { { "zh-TW", "zh-Hant-TW" }, "zh-Hant" },
        { { "zh-HK" }, "zh-Hant" },
        { { "zh-CN" }, "zh-Hans" },
        { { "zh_SG" }, "zh-Hans" },
        { { "fi-FI", "sv-FI" }, "sv" }, // the first language with a translation wins
        { { "no-NO" }, "nb" },
        { { "nn-NO" }, "zh-Hans" },
        { { "pt-BR" }, "pt" },
        { { "en_US" }, "en" },
        { { "ja-JP", "ja-Jpan-JP", "ja" }, "ja" },
        { { "C" }, "zh-Hans" },
        { {}, "zh-Hans" },
    };
    for (const auto &row : rows)
        EXPECT_EQ(L10n::preferredLocalization(row.userLanguages), QString::fromLatin1(row.expected))
            << row.userLanguages.join(u',').toStdString();
    // An empty list ends in the Chinese locale.
    EXPECT_EQ(localeName(L10n::preferredLocalization({})), u"zh_CN"_qs);
}

TEST(L10n, EveryTableLocaleShipsBothPatterns)
{
    const QStringList shipped = L10n::availableLocalizations();
    ASSERT_TRUE(shipped.contains(u"zh-Hans"_qs)) << shipped.join(u',').toStdString();
    // Collects the locales the shipped languages lead to, for the comparison with the full table
    // below.
    std::set<std::string> covered;
    for (const QString &language : shipped) {
        covered.insert(L10n::locale(language).getName());
        for (const QString &key : { u"dayTitle.format"_qs, u"reminderTime.format"_qs }) {
            const QString pattern = L10n::localized(key, language);
            // A missing entry comes back as the key itself, so equality with the key means that
            // this language lacks the pattern.
            EXPECT_NE(pattern, key) << language.toStdString();
            EXPECT_FALSE(pattern.isEmpty()) << language.toStdString();
        }
    }
    const std::set<std::string> tableLocales = { "zh_Hant", "zh_CN", "ja_JP", "ko_KR", "de_DE",
        "fr_FR", "es_ES", "da_DK", "nb_NO", "sv_SE", "nl_NL", "it_IT", "pt_PT", "en_US" };
    // Equality works both ways: it fails when a table locale has no shipped language and when a
    // shipped language leads to a locale not listed here.
    EXPECT_EQ(covered, tableLocales);

    // Keys without an entry show themselves.
    EXPECT_EQ(L10n::localized(u"今天 · %@"_qs, u"de"_qs), u"今天 · %@"_qs);
    // A language that is not shipped shows the key too; it does not borrow another language's
    // pattern.
    EXPECT_EQ(L10n::localized(u"dayTitle.format"_qs, u"xx"_qs), u"dayTitle.format"_qs);
    EXPECT_TRUE(shipped.contains(L10n::currentLanguage()));
}

TEST(NoteFormatting, DisplayStrings)
{
    // Tuesday 5 March 2024, mid-morning in Shanghai.
    const QDateTime now = localTime(2024, 3, 5, 10, 0);
    enum Kind { Day, Reminder };
    // Days are compared by calendar date, not by hours: 4 March 23:59:59 is about ten hours before
    // now, yet it is not today. Reminders have words for one day back to two days ahead; 8 March
    // 00:00, three days ahead, gets a date. That date carries no year, so 5 March 2025 reads like
    // one of this year. The words for near days stay Chinese in German, where the keys have no
    // entry.
    const struct {
        Kind kind;
        const char16_t *language;
        QDateTime date;
        const char16_t *expected;
    } rows[] = {
        { Day, u"zh-Hans", localTime(2024, 3, 5, 0, 0), u"今天 · 2024年3月5日 星期二" },
        { Day, u"zh-Hans", localTime(2024, 3, 5, 23, 59, 59), u"今天 · 2024年3月5日 星期二" },
        { Day, u"zh-Hans", localTime(2024, 3, 4, 23, 59, 59), u"2024年3月4日 星期一" },
        { Day, u"zh-Hans", localTime(2024, 3, 6, 0, 0), u"2024年3月6日 星期三" },
        { Day, u"zh-Hant", localTime(2024, 3, 4), u"2024年3月4日 星期一" },
        { Day, u"de", localTime(2024, 3, 5), u"今天 · Dienstag, 5. März 2024" },
        { Day, u"de", localTime(2024, 3, 4), u"Montag, 4. März 2024" },
        { Day, u"en", localTime(2024, 3, 4), u"Monday, March 4, 2024" },
        { Day, u"fr", localTime(2024, 3, 4), u"lundi 4 mars 2024" },
        { Day, u"ja", localTime(2024, 3, 4), u"2024年3月4日 月曜日" },
        { Day, u"ko", localTime(2024, 3, 4), u"2024년 3월 4일 월요일" },
        { Day, u"es", localTime(2024, 3, 4), u"lunes, 4 de marzo de 2024" },
        { Day, u"pt", localTime(2024, 3, 4), u"segunda-feira, 4 de março de 2024" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 4, 23, 59), u"昨天 23:59" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 5, 0, 0), u"今天 00:00" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 6, 7, 5), u"明天 07:05" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 7, 23, 59), u"后天 23:59" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 8, 0, 0), u"3月8日 周五 00:00" },
        { Reminder, u"zh-Hans", localTime(2024, 3, 3, 12, 0), u"3月3日 周日 12:00" },
        { Reminder, u"zh-Hans", localTime(2025, 3, 5, 9, 30), u"3月5日 周三 09:30" },
        { Reminder, u"de", localTime(2024, 3, 6, 7, 5), u"明天 07:05" },
        { Reminder, u"de", localTime(2024, 3, 8, 0, 0), u"Fr., 8. März, 00:00" },
        { Reminder, u"en", localTime(2024, 3, 8, 18, 45), u"Fri, Mar 8, 18:45" },
        { Reminder, u"ja", localTime(2024, 3, 8, 18, 45), u"3月8日(金) 18:45" },
    };
    for (const auto &row : rows) {
        const QString language = QString::fromUtf16(row.language);
        const QString actual = row.kind == Day
            ? NoteFormatting::dayTitle(row.date, now, language)
            : NoteFormatting::reminderTimeString(row.date, now, language);
        EXPECT_EQ(actual, QString::fromUtf16(row.expected))
            << language.toStdString() << " " << row.date.toString(Qt::ISODate).toStdString();
    }

    // The today form follows the calendar's today, not the date alone.
    EXPECT_EQ(NoteFormatting::dayTitle(
                  localTime(2024, 3, 5, 8), localTime(2024, 3, 6, 0, 0), u"zh-Hans"_qs),
        u"2024年3月5日 星期二"_qs);
}

TEST(NoteFormatting, TimeIsTwentyFourHourEverywhere)
{
    // "fi" is added because it falls back to en_US, whose usual short time is 12-hour and would
    // write 19:05 as 7:05 PM.
    for (const QString &language : L10n::availableLocalizations() + QStringList { u"fi"_qs }) {
        EXPECT_EQ(NoteFormatting::timeString(localTime(2024, 3, 5, 7, 5), language), u"07:05"_qs)
            << language.toStdString();
        EXPECT_EQ(NoteFormatting::timeString(localTime(2024, 3, 5, 19, 5), language), u"19:05"_qs)
            << language.toStdString();
    }
}

TEST(NoteFormatting, FollowsTheCurrentZoneAcrossADaylightSavingChange)
{
    ScopedTimeZone berlin("Europe/Berlin");
    // 31 March 2024 has 23 hours in Berlin; day counts are calendar days all the same.
    const QDateTime now = utcTime(2024, 3, 30, 11, 0); // 12:00 CET
    // Early March is still CET, one hour ahead of UTC, although the dates below fall in CEST, two
    // hours ahead.
    EXPECT_EQ(NoteFormatting::timeString(utcTime(2024, 3, 5, 6, 5), u"de"_qs), u"07:05"_qs);
    EXPECT_EQ(NoteFormatting::reminderTimeString(utcTime(2024, 3, 31, 21, 30), now, u"de"_qs),
        u"明天 23:30"_qs);
    // 21:30 UTC is 23:30 CEST on 1 April, still two calendar days after 30 March.
    EXPECT_EQ(NoteFormatting::reminderTimeString(utcTime(2024, 4, 1, 21, 30), now, u"de"_qs),
        u"后天 23:30"_qs);
    // One hour later it is 00:30 on 2 April in Berlin. That is only 59.5 hours after now but the
    // third calendar day, so the dated form takes over.
    EXPECT_EQ(NoteFormatting::reminderTimeString(utcTime(2024, 4, 1, 22, 30), now, u"de"_qs),
        u"Di., 2. Apr., 00:30"_qs);
    // The two moments have different UTC dates but share a day in Berlin: 23:30 UTC on 30 March is
    // 00:30 CET on the 31st.
    EXPECT_EQ(NoteFormatting::dayTitle(
                  utcTime(2024, 3, 30, 23, 30), utcTime(2024, 3, 31, 12, 0), u"de"_qs),
        u"今天 · Sonntag, 31. März 2024"_qs);
}
