// Japanese dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &japanese()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.latin = false;
        g.dayWords = { { u"今日"_qs, 0 },     { u"きょう"_qs, 0 },  { u"明日"_qs, 1 },
                       { u"あした"_qs, 1 },   { u"明後日"_qs, 2 },  { u"あさって"_qs, 2 },
                       { u"昨日"_qs, -1 },    { u"きのう"_qs, -1 }, { u"一昨日"_qs, -2 },
                       { u"おととい"_qs, -2 } };
        g.weekdays
            = { { u"日曜日"_qs, 1 }, { u"月曜日"_qs, 2 }, { u"火曜日"_qs, 3 }, { u"水曜日"_qs, 4 },
                { u"木曜日"_qs, 5 }, { u"金曜日"_qs, 6 }, { u"土曜日"_qs, 7 } };
        g.weekdayPrefixes = { { u"来週の"_qs, WeekMarker::nextWeek },
                              { u"来週"_qs, WeekMarker::nextWeek },
                              { u"先週の"_qs, WeekMarker::previousWeek },
                              { u"先週"_qs, WeekMarker::previousWeek } };
        g.monthDayForms = { uR"(\d{1,2}月\d{1,2}日)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/年]\d{1,2}[-/月]\d{1,2}(?:日|(?!\d)))"_qs;

        g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}(?:時|点)(?:半|\d{1,2}分?)?)"_qs };
        g.periodsBefore = {
            { u"朝"_qs, PeriodRule::keep },
            { u"早朝"_qs, PeriodRule::keep },
            // Noon: "昼1時" is one in the afternoon.
            { u"昼"_qs, PeriodRule::bareHour },
            { u"午前"_qs, PeriodRule::smallHours },
            { u"午後"_qs, PeriodRule::afternoon },
            { u"夕方"_qs, PeriodRule::evening },
            { u"夜"_qs, PeriodRule::evening },
            { u"夜中"_qs, PeriodRule::evening },
        };
        // "明日の15時", "明日、午後3時".
        g.dateTimeJoin = uR"(\s*[、,]?\s*(?:の\s*)?)"_qs;
        g.halfAfter = { u"半"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
