// Dutch dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &dutch()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = { { u"vandaag"_qs, 0 },
                       { u"morgen"_qs, 1 },
                       { u"overmorgen"_qs, 2 },
                       { u"gisteren"_qs, -1 } };
        g.weekdays = { { u"zondag"_qs, 1 },   { u"maandag"_qs, 2 },   { u"dinsdag"_qs, 3 },
                       { u"woensdag"_qs, 4 }, { u"donderdag"_qs, 5 }, { u"vrijdag"_qs, 6 },
                       { u"zaterdag"_qs, 7 } };
        g.weekdayPrefixes = { { u"volgende"_qs, WeekMarker::coming } };
        g.months = { { u"januari"_qs, 1 },  { u"februari"_qs, 2 },  { u"maart"_qs, 3 },
                     { u"april"_qs, 4 },    { u"mei"_qs, 5 },       { u"juni"_qs, 6 },
                     { u"juli"_qs, 7 },     { u"augustus"_qs, 8 },  { u"september"_qs, 9 },
                     { u"oktober"_qs, 10 }, { u"november"_qs, 11 }, { u"december"_qs, 12 } };
        g.monthDayForms = { uR"(%D\.?\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}(?::\d{2})?\s*uur)"_qs, uR"(\d{1,2}:\d{2})"_qs,
                        uR"(half\s+\d{1,2})"_qs };
        g.connectors = { u"om"_qs };
        const QList<Period> periods = {
            { u"'s morgens"_qs, PeriodRule::keep },
            { u"'s ochtends"_qs, PeriodRule::keep },
            { u"vanmorgen"_qs, PeriodRule::keep },
            // "'s middags" and "vanmiddag" are the afternoon: "vanmiddag 3 uur" is 15:00.
            { u"'s middags"_qs, PeriodRule::afternoon },
            { u"vanmiddag"_qs, PeriodRule::afternoon },
            { u"'s avonds"_qs, PeriodRule::evening },
            { u"vanavond"_qs, PeriodRule::evening },
            { u"'s nachts"_qs, PeriodRule::night },
            { u"vannacht"_qs, PeriodRule::night },
        };
        g.periodsBefore = periods;
        g.periodsAfter = periods; // "om 8 uur 's avonds"
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:op\s+)?)"_qs;
        g.halfBefore = { u"half"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
