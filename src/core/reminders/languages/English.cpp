// English: every word and rule of reminder phrases and of the date detector. The detector tries
// the English grammar on texts of every other language as well.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    const QString months
        = uR"((?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|jun(?:e)?|jul(?:y)?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\.?)"_qs;
    t.numericOrder = NumericDates::Order::monthFirst;
    t.numericDate = NumericDates::monthFirstForms();
    t.datePattern
        = uR"((?:today|tomorrow|the day after tomorrow|yesterday|\d{4}[-/]\d{1,2}[-/]\d{1,2}|)"_qs
        + t.numericDate + u'|' + months
        + uR"(\s+\d{1,2}(?:st|nd|rd|th)?|\d{1,2}(?:st|nd|rd|th)?\s+)"_qs + months
        + uR"(|(?:next\s+)?(?:mon(?:day)?|tue(?:s(?:day)?)?|wed(?:nesday)?|thu(?:rs(?:day)?)?|fri(?:day)?|sat(?:urday)?|sun(?:day)?)))"_qs;
    // "am"/"pm" must end the word: "5 amazing ideas" holds no time.
    t.timePattern = uR"((?:\d{1,2}(?::\d{2})?\s*(?:a\.?m\.?|p\.?m\.?)(?!\p{L})|\d{1,2}:\d{2}))"_qs;
    t.fullPattern = uR"(^(?:()"_qs + t.datePattern + uR"()(?:\s*(?:at|on))?\s*()"_qs + t.timePattern
        + uR"()|()"_qs + t.timePattern + uR"()(?:\s+(?:(?:at|on)\s+)?()"_qs + t.datePattern
        + uR"())?))"_qs;
    t.dateGroups = { 1, 4 };
    t.timeGroups = { 2, 3 };
    t.verbs = {
        u"remind me to"_qs,      u"remind me"_qs,      u"remind"_qs,
        u"don't forget to"_qs,   u"don't forget"_qs,   u"don\u2019t forget to"_qs,
        u"don\u2019t forget"_qs, u"dont forget to"_qs, u"dont forget"_qs,
        u"remember to"_qs,       u"remember"_qs,
    };

    t.relativeDays = { { u"today"_qs, 0 },
                       { u"yesterday"_qs, -1 },
                       { u"tomorrow"_qs, 1 },
                       { u"the day after tomorrow"_qs, 2 } };
    t.nextMarkers = { { .marker = u"next"_qs, .trimsRest = true } };
    t.weekdays = { { u"sun"_qs, 1 }, { u"mon"_qs, 2 }, { u"tue"_qs, 3 }, { u"wed"_qs, 4 },
                   { u"thu"_qs, 5 }, { u"fri"_qs, 6 }, { u"sat"_qs, 7 } };
    t.months = { { u"jan"_qs, 1 }, { u"feb"_qs, 2 },  { u"mar"_qs, 3 },  { u"apr"_qs, 4 },
                 { u"may"_qs, 5 }, { u"jun"_qs, 6 },  { u"jul"_qs, 7 },  { u"aug"_qs, 8 },
                 { u"sep"_qs, 9 }, { u"oct"_qs, 10 }, { u"nov"_qs, 11 }, { u"dec"_qs, 12 } };

    t.timeReading = TimeReading::english;
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    g.weekdays = { { u"sunday"_qs, 1 },    { u"monday"_qs, 2 },   { u"tuesday"_qs, 3 },
                   { u"wednesday"_qs, 4 }, { u"thursday"_qs, 5 }, { u"friday"_qs, 6 },
                   { u"saturday"_qs, 7 } };
    // Short names are ordinary words too ("sat", "sun", "wed"): only after a marker.
    g.weekdaysAfterMarker = words(t.weekdays)
        + QList<DetectorWord> { { u"tues"_qs, 3 }, { u"thur"_qs, 5 }, { u"thurs"_qs, 5 } };
    g.weekdayPrefixes = { { u"next"_qs, WeekMarker::coming }, { u"on"_qs, WeekMarker::none } };
    // The parser finds a month by the short name it holds; here whole names are words too.
    g.months
        = words(t.months) + QList<DetectorWord> { { u"january"_qs, 1 },   { u"february"_qs, 2 },
                                                  { u"march"_qs, 3 },     { u"april"_qs, 4 },
                                                  { u"june"_qs, 6 },      { u"july"_qs, 7 },
                                                  { u"august"_qs, 8 },    { u"sept"_qs, 9 },
                                                  { u"september"_qs, 9 }, { u"october"_qs, 10 },
                                                  { u"november"_qs, 11 }, { u"december"_qs, 12 } };
    g.monthDayForms = { uR"(%M\.?\s+%D(?:st|nd|rd|th)?)"_qs, uR"(%D(?:st|nd|rd|th)?\s+%M\.?)"_qs };
    // "this saturday" is the coming one, as "on saturday".
    g.weekdayPrefixes.append({ u"this"_qs, WeekMarker::none });
    g.relativeMonths = { { u"next month"_qs, 1 } };
    g.relativeMonthForms = { uR"(%R,?\s+(?:on\s+)?the\s+%D(?:st|nd|rd|th)?)"_qs,
                             uR"(the\s+%D(?:st|nd|rd|th)?\s+(?:of\s+)?%R)"_qs };
    // An ordinal only: "the 3 of us" holds no day.
    g.numberLabels
        = { u"version"_qs, u"v"_qs,  u"chapter"_qs, u"section"_qs, u"page"_qs, u"p"_qs,    u"pp"_qs,
            u"room"_qs,    u"no"_qs, u"step"_qs,    u"level"_qs,   u"rule"_qs, u"verse"_qs };
    g.dayOfMonthForms = { uR"(the\s+%D(?:st|nd|rd|th)(?!\s*(?:of\s+)?%M))"_qs };

    // Only what carries am/pm or a colon is a time ("at 5", "noon" and "tonight" are not).
    g.timeForms = { uR"(\d{1,2}(?::\d{2})?\s*(?:a\.?m\.?|p\.?m\.?))"_qs, uR"(\d{1,2}:\d{2})"_qs };
    g.connectors = { u"at"_qs };
    g.meridiem = true;
    g.timeDateJoin = uR"(\s*,?\s+(?:on\s+)?)"_qs;

    // Time of day (everyday phrasing)
    // "at 8": a time with the bare-hour rule; "at 6.30" as well.
    g.bareHour = uR"(\d{1,2}(?:\.\d{2})?(?![.,]?\d))"_qs;
    g.namedTimes = { { u"noon"_qs, 12 }, { u"midday"_qs, 12 }, { u"midnight"_qs, 0, 0, 1 } };
    g.hourWords
        = { { u"one"_qs, 1 },  { u"two"_qs, 2 },  { u"three"_qs, 3 },   { u"four"_qs, 4 },
            { u"five"_qs, 5 }, { u"six"_qs, 6 },  { u"seven"_qs, 7 },   { u"eight"_qs, 8 },
            { u"nine"_qs, 9 }, { u"ten"_qs, 10 }, { u"eleven"_qs, 11 }, { u"twelve"_qs, 12 } };
    g.wordTimes = {
        { u"half past %H"_qs, 0, 30 },      { u"quarter past %H"_qs, 0, 15 },
        { u"a quarter past %H"_qs, 0, 15 }, { u"quarter to %H"_qs, -1, 45 },
        { u"a quarter to %H"_qs, -1, 45 },  { u"%H o['’]clock"_qs, 0, 0 },
    };
    g.dayParts = {
        { u"tonight"_qs, 0, PeriodRule::evening, 20 },
        { u"tonite"_qs, 0, PeriodRule::evening, 20 },
        { u"this morning"_qs, 0, PeriodRule::keep, 9 },
        { u"this afternoon"_qs, 0, PeriodRule::afternoon, 15 },
        { u"this evening"_qs, 0, PeriodRule::evening, 19 },
    };
    g.partsAfterDay = {
        { u"morning"_qs, 0, PeriodRule::keep, 9 },
        { u"afternoon"_qs, 0, PeriodRule::afternoon, 15 },
        { u"evening"_qs, 0, PeriodRule::evening, 19 },
        { u"night"_qs, 0, PeriodRule::evening, 20 },
    };
}

} // namespace

const FamilyRules english { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
