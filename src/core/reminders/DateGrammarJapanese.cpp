// Japanese dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &japanese()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::japanese();
        Grammar g;
        g.latin = false;
        g.dayWords = words(t.relativeDays);
        // The parser knows a weekday by its first character: "金" of "金曜日".
        g.weekdays = affixed(t.weekdays, QString(), u"曜日"_qs);
        g.weekdayPrefixes = { { u"来週の"_qs, WeekMarker::nextWeek },
                              { u"来週"_qs, WeekMarker::nextWeek },
                              { u"先週の"_qs, WeekMarker::previousWeek },
                              { u"先週"_qs, WeekMarker::previousWeek } };
        g.monthDayForms = { uR"(\d{1,2}月\d{1,2}日)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/年]\d{1,2}[-/月]\d{1,2}(?:日|(?!\d)))"_qs;

        g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}(?:時|点)(?:半|\d{1,2}分?)?)"_qs };
        g.periodsBefore = t.periods;
        // "明日の15時", "明日、午後3時".
        g.dateTimeJoin = uR"(\s*[、,]?\s*(?:の\s*)?)"_qs;
        g.halfAfter = { u"半"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
