/*
 * Runs PatternDateDetector by itself over drafts in many languages and checks what it reports: the
 * matched text, its place in the draft and the moment it stands for. The expectations sit in a
 * table, and one helper compares each row with the detector's answer in draft order. Further tests
 * cover offsets in drafts with emoji or decomposed letters, and the now and calendar that the
 * caller hands in. Since now is always passed as an argument, the results do not depend on the day
 * the tests run.
 */
#include "reminders/PatternDateDetector.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Wednesday 18 March 2026, 10:00 in Shanghai (the tests' time zone).
QDateTime fixedNow()
{
    return localTime(2026, 3, 18, 10, 0);
}

// Reads an expected moment from the table. The text must match the format exactly, since Qt
// returns an invalid QDateTime for anything else.
QDateTime local(const char *text)
{
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm"_qs);
    // The text names no zone. This keeps its digits and has them read as wall-clock time in the
    // zone the tests run in, like the values from localTime().
    moment.setTimeSpec(Qt::LocalTime);
    return moment;
}

// One expected detection. The location is not written down; the helper works it out from the text,
// so the text must occur in the draft exactly as typed, connectors included.
struct Expected {
    QString text; // the detection's text; found in the draft after the one before
    const char *moment; // local time
};

struct Row {
    QString draft;
    // In draft order, without overlaps. An empty list means that nothing may be found.
    QList<Expected> detections;
};

void expectDetections(const PatternDateDetector &detector, const Row &row, const QDateTime &now)
{
    SCOPED_TRACE(row.draft.toStdString());
    const QList<DateDetection> found = detector.detectDates(row.draft, now);
    // Collects all that was found as "text @ moment", so a failing row shows the whole answer and
    // not just the entry that differs.
    QStringList got;
    for (const DateDetection &d : found)
        got.append(d.text + u" @ "_qs + d.fireAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs));
    // Both lists are indexed together below, so their sizes must agree first. A failed ASSERT
    // leaves only this helper, and the caller's loop goes on with the next row.
    ASSERT_EQ(found.size(), row.detections.size()) << got.join(u" | "_qs).toStdString();
    qsizetype searchFrom = 0;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Expected &expected = row.detections[i];
        // Searching on from the end of the previous detection keeps repeated texts apart and
        // demands draft order. In "tomorrow call mom at 5pm" the first text is at 0 with length 8,
        // so the search for "at 5pm" starts at 8 and finds it at 18.
        const qsizetype location = row.draft.indexOf(expected.text, searchFrom);
        EXPECT_EQ(found[i].text, expected.text) << got.join(u" | "_qs).toStdString();
        EXPECT_EQ(found[i].range.location, location);
        EXPECT_EQ(found[i].range.length, expected.text.size());
        // Compares points in time, not the way they are written, so the zone stored in the
        // detection does not matter.
        EXPECT_EQ(found[i].fireAt, local(expected.moment)) << got.join(u" | "_qs).toStdString();
        searchFrom = location + expected.text.size();
    }
}

} // namespace

// Several defaults hold throughout the table. A date without a time is 09:00 of its day. A time
// without a date belongs to the day of now, even if already past: "3:30" is 03:30 although now is
// 10:00. A month and day gone by moves to the next year, so "3月1号" is in 2027, while today's
// "3月18日" stays in 2026. Impossible values such as "25:99" or "2026-02-30" give no detection at
// all.
TEST(PatternDateDetector, FindsDatesAndTimesInEveryLanguage)
{
    const PatternDateDetector detector;
    // "Next" depends on the language and the day. "下周五" is the Friday of the following week, the
    // 27th, but "next sat" is the coming Saturday, the 21st; "next wednesday", said on a
    // Wednesday, is seven days on, the 25th. A plain "周三" on that day means today. Date and time
    // merge only when nothing but blanks or connectors stands between them: "明天 然后 下午3点" gives two
    // detections, and the second keeps today's date.
    const QList<Row> rows = {
        // Chinese: date and time together are one detection; weekdays and week markers.
        { u"明天下午3点开会"_qs, { { u"明天下午3点"_qs, "2026-03-19 15:00" } } },
        { u"开会 周五下午3点"_qs, { { u"周五下午3点"_qs, "2026-03-20 15:00" } } },
        { u"下周五下午3点开会"_qs, { { u"下周五下午3点"_qs, "2026-03-27 15:00" } } },
        { u"下周三交报告"_qs, { { u"下周三"_qs, "2026-03-25 09:00" } } },
        { u"上周五的会议纪要"_qs, { { u"上周五"_qs, "2026-03-13 09:00" } } },
        { u"星期天去爬山"_qs, { { u"星期天"_qs, "2026-03-22 09:00" } } },
        { u"周三"_qs, { { u"周三"_qs, "2026-03-18 09:00" } } },
        { u"一周一次"_qs, {} },
        { u"和老王吃饭 昨天下午3点"_qs, { { u"昨天下午3点"_qs, "2026-03-17 15:00" } } },
        { u"说好前天交"_qs, { { u"前天"_qs, "2026-03-16 09:00" } } },
        { u"开会 明天 然后 下午3点"_qs,
          { { u"明天"_qs, "2026-03-19 09:00" }, { u"下午3点"_qs, "2026-03-18 15:00" } } },
        { u"交房租 5月3日"_qs, { { u"5月3日"_qs, "2026-05-03 09:00" } } },
        { u"交房租 3月1号"_qs, { { u"3月1号"_qs, "2027-03-01 09:00" } } },
        { u"交房租 3月18日"_qs, { { u"3月18日"_qs, "2026-03-18 09:00" } } },
        { u"截止 2026年6月1日下午5点"_qs, { { u"2026年6月1日下午5点"_qs, "2026-06-01 17:00" } } },
        { u"开会 下午3:30"_qs, { { u"下午3:30"_qs, "2026-03-18 15:30" } } },
        { u"开会 3:30"_qs, { { u"3:30"_qs, "2026-03-18 03:30" } } },
        { u"开会 3点"_qs, { { u"3点"_qs, "2026-03-18 15:00" } } },
        { u"吃饭 中午1点"_qs, { { u"中午1点"_qs, "2026-03-18 13:00" } } },
        { u"睡觉 晚上12点"_qs, { { u"晚上12点"_qs, "2026-03-19 00:00" } } },
        { u"开会 3点半"_qs, { { u"3点半"_qs, "2026-03-18 15:30" } } },
        { u"开会 99点 25:99"_qs, {} },
        // Japanese and Korean.
        { u"会議 明日の15時"_qs, { { u"明日の15時"_qs, "2026-03-19 15:00" } } },
        { u"会議 明日の午後3時半"_qs, { { u"明日の午後3時半"_qs, "2026-03-19 15:30" } } },
        { u"会議は来週の金曜日"_qs, { { u"来週の金曜日"_qs, "2026-03-27 09:00" } } },
        { u"会議は金曜日"_qs, { { u"金曜日"_qs, "2026-03-20 09:00" } } },
        { u"会議は一昨日"_qs, { { u"一昨日"_qs, "2026-03-16 09:00" } } },
        { u"회의 다음 주 금요일 오후 3시"_qs,
          { { u"다음 주 금요일 오후 3시"_qs, "2026-03-27 15:00" } } },
        { u"회의 내일 오후 3시 반"_qs, { { u"내일 오후 3시 반"_qs, "2026-03-19 15:30" } } },
        { u"회의는 그저께"_qs, { { u"그저께"_qs, "2026-03-16 09:00" } } },
        { u"회의 내일모레"_qs, { { u"내일모레"_qs, "2026-03-20 09:00" } } },
        // English: connectors, either order, only am/pm or colon times.
        { u"call mom at 5pm tomorrow"_qs, { { u"at 5pm tomorrow"_qs, "2026-03-19 17:00" } } },
        { u"dentist at 5pm on friday"_qs, { { u"at 5pm on friday"_qs, "2026-03-20 17:00" } } },
        { u"meeting tomorrow at 9:30am"_qs, { { u"tomorrow at 9:30am"_qs, "2026-03-19 09:30" } } },
        { u"tomorrow call mom at 5pm"_qs,
          { { u"tomorrow"_qs, "2026-03-19 09:00" }, { u"at 5pm"_qs, "2026-03-18 17:00" } } },
        { u"call mom at 5 PM"_qs, { { u"at 5 PM"_qs, "2026-03-18 17:00" } } },
        { u"yesterday 5pm met John"_qs, { { u"yesterday 5pm"_qs, "2026-03-17 17:00" } } },
        // A noon word, a day word with its part of the day and a bare hour after "at" are times.
        { u"lunch at noon, dinner tonight, call at 5"_qs,
          { { u"at noon"_qs, "2026-03-18 12:00" },
            { u"tonight"_qs, "2026-03-18 20:00" },
            { u"at 5"_qs, "2026-03-18 17:00" } } },
        { u"5 amazing ideas"_qs, {} },
        { u"sat with bob in the sun"_qs, {} },
        { u"report due next sat"_qs, { { u"next sat"_qs, "2026-03-21 09:00" } } },
        { u"standup wednesday"_qs, { { u"wednesday"_qs, "2026-03-18 09:00" } } },
        { u"standup next wednesday"_qs, { { u"next wednesday"_qs, "2026-03-25 09:00" } } },
        { u"pay rent on March 3rd"_qs, { { u"March 3rd"_qs, "2027-03-03 09:00" } } },
        { u"party dec 25 7:30pm"_qs, { { u"dec 25 7:30pm"_qs, "2026-12-25 19:30" } } },
        { u"release 2026-04-01"_qs, { { u"2026-04-01"_qs, "2026-04-01 09:00" } } },
        { u"release 2026-02-30"_qs, {} },
        // German.
        { u"Arzt morgen um 15 Uhr"_qs, { { u"morgen um 15 Uhr"_qs, "2026-03-19 15:00" } } },
        { u"Arzt morgen nachmittags um 3 Uhr"_qs,
          { { u"morgen nachmittags um 3 Uhr"_qs, "2026-03-19 15:00" } } },
        { u"Arzt um 3 Uhr nachmittags"_qs, { { u"um 3 Uhr nachmittags"_qs, "2026-03-18 15:00" } } },
        { u"Essen mittags 1 Uhr"_qs, { { u"mittags 1 Uhr"_qs, "2026-03-18 13:00" } } },
        { u"Kino heute abends 3:30"_qs, { { u"heute abends 3:30"_qs, "2026-03-18 15:30" } } },
        { u"Treffen halb 3"_qs, { { u"halb 3"_qs, "2026-03-18 14:30" } } },
        { u"Treffen halb 0 Uhr"_qs, {} },
        { u"Treffen halb 0 nachmittags"_qs, {} },
        { u"Joggen morgens 8 Uhr"_qs, { { u"morgens 8 Uhr"_qs, "2026-03-18 08:00" } } },
        { u"Zahnarzt nächsten Mittwoch"_qs, { { u"nächsten Mittwoch"_qs, "2026-03-25 09:00" } } },
        { u"Termin am 5. März"_qs, { { u"5. März"_qs, "2027-03-05 09:00" } } },
        // French, Spanish, Italian, Portuguese: part-of-day words after the time.
        { u"rendez-vous demain à 15h"_qs, { { u"demain à 15h"_qs, "2026-03-19 15:00" } } },
        { u"dîner 8:30 du soir"_qs, { { u"8:30 du soir"_qs, "2026-03-18 20:30" } } },
        { u"réunion lundi prochain"_qs, { { u"lundi prochain"_qs, "2026-03-23 09:00" } } },
        { u"llamar mañana a las 5 de la tarde"_qs,
          { { u"mañana a las 5 de la tarde"_qs, "2026-03-19 17:00" } } },
        { u"comprar 3 manzanas mañana"_qs, { { u"mañana"_qs, "2026-03-19 09:00" } } },
        { u"cena domani alle 9 di sera"_qs,
          { { u"domani alle 9 di sera"_qs, "2026-03-19 21:00" } } },
        { u"ligar amanhã às 15h"_qs, { { u"amanhã às 15h"_qs, "2026-03-19 15:00" } } },
        { u"jantar às 8 da noite"_qs, { { u"às 8 da noite"_qs, "2026-03-18 20:00" } } },
        // Scandinavian and Dutch.
        { u"møde i morgen kl 9"_qs, { { u"i morgen kl 9"_qs, "2026-03-19 09:00" } } },
        { u"møde i morgen klokken 14:30"_qs,
          { { u"i morgen klokken 14:30"_qs, "2026-03-19 14:30" } } },
        { u"möte nästa fredag"_qs, { { u"nästa fredag"_qs, "2026-03-20 09:00" } } },
        { u"afspraak vanmiddag 3 uur"_qs, { { u"vanmiddag 3 uur"_qs, "2026-03-18 15:00" } } },
        { u"eten om 8 uur 's avonds"_qs, { { u"om 8 uur 's avonds"_qs, "2026-03-18 20:00" } } },
    };
    for (const Row &row : rows)
        expectDetections(detector, row, fixedNow());
}

TEST(PatternDateDetector, OffsetsAreUtf16InTheCallersText)
{
    // Callers use the range to cut the draft, so it must count QString units of the text they
    // passed, not of any normalized copy.
    const PatternDateDetector detector;
    // The emoji takes two UTF-16 units.
    expectDetections(detector,
                     { u"🎉 明天下午3点 开会"_qs, { { u"明天下午3点"_qs, "2026-03-19 15:00" } } },
                     fixedNow());
    const QString emoji = u"🎉 明天下午3点"_qs;
    // Two units for the emoji and one for the blank make 3. value(0) gives a default detection for
    // an empty list, so a miss fails the check instead of reading out of bounds.
    EXPECT_EQ(detector.detectDates(emoji, fixedNow()).value(0).range.location, 3);

    // A decomposed "ñ" is found like the composed one, and the range is the caller's.
    const QString decomposed = u"llamar man\u0303ana a las 5 de la tarde"_qs;
    const QList<DateDetection> found = detector.detectDates(decomposed, fixedNow());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].range.location, 7);
    // "llamar " takes 7 units and the rest 27, because the decomposed letter takes two. Measured
    // on composed text the length would be 26, and the final "e" would be cut off.
    EXPECT_EQ(found[0].range.length, decomposed.size() - 7);
    EXPECT_EQ(found[0].text, decomposed.mid(7));
    EXPECT_EQ(found[0].fireAt, localTime(2026, 3, 19, 17, 0));

    // After a decomposed letter the caller's offsets run one ahead of the composed text's.
    const QString later = u"sen\u0303ora López a las 5 de la tarde"_qs;
    const QList<DateDetection> after = detector.detectDates(later, fixedNow());
    ASSERT_EQ(after.size(), 1);
    // The decomposed letter stands before the match here, so the start has to shift and not the
    // length: "a las" is at 14, where the composed text would have it at 13.
    EXPECT_EQ(after[0].range.location, later.indexOf(u"a las"_qs));
    EXPECT_EQ(after[0].text, u"a las 5 de la tarde"_qs);
    EXPECT_EQ(after[0].fireAt, localTime(2026, 3, 18, 17, 0));
}

TEST(PatternDateDetector, UsesTheCallersNowAndCalendar)
{
    // Just before midnight "tomorrow" is the next day of that now, whatever the clock says.
    const PatternDateDetector detector;
    // Covers the step over the end of a year: one minute before midnight on 31 December,
    // "tomorrow" is 1 January 2027, at the default 09:00.
    EXPECT_EQ(detector.detectDates(u"call mom tomorrow"_qs, localTime(2026, 12, 31, 23, 59))
                  .value(0)
                  .fireAt,
              localTime(2027, 1, 1, 9, 0));

    // 02:30 does not exist on 2026-03-29 in Berlin: the next valid time, 03:00, is taken.
    ScopedTimeZone zone("Europe/Berlin");
    // The calendar goes in through the constructor. It decides which local times exist, which
    // matters on the night the clocks change.
    const PatternDateDetector berlin(Calendar("Europe/Berlin"));
    const QList<DateDetection> found
        = berlin.detectDates(u"call mom tomorrow 2:30am"_qs, localTime(2026, 3, 28, 12, 0));
    ASSERT_EQ(found.size(), 1);
    // Written in UTC to leave no doubt about the offset: after the change Berlin is two hours
    // ahead, so 03:00 there is 01:00 UTC.
    EXPECT_EQ(found[0].fireAt, utcTime(2026, 3, 29, 1, 0));
}
