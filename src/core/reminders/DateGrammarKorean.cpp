// Korean dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &korean()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.latin = false;
        g.dayWords = { { u"오늘"_qs, 0 },      { u"내일"_qs, 1 },  { u"모레"_qs, 2 },
                       { u"내일 모레"_qs, 2 }, { u"어제"_qs, -1 }, { u"그저께"_qs, -2 } };
        g.weekdays
            = { { u"일요일"_qs, 1 }, { u"월요일"_qs, 2 }, { u"화요일"_qs, 3 }, { u"수요일"_qs, 4 },
                { u"목요일"_qs, 5 }, { u"금요일"_qs, 6 }, { u"토요일"_qs, 7 } };
        g.weekdayPrefixes = { { u"다음 주"_qs, WeekMarker::nextWeek },
                              { u"지난 주"_qs, WeekMarker::previousWeek } };
        g.monthDayForms = { uR"(\d{1,2}월\s*\d{1,2}일)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/년]\s*\d{1,2}[-/월]\s*\d{1,2}(?:일|(?!\d)))"_qs;

        g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}시(?:\s*(?:반|\d{1,2}분))?)"_qs };
        g.periodsBefore = {
            { u"아침"_qs, PeriodRule::keep },
            { u"새벽"_qs, PeriodRule::keep },
            // Noon: "낮 1시", "점심 1시" are one in the afternoon.
            { u"낮"_qs, PeriodRule::bareHour },
            { u"점심"_qs, PeriodRule::bareHour },
            { u"오전"_qs, PeriodRule::smallHours },
            { u"오후"_qs, PeriodRule::afternoon },
            { u"저녁"_qs, PeriodRule::evening },
            { u"밤"_qs, PeriodRule::evening },
        };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.halfAfter = { u"반"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
