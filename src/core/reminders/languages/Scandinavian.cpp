// Danish, Norwegian and Swedish: every word and rule of reminder phrases and of the date
// detector (one set serves all three), and the words that tell the three apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

// Danish, Norwegian and Swedish spellings stand side by side, so a hit says only that the text
// holds a Scandinavian date word, not which of the three languages it is. As in the other word
// functions here, the list is a function-local static: it is built on the first call, and later
// calls hand out the same object by reference.
const QStringList &scandinavianDateSignals()
{
    static const QStringList words = composedList({
        u"i morgen"_qs,   u"i morgon"_qs, u"i overmorgen"_qs, u"i övermorgon"_qs, u"overmorgen"_qs,
        u"övermorgon"_qs, u"i går"_qs,    u"igår"_qs,         u"næste"_qs,        u"neste"_qs,
        u"nästa"_qs,      u"mandag"_qs,   u"måndag"_qs,       u"tirsdag"_qs,      u"tisdag"_qs,
        u"onsdag"_qs,     u"torsdag"_qs,  u"fredag"_qs,       u"lørdag"_qs,       u"lördag"_qs,
        u"søndag"_qs,     u"söndag"_qs,
    });
    return words;
}

const QStringList &scandinavianTimeSignals()
{
    static const QStringList words = composedList({
        u"klokka"_qs,
        u"klockan"_qs,
        u"klokken"_qs,
        u"halv"_qs,
        u"marts"_qs,
        u"kveld"_qs,
        u"kväll"_qs,
        u"aften"_qs,
        u"ettermiddag"_qs,
        u"eftermiddag"_qs,
        // Time of day (everyday phrasing)
        u"kvart"_qs,
        u"ikväll"_qs,
        u"bitti"_qs,
    });
    return words;
}

// Only "ä" and "ö" are listed. "å" is left out because Danish and Norwegian write it as well, as
// in "i går".
const QStringList &swedishLetters()
{
    static const QStringList letters = composedList({ u"ä"_qs, u"ö"_qs });
    return letters;
}

// Holds spellings that Swedish does not share with its neighbours. "onsdag", "torsdag" and
// "fredag" are the same in all three languages and would tell nothing here.
const QStringList &swedishWords()
{
    static const QStringList words = composedList({
        u"igår"_qs,
        u"i morgon"_qs,
        u"i övermorgon"_qs,
        u"övermorgon"_qs,
        u"kväll"_qs,
        u"klockan"_qs,
        u"måndag"_qs,
        u"tisdag"_qs,
        u"lördag"_qs,
        u"söndag"_qs,
        u"nästa"_qs,
    });
    return words;
}

// Matches `norwegianWords` pair by pair: marts/mars, aften/kveld, eftermiddag/ettermiddag,
// klokken/klokka. The pairs set Danish against Norwegian, not against Swedish, which also writes
// "eftermiddag" and "mars".
const QStringList &danishWords()
{
    static const QStringList words
        = composedList({ u"marts"_qs, u"aften"_qs, u"eftermiddag"_qs, u"klokken"_qs });
    return words;
}

const QStringList &norwegianWords()
{
    static const QStringList words
        = composedList({ u"kveld"_qs, u"ettermiddag"_qs, u"klokka"_qs, u"mars"_qs });
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    // "januar" stands before "januari", so the longer form is found by backtracking: in "3 januari
    // 9:00" no hour can follow at the "i", and the engine then tries "januari". Each spelling here
    // also needs its number in `t.months`.
    const QString months
        = uR"((?:januar|januari|februar|februari|marts|mars|april|maj|mai|juni|juli|august|augusti|september|oktober|november|december|desember))"_qs;
    // Must be set before the date pattern, which is joined from it.
    t.numericDate = NumericDates::dayFirstForms();
    // The outer group closes after the "next" words and is optional, and so is the weekday behind
    // it. "fredag", "næste fredag" and "3. mars" all match, and so does nothing at all, which lets
    // a phrase give a time without a date.
    t.datePattern
        = uR"((?:i dag|idag|i morgen|imorgen|i morgon|imorgon|i overmorgen|i övermorgon|overmorgen|övermorgon|i går|igår|\d{4}[-/]\d{1,2}[-/]\d{1,2}|)"_qs
        + t.numericDate + uR"(|\d{1,2}\.?\s*)"_qs + months
        + uR"(|(?:næste|neste|nästa)\s*)?(?:mandag|måndag|tirsdag|tisdag|onsdag|torsdag|fredag|lørdag|lördag|søndag|söndag)?)"_qs;
    // Danish "klokken" stands beside Norwegian "klokka" and Swedish "klockan"; "kl. 18.45" has a
    // dot for the colon.
    t.timePattern
        = uR"((?:\d{1,2}:\d{2}|(?:kl\.?|klokka|klockan|klokken)\s*\d{1,2}(?:[:.]\d{2})?|halv\s+\d{1,2}))"_qs;
    // The phrase takes a bare hour after the date, so its time part is not the time pattern.
    t.fullPattern = u"^("_qs + t.datePattern + uR"()\s*()"_qs
        + uR"((?:i aften|i kveld|i kväll|morgen|morgon|formiddag|förmiddag|middag|eftermiddag|ettermiddag|aften|kveld|kväll|nat|natt)?)"_qs
        + uR"()?\s*(?:kl\.?|klokka|klockan|klokken|om)?\s*()"_qs
        + uR"((?:\d{1,2}:\d{2}|\d{1,2}(?:[:.]\d{2})?|halv\s+\d{1,2}))"_qs + u")"_qs;
    // These count the capturing groups of the full pattern: "i morgen aften kl. 8" gives "i
    // morgen", "aften" and "8". A capturing group added inside the date pattern would shift the
    // numbers after it, so groups there stay non-capturing.
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    // Longer forms stand before the shorter ones they begin with. Tried in this order, "husk at"
    // is taken whole; with "husk" first, the "at" would be left in the reminder's text.
    t.verbs = { u"husk at"_qs,     u"husk å"_qs,     u"husk"_qs,         u"mind mig om"_qs,
                u"minn meg på"_qs, u"påminn mig"_qs, u"kom ihåg att"_qs, u"kom ihåg"_qs,
                u"glem ikke"_qs,   u"glöm inte"_qs,  u"ikke glem"_qs };

    // Days counted from today. The date pattern repeats these spellings by hand, so a new one goes
    // into both places: there it is matched, here it gets its value.
    t.relativeDays = {
        { u"i dag"_qs, 0 },        { u"idag"_qs, 0 },       { u"i går"_qs, -1 },
        { u"igår"_qs, -1 },        { u"i morgen"_qs, 1 },   { u"imorgen"_qs, 1 },
        { u"i morgon"_qs, 1 },     { u"imorgon"_qs, 1 },    { u"i overmorgen"_qs, 2 },
        { u"i övermorgon"_qs, 2 }, { u"overmorgen"_qs, 2 }, { u"övermorgon"_qs, 2 },
    };
    // Each marker ends in one space, while the date pattern accepts any number before the weekday,
    // so what follows the marker can itself begin with spaces.
    t.nextMarkers = { { .marker = u"næste "_qs, .trimsRest = true },
                      { .marker = u"neste "_qs, .trimsRest = true },
                      { .marker = u"nästa "_qs, .trimsRest = true } };
    // Counted from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek(), where Monday is 1.
    t.weekdays
        = { { u"søndag"_qs, 1 },  { u"söndag"_qs, 1 }, { u"mandag"_qs, 2 }, { u"måndag"_qs, 2 },
            { u"tirsdag"_qs, 3 }, { u"tisdag"_qs, 3 }, { u"onsdag"_qs, 4 }, { u"torsdag"_qs, 5 },
            { u"fredag"_qs, 6 },  { u"lørdag"_qs, 7 }, { u"lördag"_qs, 7 } };
    // "januari" contains "januar", but both give 1, so the month is the same whichever is found
    // first.
    t.months = { { u"januari"_qs, 1 },   { u"januar"_qs, 1 },    { u"februari"_qs, 2 },
                 { u"februar"_qs, 2 },   { u"marts"_qs, 3 },     { u"mars"_qs, 3 },
                 { u"april"_qs, 4 },     { u"maj"_qs, 5 },       { u"mai"_qs, 5 },
                 { u"juni"_qs, 6 },      { u"juli"_qs, 7 },      { u"augusti"_qs, 8 },
                 { u"august"_qs, 8 },    { u"september"_qs, 9 }, { u"oktober"_qs, 10 },
                 { u"november"_qs, 11 }, { u"december"_qs, 12 }, { u"desember"_qs, 12 } };

    // "halv" counts towards the hour named, as in German: "halv 8" is 7:30, not 8:30.
    t.timeReading = TimeReading::germanType;
    t.halfWord = u"halv "_qs;
    // Covers each word that the period group of the full pattern can capture; keep the two in
    // step. The detector takes its own period words from this list too.
    t.periods = {
        { u"morgen"_qs, PeriodRule::keep },
        { u"morgon"_qs, PeriodRule::keep },
        { u"formiddag"_qs, PeriodRule::keep },
        { u"förmiddag"_qs, PeriodRule::keep },
        // Noon: "middag 1" is one in the afternoon.
        { u"middag"_qs, PeriodRule::bareHour },
        { u"eftermiddag"_qs, PeriodRule::afternoon },
        { u"ettermiddag"_qs, PeriodRule::afternoon },
        { u"aften"_qs, PeriodRule::evening },
        { u"kveld"_qs, PeriodRule::evening },
        { u"kväll"_qs, PeriodRule::evening },
        { u"i aften"_qs, PeriodRule::evening },
        { u"i kveld"_qs, PeriodRule::evening },
        { u"i kväll"_qs, PeriodRule::evening },
        { u"nat"_qs, PeriodRule::night },
        { u"natt"_qs, PeriodRule::night },
    };

    // Quantities (everyday phrasing)
    t.units = sharedUnits() + QStringList { u"kilo"_qs, u"gram"_qs,   u"liter"_qs,  u"meter"_qs,
                                            u"kr"_qs,   u"kroner"_qs, u"kronor"_qs, u"stk"_qs };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdayPrefixes = { { u"næste"_qs, WeekMarker::coming },
                          { u"neste"_qs, WeekMarker::coming },
                          { u"nästa"_qs, WeekMarker::coming } };
    // The day comes first, with or without dot and space: "3. mars", "3 mars", "3mars". "mars 3"
    // does not fit.
    g.monthDayForms = { uR"(%D\.?\s*%M)"_qs };
    g.relativeMonths
        = { { u"næste måned"_qs, 1 }, { u"neste måned"_qs, 1 }, { u"nästa månad"_qs, 1 } };
    // The first form takes "neste måned, 12." as well as "nästa månad den 5:e". With the month
    // last, "den" is required: "den 3. næste måned".
    g.relativeMonthForms
        = { uR"(%R,?\s+(?:den\s+)?%D(?:\.|:e)?)"_qs, uR"(den\s+%D(?:\.|:e)?\s+%R)"_qs };
    // "den 28." (Danish, Norwegian), "den 28:e" (Swedish); with its mark: "den 3 bästa" is none.
    g.numberLabels = { u"version"_qs, u"versjon"_qs, u"kapitel"_qs, u"kapittel"_qs,
                       u"side"_qs,    u"sida"_qs,    u"rum"_qs,     u"rom"_qs };
    // The lookahead leaves "den 28. mars" to the month form and keeps "den 28.12" from being read
    // as day 28 alone.
    g.dayOfMonthForms = { uR"(den\s+%D(?:\.|:e)(?!\s*%M|\d))"_qs };
    // "i overmorgen om 9:00", as the phrase parser reads it.
    g.dateTimeJoin = uR"(\s*,?\s*(?:om\s+)?)"_qs;

    // A dot between hour and minutes counts only after a clock word: "kl. 18.45" is a time, a lone
    // "18.45" is not, though the phrase parser's full pattern accepts it.
    g.timeForms = { uR"(\d{1,2}:\d{2})"_qs,
                    uR"((?:kl\.?|klokka|klockan|klokken)\s*\d{1,2}(?:[:.]\d{2})?)"_qs,
                    uR"(halv\s+\d{1,2})"_qs };
    g.timeWords = { u"kl"_qs, u"klokka"_qs, u"klockan"_qs, u"klokken"_qs };
    g.periodsBefore = t.periods;
    // After a time only the "i …" forms: a bare "morgen" there is rather "i morgen".
    for (const PeriodWord &period : t.periods) {
        // Lets through "i aften", "i kveld" and "i kväll". Another period starting with "i " would
        // be picked up here without further change.
        if (period.word.startsWith(u"i "_qs))
            g.periodsAfter.append(period);
    }
    // Needs at least one space, as in "9:00 på fredag" or "9:00, fredag"; the join from date to
    // time can be empty.
    g.timeDateJoin = uR"(\s*,?\s+(?:på\s+)?)"_qs;

    // Time of day (everyday phrasing)
    // Not "middag", which is dinner as well.
    g.namedTimes = { { u"midnat"_qs, 0, 0, 1 }, { u"midnatt"_qs, 0, 0, 1 } };
    // "en" and "et" are articles as well.
    g.hourWords = {
        { u"ett"_qs, 1 },   { u"to"_qs, 2 },   { u"två"_qs, 2 },     { u"tre"_qs, 3 },
        { u"fire"_qs, 4 },  { u"fyra"_qs, 4 }, { u"fem"_qs, 5 },     { u"seks"_qs, 6 },
        { u"sex"_qs, 6 },   { u"syv"_qs, 7 },  { u"sju"_qs, 7 },     { u"otte"_qs, 8 },
        { u"åtte"_qs, 8 },  { u"åtta"_qs, 8 }, { u"ni"_qs, 9 },      { u"nio"_qs, 9 },
        { u"ti"_qs, 10 },   { u"tio"_qs, 10 }, { u"elleve"_qs, 11 }, { u"elva"_qs, 11 },
        { u"tolv"_qs, 12 },
    };
    // The numbers are a shift of the named hour and the minutes: "halv tre" is 3 - 1 and 30, so
    // 2:30; "kvart på fem" is 4:45; "kvart över sju" is 7:15. "halv ett" comes down to hour 0.
    g.wordTimes = {
        { u"halv %H"_qs, -1, 30 },
        { u"kvart (?:over|över) %H"_qs, 0, 15 },
        { u"kvart (?:i|på) %H"_qs, -1, 45 },
        { uR"((?:kl\.?|klokka|klockan|klokken)\s*%H)"_qs, 0, 0 },
        // "kl. halv tre": the clock word before a word time, so that the day before it holds.
        { uR"((?:kl\.?|klokka|klockan|klokken)\s*halv\s+%H)"_qs, -1, 30 },
        { uR"((?:kl\.?|klokka|klockan|klokken)\s*kvart\s+(?:over|över)\s+%H)"_qs, 0, 15 },
        { uR"((?:kl\.?|klokka|klockan|klokken)\s*kvart\s+(?:i|på)\s+%H)"_qs, -1, 45 },
    };
    // These phrases name the day themselves: "i kveld" is this evening.
    g.dayParts = {
        { u"ikväll"_qs, 0, PeriodRule::evening, 19 },
        { u"i kväll"_qs, 0, PeriodRule::evening, 19 },
        { u"i aften"_qs, 0, PeriodRule::evening, 19 },
        { u"i kveld"_qs, 0, PeriodRule::evening, 19 },
        { u"ikveld"_qs, 0, PeriodRule::evening, 19 },
        { u"i eftermiddag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"i ettermiddag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"i formiddag"_qs, 0, PeriodRule::keep, 10 },
        { u"i förmiddag"_qs, 0, PeriodRule::keep, 10 },
        { u"i nat"_qs, 0, PeriodRule::night, 23 },
        { u"i natt"_qs, 0, PeriodRule::night, 23 },
        { u"inatt"_qs, 0, PeriodRule::night, 23 },
    };
    // Bare words say no day, so they count only behind one, as in "i morgon bitti" or "fredag
    // kveld". Parts found in both lists carry the same last number, such as 19 for "kveld" and "i
    // kveld"; change them together.
    g.partsAfterDay = {
        { u"tidlig"_qs, 0, PeriodRule::keep, 8 },
        { u"bitti"_qs, 0, PeriodRule::keep, 8 },
        { u"tidigt"_qs, 0, PeriodRule::keep, 8 },
        { u"formiddag"_qs, 0, PeriodRule::keep, 10 },
        { u"förmiddag"_qs, 0, PeriodRule::keep, 10 },
        { u"eftermiddag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"ettermiddag"_qs, 0, PeriodRule::afternoon, 15 },
        { u"aften"_qs, 0, PeriodRule::evening, 19 },
        { u"kveld"_qs, 0, PeriodRule::evening, 19 },
        { u"kväll"_qs, 0, PeriodRule::evening, 19 },
        { u"nat"_qs, 0, PeriodRule::night, 23 },
        { u"natt"_qs, 0, PeriodRule::night, 23 },
    };
}

} // namespace

// The two functions are local to this file and are reached through these pointers. `phraseRules`
// has to run first, since `detectorGrammar` reads the finished periods from its result.
const FamilyRules scandinavian { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
