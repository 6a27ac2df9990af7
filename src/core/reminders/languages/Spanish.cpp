// Spanish: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &spanishAccents()
{
    static const QStringList letters
        = composedList({ u"ñ"_qs, u"á"_qs, u"í"_qs, u"ó"_qs, u"ú"_qs });
    return letters;
}

const QStringList &spanishSignals()
{
    static const QStringList words = composedList({
        u"mañana"_qs,     u"pasado mañana"_qs, u"hoy"_qs,       u"ayer"_qs,      u"lunes"_qs,
        u"martes"_qs,     u"miércoles"_qs,     u"jueves"_qs,    u"viernes"_qs,   u"sábado"_qs,
        u"domingo"_qs,    u"a las"_qs,         u"tarde"_qs,     u"noche"_qs,     u"recuerda"_qs,
        u"acuérdate"_qs,  u"olvides"_qs,       u"enero"_qs,     u"febrero"_qs,   u"marzo"_qs,
        u"abril"_qs,      u"mayo"_qs,          u"junio"_qs,     u"julio"_qs,     u"agosto"_qs,
        u"septiembre"_qs, u"octubre"_qs,       u"noviembre"_qs, u"diciembre"_qs,
    });
    return words;
}

// Also in the month alternation that German, French and Spanish dates share.
const QList<NamedNumber> &spanishMonths()
{
    static const QList<NamedNumber> months
        = { { u"enero"_qs, 1 },    { u"febrero"_qs, 2 },    { u"marzo"_qs, 3 },
            { u"abril"_qs, 4 },    { u"mayo"_qs, 5 },       { u"junio"_qs, 6 },
            { u"julio"_qs, 7 },    { u"agosto"_qs, 8 },     { u"septiembre"_qs, 9 },
            { u"octubre"_qs, 10 }, { u"noviembre"_qs, 11 }, { u"diciembre"_qs, 12 } };
    return months;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays
        = { { u"hoy"_qs, 0 }, { u"mañana"_qs, 1 }, { u"pasado mañana"_qs, 2 }, { u"ayer"_qs, -1 } };
    t.nextMarkers = { { .marker = u"el próximo "_qs } };
    t.weekdays
        = { { u"lunes"_qs, 2 },   { u"martes"_qs, 3 }, { u"miércoles"_qs, 4 }, { u"jueves"_qs, 5 },
            { u"viernes"_qs, 6 }, { u"sábado"_qs, 7 }, { u"domingo"_qs, 1 } };
    t.months = spanishMonths();
    t.periods = {
        { u"mañana"_qs, PeriodRule::keep },
        { u"tarde"_qs, PeriodRule::afternoon },
        { u"noche"_qs, PeriodRule::night },
    };

    t.numericDate = NumericDates::dayFirstForms();
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\s+de\s+)"_qs, sharedMonthAlternation(),
                                     uR"((?:el\s+próximo\s+)?)"_qs, QString());
    // The "h" must not run on into a letter ("5 horas" is the hour 5 alone).
    t.timePattern = uR"((?:\d{1,2}:\d{2}|\d{1,2}(?::\d{2})?(?:\s*(?:h(?!\p{L})|y media))?))"_qs;
    // After "a las" a dot stands for the colon ("a las 18.30").
    t.fullPattern = u"^("_qs + t.datePattern
        + uR"()\s*(?:a las\s+(\d{1,2}\.\d{2}(?!\d))|(?:a las\s+)?()"_qs + t.timePattern
        + uR"())(?:\s+de la\s+()"_qs + alternationOf(t.periods) + u"))?"_qs;
    t.dateGroups = { 1 };
    t.timeGroups = { 2, 3 };
    t.periodGroup = 4;
    t.verbs = { u"recuérdame"_qs, u"recuerda"_qs, u"no olvides"_qs, u"acuérdate de"_qs,
                u"acuérdate"_qs };

    t.timeReading = TimeReading::spanishType;
    t.halfWord = u"y media"_qs;

    // Quantities (everyday phrasing)
    t.units = sharedUnits() + QStringList { u"kilo"_qs,  u"kilos"_qs,  u"gramo"_qs, u"gramos"_qs,
                                            u"litro"_qs, u"litros"_qs, u"metro"_qs, u"metros"_qs,
                                            u"euro"_qs,  u"euros"_qs };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdayPrefixes = { { u"el próximo"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\s+de\s+%M)"_qs, uR"(%M\s+%D)"_qs };
    g.relativeMonths = { { u"mes que viene"_qs, 1 },
                         { u"próximo mes"_qs, 1 },
                         { u"mes próximo"_qs, 1 },
                         { u"siguiente mes"_qs, 1 } };
    g.relativeMonthForms
        = { uR"(el\s+(?:día\s+)?%D\s+del\s+%R)"_qs, uR"((?:el\s+)?%R,?\s+el\s+(?:día\s+)?%D)"_qs };
    g.numberLabels = { u"versión"_qs, u"capítulo"_qs, u"página"_qs, u"sección"_qs, u"sala"_qs };
    g.dayOfMonthForms = {
        uR"(el\s+(?:día\s+)?%D(?!\s*(?:de\s|por|sobre|veces|%|€|\$|h(?!\p{L})|a\s+\d|[.,:]\d)))"_qs
    };

    g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*y media)"_qs };
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "a las 18.30"
    g.connectors = { u"a las"_qs, u"a la"_qs };
    // The parser's pattern holds the "de la" before its words; here it is part of the word.
    g.periodsAfter = affixed(t.periods, u"de la "_qs);
    g.timeDateJoin = uR"(\s*,?\s+)"_qs;

    // Time of day (everyday phrasing)
    g.namedTimes = {
        { u"al mediodía"_qs, 12 },       { u"a mediodía"_qs, 12 },      { u"mediodía"_qs, 12 },
        { u"a medianoche"_qs, 0, 0, 1 }, { u"medianoche"_qs, 0, 0, 1 },
    };
    g.dayParts = {
        { u"esta noche"_qs, 0, PeriodRule::night, 21 },
        { u"esta mañana"_qs, 0, PeriodRule::keep, 9 },
        { u"esta tarde"_qs, 0, PeriodRule::afternoon, 16 },
    };
    g.partsAfterDay = {
        { u"por la mañana"_qs, 0, PeriodRule::keep, 9 },
        { u"en la mañana"_qs, 0, PeriodRule::keep, 9 },
        { u"por la tarde"_qs, 0, PeriodRule::afternoon, 16 },
        { u"en la tarde"_qs, 0, PeriodRule::afternoon, 16 },
        { u"por la noche"_qs, 0, PeriodRule::night, 21 },
        { u"en la noche"_qs, 0, PeriodRule::night, 21 },
    };
}

} // namespace

const FamilyRules spanish { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
