// English dates and times for the pattern date detector. English is also tried on texts of
// every other language.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &english()
{
    static const Grammar grammar = [] {
        Grammar g;
        g.dayWords = { { u"today"_qs, 0 },
                       { u"tomorrow"_qs, 1 },
                       { u"the day after tomorrow"_qs, 2 },
                       { u"yesterday"_qs, -1 } };
        g.weekdays = { { u"sunday"_qs, 1 },    { u"monday"_qs, 2 },   { u"tuesday"_qs, 3 },
                       { u"wednesday"_qs, 4 }, { u"thursday"_qs, 5 }, { u"friday"_qs, 6 },
                       { u"saturday"_qs, 7 } };
        // Short names are ordinary words too ("sat", "sun", "wed"): only after a marker.
        g.weekdaysAfterMarker
            = { { u"sun"_qs, 1 }, { u"mon"_qs, 2 }, { u"tue"_qs, 3 },  { u"tues"_qs, 3 },
                { u"wed"_qs, 4 }, { u"thu"_qs, 5 }, { u"thur"_qs, 5 }, { u"thurs"_qs, 5 },
                { u"fri"_qs, 6 }, { u"sat"_qs, 7 } };
        g.weekdayPrefixes = { { u"next"_qs, WeekMarker::coming }, { u"on"_qs, WeekMarker::none } };
        g.months = { { u"jan"_qs, 1 },       { u"january"_qs, 1 },  { u"feb"_qs, 2 },
                     { u"february"_qs, 2 },  { u"mar"_qs, 3 },      { u"march"_qs, 3 },
                     { u"apr"_qs, 4 },       { u"april"_qs, 4 },    { u"may"_qs, 5 },
                     { u"jun"_qs, 6 },       { u"june"_qs, 6 },     { u"jul"_qs, 7 },
                     { u"july"_qs, 7 },      { u"aug"_qs, 8 },      { u"august"_qs, 8 },
                     { u"sep"_qs, 9 },       { u"sept"_qs, 9 },     { u"september"_qs, 9 },
                     { u"oct"_qs, 10 },      { u"october"_qs, 10 }, { u"nov"_qs, 11 },
                     { u"november"_qs, 11 }, { u"dec"_qs, 12 },     { u"december"_qs, 12 } };
        g.monthDayForms
            = { uR"(%M\.?\s+%D(?:st|nd|rd|th)?)"_qs, uR"(%D(?:st|nd|rd|th)?\s+%M\.?)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        // Only what carries am/pm or a colon is a time ("at 5", "noon" and "tonight" are not).
        g.timeForms
            = { uR"(\d{1,2}(?::\d{2})?\s*(?:a\.?m\.?|p\.?m\.?))"_qs, uR"(\d{1,2}:\d{2})"_qs };
        g.connectors = { u"at"_qs };
        g.meridiem = true;
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:on\s+)?)"_qs;
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
