// Spanish dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Fills the Spanish Grammar on the first call and returns that one object from then on. Its words
// are written out here and not read from LanguageTables, so they have to be kept up in this
// function.
const Grammar &spanish()
{
    static const Grammar grammar = [] {
        Grammar g;
        // Offsets in days from today. "pasado mañana" ends in "mañana", so reading only its last
        // word would give 1 instead of 2.
        g.dayWords = {
            { u"hoy"_qs, 0 }, { u"mañana"_qs, 1 }, { u"pasado mañana"_qs, 2 }, { u"ayer"_qs, -1 }
        };
        g.weekdays = { { u"domingo"_qs, 1 },   { u"lunes"_qs, 2 },  { u"martes"_qs, 3 },
                       { u"miércoles"_qs, 4 }, { u"jueves"_qs, 5 }, { u"viernes"_qs, 6 },
                       { u"sábado"_qs, 7 } };
        g.weekdayPrefixes = { { u"el próximo"_qs, WeekMarker::coming } };
        g.months = { { u"enero"_qs, 1 },    { u"febrero"_qs, 2 },    { u"marzo"_qs, 3 },
                     { u"abril"_qs, 4 },    { u"mayo"_qs, 5 },       { u"junio"_qs, 6 },
                     { u"julio"_qs, 7 },    { u"agosto"_qs, 8 },     { u"septiembre"_qs, 9 },
                     { u"octubre"_qs, 10 }, { u"noviembre"_qs, 11 }, { u"diciembre"_qs, 12 } };
        g.monthDayForms = { uR"(%D\s+de\s+%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*y media)"_qs };
        g.bareHour = uR"(\d{1,2})"_qs;
        g.connectors = { u"a las"_qs, u"a la"_qs };
        // Here "mañana" is the morning, while as a day word above it is tomorrow; the "de la"
        // before it tells them apart.
        g.periodsAfter = { { u"de la mañana"_qs, PeriodRule::keep },
                           { u"de la tarde"_qs, PeriodRule::afternoon },
                           { u"de la noche"_qs, PeriodRule::night } };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"y media"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
