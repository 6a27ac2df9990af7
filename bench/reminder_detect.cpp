// ReminderDetector::detect runs on every keystroke of the composer: each draft below should take
// well under half a millisecond. One benchmark per draft, short and about 200 characters, in
// every language, with a date phrase (at the start, where the parser answers, or further in,
// where the date detector does) and without one. Each is repeated and reported as mean, median
// and spread.

#include "reminders/PatternDateDetector.h"
#include "reminders/ReminderDetector.h"
#include "text/Calendar.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <cstdlib>

namespace {

// One input and the label it is reported under. `name` points at a string literal, so it outlives
// any copy of the struct.
struct Draft {
    const char *name;
    QString text;
};

// About 200 characters: a draft that goes on after (or before) its phrase.
QString padded(const QString &head, const QString &filler)
{
    QString text = head;
    // Sizes count UTF-16 units. The filler must not be empty, or a head under 200 units would loop
    // forever. The 9-unit head 开会，明天下午3点 with the 36-unit Chinese filler grows to 189 after five
    // rounds and 225 after six, where the loop stops.
    while (text.size() < 200)
        text += filler;
    // Cutting to exactly 200 gives the long drafts one length, so their times compare across
    // languages. The cut may fall inside a word, and a date phrase has to sit within the first 200
    // units to survive it.
    return text.left(200);
}

// Names read language/length/kind, where the kind tells which part is meant to find the date, or
// `plain` for a draft without one. Not every language has every combination. The names become
// benchmark names, so they should stay unique.
QList<Draft> drafts()
{
    const QString zh
        = u"记得把上周的会议纪要整理一下，发给项目组的每个人，顺便确认预算表和排期。"_qs;
    // The leading space keeps words apart, both after the head and where the filler repeats; the
    // Chinese and Japanese fillers need none.
    const QString en
        = u" and bring the quarterly numbers, the slides and the printed agenda for everyone."_qs;
    const QString ja = u"、資料を印刷して全員に配ること。予算の確認も忘れずに。"_qs;
    const QString ko = u" 회의 자료를 인쇄해서 모두에게 나눠 주고 예산도 확인하기."_qs;
    const QString de = u" und die Unterlagen für das Quartal mitbringen, dazu die Folien."_qs;
    const QString fr = u" et apporter les documents du trimestre avec les diapositives."_qs;
    const QString es = u" y llevar los documentos del trimestre con las diapositivas."_qs;
    const QString da = u" og tage papirerne med til mødet med hele holdet bagefter."_qs;
    const QString nl = u" en de stukken voor het kwartaal meenemen met de dia's erbij."_qs;
    const QString it = u" e portare i documenti del trimestre con le slide stampate."_qs;
    const QString pt = u" e levar os documentos do trimestre com os slides impressos."_qs;
    return {
        { "zh/short/parser", u"明天下午3点开会"_qs },
        { "zh/short/detector", u"开会 下周五下午3点"_qs },
        { "zh/short/plain", u"买牛奶和面包"_qs },
        { "zh/long/detector", padded(u"开会，明天下午3点"_qs, zh) },
        { "zh/long/plain", padded(zh, zh) },
        { "en/short/parser", u"tomorrow at 5pm call mom"_qs },
        { "en/short/detector", u"call mom at 5pm tomorrow"_qs },
        { "en/short/plain", u"buy milk and bread"_qs },
        { "en/long/detector", padded(u"remember the team review next friday at 9:30am"_qs, en) },
        { "en/long/plain", padded(u"remember the team review"_qs, en) },
        { "ja/short/parser", u"明日15時に会議"_qs },
        { "ja/short/detector", u"会議は明日の午後3時"_qs },
        { "ja/long/detector", padded(u"会議は来週の金曜日の午後3時"_qs, ja) },
        { "ja/long/plain", padded(u"会議の準備"_qs, ja) },
        { "ko/short/parser", u"내일 오후 3시에 회의"_qs },
        { "ko/short/detector", u"회의 다음 주 금요일 오후 3시"_qs },
        { "ko/long/plain", padded(u"회의 준비"_qs, ko) },
        { "de/short/parser", u"morgen 15:30 Zahnarzt"_qs },
        { "de/short/detector", u"Zahnarzt morgen um 15 Uhr"_qs },
        { "de/long/detector", padded(u"Zahnarzt nächsten Mittwoch nachmittags um 3 Uhr"_qs, de) },
        { "de/long/plain", padded(u"Zahnarzt anrufen"_qs, de) },
        { "fr/short/detector", u"rendez-vous demain à 15h"_qs },
        { "fr/long/plain", padded(u"appeler le dentiste"_qs, fr) },
        { "es/short/parser", u"mañana a las 5 de la tarde llamar"_qs },
        { "es/long/detector", padded(u"llamar al dentista mañana a las 5 de la tarde"_qs, es) },
        { "da/short/parser", u"i morgen 9 møde"_qs },
        { "da/long/detector", padded(u"møde med holdet i morgen kl 9"_qs, da) },
        { "nl/short/detector", u"afspraak vanmiddag 3 uur"_qs },
        { "nl/long/plain", padded(u"de tandarts bellen"_qs, nl) },
        { "it/short/detector", u"cena domani alle 9 di sera"_qs },
        { "it/long/plain", padded(u"chiamare il dentista"_qs, it) },
        { "pt/short/detector", u"ligar amanhã às 15h"_qs },
        { "pt/long/plain", padded(u"ligar para o dentista"_qs, pt) },
    };
}

// Times detection on one draft. The draft is fixed for the whole run, so every iteration repeats
// the same work.
void detectDraft(benchmark::State &state, const QString &text)
{
    const Calendar calendar = Calendar::current();
    // Taken once, outside the timed loop, so clock reads are not measured and relative phrases
    // such as "tomorrow" keep one reference time throughout a run.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        // As the composer does: a new detector for each change of the draft.
        const PatternDateDetector detector;
        // The result goes to DoNotOptimize so that the compiler cannot drop a call whose value is
        // otherwise unused.
        benchmark::DoNotOptimize(ReminderDetector::detect(text, now, calendar, detector));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Set before any date work, so the run starts with one zone. The final 0 keeps a TZ already
    // present in the environment.
    setenv("TZ", "Asia/Shanghai", 0);
    QCoreApplication app(argc, argv);
    for (const Draft &draft : drafts()) {
        // The lambda below captures this copy by value: it runs only in RunSpecifiedBenchmarks,
        // after the list from `drafts()` is gone.
        const QString text = draft.text;
        // Gives names such as "detect/zh/short/parser", so a benchmark filter of "detect/zh" runs
        // just the Chinese drafts.
        benchmark::RegisterBenchmark((std::string("detect/") + draft.name).c_str(),
                                     [text](benchmark::State &state) { detectDraft(state, text); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    // Takes the benchmark flags out of the arguments, so it must come before the run for a filter
    // to apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
