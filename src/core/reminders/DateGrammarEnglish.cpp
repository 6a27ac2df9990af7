// English dates and times for the pattern date detector. English is also tried on texts of
// every other language.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &english()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::english();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = { { u"sunday"_qs, 1 },    { u"monday"_qs, 2 },   { u"tuesday"_qs, 3 },
                       { u"wednesday"_qs, 4 }, { u"thursday"_qs, 5 }, { u"friday"_qs, 6 },
                       { u"saturday"_qs, 7 } };
        // Short names are ordinary words too ("sat", "sun", "wed"): only after a marker.
        g.weekdaysAfterMarker = words(t.weekdays)
            + QList<Word> { { u"tues"_qs, 3 }, { u"thur"_qs, 5 }, { u"thurs"_qs, 5 } };
        g.weekdayPrefixes = { { u"next"_qs, WeekMarker::coming }, { u"on"_qs, WeekMarker::none } };
        // The parser finds a month by the short name it holds; here whole names are words too.
        g.months = words(t.months)
            + QList<Word> { { u"january"_qs, 1 },  { u"february"_qs, 2 },  { u"march"_qs, 3 },
                            { u"april"_qs, 4 },    { u"june"_qs, 6 },      { u"july"_qs, 7 },
                            { u"august"_qs, 8 },   { u"sept"_qs, 9 },      { u"september"_qs, 9 },
                            { u"october"_qs, 10 }, { u"november"_qs, 11 }, { u"december"_qs, 12 } };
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
