// Chinese dates and times for the pattern date detector.

#include "reminders/DateGrammar.h"

namespace DateGrammar {

// Built by the lambda on the first call and kept for the life of the program, so callers may hold
// the reference.
const Grammar &chinese()
{
    static const Grammar grammar = [] {
        const LanguageTables::Tables &t = LanguageTables::chinese();
        Grammar g;
        g.latin = false;
        g.dayWords = words(t.relativeDays);
        // Sunday comes first because weekdays count from 1 = Sunday: 周三 takes index 3 and gets the
        // value 4.
        static const char16_t *const days[] = { u"日", u"一", u"二", u"三", u"四", u"五", u"六" };
        for (const QString &stem : { u"周"_qs, u"星期"_qs, u"礼拜"_qs }) {
            for (int weekday = 1; weekday <= 7; ++weekday)
                g.weekdays.append({ stem + QString::fromUtf16(days[weekday - 1]), weekday });
            // Second spelling of Sunday, so 周天 and 周日 both give 1.
            g.weekdays.append({ stem + u"天"_qs, 1 });
        }
        // "一周一次" (once a week) holds no Monday.
        g.weekdayGuard = u"一二三四五六七八九十两几"_qs;
        g.weekdayPrefixes = { { u"下个"_qs, WeekMarker::nextWeek },
                              { u"下"_qs, WeekMarker::nextWeek },
                              { u"上个"_qs, WeekMarker::previousWeek },
                              { u"上"_qs, WeekMarker::previousWeek } };
        g.monthDayForms = { uR"(\d{1,2}月\d{1,2}[日号號])"_qs };
        // Without a day sign, no digit may follow: "2024-05-123" does not match as the 12th, nor
        // as the 1st.
        g.yearMonthDay = uR"(\d{4}[-/年]\d{1,2}[-/月]\d{1,2}(?:[日号號]|(?!\d)))"_qs;

        g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}[点點](?:半|整|\d{1,2}分?)?)"_qs,
                        uR"(\d{1,2}[时時](?:\d{1,2}分|半)?)"_qs };
        g.periodsBefore = t.periods;
        // Every part is optional, so 明天3点 joins as well as 明天，3点.
        g.dateTimeJoin = uR"(\s*[，,]?\s*)"_qs;
        g.halfAfter = { u"半"_qs };
        return g;
    }();
    return grammar;
}

} // namespace DateGrammar
