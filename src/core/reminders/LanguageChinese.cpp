// Chinese reminder words and patterns.

#include "reminders/LanguageTables.h"

namespace LanguageTables {

// Composes the words without lower-casing them, once on the first call. Traditional forms need
// their own entries, as composing does not turn 點 into 点.
const QStringList &chineseHanMarkers()
{
    static const QStringList words = composedList(
        { u"今天"_qs, u"明天"_qs, u"后天"_qs, u"後天"_qs, u"昨天"_qs, u"點"_qs, u"点"_qs,
          u"上午"_qs, u"下午"_qs, u"中午"_qs, u"晚上"_qs, u"凌晨"_qs, u"早上"_qs },
        false);
    return words;
}

const Tables &chinese()
{
    static const Tables tables = [] {
        Tables t;
        t.latinScript = false;
        t.foldsCase = false;
        t.options = IcuRegex::NoOptions;
        // After 点 the minutes may stand without 分 ("3点20"), after 时 only with it: in "3时20" the
        // match ends at 时.
        t.timePattern
            = uR"((\d{1,2}[:：]\d{2}|\d{1,2}[点點](?:半|整|\d{1,2}分?)?|\d{1,2}[时時](?:\d{1,2}分|半)?))"_qs;
        // Found dates are tested with a pattern that also knows weekdays; the phrase pattern
        // does not.
        t.datePattern
            = uR"((?:今天|明天|后天|昨天|前天|周[一二三四五六日天]|\d{1,2}月\d{1,2}日|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?))"_qs;
        // Date and period may be empty, the time may not: "明天下午3点" gives 明天, 下午 and 3点, while "3点"
        // gives two empty groups and 3点. The group numbers below follow the order of the
        // parentheses here.
        t.fullPattern
            = uR"(^((?:今天|明天|后天|後天|昨天|前天|\d{4}[-/年]\d{1,2}[-/月]\d{1,2}日?|\d{1,2}月\d{1,2}日)?)\s*((?:凌晨|半夜|深夜|早上|上午|中午|下午|傍晚|晚上|夜里|夜晚)?)\s*(\d{1,2}[:：]\d{2}|\d{1,2}[点點](?:半|整|\d{1,2}分?)?|\d{1,2}[时時](?:\d{1,2}分|半)?))"_qs;
        t.dateGroups = { 1 };
        t.periodGroup = 2;
        t.timeGroups = { 3 };
        // 提醒我 stands before its own prefix 提醒, so that a search taking the first fit does not
        // leave 我 behind.
        t.verbs = { u"提醒我"_qs, u"提醒"_qs, u"别忘了"_qs, u"记得"_qs };

        t.relativeDays = { { u"今天"_qs, 0 }, { u"昨天"_qs, -1 }, { u"前天"_qs, -2 },
                           { u"明天"_qs, 1 }, { u"后天"_qs, 2 },  { u"後天"_qs, 2 } };
        // No weekday step: the phrase pattern holds no weekday names.
        t.yearMonthDay = IcuRegex::Regex(uR"(^(\d{4})[-/年](\d{1,2})[-/月](\d{1,2}))"_qs);
        t.monthDay = IcuRegex::Regex(uR"(^(\d{1,2})月(\d{1,2}))"_qs);

        t.timeReading = TimeReading::cjk;
        t.halfWord = u"半"_qs;
        // Needs a digit after the unit: "3点20分" matches from 点 on, "3点半" not at all.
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
        // Must come last, since it compiles the phrase pattern and folds the words from the fields
        // set above.
        finish(t);
        return t;
    }();
    return tables;
}

} // namespace LanguageTables
