// French dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Builds the French Grammar once, on the first call, and returns that same object afterwards. Its
// words are spelled out here rather than taken from LanguageTables, so a new word or spelling is
// added in this function.
const Grammar &french()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = { { u"aujourd'hui"_qs, 0 },
                       { u"demain"_qs, 1 },
                       { u"après-demain"_qs, 2 },
                       { u"hier"_qs, -1 } };
        // Sunday is 1 and Saturday 7, the numbering DayArithmetic counts with; any other start
        // would shift the day found.
        g.weekdays = { { u"dimanche"_qs, 1 }, { u"lundi"_qs, 2 }, { u"mardi"_qs, 3 },
                       { u"mercredi"_qs, 4 }, { u"jeudi"_qs, 5 }, { u"vendredi"_qs, 6 },
                       { u"samedi"_qs, 7 } };
        g.weekdaySuffixes = { { u"prochain"_qs, WeekMarker::coming } };
        g.months = { { u"janvier"_qs, 1 },  { u"février"_qs, 2 },   { u"mars"_qs, 3 },
                     { u"avril"_qs, 4 },    { u"mai"_qs, 5 },       { u"juin"_qs, 6 },
                     { u"juillet"_qs, 7 },  { u"août"_qs, 8 },      { u"septembre"_qs, 9 },
                     { u"octobre"_qs, 10 }, { u"novembre"_qs, 11 }, { u"décembre"_qs, 12 } };
        g.monthDayForms = { uR"(%D\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        // Takes "14h", "14h30" and "14h et demie". The words for the half hour stand in halfAfter
        // too, so keep both the same.
        g.timeForms = { uR"(\d{1,2}h(?:\d{2}|\s*et demie)?)"_qs, uR"(\d{1,2}:\d{2})"_qs };
        g.connectors = { u"à"_qs };
        g.periodsAfter = { { u"du matin"_qs, PeriodRule::keep },
                           { u"de l'après-midi"_qs, PeriodRule::afternoon },
                           { u"du soir"_qs, PeriodRule::evening } };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"et demie"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
