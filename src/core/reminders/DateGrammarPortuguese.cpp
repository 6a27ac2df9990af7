// Portuguese dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &portuguese()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = { { u"hoje"_qs, 0 },
                       { u"amanhã"_qs, 1 },
                       { u"depois de amanhã"_qs, 2 },
                       { u"ontem"_qs, -1 } };
        g.weekdays
            = { { u"domingo"_qs, 1 },      { u"segunda-feira"_qs, 2 }, { u"terça-feira"_qs, 3 },
                { u"quarta-feira"_qs, 4 }, { u"quinta-feira"_qs, 5 },  { u"sexta-feira"_qs, 6 },
                { u"sábado"_qs, 7 } };
        g.weekdayPrefixes
            = { { u"próxima"_qs, WeekMarker::coming }, { u"próximo"_qs, WeekMarker::coming } };
        g.months = { { u"janeiro"_qs, 1 },  { u"fevereiro"_qs, 2 }, { u"março"_qs, 3 },
                     { u"abril"_qs, 4 },    { u"maio"_qs, 5 },      { u"junho"_qs, 6 },
                     { u"julho"_qs, 7 },    { u"agosto"_qs, 8 },    { u"setembro"_qs, 9 },
                     { u"outubro"_qs, 10 }, { u"novembro"_qs, 11 }, { u"dezembro"_qs, 12 } };
        g.monthDayForms = { uR"(%D\s+de\s+%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e meia)"_qs };
        g.bareHour = uR"(\d{1,2})"_qs;
        g.connectors = { u"às"_qs };
        g.periodsAfter = { { u"da manhã"_qs, PeriodRule::keep },
                           { u"da tarde"_qs, PeriodRule::afternoon },
                           { u"da noite"_qs, PeriodRule::night } };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"e meia"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
