// Italian dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Sets up the Italian Grammar once and returns the same object on each call, with its day, month
// and period words from LanguageTables and the time patterns and joins written here.
const Grammar &italian()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::italian();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = words(t.weekdays);
        g.weekdaySuffixes = { { u"prossimo"_qs, WeekMarker::coming } };
        g.months = words(t.months);
        g.monthDayForms = { uR"(%D\s*%M)"_qs, uR"(%M\s+%D)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e mezza)"_qs };
        // Digits alone, which timeForms does not take: its patterns need a colon, an "h" or "e
        // mezza".
        g.bareHour = uR"(\d{1,2})"_qs;
        g.connectors = { u"alle"_qs };
        g.periodsAfter = t.periods;
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+)"_qs;
        g.halfAfter = { u"e mezza"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
