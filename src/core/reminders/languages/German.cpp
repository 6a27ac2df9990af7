// German: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &germanSharpS()
{
    static const QStringList letters = composedList({ u"ß"_qs });
    return letters;
}

const QStringList &germanUmlauts()
{
    static const QStringList letters = composedList({ u"ä"_qs, u"ö"_qs, u"ü"_qs });
    return letters;
}

const QStringList &germanSignals()
{
    static const QStringList words = composedList({
        u"uhr"_qs,
        u"morgen"_qs,
        u"übermorgen"_qs,
        u"gestern"_qs,
        u"heute"_qs,
        u"montag"_qs,
        u"dienstag"_qs,
        u"mittwoch"_qs,
        u"donnerstag"_qs,
        u"freitag"_qs,
        u"samstag"_qs,
        u"sonntag"_qs,
        u"halb"_qs,
        u"erinnere"_qs,
        // Time of day (everyday phrasing)
        u"abend"_qs,
        u"mittag"_qs,
        u"viertel"_qs,
        u"mitternacht"_qs,
        // Month names that English does not share ("am 3. Oktober").
        u"januar"_qs,
        u"februar"_qs,
        u"oktober"_qs,
        u"dezember"_qs,
    });
    return words;
}

// Also in the month alternation that German, French and Spanish dates share.
const QList<NamedNumber> &germanMonths()
{
    static const QList<NamedNumber> months = {
        { u"januar"_qs, 1 },    { u"februar"_qs, 2 },  { u"märz"_qs, 3 },
        { u"maerz"_qs, 3 },     { u"april"_qs, 4 },    { u"mai"_qs, 5 },
        { u"juni"_qs, 6 },      { u"juli"_qs, 7 },     { u"august"_qs, 8 },
        { u"september"_qs, 9 }, { u"oktober"_qs, 10 }, { u"november"_qs, 11 },
        { u"dezember"_qs, 12 },
    };
    return months;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.relativeDays = {
        { u"heute"_qs, 0 }, { u"morgen"_qs, 1 }, { u"übermorgen"_qs, 2 }, { u"gestern"_qs, -1 }
    };
    t.nextMarkers = { { .marker = u"nächsten "_qs } };
    t.weekdays = { { u"montag"_qs, 2 },     { u"dienstag"_qs, 3 }, { u"mittwoch"_qs, 4 },
                   { u"donnerstag"_qs, 5 }, { u"freitag"_qs, 6 },  { u"samstag"_qs, 7 },
                   { u"sonntag"_qs, 1 } };
    t.months = germanMonths();
    t.periods = {
        { u"morgens"_qs, PeriodRule::keep },
        { u"am morgen"_qs, PeriodRule::keep },
        { u"vormittags"_qs, PeriodRule::keep },
        { u"am vormittag"_qs, PeriodRule::keep },
        // Noon: "mittags 1 Uhr" is one in the afternoon.
        { u"mittags"_qs, PeriodRule::bareHour },
        { u"am mittag"_qs, PeriodRule::bareHour },
        { u"nachmittags"_qs, PeriodRule::afternoon },
        { u"am nachmittag"_qs, PeriodRule::afternoon },
        { u"abends"_qs, PeriodRule::evening },
        { u"am abend"_qs, PeriodRule::evening },
        { u"nachts"_qs, PeriodRule::night },
        { u"in der nacht"_qs, PeriodRule::night },
    };

    t.numericDate = NumericDates::dayFirstForms();
    t.datePattern = latinDatePattern(t, uR"(\d{1,2}\.\s*)"_qs, sharedMonthAlternation(),
                                     uR"((?:nächsten\s+)?)"_qs, QString());
    // "18.45 Uhr": the dot stands for the colon.
    t.timePattern = uR"((?:\d{1,2}:\d{2}|\d{1,2}(?:[:.]\d{2})?\s*Uhr|halb\s+\d{1,2}))"_qs;
    t.fullPattern = u"^("_qs + t.datePattern + uR"()\s*()"_qs + alternationOf(t.periods) + u"?"_qs
        + uR"()?\s*(?:um\s+)?()"_qs + t.timePattern + u")"_qs;
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    t.verbs = { u"erinnere mich"_qs, u"erinnere"_qs, u"nicht vergessen"_qs, u"denk dran"_qs,
                u"denk daran"_qs };

    t.timeReading = TimeReading::germanType;
    t.halfWord = u"halb "_qs;
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdayPrefixes = { { u"nächsten"_qs, WeekMarker::coming } };
    g.monthDayForms = { uR"(%D\.\s*%M)"_qs, uR"(%M\s+%D)"_qs };
    g.relativeMonths = { { u"nächsten monat"_qs, 1 },
                         { u"nächster monat"_qs, 1 },
                         { u"kommenden monat"_qs, 1 },
                         { u"übernächsten monat"_qs, 2 } };
    g.relativeMonthForms = { uR"(%R,?\s+(?:am\s+)?%D\.)"_qs, uR"(am\s+%D\.\s+(?:des\s+)?%R)"_qs };
    // With the dot of the ordinal: "am 3 Uhr" is no day.
    g.numberLabels = { u"version"_qs, u"kapitel"_qs, u"seite"_qs, u"abschnitt"_qs,
                       u"nr"_qs,      u"zimmer"_qs,  u"raum"_qs,  u"punkt"_qs };
    g.dayOfMonthForms = { uR"((?:am|den|zum|bis zum)\s+%D\.(?!\s*%M|\d))"_qs };

    g.timeForms
        = { uR"(\d{1,2}(?::\d{2})?\s*uhr)"_qs, uR"(\d{1,2}:\d{2})"_qs, uR"(halb\s+\d{1,2})"_qs };
    g.connectors = { u"um"_qs };
    g.periodsBefore = t.periods;
    g.periodsAfter = t.periods; // "um 3 Uhr nachmittags"
    g.timeDateJoin = uR"(\s*,?\s+(?:am\s+)?)"_qs;

    // Time of day (everyday phrasing)
    g.timeForms.append(uR"(\d{1,2}\.\d{2}\s*uhr)"_qs); // "18.45 Uhr"
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs; // "um 8", "um 18.45"
    g.namedTimes = { { u"mittag"_qs, 12 }, { u"mittags"_qs, 12 }, { u"mitternacht"_qs, 0, 0, 1 } };
    g.hourWords = { { u"ein"_qs, 1 },   { u"eins"_qs, 1 }, { u"zwei"_qs, 2 },  { u"drei"_qs, 3 },
                    { u"vier"_qs, 4 },  { u"fünf"_qs, 5 }, { u"sechs"_qs, 6 }, { u"sieben"_qs, 7 },
                    { u"acht"_qs, 8 },  { u"neun"_qs, 9 }, { u"zehn"_qs, 10 }, { u"elf"_qs, 11 },
                    { u"zwölf"_qs, 12 } };
    g.wordTimes = {
        { u"halb %H"_qs, -1, 30 },        { u"viertel nach %H"_qs, 0, 15 },
        { u"viertel vor %H"_qs, -1, 45 }, { u"dreiviertel %H"_qs, -1, 45 },
        { u"%H uhr"_qs, 0, 0 },
    };
    g.partsAfterDay = {
        { u"früh"_qs, 0, PeriodRule::keep, 8 },
        { u"morgen"_qs, 0, PeriodRule::keep, 9 },
        { u"vormittag"_qs, 0, PeriodRule::keep, 10 },
        { u"mittag"_qs, 0, PeriodRule::bareHour, 12 },
        { u"nachmittag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"abend"_qs, 0, PeriodRule::evening, 19 },
        { u"nacht"_qs, 0, PeriodRule::night, 22 },
    };
}

} // namespace

const FamilyRules german { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
