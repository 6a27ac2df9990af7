#include "reminders/DayResolution.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using L = ReminderLanguage;

struct Day {
    int year;
    int month;
    int day;
};

struct Case {
    ReminderLanguage language;
    const char16_t *token; // nullptr: no date token
    Day today; // "now" is 10:00 on this day
    Day expected;
};

// 2025-06-02 is a Monday.
constexpr Day monday { 2025, 6, 2 };
constexpr Day tuesday { 2025, 6, 3 };
constexpr Day wednesday { 2025, 6, 4 };
constexpr Day friday { 2025, 6, 6 };
constexpr Day saturday { 2025, 6, 7 };
constexpr Day sunday { 2025, 6, 8 };

TEST(DayResolutionTest, ResolvesDateTokensByLanguage)
{
    const Case cases[] = {
        { L::english, nullptr, wednesday, wednesday },
        // Relative words, by whole-token equality after lower-casing.
        { L::english, u"Tomorrow", wednesday, { 2025, 6, 5 } },
        { L::english, u"TOMORROW", wednesday, { 2025, 6, 5 } },
        { L::english, u" tomorrow", wednesday, wednesday },
        { L::english, u"the day after tomorrow", wednesday, friday },
        { L::spanish, u"pasado mañana", wednesday, friday },
        { L::korean, u"내일 모레", wednesday, friday },
        { L::chinese, u"後天", wednesday, friday },
        { L::german, u"u\u0308bermorgen", wednesday, friday }, // decomposed "ü"
        { L::swedish, u"I morgon", wednesday, { 2025, 6, 5 } },
        // Yesterday words mean the past day; the day before yesterday two days back.
        { L::english, u"yesterday", wednesday, tuesday },
        { L::german, u"gestern", wednesday, tuesday },
        { L::french, u"hier", wednesday, tuesday },
        { L::spanish, u"ayer", wednesday, tuesday },
        { L::danish, u"i går", wednesday, tuesday },
        { L::chinese, u"昨天", wednesday, tuesday },
        { L::japanese, u"きのう", wednesday, tuesday },
        { L::korean, u"어제", wednesday, tuesday },
        { L::chinese, u"前天", wednesday, monday },
        { L::japanese, u"一昨日", wednesday, monday },
        { L::japanese, u"おととい", wednesday, monday },
        { L::korean, u"그저께", wednesday, monday },
        // Weekdays: the coming such day, today included; an ambiguous "next" only moves
        // today's own weekday a week on.
        { L::english, u"friday", friday, friday },
        { L::english, u"next friday", friday, { 2025, 6, 13 } },
        { L::english, u"friday", wednesday, friday },
        { L::english, u"next friday", wednesday, friday },
        { L::english, u"sunday", saturday, sunday },
        { L::german, u"montag", monday, monday },
        { L::german, u"nächsten montag", monday, { 2025, 6, 9 } },
        { L::german, u"nächsten  montag", monday, monday },
        { L::french, u"lundi prochain", monday, { 2025, 6, 9 } },
        { L::french, u"lundi  prochain", monday, { 2025, 6, 9 } },
        { L::italian, u"lunedì prossimo", monday, { 2025, 6, 9 } },
        { L::italian, u"lunedi", monday, monday },
        { L::spanish, u"el próximo martes", tuesday, { 2025, 6, 10 } },
        { L::dutch, u"volgende dinsdag", tuesday, { 2025, 6, 10 } },
        { L::portuguese, u"próxima terça-feira", tuesday, { 2025, 6, 10 } },
        { L::spanish, u"el próximo martes", wednesday, { 2025, 6, 10 } },
        { L::danish, u"næste mandag", wednesday, { 2025, 6, 9 } },
        { L::norwegian, u"neste mandag", monday, { 2025, 6, 9 } },
        { L::swedish, u"nästa måndag", wednesday, { 2025, 6, 9 } },
        { L::swedish, u"söndag", wednesday, sunday },
        { L::danish, u"søndag", wednesday, sunday },
        { L::japanese, u"月曜日", monday, monday },
        { L::japanese, u"金曜日", wednesday, friday },
        { L::chinese, u"周五", wednesday, wednesday }, // no weekday step in Chinese
        // The Japanese and Korean next-week markers mean the week after this one.
        { L::japanese, u"来週の月曜日", monday, { 2025, 6, 9 } },
        { L::japanese, u"来週の金曜日", wednesday, { 2025, 6, 13 } },
        { L::japanese, u"来週の月曜日", sunday, { 2025, 6, 9 } },
        { L::japanese, u"来週の日曜日", sunday, { 2025, 6, 15 } },
        { L::korean, u"다음 주 월요일", monday, { 2025, 6, 9 } },
        { L::korean, u"다음 주월요일", monday, { 2025, 6, 9 } },
        { L::korean, u"다음 주 금요일", wednesday, { 2025, 6, 13 } },
        { L::korean, u"금요일", wednesday, friday },
        // Written dates: a year stays as written; a month and day already past mean next year.
        { L::english, u"2024-01-05", { 2025, 6, 1 }, { 2024, 1, 5 } },
        { L::english, u"2025/6/1", { 2025, 6, 1 }, { 2025, 6, 1 } },
        { L::chinese, u"2025年6月1日", wednesday, { 2025, 6, 1 } },
        { L::japanese, u"2025年6月1日", wednesday, { 2025, 6, 1 } },
        { L::korean, u"2025년 6월 1일", wednesday, { 2025, 6, 1 } },
        { L::english, u"dec 25", { 2025, 12, 26 }, { 2026, 12, 25 } },
        { L::english, u"Dec 25", { 2025, 12, 25 }, { 2025, 12, 25 } },
        { L::english, u"25th March", wednesday, { 2026, 3, 25 } },
        { L::chinese, u"6月1日", tuesday, { 2026, 6, 1 } },
        { L::korean, u"7월 4일", wednesday, { 2025, 7, 4 } },
        { L::german, u"5. maerz", wednesday, { 2026, 3, 5 } },
        { L::german, u"5. März", wednesday, { 2026, 3, 5 } },
        { L::german, u"5. mars", wednesday, wednesday }, // a French month in a German phrase
        { L::german, u"julio 3", wednesday, { 2025, 7, 3 } }, // contains "juli"
        { L::danish, u"15. mai", wednesday, { 2026, 5, 15 } },
        { L::swedish, u"15 maj", wednesday, { 2026, 5, 15 } },
        { L::norwegian, u"15 mai", wednesday, { 2026, 5, 15 } },
        { L::spanish, u"20 de julio", wednesday, { 2025, 7, 20 } },
        // A date the calendar does not have is no date.
        { L::english, u"feb 30", wednesday, wednesday },
        { L::english, u"2025-02-30", wednesday, wednesday },
        // 29 February once it has passed: the next one, never another day.
        { L::english, u"feb 29", { 2028, 3, 1 }, { 2032, 2, 29 } },
    };
    const Calendar calendar = Calendar::current();
    for (const Case &c : cases) {
        const std::optional<QString> token
            = c.token ? std::optional<QString>(QString::fromUtf16(c.token)) : std::nullopt;
        const QDateTime now = localTime(c.today.year, c.today.month, c.today.day, 10, 0);
        const QDateTime expected = localTime(c.expected.year, c.expected.month, c.expected.day);
        EXPECT_EQ(ReminderParser::resolveDay(token, now, calendar, c.language), expected)
            << "language " << int(c.language) << " token " << token.value_or(u"-"_qs).toStdString()
            << " on " << now.toString(Qt::ISODate).toStdString();
    }
}

TEST(DayResolutionTest, DaysStartAtLocalMidnightAcrossDaylightSaving)
{
    ScopedTimeZone zone("Europe/Berlin");
    const Calendar calendar = Calendar::current();
    // The clocks go forward in the night of 29 March 2026; the day still starts at 00:00 CET.
    const QDateTime now = utcTime(2026, 3, 28, 11, 0);
    EXPECT_EQ(ReminderParser::resolveDay(u"morgen"_qs, now, calendar, ReminderLanguage::german),
              utcTime(2026, 3, 28, 23, 0));
    EXPECT_EQ(ReminderParser::resolveDay(u"übermorgen"_qs, now, calendar, ReminderLanguage::german),
              utcTime(2026, 3, 29, 22, 0));
}

} // namespace
