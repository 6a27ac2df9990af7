// German dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Builds the German Grammar on the first call and keeps it until the program ends, so callers can
// hold on to the reference. Words come from LanguageTables; the regex pieces are written here.
const Grammar &german()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::german();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = words(t.weekdays);
        g.weekdayPrefixes = { { u"nächsten"_qs, WeekMarker::coming } };
        g.months = words(t.months);
        // The first form needs the dot, as in "3. Mai"; the second has the month first, as in "Mai
        // 3".
        g.monthDayForms = { uR"(%D\.\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}(?::\d{2})?\s*uhr)"_qs, uR"(\d{1,2}:\d{2})"_qs,
                        uR"(halb\s+\d{1,2})"_qs };
        g.connectors = { u"um"_qs };
        g.periodsBefore = t.periods;
        g.periodsAfter = t.periods; // "um 3 Uhr nachmittags"
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:am\s+)?)"_qs;
        g.halfBefore = { u"halb"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
