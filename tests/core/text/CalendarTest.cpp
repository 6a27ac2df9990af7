#include "support/TestSupport.h"
#include "text/Calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, DaysAndWallTimesInShanghai)
{
    ScopedTimeZone zone("Asia/Shanghai");
    const Calendar calendar = Calendar::current();
    const QDateTime lateEvening = utcTime(2026, 12, 18, 16, 30); // 00:30 on the 19th in Shanghai
    EXPECT_EQ(calendar.startOfDay(lateEvening), utcTime(2026, 12, 18, 16, 0));
    EXPECT_EQ(calendar.components(lateEvening).day, 19);
    EXPECT_EQ(calendar.components(lateEvening).weekday, 7); // Saturday
    EXPECT_EQ(calendar.bySettingTime(15, 0, 0, lateEvening), utcTime(2026, 12, 19, 7, 0));
    EXPECT_FALSE(calendar.bySettingTime(24, 0, 0, lateEvening));
    EXPECT_FALSE(calendar.bySettingTime(9, 60, 0, lateEvening));
    EXPECT_FALSE(calendar.fromComponents(2026, 2, 30));
    EXPECT_EQ(calendar.addingDays(13, lateEvening), utcTime(2026, 12, 31, 16, 30));
}

TEST(Calendar, DaylightSavingGapMovesToTheNextValidTime)
{
    const Calendar berlin("Europe/Berlin");
    const QDateTime day = berlin.fromComponents(2026, 3, 29).value();
    // 02:30 does not exist on 2026-03-29 in Berlin: the clocks jump from 02:00 to 03:00 (01:00 UTC).
    EXPECT_EQ(berlin.bySettingTime(2, 30, 0, day), utcTime(2026, 3, 29, 1, 0));
    EXPECT_EQ(berlin.bySettingTime(3, 30, 0, day), utcTime(2026, 3, 29, 1, 30));
    // Across the change a day still keeps its wall-clock time.
    EXPECT_EQ(berlin.addingDays(1, utcTime(2026, 3, 28, 8, 0)), utcTime(2026, 3, 29, 7, 0));
}
