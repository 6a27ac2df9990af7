// Chinese: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

const QStringList &chineseHanMarkers()
{
    static const QStringList words = composedList(
        { u"今天"_qs, u"明天"_qs, u"后天"_qs, u"後天"_qs, u"昨天"_qs, u"點"_qs, u"点"_qs,
          u"上午"_qs, u"下午"_qs, u"中午"_qs, u"晚上"_qs, u"凌晨"_qs, u"早上"_qs },
        false);
    return words;
}

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.latinScript = false;
    t.timePattern
        = uR"((\d{1,2}[:：]\d{2}|\d{1,2}[点點](?:半|整|\d{1,2}分?)?|\d{1,2}[时時](?:\d{1,2}分|半)?))"_qs;
    // Found dates are tested with a pattern that also knows weekdays; the phrase pattern
    // does not.
    t.numericOrder = NumericDates::Order::monthFirst;
    t.numericDate = NumericDates::monthFirstForms();
    t.datePattern
        = uR"((?:今天|明天|后天|昨天|前天|周[一二三四五六日天]|\d{1,2}月\d{1,2}日|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|)"_qs
        + t.numericDate + u')';
    t.fullPattern
        = uR"(^((?:今天|明天|后天|後天|昨天|前天|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|\d{1,2}月\d{1,2}日|)"_qs
        + t.numericDate
        + uR"()?)\s*((?:凌晨|半夜|深夜|早上|上午|中午|下午|傍晚|晚上|夜里|夜晚)?)\s*(\d{1,2}[:：]\d{2}|\d{1,2}[点點](?:半|整|\d{1,2}分?)?|\d{1,2}[时時](?:\d{1,2}分|半)?))"_qs;
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    t.verbs = { u"提醒我"_qs, u"提醒"_qs, u"别忘了"_qs, u"记得"_qs };

    t.relativeDays = { { u"今天"_qs, 0 }, { u"昨天"_qs, -1 }, { u"前天"_qs, -2 },
                       { u"明天"_qs, 1 }, { u"后天"_qs, 2 },  { u"後天"_qs, 2 } };
    // No weekday step: the phrase pattern holds no weekday names.
    t.yearMonthDay = IcuRegex::Regex(uR"(^(\d{4})[-/年](\d{1,2})[-/月](\d{1,2}))"_qs);
    t.monthDay = IcuRegex::Regex(uR"(^(\d{1,2})月(\d{1,2}))"_qs);

    t.timeReading = TimeReading::cjk;
    t.halfWord = u"半"_qs;
    t.unitPattern = IcuRegex::Regex(uR"([点點时時]\d{1,2}分?)"_qs);
    t.periods = {
        { u"早上"_qs, PeriodRule::keep },
        { u"上午"_qs, PeriodRule::keep },
        // Noon: "中午1点" is one in the afternoon.
        { u"中午"_qs, PeriodRule::bareHour },
        { u"凌晨"_qs, PeriodRule::smallHours },
        { u"半夜"_qs, PeriodRule::smallHours },
        { u"深夜"_qs, PeriodRule::smallHours },
        { u"下午"_qs, PeriodRule::afternoon },
        { u"傍晚"_qs, PeriodRule::evening },
        { u"晚上"_qs, PeriodRule::evening },
        { u"夜里"_qs, PeriodRule::evening },
        { u"夜晚"_qs, PeriodRule::evening },
    };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    static const char16_t *const days[] = { u"日", u"一", u"二", u"三", u"四", u"五", u"六" };
    for (const QString &stem : { u"周"_qs, u"星期"_qs, u"礼拜"_qs }) {
        for (int weekday = 1; weekday <= 7; ++weekday)
            g.weekdays.append({ stem + QString::fromUtf16(days[weekday - 1]), weekday });
        g.weekdays.append({ stem + u"天"_qs, 1 });
    }
    // "一周一次" (once a week) holds no Monday.
    g.weekdayGuard = u"一二三四五六七八九十两几"_qs;
    g.weekdayPrefixes = { { u"下个"_qs, WeekMarker::nextWeek },
                          { u"下"_qs, WeekMarker::nextWeek },
                          { u"上个"_qs, WeekMarker::previousWeek },
                          { u"上"_qs, WeekMarker::previousWeek } };
    g.monthDayForms = { uR"(\d{1,2}月\d{1,2}[日号號])"_qs };
    g.relativeMonths = { { u"下个月"_qs, 1 }, { u"下個月"_qs, 1 }, { u"下月"_qs, 1 } };
    g.relativeMonthForms = { uR"(%R\s*%D[日号號])"_qs };
    // Not a number of a building, a line or a seat ("5号楼", "3号线").
    g.dayOfMonthForms = { uR"(%D[日号號](?![楼樓线線房门門床位车車厅廳馆館院口台机機球码碼]))"_qs };
    g.yearMonthDay = uR"(\d{4}[-/年]\d{1,2}[-/月]\d{1,2}(?:[日号號]|(?!\d)))"_qs;

    g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}[点點](?:半|整|\d{1,2}分?)?)"_qs,
                    uR"(\d{1,2}[时時](?:\d{1,2}分|半)?)"_qs };
    g.periodsBefore = t.periods;

    // Time of day (everyday phrasing)
    g.namedTimes = { { u"中午"_qs, 12 }, { u"正午"_qs, 12 }, { u"午夜"_qs, 0, 0, 1 } };
    g.hourWords = hanHours() + QList<NamedNumber> { { u"两"_qs, 2 } };
    // "第三点", "有三点" are points of a list; "快一点", "晚一点" mean "a bit faster, later".
    g.hourWordGuard
        = uR"((?<![第有这那几快好多少慢大小差再些][一二两三四五六七八九十]{1,3})(?<![早晚]一))"_qs;
    g.wordTimes = {
        { u"%H[点點]半"_qs, 0, 30 },
        { u"%H[点點]一刻"_qs, 0, 15 },
        { u"%H[点點]三刻"_qs, 0, 45 },
        // "两点建议" are two suggestions.
        { uR"(%H[点點](?:钟|鐘|整)?(?![点點儿兒]|建议|意见|要求|注意|原因|理由|看法|想法|问题|内容))"_qs,
          0, 0 },
    };
    g.dayParts = {
        { u"今晚"_qs, 0, PeriodRule::evening, 20 }, { u"今夜"_qs, 0, PeriodRule::evening, 21 },
        { u"今早"_qs, 0, PeriodRule::keep, 8 },     { u"今晨"_qs, 0, PeriodRule::keep, 8 },
        { u"明早"_qs, 1, PeriodRule::keep, 8 },     { u"明晨"_qs, 1, PeriodRule::keep, 8 },
        { u"明晚"_qs, 1, PeriodRule::evening, 20 }, { u"昨晚"_qs, -1, PeriodRule::evening, 20 },
    };
    g.partsAfterDay = {
        { u"早上"_qs, 0, PeriodRule::keep, 8 },       { u"早晨"_qs, 0, PeriodRule::keep, 8 },
        { u"上午"_qs, 0, PeriodRule::keep, 9 },       { u"中午"_qs, 0, PeriodRule::bareHour, 12 },
        { u"下午"_qs, 0, PeriodRule::afternoon, 15 }, { u"傍晚"_qs, 0, PeriodRule::evening, 18 },
        { u"晚上"_qs, 0, PeriodRule::evening, 19 },   { u"夜里"_qs, 0, PeriodRule::evening, 21 },
    };
    g.dateTimeJoin = uR"(\s*[，,]?\s*)"_qs;
}

} // namespace

const FamilyRules chinese { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
