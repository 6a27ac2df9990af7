// Dutch: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &dutchSignals()
{
    static const QStringList words = composedList({
        u"uur"_qs,
        u"half"_qs,
        u"vandaag"_qs,
        u"overmorgen"_qs,
        u"gisteren"_qs,
        u"maart"_qs,
        u"maandag"_qs,
        u"dinsdag"_qs,
        u"woensdag"_qs,
        u"donderdag"_qs,
        u"vrijdag"_qs,
        u"zaterdag"_qs,
        u"zondag"_qs,
        u"vanavond"_qs,
        u"vannacht"_qs,
        u"vanmiddag"_qs,
        u"vanmorgen"_qs,
        u"volgende"_qs,
        u"vergeet"_qs,
        u"herinner"_qs,
        // Time of day (everyday phrasing)
        u"kwart"_qs,
        u"vanochtend"_qs,
        u"middernacht"_qs,
    });
    return words;
}

// Words no Scandinavian language has, which outweigh the Scandinavian day words that Dutch shares
// ("overmorgen om 10 uur").
const QStringList &dutchOnlySignals()
{
    static const QStringList words = composedList({ u"uur"_qs });
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays = {
        { u"vandaag"_qs, 0 }, { u"morgen"_qs, 1 }, { u"overmorgen"_qs, 2 }, { u"gisteren"_qs, -1 }
    };
    t.nextMarkers = { { .marker = u"volgende "_qs } };
    t.weekdays = { { u"maandag"_qs, 2 },   { u"dinsdag"_qs, 3 }, { u"woensdag"_qs, 4 },
                   { u"donderdag"_qs, 5 }, { u"vrijdag"_qs, 6 }, { u"zaterdag"_qs, 7 },
                   { u"zondag"_qs, 1 } };
    t.months = { { u"januari"_qs, 1 },  { u"februari"_qs, 2 },  { u"maart"_qs, 3 },
                 { u"april"_qs, 4 },    { u"mei"_qs, 5 },       { u"juni"_qs, 6 },
                 { u"juli"_qs, 7 },     { u"augustus"_qs, 8 },  { u"september"_qs, 9 },
                 { u"oktober"_qs, 10 }, { u"november"_qs, 11 }, { u"december"_qs, 12 } };
    t.periods = {
        { u"'s morgens"_qs, PeriodRule::keep },
        { u"'s ochtends"_qs, PeriodRule::keep },
        { u"vanmorgen"_qs, PeriodRule::keep },
        // "'s middags" and "vanmiddag" mean the afternoon: "vanmiddag 3 uur" is 15:00.
        { u"'s middags"_qs, PeriodRule::afternoon },
        { u"vanmiddag"_qs, PeriodRule::afternoon },
        { u"'s avonds"_qs, PeriodRule::evening },
        { u"vanavond"_qs, PeriodRule::evening },
        { u"'s nachts"_qs, PeriodRule::night },
        { u"vannacht"_qs, PeriodRule::night },
    };

    t.numericDate = NumericDates::dayFirstForms();
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\.?\s*)"_qs, alternationOf(t.months),
                                     uR"((?:volgende\s+)?)"_qs, QString());
    // "18.45 uur": the dot stands for the colon.
    t.timePattern = uR"((?:\d{1,2}:\d{2}|\d{1,2}(?:[:.]\d{2})?\s*uur|half\s+\d{1,2}))"_qs;
    t.fullPattern = u"^("_qs + t.datePattern + uR"()\s*()"_qs + alternationOf(t.periods) + u"?"_qs
        + uR"()?\s*(?:om\s+)?()"_qs + t.timePattern + u")"_qs;
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    t.verbs
        = { u"vergeet niet"_qs, u"vergeet"_qs, u"herinner me"_qs, u"denk eraan"_qs, u"onthoud"_qs };

    t.timeReading = TimeReading::germanType;
    t.halfWord = u"half "_qs;
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdayPrefixes = { { u"volgende"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\.?\s*%M)"_qs, uR"(%M\s+%D)"_qs };
    g.relativeMonths = { { u"volgende maand"_qs, 1 } };
    g.relativeMonthForms = { uR"(%R,?\s+op\s+(?:de\s+)?%D(?:e|ste)?)"_qs,
                             uR"((?:op\s+)?de\s+%D(?:e|ste)\s+van\s+%R)"_qs };
    // An ordinal only: "de 3 beste" holds no day.
    g.numberLabels = { u"versie"_qs, u"hoofdstuk"_qs, u"pagina"_qs, u"kamer"_qs };
    g.dayOfMonthForms = { uR"(de\s+%D(?:e|ste)(?!\s*%M))"_qs };

    g.timeForms
        = { uR"(\d{1,2}(?::\d{2})?\s*uur)"_qs, uR"(\d{1,2}:\d{2})"_qs, uR"(half\s+\d{1,2})"_qs };
    g.connectors = { u"om"_qs };
    g.periodsBefore = t.periods;
    g.periodsAfter = t.periods; // "om 8 uur 's avonds"
    g.timeDateJoin = uR"(\s*,?\s+(?:op\s+)?)"_qs;

    // Time of day (everyday phrasing)
    g.timeForms.append(uR"(\d{1,2}\.\d{2}\s*uur)"_qs); // "18.45 uur"
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "om 8", "om 18.45"
    // No noon word: "middag" is the afternoon ("'s middags").
    g.namedTimes = { { u"middernacht"_qs, 0, 0, 1 } };
    g.hourWords = { { u"een"_qs, 1 },    { u"één"_qs, 1 },   { u"twee"_qs, 2 },  { u"drie"_qs, 3 },
                    { u"vier"_qs, 4 },   { u"vijf"_qs, 5 },  { u"zes"_qs, 6 },   { u"zeven"_qs, 7 },
                    { u"acht"_qs, 8 },   { u"negen"_qs, 9 }, { u"tien"_qs, 10 }, { u"elf"_qs, 11 },
                    { u"twaalf"_qs, 12 } };
    g.wordTimes = {
        { u"half %H"_qs, -1, 30 },
        { u"kwart over %H"_qs, 0, 15 },
        { u"kwart voor %H"_qs, -1, 45 },
        { u"%H uur"_qs, 0, 0 },
    };
    g.dayParts = {
        { u"vanavond"_qs, 0, PeriodRule::evening, 20 },
        { u"vanochtend"_qs, 0, PeriodRule::keep, 9 },
        { u"vanmorgen"_qs, 0, PeriodRule::keep, 9 },
        { u"vanmiddag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"vannacht"_qs, 0, PeriodRule::night, 23 },
        { u"morgenochtend"_qs, 1, PeriodRule::keep, 9 },
        { u"morgenvroeg"_qs, 1, PeriodRule::keep, 8 },
        { u"morgenmiddag"_qs, 1, PeriodRule::afternoon, 15 },
        { u"morgenavond"_qs, 1, PeriodRule::evening, 20 },
    };
    g.partsAfterDay = {
        { u"ochtend"_qs, 0, PeriodRule::keep, 9 },      { u"vroeg"_qs, 0, PeriodRule::keep, 8 },
        { u"middag"_qs, 0, PeriodRule::afternoon, 15 }, { u"avond"_qs, 0, PeriodRule::evening, 20 },
        { u"nacht"_qs, 0, PeriodRule::night, 23 },
    };
}

} // namespace

const FamilyRules dutch { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
