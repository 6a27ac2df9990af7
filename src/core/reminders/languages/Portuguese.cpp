// Portuguese: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &portugueseSignals()
{
    static const QStringList words = composedList({
        u"às"_qs,           u"amanhã"_qs,        u"hoje"_qs,        u"ontem"_qs,
        u"não"_qs,          u"segunda-feira"_qs, u"terça-feira"_qs, u"quarta-feira"_qs,
        u"quinta-feira"_qs, u"sexta-feira"_qs,   u"noite"_qs,       u"da manhã"_qs,
        u"da tarde"_qs,     u"lembra"_qs,        u"esqueça"_qs,     u"janeiro"_qs,
        u"fevereiro"_qs,    u"março"_qs,         u"maio"_qs,        u"junho"_qs,
        u"julho"_qs,        u"setembro"_qs,      u"outubro"_qs,     u"novembro"_qs,
        u"dezembro"_qs,
    });
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays = {
        { u"hoje"_qs, 0 }, { u"amanhã"_qs, 1 }, { u"depois de amanhã"_qs, 2 }, { u"ontem"_qs, -1 }
    };
    t.nextMarkers = { { .marker = u"próxima "_qs } };
    t.weekdays = { { u"segunda-feira"_qs, 2 }, { u"terça-feira"_qs, 3 }, { u"quarta-feira"_qs, 4 },
                   { u"quinta-feira"_qs, 5 },  { u"sexta-feira"_qs, 6 }, { u"sábado"_qs, 7 },
                   { u"domingo"_qs, 1 } };
    t.months = { { u"janeiro"_qs, 1 },  { u"fevereiro"_qs, 2 }, { u"março"_qs, 3 },
                 { u"abril"_qs, 4 },    { u"maio"_qs, 5 },      { u"junho"_qs, 6 },
                 { u"julho"_qs, 7 },    { u"agosto"_qs, 8 },    { u"setembro"_qs, 9 },
                 { u"outubro"_qs, 10 }, { u"novembro"_qs, 11 }, { u"dezembro"_qs, 12 } };
    t.periods = {
        { u"manhã"_qs, PeriodRule::keep },
        { u"tarde"_qs, PeriodRule::afternoon },
        { u"noite"_qs, PeriodRule::night },
    };

    t.numericDate = NumericDates::dayFirstForms();
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\s+de\s+)"_qs, alternationOf(t.months),
                                     uR"((?:próxima\s+)?)"_qs, QString());
    // The "h" must not run on into a letter.
    t.timePattern = uR"((?:\d{1,2}:\d{2}|\d{1,2}(?::\d{2})?(?:\s*(?:h(?!\p{L})|e meia))?))"_qs;
    // After "às" a dot stands for the colon ("às 18.30").
    t.fullPattern = u"^("_qs + t.datePattern
        + uR"()\s*(?:às\s+(\d{1,2}\.\d{2}(?!\d))|(?:às\s+)?()"_qs + t.timePattern
        + uR"())(?:\s+da\s+()"_qs + alternationOf(t.periods) + u"))?"_qs;
    t.dateGroups = { 1 };
    t.timeGroups = { 2, 3 };
    t.periodGroup = 4;
    t.verbs = { u"lembra-me"_qs,       u"lembra"_qs,         u"não te esqueças de"_qs,
                u"não te esqueças"_qs, u"não esqueça de"_qs, u"não esqueça"_qs };

    t.timeReading = TimeReading::spanishType;
    t.halfWord = u"e meia"_qs;

    // Quantities (everyday phrasing)
    t.units = sharedUnits() + QStringList { u"quilo"_qs, u"quilos"_qs, u"grama"_qs, u"gramas"_qs,
                                            u"litro"_qs, u"litros"_qs, u"metro"_qs, u"metros"_qs,
                                            u"euro"_qs,  u"euros"_qs,  u"reais"_qs };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdayPrefixes
        = { { u"próxima"_qs, WeekMarker::coming }, { u"próximo"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\s+de\s+%M)"_qs, uR"(%M\s+%D)"_qs };
    g.relativeMonths = { { u"mês que vem"_qs, 1 }, { u"próximo mês"_qs, 1 } };
    g.relativeMonthForms
        = { uR"((?:no\s+)?dia\s+%D\s+do\s+%R)"_qs, uR"((?:no\s+)?%R,?\s+(?:no\s+)?dia\s+%D)"_qs };
    g.numberLabels = { u"versão"_qs, u"capítulo"_qs, u"página"_qs, u"seção"_qs, u"sala"_qs };
    g.dayOfMonthForms
        = { uR"((?:no\s+)?dia\s+%D(?!\s*(?:de\s|por|%|€|\$|h(?!\p{L})|a\s+\d|[.,:]\d)))"_qs };

    g.timeForms = { uR"(\d{1,2}:\d{2})"_qs, uR"(\d{1,2}\s*h)"_qs, uR"(\d{1,2}\s*e meia)"_qs };
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "às 18.30"
    g.connectors = { u"às"_qs };
    // The parser's pattern holds the "da" before its words; here it is part of the word.
    g.periodsAfter = affixed(t.periods, u"da "_qs);
    g.timeDateJoin = uR"(\s*,?\s+)"_qs;

    // Time of day (everyday phrasing)
    g.namedTimes = {
        { u"ao meio-dia"_qs, 12 },
        { u"meio-dia"_qs, 12 },
        { u"à meia-noite"_qs, 0, 0, 1 },
        { u"meia-noite"_qs, 0, 0, 1 },
    };
    g.dayParts = {
        { u"esta noite"_qs, 0, PeriodRule::night, 21 },
        { u"logo à noite"_qs, 0, PeriodRule::night, 21 },
        { u"esta manhã"_qs, 0, PeriodRule::keep, 9 },
        { u"esta tarde"_qs, 0, PeriodRule::afternoon, 15 },
    };
    g.partsAfterDay = {
        { u"de manhã"_qs, 0, PeriodRule::keep, 9 },
        { u"pela manhã"_qs, 0, PeriodRule::keep, 9 },
        { u"à tarde"_qs, 0, PeriodRule::afternoon, 15 },
        { u"de tarde"_qs, 0, PeriodRule::afternoon, 15 },
        { u"à noite"_qs, 0, PeriodRule::night, 21 },
        { u"de noite"_qs, 0, PeriodRule::night, 21 },
    };
}

} // namespace

const FamilyRules portuguese { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
