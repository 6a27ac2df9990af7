// Portuguese dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &portuguese()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::portuguese();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = words(t.weekdays);
        g.weekdayPrefixes
            = { { u"próxima"_qs, WeekMarker::coming }, { u"próximo"_qs, WeekMarker::coming } };
        g.months = words(t.months);
        g.monthDayForms = { uR"(%D\s+de\s+%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e meia)"_qs };
        g.bareHour = uR"(\d{1,2})"_qs;
        g.connectors = { u"às"_qs };
        // The parser's pattern holds the "da" before its words; here it is part of the word.
        g.periodsAfter = affixed(t.periods, u"da "_qs);
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"e meia"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
