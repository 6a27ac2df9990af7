// Korean dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &korean()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::korean();
        Grammar g;
        g.latin = false;
        g.dayWords = words(t.relativeDays);
        // The parser knows a weekday by its first character: "금" of "금요일".
        g.weekdays = affixed(t.weekdays, QString(), u"요일"_qs);
        g.weekdayPrefixes = { { u"다음 주"_qs, WeekMarker::nextWeek },
                              { u"지난 주"_qs, WeekMarker::previousWeek } };
        g.monthDayForms = { uR"(\d{1,2}월\s*\d{1,2}일)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/년]\s*\d{1,2}[-/월]\s*\d{1,2}(?:일|(?!\d)))"_qs;

        g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}시(?:\s*(?:반|\d{1,2}분))?)"_qs };
        g.periodsBefore = t.periods;
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.halfAfter = { u"반"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
