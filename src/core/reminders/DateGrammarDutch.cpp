// Dutch dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Builds one Grammar of Dutch words and regex pieces on the first call and returns the same object
// by reference on every later one. Day, weekday, month and period words come from LanguageTables,
// while patterns and joins are written here.
const Grammar &dutch()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::dutch();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = words(t.weekdays);
        g.weekdayPrefixes = { { u"volgende"_qs, WeekMarker::coming } };
        g.months = words(t.months);
        g.monthDayForms = { uR"(%D\.?\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}(?::\d{2})?\s*uur)"_qs, uR"(\d{1,2}:\d{2})"_qs,
                        uR"(half\s+\d{1,2})"_qs };
        g.connectors = { u"om"_qs };
        g.periodsBefore = t.periods;
        g.periodsAfter = t.periods; // "om 8 uur 's avonds"
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        // Needs at least one blank, unlike dateTimeJoin, so the digits of a time and of a
        // following day cannot run together.
        g.timeDateJoin = uR"(\s*,?\s+(?:op\s+)?)"_qs;
        g.halfBefore = { u"half"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
