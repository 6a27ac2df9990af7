// Korean: every word and rule of reminder phrases and of the date detector, and the words that
// tell the language apart.

#include "reminders/languages/LanguageRules.h"

namespace LanguageRules {

namespace {

// The phrase parser's patterns, verbs, day words and time rules.
PhraseRules phraseRules()
{
    PhraseRules t;
    t.latinScript = false;
    // 시 before 간 is a duration ("3시간 동안"), never the hour.
    t.timePattern = uR"((\d{1,2}[:：]\d{2}|\d{1,2}시(?!간)(?:\s*(?:반|\d{1,2}분))?))"_qs;
    t.numericOrder = NumericDates::Order::monthFirst;
    t.numericDate = NumericDates::monthFirstForms();
    t.datePattern
        = uR"((?:오늘|내일 모레|모레|내일|어제|그저께|\d{4}[-/년]\s*\d{1,2}[-/월]\s*\d{1,2}일?|\d{1,2}월\s*\d{1,2}일|)"_qs
        + t.numericDate + uR"(|(?:다음 주\s*)?(?:월|화|수|목|금|토|일)요일)?)"_qs;
    t.fullPattern
        = uR"(^((?:오늘|내일 모레|모레|내일|어제|그저께|\d{4}[-/년]\s*\d{1,2}[-/월]\s*\d{1,2}일?|\d{1,2}월\s*\d{1,2}일|)"_qs
        + t.numericDate
        + uR"(|(?:다음 주\s*)?(?:월|화|수|목|금|토|일)요일)?)\s*((?:오전|오후|아침|새벽|낮|점심|저녁|밤)?)\s*(\d{1,2}[:：]\d{2}|\d{1,2}시(?!간)(?:\s*(?:반|\d{1,2}분))?))"_qs;
    t.dateGroups = { 1 };
    t.periodGroup = 2;
    t.timeGroups = { 3 };
    t.verbs = { u"리마인드해 줘"_qs, u"리마인드해줘"_qs, u"리마인드"_qs, u"잊지 말고"_qs,
                u"기억해 줘"_qs,     u"기억해줘"_qs,     u"알려 줘"_qs,  u"알려줘"_qs };
    t.particle = u"에"_qs;

    t.relativeDays = { { u"오늘"_qs, 0 }, { u"어제"_qs, -1 }, { u"그저께"_qs, -2 },
                       { u"내일"_qs, 1 }, { u"모레"_qs, 2 },  { u"내일 모레"_qs, 2 } };
    t.nextMarkers
        = { { .marker = u"다음 주"_qs, .trimsRest = true, .week = WeekMarker::nextWeek } };
    t.weekdays = { { u"일"_qs, 1 }, { u"월"_qs, 2 }, { u"화"_qs, 3 }, { u"수"_qs, 4 },
                   { u"목"_qs, 5 }, { u"금"_qs, 6 }, { u"토"_qs, 7 } };
    t.yearMonthDay = IcuRegex::Regex(uR"(^(\d{4})[-/년]\s*(\d{1,2})[-/월]\s*(\d{1,2}))"_qs);
    t.monthDay = IcuRegex::Regex(uR"(^(\d{1,2})월\s*(\d{1,2}))"_qs);

    t.timeReading = TimeReading::cjk;
    t.halfWord = u"반"_qs;
    t.unitPattern = IcuRegex::Regex(uR"(시\s*\d{1,2}분?)"_qs);
    t.periods = {
        { u"아침"_qs, PeriodRule::keep },
        { u"새벽"_qs, PeriodRule::keep },
        // Noon and lunch time: "낮 1시" is one in the afternoon.
        { u"낮"_qs, PeriodRule::bareHour },
        { u"점심"_qs, PeriodRule::bareHour },
        { u"오전"_qs, PeriodRule::smallHours },
        { u"오후"_qs, PeriodRule::afternoon },
        { u"저녁"_qs, PeriodRule::evening },
        { u"밤"_qs, PeriodRule::evening },
    };
    return t;
}

// The date detector's grammar: what differs from the defaults that `assembled` takes from the
// parser's words.
void detectorGrammar(DetectorGrammar &g, const PhraseRules &t)
{
    // The parser knows a weekday by its first character: "금" of "금요일".
    g.weekdays = words(t.weekdays, QString(), u"요일"_qs);
    g.weekdayPrefixes
        = { { u"다음 주"_qs, WeekMarker::nextWeek }, { u"지난 주"_qs, WeekMarker::previousWeek } };
    g.monthDayForms = { uR"(\d{1,2}월\s*\d{1,2}일)"_qs };
    g.relativeMonths = { { u"다음 달"_qs, 1 } };
    g.relativeMonthForms = { uR"(%R\s*%D일)"_qs };
    // Not a number of days ("5일 동안", "3일 후").
    g.dayOfMonthForms = { uR"(%D일(?!\s*(?:간|동안|후|뒤|전|째)))"_qs };
    g.yearMonthDay = uR"(\d{4}[-/년]\s*\d{1,2}[-/월]\s*\d{1,2}(?:일|(?!\d)))"_qs;

    g.timeForms = { uR"(\d{1,2}[:：]\d{2})"_qs, uR"(\d{1,2}시(?!간)(?:\s*(?:반|\d{1,2}분))?)"_qs };
    g.periodsBefore = t.periods;

    // Time of day (everyday phrasing)
    g.namedTimes = { { u"정오"_qs, 12 }, { u"자정"_qs, 0, 0, 1 } };
    // Hours are counted with the native numbers: "세 시" is three o'clock.
    g.hourWords = { { u"한"_qs, 1 },   { u"두"_qs, 2 },   { u"세"_qs, 3 },    { u"네"_qs, 4 },
                    { u"다섯"_qs, 5 }, { u"여섯"_qs, 6 }, { u"일곱"_qs, 7 },  { u"여덟"_qs, 8 },
                    { u"아홉"_qs, 9 }, { u"열"_qs, 10 },  { u"열한"_qs, 11 }, { u"열두"_qs, 12 } };
    // "세 시간" is three hours, "한시도" not for a moment.
    g.wordTimes
        = { { uR"(%H\s*시\s*반)"_qs, 0, 30 }, { uR"(%H\s*시(?!\s*간|[도름바]))"_qs, 0, 0 } };
    g.partsAfterDay = {
        { u"아침"_qs, 0, PeriodRule::keep, 8 },      { u"오전"_qs, 0, PeriodRule::keep, 9 },
        { u"점심"_qs, 0, PeriodRule::bareHour, 12 }, { u"오후"_qs, 0, PeriodRule::afternoon, 15 },
        { u"저녁"_qs, 0, PeriodRule::evening, 19 },  { u"밤"_qs, 0, PeriodRule::evening, 21 },
    };
}

} // namespace

const FamilyRules korean { &phraseRules, &detectorGrammar };

} // namespace LanguageRules
