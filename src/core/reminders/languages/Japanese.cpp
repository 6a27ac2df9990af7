// Japanese: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &japaneseKanjiMarkers()
{
    static const QStringList words = composedList(
        { u"明後日"_qs, u"曜日"_qs, u"午前"_qs, u"午後"_qs, u"明日"_qs, u"時"_qs }, false);
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.latinScript = false;
    // 時 before 間 is a duration ("3時間勉強"), never the hour.
    t.timePattern = uR"((\d{1,2}[:：]\d{2}|\d{1,2}(?:時(?!間)|点)(?:半|\d{1,2}分?)?))"_qs;
    t.numericOrder = NumericDates::Order::monthFirst;
    t.numericDate = NumericDates::monthFirstForms();
    t.datePattern
        = uR"((?:今日|きょう|明日|あした|明後日|あさって|昨日|きのう|一昨日|おととい|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|\d{1,2}月\d{1,2}日|)"_qs
        + t.numericDate + uR"(|(?:来週の)?(?:月|火|水|木|金|土|日)曜日)?)"_qs;
    t.fullPattern
        = uR"(^((?:今日|きょう|明日|あした|明後日|あさって|昨日|きのう|一昨日|おととい|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|\d{1,2}月\d{1,2}日|)"_qs
        + t.numericDate
        + uR"(|(?:来週の)?(?:月|火|水|木|金|土|日)曜日)?)\s*((?:午前|午後|朝|早朝|昼|夕方|夜|夜中)?)\s*(\d{1,2}[:：]\d{2}|\d{1,2}(?:時(?!間)|点)(?:半|\d{1,2}分?)?))"_qs;
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    t.verbs = { u"リマインドして"_qs, u"リマインド"_qs,   u"忘れずに"_qs,
                u"忘れないで"_qs,     u"覚えておいて"_qs, u"思い出させて"_qs };
    t.particle = u"に"_qs;

    t.relativeDays = {
        { u"今日"_qs, 0 },    { u"きょう"_qs, 0 },    { u"昨日"_qs, -1 }, { u"きのう"_qs, -1 },
        { u"一昨日"_qs, -2 }, { u"おととい"_qs, -2 }, { u"明日"_qs, 1 },  { u"あした"_qs, 1 },
        { u"明後日"_qs, 2 },  { u"あさって"_qs, 2 },
    };
    t.nextMarkers = { { .marker = u"来週の"_qs, .week = WeekMarker::nextWeek } };
    t.weekdays = { { u"日"_qs, 1 }, { u"月"_qs, 2 }, { u"火"_qs, 3 }, { u"水"_qs, 4 },
                   { u"木"_qs, 5 }, { u"金"_qs, 6 }, { u"土"_qs, 7 } };
    t.yearMonthDay = IcuRegex::Regex(uR"(^(\d{4})[-/年](\d{1,2})[-/月](\d{1,2}))"_qs);
    t.monthDay = IcuRegex::Regex(uR"(^(\d{1,2})月(\d{1,2}))"_qs);

    t.timeReading = TimeReading::cjk;
    t.halfWord = u"半"_qs;
    t.unitPattern = IcuRegex::Regex(uR"([時点]\d{1,2}分?)"_qs);
    t.periods = {
        { u"朝"_qs, PeriodRule::keep },
        { u"早朝"_qs, PeriodRule::keep },
        // Noon: "昼1時" is one in the afternoon.
        { u"昼"_qs, PeriodRule::bareHour },
        { u"午前"_qs, PeriodRule::smallHours },
        { u"午後"_qs, PeriodRule::afternoon },
        { u"夕方"_qs, PeriodRule::evening },
        { u"夜"_qs, PeriodRule::evening },
        { u"夜中"_qs, PeriodRule::evening },
    };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    // The parser knows a weekday by its first character: "金" of "金曜日".
    g.weekdays = words(t.weekdays, QString(), u"曜日"_qs);
    g.weekdayPrefixes = { { u"来週の"_qs, WeekMarker::nextWeek },
                          { u"来週"_qs, WeekMarker::nextWeek },
                          { u"先週の"_qs, WeekMarker::previousWeek },
                          { u"先週"_qs, WeekMarker::previousWeek } };
    g.monthDayForms = { uR"(\d{1,2}月\d{1,2}日)"_qs };
    g.relativeMonths = { { u"来月"_qs, 1 } };
    g.relativeMonthForms = { uR"(%R(?:の)?\s*%D日)"_qs };
    // Not a number of days ("5日間", "3日後", "2日目").
    g.dayOfMonthForms = { uR"(%D日(?![間间後后目前]))"_qs };
    g.yearMonthDay = uR"(\d{4}[-/年]\d{1,2}[-/月]\d{1,2}(?:日|(?!\d)))"_qs;

    g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}(?:時(?!間)|点)(?:半|\d{1,2}分?)?)"_qs };
    g.periodsBefore = t.periods;

    // Time of day (everyday phrasing)
    g.namedTimes = { { u"正午"_qs, 12 } };
    // "一時" is also "for a while" ("一時停止"): one o'clock is written "1時".
    for (const NamedNumber &hour : hanHours()) {
        if (hour.name != u"一"_qs)
            g.hourWords.append(hour);
    }
    g.wordTimes = { { u"%H時半"_qs, 0, 30 }, { u"%H時(?!間)"_qs, 0, 0 } };
    g.dayParts = {
        { u"今夜"_qs, 0, PeriodRule::evening, 21 }, { u"今晩"_qs, 0, PeriodRule::evening, 20 },
        { u"今朝"_qs, 0, PeriodRule::keep, 8 },     { u"明朝"_qs, 1, PeriodRule::keep, 8 },
        { u"明晩"_qs, 1, PeriodRule::evening, 20 },
    };
    g.partsAfterDay = {
        { u"の朝"_qs, 0, PeriodRule::keep, 8 },
        { u"朝"_qs, 0, PeriodRule::keep, 8 },
        { u"の昼"_qs, 0, PeriodRule::bareHour, 12 },
        { u"昼"_qs, 0, PeriodRule::bareHour, 12 },
        { u"の午後"_qs, 0, PeriodRule::afternoon, 15 },
        { u"午後"_qs, 0, PeriodRule::afternoon, 15 },
        { u"の夕方"_qs, 0, PeriodRule::evening, 18 },
        { u"夕方"_qs, 0, PeriodRule::evening, 18 },
        { u"の夜"_qs, 0, PeriodRule::evening, 20 },
        { u"夜"_qs, 0, PeriodRule::evening, 20 },
    };
    // "明日の15時", "明日、午後3時".
    g.dateTimeJoin = uR"(\s*[、,]?\s*(?:の\s*)?)"_qs;
}

} // namespace

const FamilyRules japanese { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
