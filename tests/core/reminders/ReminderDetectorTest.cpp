/*
 * Tests how ReminderDetector turns a draft into one reminder with a moment and a content. An empty
 * draft ends at once, then the phrase parser is tried, and only if it has no answer is the date
 * detector asked. A fake detector with fixed detections and a call counter shows which step
 * answered and how a separate date and time are joined. The last test puts the real
 * PatternDateDetector in its place and checks the whole path.
 */
#include "reminders/ReminderDetector.h"
#include "reminders/PatternDateDetector.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Wednesday 18 March 2026, 10:00 in Shanghai (the tests' time zone).
QDateTime fixedNow()
{
    return localTime(2026, 3, 18, 10, 0);
}

// Reports the detections it is given, as a platform detector would, and counts the calls.
class FakeDetector : public DateDetecting {
public:
    explicit FakeDetector(QList<DateDetection> detections = {})
        : m_detections(std::move(detections))
    {
    }
    // The draft and now are ignored, so a row decides alone what was "detected", even moments the
    // real detector would not give.
    QList<DateDetection> detectDates(const QString &, const QDateTime &) const override
    {
        ++calls;
        return m_detections;
    }
    // Mutable because detectDates() is const and the tests hold the fake as a const object.
    mutable int calls = 0;

private:
    QList<DateDetection> m_detections;
};

// A detection of `part`, found in `draft` at or after `from`.
DateDetection found(const QString &draft, const QString &part, const QDateTime &fireAt,
                    qsizetype from = 0)
{
    // The part has to occur in the draft; otherwise indexOf() gives -1 and the detection has no
    // valid range.
    const qsizetype location = draft.indexOf(part, from);
    return { fireAt, { location, part.size() }, part };
}

// The name is a sentence stating the rule under test and appears in the failure trace. An empty
// `expected` means that no reminder may come out.
struct FakeRow {
    const char *name;
    QString draft;
    QList<DateDetection> detections;
    std::optional<ParsedReminder> expected;
};

} // namespace

TEST(ReminderDetector, EmptyDraftsAskNobody)
{
    const Calendar calendar = Calendar::current();
    for (const QString &draft : { u""_qs, u"   "_qs, u" \n\t "_qs }) {
        // The fake has a detection ready, so asking it by mistake could produce a reminder. It is
        // made anew for each draft, which starts the count at zero.
        const FakeDetector detector({ found(u"x"_qs, u"x"_qs, fixedNow()) });
        EXPECT_FALSE(ReminderDetector::detect(draft, fixedNow(), calendar, detector));
        EXPECT_EQ(detector.calls, 0);
    }
}

TEST(ReminderDetector, ThePhraseParserAnswersFirst)
{
    // The fake's moment is today at 10:00, unlike the parser's 15:00 tomorrow, so an answer from
    // the wrong source would show in the result as well as in the count.
    const FakeDetector detector({ found(u"明天下午3点开会"_qs, u"开会"_qs, fixedNow()) });
    const auto result = ReminderDetector::detect(u"  明天下午3点开会\n"_qs, fixedNow(),
                                                 Calendar::current(), detector);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (ParsedReminder { localTime(2026, 3, 19, 15, 0), u"开会"_qs }));
    EXPECT_EQ(detector.calls, 0);
}

TEST(ReminderDetector, PassesOverAFakeDetector)
{
    // Noon stands for a date detected without a time. The expected 09:00 in the rows shows that
    // this noon is replaced and not passed on.
    const QDateTime tomorrowNoon = localTime(2026, 3, 19, 12, 0);
    const QDateTime todayFive = localTime(2026, 3, 18, 17, 0);
    // Already past on 18 March. A moment that comes with both date and time is kept as it is, not
    // moved to the next year.
    const QDateTime march3 = localTime(2026, 3, 3, 17, 0);
    const QString bob = u"meeting with Bob on March 3 at 5pm"_qs;
    const QString callMom = u"tomorrow call mom at 5pm"_qs;
    const QString plainTime = u"call mom 5pm"_qs;
    const QString apart = u"call 5pm tomorrow about it"_qs;
    const QString nearest = u"monday or tomorrow call at 5pm"_qs;
    const QString verbs = u"提醒我 明天 开会， 下午3点"_qs;
    const QString connectorOnly = u"at tomorrow 5pm"_qs;
    const QString japanese = u"会議 15時"_qs;
    const QString german = u"Arzt um 15 uhr"_qs;
    const QString shouting = u"call mom at 5 PM"_qs;
    const QString twice = u"dentist tomorrow"_qs;
    // Two ways to a content are covered. With one detection used, it is the text after it, or the
    // whole draft if nothing follows. With a date joined to a later time, both texts are cut out
    // and the rest is tidied: "monday or tomorrow call at 5pm" loses "tomorrow", "5pm" and the
    // dangling "at", which leaves two blanks in "monday or  call". The day comes from the date and
    // the clock time from the time: the 19th and 17:00.
    const QList<FakeRow> rows = {
        { "a date without a time is 09:00 of its day; nothing follows, so the whole draft",
          u"dentist tomorrow"_qs,
          { found(u"dentist tomorrow"_qs, u"tomorrow"_qs, tomorrowNoon) },
          ParsedReminder { localTime(2026, 3, 19, 9, 0), u"dentist tomorrow"_qs } },
        { "date and time in one detection keep the detector's moment",
          bob,
          { found(bob, u"on March 3 at 5pm"_qs, march3) },
          ParsedReminder { march3, bob } },
        { "a time takes the date standing before it; the connector goes",
          callMom,
          { found(callMom, u"tomorrow"_qs, tomorrowNoon), found(callMom, u"5pm"_qs, todayFive) },
          ParsedReminder { localTime(2026, 3, 19, 17, 0), u"call mom"_qs } },
        { "a time alone keeps its own date",
          plainTime,
          { found(plainTime, u"5pm"_qs, todayFive) },
          ParsedReminder { todayFive, plainTime } },
        { "a date after the time is not joined to it",
          apart,
          { found(apart, u"5pm"_qs, todayFive), found(apart, u"tomorrow"_qs, tomorrowNoon) },
          ParsedReminder { todayFive, u"tomorrow about it"_qs } },
        { "the nearest date before the time is taken",
          nearest,
          { found(nearest, u"monday"_qs, localTime(2026, 3, 23, 12, 0)),
            found(nearest, u"tomorrow"_qs, tomorrowNoon), found(nearest, u"5pm"_qs, todayFive) },
          ParsedReminder { localTime(2026, 3, 19, 17, 0), u"monday or  call"_qs } },
        { "merged content loses the verb, the blank and the trailing punctuation",
          verbs,
          { found(verbs, u"明天"_qs, localTime(2026, 3, 19, 9, 0)),
            found(verbs, u"下午3点"_qs, localTime(2026, 3, 18, 15, 0)) },
          ParsedReminder { localTime(2026, 3, 19, 15, 0), u"开会"_qs } },
        { "merged content of a lone connector is the whole draft",
          connectorOnly,
          { found(connectorOnly, u"tomorrow"_qs, tomorrowNoon),
            found(connectorOnly, u"5pm"_qs, todayFive) },
          ParsedReminder { localTime(2026, 3, 19, 17, 0), connectorOnly } },
        { "a Japanese time without a date word goes through pass 1",
          japanese,
          { found(japanese, u"15時"_qs, localTime(2026, 3, 18, 15, 0)) },
          ParsedReminder { localTime(2026, 3, 18, 15, 0), japanese } },
        { "the time test ignores case in German, as the parser does",
          german,
          { found(german, u"um 15 uhr"_qs, localTime(2026, 3, 18, 15, 0)) },
          ParsedReminder { localTime(2026, 3, 18, 15, 0), german } },
        { "and in English: 5 PM is a time, not a date at 09:00",
          shouting,
          { found(shouting, u"5 PM"_qs, todayFive) },
          ParsedReminder { todayFive, shouting } },
        { "detections at one location keep the detector's order",
          twice,
          { found(twice, u"tomorrow"_qs, tomorrowNoon),
            found(twice, u"tomorrow"_qs, localTime(2026, 3, 20, 12, 0)) },
          ParsedReminder { localTime(2026, 3, 19, 9, 0), twice } },
        { "no detections, no reminder", u"buy milk"_qs, {}, std::nullopt },
    };
    for (const FakeRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Handed over in reverse (unless two share a location): the detector sorts again,
        // stably, by location.
        QList<DateDetection> reversed(row.detections.rbegin(), row.detections.rend());
        // Reversing two detections at one location would swap their order, and that order is just
        // what this row checks: the first, on the 19th, has to win over the one on the 20th.
        if (row.detections.size() == 2 && row.detections[0].range == row.detections[1].range)
            reversed = row.detections;
        const FakeDetector detector(reversed);
        const auto result
            = ReminderDetector::detect(row.draft, fixedNow(), Calendar::current(), detector);
        // One call shows that the phrase parser had no answer and that the detector was not asked
        // again for a second pass. A draft the parser can answer by itself would give 0 and does
        // not belong in this table.
        EXPECT_EQ(detector.calls, 1);
        // Both sides are dereferenced below, so they must agree on whether there is a reminder.
        // For "buy milk" both are empty and the remaining checks are skipped.
        ASSERT_EQ(result.has_value(), row.expected.has_value());
        if (result) {
            EXPECT_EQ(result->fireAt, row.expected->fireAt)
                << result->fireAt.toLocalTime().toString(Qt::ISODate).toStdString();
            EXPECT_EQ(result->content, row.expected->content) << result->content.toStdString();
        }
    }
}

TEST(ReminderDetector, JoinsDateAndTimeInTheCalendarHandedIn)
{
    // 02:30 does not exist on 2026-03-29 in Berlin: the next valid time is taken.
    const Calendar berlin("Europe/Berlin");
    const QString draft = u"tomorrow call mom at 2:30am"_qs;
    // In Berlin these are 12:00 on the 29th and 02:30 on the 28th. Read in the tests' zone,
    // Shanghai, the second would be 09:30, so joining in the wrong calendar would give another
    // moment.
    const FakeDetector detector({ found(draft, u"tomorrow"_qs, utcTime(2026, 3, 29, 10, 0)),
                                  found(draft, u"2:30am"_qs, utcTime(2026, 3, 28, 1, 30)) });
    const auto result
        = ReminderDetector::detect(draft, utcTime(2026, 3, 28, 11, 0), berlin, detector);
    ASSERT_TRUE(result);
    // The joined 02:30 falls into the gap and becomes 03:00 summer time, which is 01:00 UTC.
    EXPECT_EQ(result->fireAt, utcTime(2026, 3, 29, 1, 0));
    EXPECT_EQ(result->content, u"call mom"_qs);
}

TEST(ReminderDetector, WithThePatternDateDetector)
{
    struct Row {
        QString draft;
        QDateTime fireAt;
        QString content;
    };
    // Text before a single detection is dropped when something follows it: "和老王 昨天下午3点 吃饭" keeps
    // only "吃饭", and even a lone particle counts, as "から" shows. "明天 开会 下午3点" goes through the
    // join instead, because its date and time are two detections. The emoji row checks that the
    // content is cut at the right unit after a two-unit character.
    const QList<Row> rows = {
        { u"下周五下午3点开会"_qs, localTime(2026, 3, 27, 15, 0), u"开会"_qs },
        { u"开会 周五下午3点"_qs, localTime(2026, 3, 20, 15, 0), u"开会 周五下午3点"_qs },
        { u"明天 开会 下午3点"_qs, localTime(2026, 3, 19, 15, 0), u"开会"_qs },
        { u"和老王 昨天下午3点 吃饭"_qs, localTime(2026, 3, 17, 15, 0), u"吃饭"_qs },
        { u"睡觉 晚上12点"_qs, localTime(2026, 3, 19, 0, 0), u"睡觉 晚上12点"_qs },
        { u"🎉明天下午3点开会"_qs, localTime(2026, 3, 19, 15, 0), u"开会"_qs },
        { u"会議は来週の金曜日の午後3時から"_qs, localTime(2026, 3, 27, 15, 0), u"から"_qs },
        { u"회의 다음 주 금요일 오후 3시"_qs, localTime(2026, 3, 27, 15, 0),
          u"회의 다음 주 금요일 오후 3시"_qs },
        { u"tomorrow call mom at 5pm"_qs, localTime(2026, 3, 19, 17, 0), u"call mom"_qs },
        { u"call mom at 5 PM"_qs, localTime(2026, 3, 18, 17, 0), u"call mom at 5 PM"_qs },
        { u"lunch at noon"_qs, localTime(2026, 3, 18, 12, 0), u"lunch at noon"_qs },
        { u"dentist tomorrow"_qs, localTime(2026, 3, 19, 9, 0), u"dentist tomorrow"_qs },
        { u"Arzt um 15 uhr"_qs, localTime(2026, 3, 18, 15, 0), u"Arzt um 15 uhr"_qs },
        { u"Arzt morgen um 15 Uhr mitbringen"_qs, localTime(2026, 3, 19, 15, 0), u"mitbringen"_qs },
        { u"llamar al dentista mañana a las 5 de la tarde"_qs, localTime(2026, 3, 19, 17, 0),
          u"llamar al dentista mañana a las 5 de la tarde"_qs },
        { u"dîner 8:30 du soir"_qs, localTime(2026, 3, 18, 20, 30), u"dîner 8:30 du soir"_qs },
        { u"møde i morgen klokken 9"_qs, localTime(2026, 3, 19, 9, 0),
          u"møde i morgen klokken 9"_qs },
    };
    const PatternDateDetector detector;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.draft.toStdString());
        const auto result
            = ReminderDetector::detect(row.draft, fixedNow(), Calendar::current(), detector);
        // A missing reminder ends the test here, since the checks below read the result.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->fireAt, row.fireAt)
            << result->fireAt.toLocalTime().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(result->content, row.content) << result->content.toStdString();
    }
    // Drafts with numbers or week words but no time. They pass the phrase parser and the real
    // detector, and neither may make a reminder of them.
    for (const QString &draft :
         { u"5 amazing ideas"_qs, u"buy milk"_qs, u"一周一次"_qs, u"comprar 3 manzanas"_qs }) {
        SCOPED_TRACE(draft.toStdString());
        EXPECT_FALSE(ReminderDetector::detect(draft, fixedNow(), Calendar::current(), detector));
    }
}
