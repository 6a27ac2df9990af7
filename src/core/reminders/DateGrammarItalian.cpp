// Italian dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &italian()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = {
            { u"oggi"_qs, 0 }, { u"domani"_qs, 1 }, { u"dopodomani"_qs, 2 }, { u"ieri"_qs, -1 }
        };
        g.weekdays = { { u"domenica"_qs, 1 },  { u"lunedì"_qs, 2 },  { u"martedì"_qs, 3 },
                       { u"mercoledì"_qs, 4 }, { u"giovedì"_qs, 5 }, { u"venerdì"_qs, 6 },
                       { u"sabato"_qs, 7 } };
        g.weekdaySuffixes = { { u"prossimo"_qs, WeekMarker::coming } };
        g.months = { { u"gennaio"_qs, 1 },  { u"febbraio"_qs, 2 },  { u"marzo"_qs, 3 },
                     { u"aprile"_qs, 4 },   { u"maggio"_qs, 5 },    { u"giugno"_qs, 6 },
                     { u"luglio"_qs, 7 },   { u"agosto"_qs, 8 },    { u"settembre"_qs, 9 },
                     { u"ottobre"_qs, 10 }, { u"novembre"_qs, 11 }, { u"dicembre"_qs, 12 } };
        g.monthDayForms = { uR"(%D\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e mezza)"_qs };
        g.bareHour = uR"(\d{1,2})"_qs;
        g.connectors = { u"alle"_qs };
        g.periodsAfter = { { u"di mattina"_qs, PeriodRule::keep },
                           { u"del pomeriggio"_qs, PeriodRule::afternoon },
                           { u"di sera"_qs, PeriodRule::evening },
                           { u"di notte"_qs, PeriodRule::night } };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"e mezza"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
