// Danish, Norwegian and Swedish dates and times for the pattern date detector (one grammar).

#include "reminders/DateGrammar.h"

namespace DateGrammar {

const Grammar &scandinavian()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::scandinavian();
        Grammar g;
        g.dayWords = words(t.relativeDays);
        g.weekdays = words(t.weekdays);
        g.weekdayPrefixes = { { u"næste"_qs, WeekMarker::coming },
                              { u"neste"_qs, WeekMarker::coming },
                              { u"nästa"_qs, WeekMarker::coming } };
        g.months = words(t.months);
        g.monthDayForms = { uR"(%D\.?\s*%M)"_qs };
        g.yearMonthDay = uR"(\d{4}[-/]\d{1,2}[-/]\d{1,2})"_qs;

        g.timeForms = { uR"(\d{1,2}:\d{2})"_qs,
                        uR"((?:kl\.?|klokka|klockan|klokken)\s*\d{1,2}(?::\d{2})?)"_qs,
                        uR"(halv\s+\d{1,2})"_qs };
        g.timeWords = { u"kl"_qs, u"klokka"_qs, u"klockan"_qs, u"klokken"_qs };
        g.periodsBefore = t.periods;
        // After a time only the "i …" forms: a bare "morgen" there is rather "i morgen".
        for (const Period &period : t.periods) {
            if (period.word.startsWith(u"i "_qs))
                g.periodsAfter.append(period);
        }
        g.dateTimeJoin = uR"(\s*,?\s*)"_qs;
        g.timeDateJoin = uR"(\s*,?\s+(?:på\s+)?)"_qs;
        g.halfBefore = { u"halv"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
