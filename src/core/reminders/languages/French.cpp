// French: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &frenchAccents()
{
    static const QStringList letters
        = composedList({ u"à"_qs, u"ç"_qs, u"è"_qs, u"ê"_qs, u"ë"_qs, u"î"_qs, u"ï"_qs, u"ô"_qs,
                         u"û"_qs, u"ù"_qs });
    return letters;
}

const QStringList &frenchSignals()
{
    static const QStringList words = composedList({
        u"demain"_qs,
        u"aujourd"_qs,
        u"lundi"_qs,
        u"mardi"_qs,
        u"mercredi"_qs,
        u"jeudi"_qs,
        u"vendredi"_qs,
        u"samedi"_qs,
        u"dimanche"_qs,
        u"matin"_qs,
        u"après-midi"_qs,
        u"soir"_qs,
        u"nuit"_qs,
        u"heures"_qs,
        u"rappelle"_qs,
        u"n'oublie"_qs,
        u"pense"_qs,
        // Month names no language checked before French shares ("le 3 avril").
        u"janvier"_qs,
        u"avril"_qs,
        u"juillet"_qs,
        u"septembre"_qs,
        u"octobre"_qs,
    });
    return words;
}

// Also in the month alternation that German, French and Spanish dates share.
const QList<NamedNumber> &frenchMonths()
{
    static const QList<NamedNumber> months
        = { { u"janvier"_qs, 1 },  { u"février"_qs, 2 },   { u"mars"_qs, 3 },
            { u"avril"_qs, 4 },    { u"mai"_qs, 5 },       { u"juin"_qs, 6 },
            { u"juillet"_qs, 7 },  { u"août"_qs, 8 },      { u"septembre"_qs, 9 },
            { u"octobre"_qs, 10 }, { u"novembre"_qs, 11 }, { u"décembre"_qs, 12 } };
    return months;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays = {
        { u"aujourd'hui"_qs, 0 }, { u"demain"_qs, 1 }, { u"après-demain"_qs, 2 }, { u"hier"_qs, -1 }
    };
    t.nextMarkers = { { .marker = u"prochain"_qs, .atEnd = true, .trimsRest = true } };
    t.weekdays
        = { { u"lundi"_qs, 2 },    { u"mardi"_qs, 3 },  { u"mercredi"_qs, 4 }, { u"jeudi"_qs, 5 },
            { u"vendredi"_qs, 6 }, { u"samedi"_qs, 7 }, { u"dimanche"_qs, 1 } };
    t.months = frenchMonths();
    t.periods = {
        { u"du matin"_qs, PeriodRule::keep },
        { u"de l'après-midi"_qs, PeriodRule::afternoon },
        { u"du soir"_qs, PeriodRule::evening },
    };

    t.numericDate = NumericDates::dayFirstForms();
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\s*)"_qs, sharedMonthAlternation(), QString(),
                                     uR"((?:\s+prochain)?)"_qs);
    // The "h" must not run on into a letter ("3hello" holds no time).
    t.timePattern
        = uR"((?:\d{1,2}:\d{2}|\d{1,2}h(?!\p{L})(?:\d{2})?(?:\s*(?:et demie|heures?))?))"_qs;
    t.fullPattern = u"^("_qs + t.datePattern + uR"()\s*(?:à\s+)?()"_qs + t.timePattern
        + uR"()(?:\s+()"_qs + alternationOf(t.periods) + u"))?"_qs;
    t.dateGroups = { 1 };
    t.timeGroups = { 2 };
    t.periodGroup = 3;
    t.verbs
        = { u"rappelle-moi"_qs, u"rappelle"_qs, u"n'oublie pas"_qs, u"pense à"_qs, u"pensez à"_qs };

    t.timeReading = TimeReading::french;
    t.halfWord = u"et demie"_qs;
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdaySuffixes = { { u"prochain"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\s*%M)"_qs, uR"(%M\s+%D)"_qs };
    g.monthDayForms.append(uR"(%Der\s+%M)"_qs); // "le 1er mars"
    g.relativeMonths = { { u"mois prochain"_qs, 1 }, { u"mois suivant"_qs, 1 } };
    g.relativeMonthForms
        = { uR"(le\s+%D(?:er)?\s+du\s+%R)"_qs, uR"((?:le\s+)?%R,?\s+le\s+%D(?:er)?)"_qs };
    // Not a quantity, an hour or a month date ("le 3 avril" is one date).
    g.numberLabels
        = { u"version"_qs, u"chapitre"_qs, u"page"_qs, u"section"_qs, u"salle"_qs, u"n°"_qs };
    g.dayOfMonthForms = {
        uR"(le\s+%D(?:er)?(?!\s*(?:%M|%|€|\$|h(?!\p{L})|heures?|pour|sur|fois|[àa]\s+\d|[.,:]\d)))"_qs
    };

    g.timeForms = { uR"(\d{1,2}h(?:\d{2}|\s*et demie)?)"_qs, uR"(\d{1,2}:\d{2})"_qs };
    g.connectors = { u"à"_qs };
    g.periodsAfter = t.periods;
    g.timeDateJoin = uR"(\s*,?\s+)"_qs;

    // Time of day (everyday phrasing)
    g.timeForms += { uR"(\d{1,2}\s+h(?:\s*\d{2})?)"_qs, uR"(\d{1,2}\s*heures?)"_qs }; // "à 8 h"
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "à 8", "à 18.30"
    g.namedTimes = { { u"midi"_qs, 12 }, { u"minuit"_qs, 0, 0, 1 } };
    g.dayParts = {
        { u"ce soir"_qs, 0, PeriodRule::evening, 20 },
        { u"ce matin"_qs, 0, PeriodRule::keep, 9 },
        { u"ce midi"_qs, 0, PeriodRule::bareHour, 12 },
        { u"cet après-midi"_qs, 0, PeriodRule::afternoon, 15 },
        { u"cette nuit"_qs, 0, PeriodRule::evening, 22 },
    };
    g.partsAfterDay = {
        { u"matin"_qs, 0, PeriodRule::keep, 9 },
        { u"midi"_qs, 0, PeriodRule::bareHour, 12 },
        { u"après-midi"_qs, 0, PeriodRule::afternoon, 15 },
        { u"soir"_qs, 0, PeriodRule::evening, 19 },
    };
}

} // namespace

const FamilyRules french { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
