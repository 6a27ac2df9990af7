#include "reminders/DayArithmetic.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

// One table for the weekday arithmetic the parser and the detector share: every marker from a
// Wednesday, a Sunday and a Monday, where the week boundary (Monday) matters.
TEST(DayArithmetic, CountsDaysToAWeekdayByItsMarker)
{
    constexpr int sunday = 1, monday = 2, wednesday = 4, friday = 6;
    struct Case {
        int weekday;
        int today;
        WeekMarker marker;
        int days;
    };
    const Case cases[] = {
        { friday, wednesday, WeekMarker::none, 2 },
        { wednesday, wednesday, WeekMarker::none, 0 }, // today counts
        { wednesday, wednesday, WeekMarker::coming, 7 }, // "next wednesday" on a Wednesday
        { monday, wednesday, WeekMarker::coming, 5 },
        { friday, wednesday, WeekMarker::nextWeek, 9 },
        { monday, wednesday, WeekMarker::nextWeek, 5 },
        { sunday, sunday, WeekMarker::nextWeek, 7 }, // Sunday ends its week
        { monday, sunday, WeekMarker::nextWeek, 1 },
        { sunday, monday, WeekMarker::nextWeek, 13 },
        { friday, wednesday, WeekMarker::previousWeek, -5 },
        { monday, sunday, WeekMarker::previousWeek, -13 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.weekday << " from " << c.today << " marker " << int(c.marker));
        EXPECT_EQ(DayArithmetic::daysToWeekday(c.weekday, c.today, c.marker), c.days);
    }
}

TEST(DayArithmetic, MonthDayIsThisYearsUntilItHasPassed)
{
    const Calendar calendar("Asia/Shanghai");
    const QDateTime today = calendar.startOfDay(localTime(2028, 3, 1, 10, 0));
    using DayArithmetic::LeapDayNextYear;
    const auto day = [&](int month, int d, LeapDayNextYear leapDay) {
        return DayArithmetic::comingMonthDay(month, d, today, calendar, leapDay);
    };
    EXPECT_EQ(day(3, 1, LeapDayNextYear::noDay), localTime(2028, 3, 1)); // today
    EXPECT_EQ(day(12, 24, LeapDayNextYear::noDay), localTime(2028, 12, 24));
    EXPECT_EQ(day(2, 28, LeapDayNextYear::noDay), localTime(2029, 2, 28));
    // 29 February 2028 has passed and 2029 has none.
    EXPECT_EQ(day(2, 29, LeapDayNextYear::february28), localTime(2029, 2, 28));
    EXPECT_EQ(day(2, 29, LeapDayNextYear::noDay), std::nullopt);
    EXPECT_EQ(day(2, 29, LeapDayNextYear::nextLeapYear), localTime(2032, 2, 29));
    EXPECT_EQ(day(2, 28, LeapDayNextYear::nextLeapYear), localTime(2029, 2, 28));
    EXPECT_EQ(day(2, 30, LeapDayNextYear::february28), std::nullopt);
    EXPECT_EQ(day(13, 1, LeapDayNextYear::february28), std::nullopt);
}
