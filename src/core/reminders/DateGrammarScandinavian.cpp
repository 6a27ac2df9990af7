// Danish, Norwegian and Swedish dates and times for the pattern date detector (one grammar).

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &scandinavian()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords
            = { { u"i dag"_qs, 0 },        { u"idag"_qs, 0 },         { u"i morgen"_qs, 1 },
                { u"imorgen"_qs, 1 },      { u"i morgon"_qs, 1 },     { u"imorgon"_qs, 1 },
                { u"i overmorgen"_qs, 2 }, { u"i övermorgon"_qs, 2 }, { u"overmorgen"_qs, 2 },
                { u"övermorgon"_qs, 2 },   { u"i går"_qs, -1 },       { u"igår"_qs, -1 } };
        g.weekdays = { { u"søndag"_qs, 1 }, { u"söndag"_qs, 1 },  { u"mandag"_qs, 2 },
                       { u"måndag"_qs, 2 }, { u"tirsdag"_qs, 3 }, { u"tisdag"_qs, 3 },
                       { u"onsdag"_qs, 4 }, { u"torsdag"_qs, 5 }, { u"fredag"_qs, 6 },
                       { u"lørdag"_qs, 7 }, { u"lördag"_qs, 7 } };
        g.weekdayPrefixes = { { u"næste"_qs, WeekMarker::coming },
                              { u"neste"_qs, WeekMarker::coming },
                              { u"nästa"_qs, WeekMarker::coming } };
        g.months = { { u"januar"_qs, 1 },    { u"januari"_qs, 1 },   { u"februar"_qs, 2 },
                     { u"februari"_qs, 2 },  { u"marts"_qs, 3 },     { u"mars"_qs, 3 },
                     { u"april"_qs, 4 },     { u"maj"_qs, 5 },       { u"mai"_qs, 5 },
                     { u"juni"_qs, 6 },      { u"juli"_qs, 7 },      { u"august"_qs, 8 },
                     { u"augusti"_qs, 8 },   { u"september"_qs, 9 }, { u"oktober"_qs, 10 },
                     { u"november"_qs, 11 }, { u"december"_qs, 12 }, { u"desember"_qs, 12 } };
        g.monthDayForms = { uR"(%D\.?\s*%M)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs,
                        uR"((?:kl\.?|klokka|klockan|klokken)\s*\d{1,2}(?::\d{2})?)"_qs,
                        uR"(halv\s+\d{1,2})"_qs };
        g.timeWords = { u"kl"_qs, u"klokka"_qs, u"klockan"_qs, u"klokken"_qs };
        g.periodsBefore = {
            { u"morgen"_qs, PeriodRule::keep },
            { u"morgon"_qs, PeriodRule::keep },
            { u"formiddag"_qs, PeriodRule::keep },
            { u"förmiddag"_qs, PeriodRule::keep },
            // Noon: "middag kl 1" is one in the afternoon.
            { u"middag"_qs, PeriodRule::bareHour },
            { u"eftermiddag"_qs, PeriodRule::afternoon },
            { u"ettermiddag"_qs, PeriodRule::afternoon },
            { u"aften"_qs, PeriodRule::evening },
            { u"kveld"_qs, PeriodRule::evening },
            { u"kväll"_qs, PeriodRule::evening },
            { u"i aften"_qs, PeriodRule::evening },
            { u"i kveld"_qs, PeriodRule::evening },
            { u"i kväll"_qs, PeriodRule::evening },
            { u"nat"_qs, PeriodRule::night },
            { u"natt"_qs, PeriodRule::night },
        };
        // After a time only the "i …" forms: a bare "morgen" there is rather "i morgen".
        g.periodsAfter = { { u"i aften"_qs, PeriodRule::evening },
                           { u"i kveld"_qs, PeriodRule::evening },
                           { u"i kväll"_qs, PeriodRule::evening } };
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:på\s+)?)"_qs;
        g.halfBefore = { u"halv"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
