// German dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &german()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = {
            { u"heute"_qs, 0 }, { u"morgen"_qs, 1 }, { u"übermorgen"_qs, 2 }, { u"gestern"_qs, -1 }
        };
        g.weekdays = { { u"sonntag"_qs, 1 },  { u"montag"_qs, 2 },     { u"dienstag"_qs, 3 },
                       { u"mittwoch"_qs, 4 }, { u"donnerstag"_qs, 5 }, { u"freitag"_qs, 6 },
                       { u"samstag"_qs, 7 } };
        g.weekdayPrefixes = { { u"nächsten"_qs, WeekMarker::coming } };
        g.months = { { u"januar"_qs, 1 },    { u"februar"_qs, 2 },  { u"märz"_qs, 3 },
                     { u"maerz"_qs, 3 },     { u"april"_qs, 4 },    { u"mai"_qs, 5 },
                     { u"juni"_qs, 6 },      { u"juli"_qs, 7 },     { u"august"_qs, 8 },
                     { u"september"_qs, 9 }, { u"oktober"_qs, 10 }, { u"november"_qs, 11 },
                     { u"dezember"_qs, 12 } };
        g.monthDayForms = { uR"(%D\.\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}(?::\d{2})?\s*uhr)"_qs, uR"(\d{1,2}:\d{2})"_qs,
                        uR"(halb\s+\d{1,2})"_qs };
        g.connectors = { u"um"_qs };
        const QList<Period> periods = {
            { u"morgens"_qs, PeriodRule::keep },
            { u"am morgen"_qs, PeriodRule::keep },
            { u"vormittags"_qs, PeriodRule::keep },
            { u"am vormittag"_qs, PeriodRule::keep },
            // Noon: "mittags 1 Uhr" is one in the afternoon.
            { u"mittags"_qs, PeriodRule::bareHour },
            { u"am mittag"_qs, PeriodRule::bareHour },
            { u"nachmittags"_qs, PeriodRule::afternoon },
            { u"am nachmittag"_qs, PeriodRule::afternoon },
            { u"abends"_qs, PeriodRule::evening },
            { u"am abend"_qs, PeriodRule::evening },
            { u"nachts"_qs, PeriodRule::night },
            { u"in der nacht"_qs, PeriodRule::night },
        };
        g.periodsBefore = periods;
        g.periodsAfter = periods; // "um 3 Uhr nachmittags"
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:am\s+)?)"_qs;
        g.halfBefore = { u"halb"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
