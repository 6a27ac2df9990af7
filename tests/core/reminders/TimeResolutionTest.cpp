/*
 * Checks how resolveTime turns a time token and an optional part-of-day word into hour, minute and
 * day offset. No date or clock is involved: the day offset says whether the time belongs to the
 * following day, and applying it is left to the caller. The same word or number can resolve
 * differently by language, so each row names its own.
 */
#include "reminders/TimeResolution.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using L = ReminderLanguage;
using ReminderParser::ResolvedTime;

// The expected values are hour, minute and day offset, in that order.
struct Case {
    ReminderLanguage language;
    const char16_t *period; // nullptr: no part-of-day word
    const char16_t *time;
    ResolvedTime expected;
};

// Twelve shows why the part-of-day word matters: with 晚上 it is 00:00 of the next day, with 凌晨
// 00:00 of the same day, and with 下午 it stays 12:00. Night words do not simply add twelve either:
// German "nachts" leaves 3 at 3 but turns 11 into 23.
TEST(TimeResolutionTest, ResolvesTimeTokensByLanguage)
{
    // For German "halb", Danish "halv" and Dutch "half" the hour goes down by one before the
    // bare-hour rule applies. "halb 7" becomes 6:30 and, since one to six mean the afternoon,
    // 18:30, while "halb 8" becomes 7:30 and stays. "halb 1" becomes 0:30. With "abends", "halb
    // 12" becomes 11:30 and then 23:30. "halb 0" gives hour -1, which is handed back unchanged so
    // that the caller can reject it. A colon time skips the bare-hour rule: 3:30 stays 3:30 unless
    // a word such as 下午 moves it.
    const Case cases[] = {
        // Bare hours: one to six are afternoon hours.
        { L::chinese, nullptr, u"3点", { 15, 0, 0 } },
        { L::chinese, nullptr, u"7点", { 7, 0, 0 } },
        { L::chinese, nullptr, u"12点", { 12, 0, 0 } },
        { L::chinese, nullptr, u"0点", { 0, 0, 0 } },
        // A colon time stands as written, unless a part-of-day word goes with it.
        { L::chinese, u"下午", u"3:30", { 15, 30, 0 } },
        { L::chinese, nullptr, u"3：30", { 3, 30, 0 } },
        { L::chinese, nullptr, u"15:30", { 15, 30, 0 } },
        { L::japanese, u"午後", u"3:30", { 15, 30, 0 } },
        { L::german, u"abends", u"3:30", { 15, 30, 0 } },
        { L::german, nullptr, u"3:30", { 3, 30, 0 } },
        { L::french, u"du soir", u"8:30", { 20, 30, 0 } },
        { L::spanish, u"tarde", u"4:15", { 16, 15, 0 } },
        { L::italian, u"di sera", u"9:45", { 21, 45, 0 } },
        { L::english, nullptr, u"3:30", { 3, 30, 0 } },
        // Half hours and minutes.
        { L::chinese, nullptr, u"3点半", { 15, 30, 0 } },
        { L::chinese, nullptr, u"3点15分", { 15, 15, 0 } },
        { L::chinese, nullptr, u"3点整", { 15, 0, 0 } },
        { L::chinese, nullptr, u"10时半", { 10, 30, 0 } },
        { L::korean, u"오후", u"3시 30분", { 15, 30, 0 } },
        { L::korean, nullptr, u"3시 반", { 15, 30, 0 } },
        { L::german, nullptr, u"halb 3", { 14, 30, 0 } },
        { L::german, nullptr, u"Halb 8", { 7, 30, 0 } },
        { L::german, nullptr, u"halb 7", { 18, 30, 0 } },
        { L::german, nullptr, u"halb 1", { 0, 30, 0 } },
        { L::german, u"abends", u"halb 12", { 23, 30, 0 } },
        { L::danish, nullptr, u"halv 3", { 14, 30, 0 } },
        { L::dutch, nullptr, u"half 3", { 14, 30, 0 } },
        { L::french, nullptr, u"15h30", { 15, 30, 0 } },
        { L::french, nullptr, u"8h et demie", { 8, 30, 0 } },
        { L::spanish, u"tarde", u"4 y media", { 16, 30, 0 } },
        { L::portuguese, nullptr, u"3 e meia", { 15, 30, 0 } },
        { L::italian, nullptr, u"3 e mezza", { 15, 30, 0 } },
        // Midnight: twelve in the evening or at night is the start of the next day.
        { L::chinese, u"晚上", u"12点", { 0, 0, 1 } },
        { L::chinese, u"凌晨", u"12点", { 0, 0, 0 } },
        { L::chinese, u"上午", u"12点", { 12, 0, 0 } },
        { L::chinese, u"下午", u"12点", { 12, 0, 0 } },
        { L::chinese, u"晚上", u"0点", { 12, 0, 0 } },
        { L::japanese, u"午前", u"12時", { 0, 0, 0 } },
        { L::japanese, u"夜中", u"12時", { 0, 0, 1 } },
        { L::japanese, u"夜", u"9時", { 21, 0, 0 } },
        { L::korean, u"새벽", u"12시", { 12, 0, 0 } },
        { L::korean, u"밤", u"12시", { 0, 0, 1 } },
        { L::german, u"nachts", u"3 Uhr", { 3, 0, 0 } },
        { L::german, u"nachts", u"11 Uhr", { 23, 0, 0 } },
        { L::german, u"nachts", u"12 Uhr", { 0, 0, 1 } },
        { L::german, u"Nachmittags", u"4 Uhr", { 16, 0, 0 } },
        { L::french, u"du soir", u"12h", { 0, 0, 1 } },
        { L::french, u"du soir", u"8h", { 20, 0, 0 } },
        { L::french, u"du matin", u"9h", { 9, 0, 0 } },
        { L::italian, u"di notte", u"12", { 0, 0, 1 } },
        { L::spanish, u"noche", u"8", { 20, 0, 0 } },
        { L::spanish, u"noche", u"3", { 3, 0, 0 } },
        { L::italian, u"di sera", u"9", { 21, 0, 0 } },
        // Noon words take the bare-hour rule; the Dutch afternoon words the afternoon rule.
        { L::chinese, u"中午", u"1点", { 13, 0, 0 } },
        { L::chinese, u"中午", u"12点", { 12, 0, 0 } },
        { L::chinese, u"中午", u"11点", { 11, 0, 0 } },
        { L::japanese, u"昼", u"1時", { 13, 0, 0 } },
        { L::korean, u"낮", u"2시", { 14, 0, 0 } },
        { L::korean, u"점심", u"1시", { 13, 0, 0 } },
        { L::german, u"mittags", u"1 Uhr", { 13, 0, 0 } },
        { L::german, u"am Mittag", u"1 Uhr", { 13, 0, 0 } },
        { L::swedish, u"middag", u"1", { 13, 0, 0 } },
        { L::dutch, u"'s middags", u"3 uur", { 15, 0, 0 } },
        { L::dutch, u"vanmiddag", u"3 uur", { 15, 0, 0 } },
        { L::dutch, nullptr, u"3 uur", { 15, 0, 0 } },
        // English suffixes.
        { L::english, nullptr, u"3pm", { 15, 0, 0 } },
        { L::english, nullptr, u"3 p.m", { 15, 0, 0 } },
        { L::english, nullptr, u"3 P.M.", { 15, 0, 0 } },
        { L::english, nullptr, u"11 PM", { 23, 0, 0 } },
        { L::english, nullptr, u"12pm", { 12, 0, 0 } },
        { L::english, nullptr, u"12am", { 0, 0, 0 } },
        { L::english, nullptr, u"12:30 a.m.", { 0, 30, 0 } },
        // Other spellings of the hour.
        { L::german, nullptr, u"3 Uhr", { 15, 0, 0 } },
        { L::french, nullptr, u"3h", { 15, 0, 0 } },
        { L::spanish, nullptr, u"10h", { 10, 0, 0 } },
        { L::spanish, nullptr, u"3 h", { 15, 0, 0 } },
        { L::chinese, nullptr, u"３点", { 15, 0, 0 } }, // full-width digits read as digits
        // Off the clock: returned as read, and no part-of-day word brings it back.
        { L::german, nullptr, u"25:70", { 25, 70, 0 } },
        { L::chinese, u"下午", u"99点", { 99, 0, 0 } },
        { L::german, nullptr, u"halb 0", { -1, 30, 0 } },
        { L::german, u"nachmittags", u"halb 0", { -1, 30, 0 } },
    };
    for (const Case &c : cases) {
        // A missing word must arrive as an empty optional. Converting nullptr directly would give
        // an optional that holds an empty string, which is a different input.
        const std::optional<QString> period
            = c.period ? std::optional<QString>(QString::fromUtf16(c.period)) : std::nullopt;
        const QString time = QString::fromUtf16(c.time);
        const ResolvedTime got = ReminderParser::resolveTime(time, period, c.language);
        // The whole struct is compared, so a right hour on the wrong day still fails. The message
        // spells out the fields along with the row's input, and EXPECT lets the remaining rows
        // run.
        EXPECT_EQ(got, c.expected)
            << "language " << int(c.language) << " period "
            << period.value_or(u"-"_qs).toStdString() << " time " << time.toStdString()
            << " gives (" << got.hour << ", " << got.minute << ", " << got.dayOffset << ")";
    }
}

} // namespace
