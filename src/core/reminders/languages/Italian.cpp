// Italian: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

// The list is built on the first call, and later calls return a reference to the same object.
// "marzo" and "agosto" are missing from the months because Spanish spells them the same way, so
// they could not tell the two apart.
const QStringList &italianSignals()
{
    static const QStringList words = composedList({
        u"alle"_qs, u"domani"_qs, u"oggi"_qs, u"ieri"_qs, u"lunedì"_qs, u"martedì"_qs,
        u"mercoledì"_qs, u"giovedì"_qs, u"venerdì"_qs, u"sabato"_qs, u"domenica"_qs, u"mezza"_qs,
        u"ricordami"_qs, u"dimenticare"_qs, u"di sera"_qs, u"di mattina"_qs, u"del pomeriggio"_qs,
        u"di notte"_qs, u"gennaio"_qs, u"febbraio"_qs, u"maggio"_qs, u"giugno"_qs, u"luglio"_qs,
        u"settembre"_qs, u"ottobre"_qs, u"novembre"_qs, u"dicembre"_qs,
        // Time of day (everyday phrasing)
        u"stasera"_qs, u"stamattina"_qs, u"stanotte"_qs, u"mezzogiorno"_qs, u"pomeriggio"_qs,
        u"aprile"_qs, // "il 3 aprile"
    });
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays
        = { { u"oggi"_qs, 0 }, { u"domani"_qs, 1 }, { u"dopodomani"_qs, 2 }, { u"ieri"_qs, -1 } };
    t.nextMarkers = { { .marker = u"prossimo"_qs, .atEnd = true, .trimsRest = true } };
    // Days count from Sunday as 1 to Saturday as 7, whatever the order of the entries, so "lunedì"
    // is 2.
    t.weekdays = { { u"lunedì"_qs, 2 },  { u"martedì"_qs, 3 }, { u"mercoledì"_qs, 4 },
                   { u"giovedì"_qs, 5 }, { u"venerdì"_qs, 6 }, { u"sabato"_qs, 7 },
                   { u"domenica"_qs, 1 } };
    t.months = { { u"gennaio"_qs, 1 },  { u"febbraio"_qs, 2 },  { u"marzo"_qs, 3 },
                 { u"aprile"_qs, 4 },   { u"maggio"_qs, 5 },    { u"giugno"_qs, 6 },
                 { u"luglio"_qs, 7 },   { u"agosto"_qs, 8 },    { u"settembre"_qs, 9 },
                 { u"ottobre"_qs, 10 }, { u"novembre"_qs, 11 }, { u"dicembre"_qs, 12 } };
    t.periods = {
        { u"di mattina"_qs, PeriodRule::keep },
        { u"del pomeriggio"_qs, PeriodRule::afternoon },
        { u"di sera"_qs, PeriodRule::evening },
        { u"di notte"_qs, PeriodRule::night },
    };

    t.numericDate = NumericDates::dayFirstForms();
    // Needs `t.months` filled first. Italian passes its own month names here, not the shared
    // alternation, and "prossimo" as an optional ending, since it follows the weekday: "lunedì
    // prossimo".
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\s*)"_qs, alternationOf(t.months), QString(),
                                     uR"((?:\s+prossimo)?)"_qs);
    // The "h" must not run on into a letter.
    t.timePattern = uR"((?:\d{1,2}:\d{2}|\d{1,2}(?::\d{2})?(?:\s*(?:e mezza|h(?!\p{L})))?))"_qs;
    // After "alle" a dot stands for the colon ("alle 18.30").
    t.fullPattern = u"^("_qs + t.datePattern
        + uR"()\s*(?:alle\s+(\d{1,2}\.\d{2}(?!\d))|(?:alle\s+)?()"_qs + t.timePattern
        + uR"())(?:\s+()"_qs + alternationOf(t.periods) + u"))?"_qs;
    // Group numbers follow the brackets of `fullPattern`: 1 date, 2 dotted time after "alle", 3
    // other time, 4 period. Groups 2 and 3 are alternatives, so one match fills just one of them.
    // The dotted one is tried first, or "alle 18.30" would stop at "18". A capturing bracket added
    // to `datePattern` or `timePattern` would shift the later numbers.
    t.dateGroups = { 1 };
    t.timeGroups = { 2, 3 };
    t.periodGroup = 4;
    t.verbs = { u"ricordami"_qs, u"ricorda"_qs, u"non dimenticare"_qs };

    t.timeReading = TimeReading::italian;
    // Must stay spelled as in `timePattern`, which accepts these words after the hour: "3 e mezza"
    // is 3:30.
    t.halfWord = u"e mezza"_qs;

    // Quantities (everyday phrasing)
    t.units = sharedUnits() + QStringList { u"chilo"_qs, u"chili"_qs, u"grammo"_qs, u"grammi"_qs,
                                            u"etto"_qs,  u"etti"_qs,  u"litro"_qs,  u"litri"_qs,
                                            u"metro"_qs, u"metri"_qs, u"euro"_qs };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdaySuffixes = { { u"prossimo"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\s*%M)"_qs, uR"(%M\s+%D)"_qs };
    g.relativeMonths = { { u"mese prossimo"_qs, 1 }, { u"prossimo mese"_qs, 1 } };
    // Covers "il 3 del mese prossimo" and "il mese prossimo, il 3".
    g.relativeMonthForms = { uR"(il\s+%D\s+del\s+%R)"_qs, uR"((?:il\s+)?%R,?\s+il\s+%D)"_qs };
    g.numberLabels = { u"versione"_qs, u"capitolo"_qs, u"pagina"_qs, u"sezione"_qs, u"stanza"_qs };
    // "il 3" alone is a day. The lookahead refuses a month date ("il 3 aprile"), a share ("il 3 su
    // 10"), a percentage, a price, an hour, and a decimal or clock time ("il 3,5", "il 3:30").
    g.dayOfMonthForms
        = { uR"(il\s+%D(?!\s*(?:%M|per|su|volte|%|€|\$|h(?!\p{L})|a\s+\d|[.,:]\d)))"_qs };

    // Unlike the parser's `timePattern`, no form here takes a number on its own.
    g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e mezza)"_qs };
    // The lookahead stops a partial match: in "3,5" the "3" is refused because ",5" follows.
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "alle 18.30"
    g.connectors = { u"alle"_qs };
    g.periodsAfter = t.periods;
    g.timeDateJoin = uR"(\s*,?\s+)"_qs;

    // Time of day (everyday phrasing)
    g.namedTimes = {
        { u"a mezzogiorno"_qs, 12 },
        { u"mezzogiorno"_qs, 12 },
        { u"a mezzanotte"_qs, 0, 0, 1 },
        { u"mezzanotte"_qs, 0, 0, 1 },
    };
    g.dayParts = {
        { u"stasera"_qs, 0, PeriodRule::evening, 20 },
        { u"stamattina"_qs, 0, PeriodRule::keep, 9 },
        { u"stamani"_qs, 0, PeriodRule::keep, 9 },
        { u"stanotte"_qs, 0, PeriodRule::night, 22 },
        { u"oggi pomeriggio"_qs, 0, PeriodRule::afternoon, 15 },
    };
    // These words follow a day, as in "domani mattina". The last number is an hour on the 24-hour
    // clock, and "sera" and "notte" use the same ones as "stasera" and "stanotte" above.
    g.partsAfterDay = {
        { u"mattina"_qs, 0, PeriodRule::keep, 9 },
        { u"pomeriggio"_qs, 0, PeriodRule::afternoon, 15 },
        { u"sera"_qs, 0, PeriodRule::evening, 20 },
        { u"notte"_qs, 0, PeriodRule::night, 22 },
    };
}

} // namespace

// Both functions are local to this file, so other code reaches them through these pointers. The
// phrase rules come first, as the detector's function takes them as input.
const FamilyRules italian { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
