// Dates as people type them, through the whole reminder pipeline (the phrase parser, then the
// pattern date detector): numeric dates, day words in any case, month names, a day of the month
// alone, relative months and a time joined to its date by a connector; and the lines that must
// stay plain notes.

#include "core/reminders/EverydayRows.h"
#include "reminders/DayArithmetic.h"
#include "reminders/NumericDates.h"
#include "reminders/ReminderParser.h"

#include <gtest/gtest.h>

using namespace EverydayRows;

// "12/05" in Spanish was 12:00 today: a bare hour that begins a numeric date is no time.
TEST(EverydayDates, NumericDatesAreNeverTimes)
{
    // A date without a time fires at 09:00, so the first row shows that 12 was read as a day and
    // not as noon. In the second row 12/05 gives 12 May and 18:00 alone gives the hour. Words that
    // ask for a reminder, at either end of the note, go from the content, but the comma before
    // them stays: "comprar las entradas, no olvides" leaves "comprar las entradas,".
    expectRows({
        { u"12/05 llamar a mamá"_qs, "2026-05-12 09:00", u"llamar a mamá"_qs },
        { u"12/05 18:00 llamar a mamá"_qs, "2026-05-12 18:00", u"llamar a mamá"_qs },
        { u"12/5 comprar las entradas, no olvides"_qs, "2026-05-12 09:00",
          u"comprar las entradas,"_qs },
        { u"25/6 pagar el alquiler del señor"_qs, "2026-06-25 09:00",
          u"pagar el alquiler del señor"_qs },
        { u"5/12 lembra de pagar a conta de luz, não esqueça"_qs, "2026-12-05 09:00",
          u"de pagar a conta de luz,"_qs },
        { u"5/12 ricordami di chiamare la nonna"_qs, "2026-12-05 09:00",
          u"di chiamare la nonna"_qs },
        { u"25.6. kl 18 fest hos Ole"_qs, "2026-06-25 18:00", u"fest hos Ole"_qs },
        { u"25/6 kl. 9 tandläkare"_qs, "2026-06-25 09:00", u"tandläkare"_qs },
    });
    // Nor is the first number of a fraction an hour.
    EXPECT_FALSE(reminderOf(u"1/2 taza de azúcar y mezclar"_qs));
}

// Capitals outside ASCII count too: "MAÑANA" and "ÜBERMORGEN" must match their small forms, so
// folding only A to Z would lose those rows. Counted from Wednesday 18 March 2026, tomorrow is the
// 19th and the day after tomorrow the 20th.
TEST(EverydayDates, DayWordsAreFoundWhateverTheirCase)
{
    // The place of the phrase decides the content. At the start of the line it is cut off and the
    // rest is the note; at the end the whole line is kept, phrase included. The "Vandaag" row
    // expects 09:00 on the 18th although now is 10:00: a day the line names is not moved on
    // because its hour has passed.
    expectRows({
        { u"Overmorgen om 9:00 tandarts"_qs, "2026-03-20 09:00", u"tandarts"_qs },
        // Found further on, the day and its time after "om" are one phrase.
        { u"tandarts Overmorgen om 9:00"_qs, "2026-03-20 09:00",
          u"tandarts Overmorgen om 9:00"_qs },
        { u"Mañana a las 8 llamar a Ana"_qs, "2026-03-19 08:00", u"llamar a Ana"_qs },
        { u"MAÑANA a las 8 llamar a Ana"_qs, "2026-03-19 08:00", u"llamar a Ana"_qs },
        { u"llamar a Ana Mañana a las 8"_qs, "2026-03-19 08:00",
          u"llamar a Ana Mañana a las 8"_qs },
        { u"ÜBERMORGEN 15:30 Zahnarzt"_qs, "2026-03-20 15:30", u"Zahnarzt"_qs },
        { u"Zahnarzt Übermorgen um 15 Uhr"_qs, "2026-03-20 15:00",
          u"Zahnarzt Übermorgen um 15 Uhr"_qs },
        { u"Après-demain 9h dentiste"_qs, "2026-03-20 09:00", u"dentiste"_qs },
        { u"I morgen kl. 9 møde"_qs, "2026-03-19 09:00", u"møde"_qs },
        { u"I Morgon klockan 9 tandläkare"_qs, "2026-03-19 09:00", u"tandläkare"_qs },
        { u"Domani alle 9 dentista"_qs, "2026-03-19 09:00", u"dentista"_qs },
        { u"Amanhã às 9h dentista"_qs, "2026-03-19 09:00", u"dentista"_qs },
        { u"Vandaag om 9 uur tandarts"_qs, "2026-03-18 09:00", u"tandarts"_qs },
        { u"call mom Tomorrow at 5pm"_qs, "2026-03-19 17:00", u"call mom Tomorrow at 5pm"_qs },
    });
}

// "overmorgen" is Danish and Norwegian as well as Dutch; the Dutch "uur" settles it.
TEST(EverydayDates, TheDutchHourWordSettlesADayWordTheLanguagesShare)
{
    // The hour words pull the same day word in different directions: "uur" makes the line Dutch,
    // while "kl.", "klokka" and a leading "i" go with Danish or Norwegian. The last three rows
    // guard the other side: a change that gave every "overmorgen" to Dutch could pass the first
    // three and lose these. All six mean 20 March.
    expectRows({
        { u"overmorgen om 10 uur boodschappen"_qs, "2026-03-20 10:00", u"boodschappen"_qs },
        { u"Overmorgen om 9 uur tandarts"_qs, "2026-03-20 09:00", u"tandarts"_qs },
        { u"boodschappen overmorgen om 10 uur"_qs, "2026-03-20 10:00",
          u"boodschappen overmorgen om 10 uur"_qs },
        // As they were.
        { u"overmorgen kl. 10 møde"_qs, "2026-03-20 10:00", u"møde"_qs },
        { u"i overmorgen om 8 tandlæge"_qs, "2026-03-20 08:00", u"tandlæge"_qs },
        { u"overmorgen klokka 10 møte"_qs, "2026-03-20 10:00", u"møte"_qs },
    });
}

// Month first in English, Chinese, Japanese and Korean; day first with "/", "." and "-" in the
// European languages; a date without a year that has passed is next year's.
TEST(EverydayDates, NumericDatesInTheLanguagesOrder)
{
    // The same digits swap meaning with the order: English "3/2" is 2 March and German "3.2." is 3
    // February, and as both have passed by 18 March 2026 they land in 2027. A two-digit year is in
    // this century, so 25.06.26 is 25 June 2026. When a note follows a date in mid-line, only that
    // note is the content: "Zahnarzt am 25.6. um 14 Uhr, schön" gives "schön".
    expectRows({
        { u"6/25 dentist appointment"_qs, "2026-06-25 09:00", u"dentist appointment"_qs },
        { u"dentist appointment on 6/25"_qs, "2026-06-25 09:00",
          u"dentist appointment on 6/25"_qs },
        { u"6/25/2026 3pm dentist"_qs, "2026-06-25 15:00", u"dentist"_qs },
        { u"3/2 renew passport"_qs, "2027-03-02 09:00", u"renew passport"_qs },
        { u"6/25 下午3点 开会"_qs, "2026-06-25 15:00", u"开会"_qs },
        { u"6/25に歯医者"_qs, "2026-06-25 09:00", u"歯医者"_qs },
        { u"6/25 치과 예약"_qs, "2026-06-25 09:00", u"치과 예약"_qs },
        { u"Zahnarzt am 25.6. um 14 Uhr, schön"_qs, "2026-06-25 14:00", u"schön"_qs },
        { u"Zahnarzt am 25.06.2026 um 14 Uhr, schön"_qs, "2026-06-25 14:00", u"schön"_qs },
        { u"Geburtstag 3.2. für Oma"_qs, "2027-02-03 09:00", u"für Oma"_qs },
        { u"cita médica el 12/05 a las 10:00"_qs, "2026-05-12 10:00",
          u"cita médica el 12/05 a las 10:00"_qs },
        { u"rendez-vous le 25/06/2026 à 15h"_qs, "2026-06-25 15:00",
          u"rendez-vous le 25/06/2026 à 15h"_qs },
        { u"afspraak op 25-6 om 14 uur"_qs, "2026-06-25 14:00", u"afspraak op 25-6 om 14 uur"_qs },
        { u"dentista il 25/6 alle 15"_qs, "2026-06-25 15:00", u"dentista il 25/6 alle 15"_qs },
        { u"consulta no dia 25/6 às 15h"_qs, "2026-06-25 15:00",
          u"consulta no dia 25/6 às 15h"_qs },
        { u"tandlæge 25/6 kl. 14"_qs, "2026-06-25 14:00", u"tandlæge 25/6 kl. 14"_qs },
        { u"tandläkare 25.6. klockan 14"_qs, "2026-06-25 14:00",
          u"tandläkare 25.6. klockan 14"_qs },
        { u"tandlege 25.06.26 klokka 14"_qs, "2026-06-25 14:00",
          u"tandlege 25.06.26 klokka 14"_qs },
    });
}

// With now on 18 March, the 28th is still ahead and stays in March, while the 5th has passed and
// becomes 5 April. A relative month overrides that choice: "de 28e van volgende maand" is 28
// April, though a bare "de 28e" is 28 March. The 28 and the month words must therefore be read as
// one phrase.
TEST(EverydayDates, MonthNamesDaysOfTheMonthAndRelativeMonths)
{
    // Words that only ask for a reminder do not count as a note after the date: "no dia 28, não
    // esqueça" keeps the whole line, where "am 28., schön" keeps just "schön". In the Japanese and
    // Korean rows the particle after the day belongs to the date, so "25日に払う" leaves "払う".
    expectRows({
        // Month names.
        { u"3 April dentist"_qs, "2026-04-03 09:00", u"dentist"_qs },
        { u"dentist April 3rd"_qs, "2026-04-03 09:00", u"dentist April 3rd"_qs },
        { u"rendez-vous chez le médecin le 3 avril"_qs, "2026-04-03 09:00",
          u"rendez-vous chez le médecin le 3 avril"_qs },
        { u"Zahnarzt am 3. Oktober um 15 Uhr"_qs, "2026-10-03 15:00",
          u"Zahnarzt am 3. Oktober um 15 Uhr"_qs },
        { u"cita el 3 de abril a las 17:00"_qs, "2026-04-03 17:00",
          u"cita el 3 de abril a las 17:00"_qs },
        { u"consulta dia 3 de abril às 15h"_qs, "2026-04-03 15:00",
          u"consulta dia 3 de abril às 15h"_qs },
        { u"dentista il 3 aprile alle 15"_qs, "2026-04-03 15:00",
          u"dentista il 3 aprile alle 15"_qs },
        { u"tandarts 3 april om 15 uur"_qs, "2026-04-03 15:00", u"tandarts 3 april om 15 uur"_qs },
        { u"tandläkare den 3 april klockan 15"_qs, "2026-04-03 15:00",
          u"tandläkare den 3 april klockan 15"_qs },
        { u"tandlæge den 3. april kl. 15"_qs, "2026-04-03 15:00",
          u"tandlæge den 3. april kl. 15"_qs },
        // A day of the month alone: this month's, or next month's once it has passed.
        { u"pay rent on the 28th"_qs, "2026-03-28 09:00", u"pay rent on the 28th"_qs },
        { u"pay rent on the 5th"_qs, "2026-04-05 09:00", u"pay rent on the 5th"_qs },
        { u"dentist on the 28th at 5pm"_qs, "2026-03-28 17:00", u"dentist on the 28th at 5pm"_qs },
        { u"n'oublie pas le loyer le 28"_qs, "2026-03-28 09:00",
          u"n'oublie pas le loyer le 28"_qs },
        { u"Miete zahlen am 28., schön"_qs, "2026-03-28 09:00", u"schön"_qs },
        { u"pagar el alquiler el 28 señor"_qs, "2026-03-28 09:00", u"señor"_qs },
        { u"pagar a renda no dia 28, não esqueça"_qs, "2026-03-28 09:00",
          u"pagar a renda no dia 28, não esqueça"_qs },
        { u"ricordami di pagare l'affitto il 28"_qs, "2026-03-28 09:00",
          u"ricordami di pagare l'affitto il 28"_qs },
        { u"huur betalen op de 28e"_qs, "2026-03-28 09:00", u"huur betalen op de 28e"_qs },
        { u"hyran ska betalas den 28:e klockan 9"_qs, "2026-03-28 09:00",
          u"hyran ska betalas den 28:e klockan 9"_qs },
        { u"husleje den 28. kl. 10"_qs, "2026-03-28 10:00", u"husleje den 28. kl. 10"_qs },
        { u"房租5号交"_qs, "2026-04-05 09:00", u"交"_qs },
        { u"家賃は25日に払う"_qs, "2026-03-25 09:00", u"払う"_qs },
        { u"월세 25일에 내기"_qs, "2026-03-25 09:00", u"내기"_qs },
        // Relative months.
        { u"下个月5号交房租"_qs, "2026-04-05 09:00", u"交房租"_qs },
        { u"下个月5号下午3点交房租"_qs, "2026-04-05 15:00", u"交房租"_qs },
        { u"pay rent next month on the 5th"_qs, "2026-04-05 09:00",
          u"pay rent next month on the 5th"_qs },
        { u"Miete nächsten Monat am 5. überweisen"_qs, "2026-04-05 09:00", u"überweisen"_qs },
        { u"n'oublie pas de régler le loyer le 5 du mois prochain"_qs, "2026-04-05 09:00",
          u"n'oublie pas de régler le loyer le 5 du mois prochain"_qs },
        { u"no olvides pagar el alquiler el 5 del mes que viene"_qs, "2026-04-05 09:00",
          u"no olvides pagar el alquiler el 5 del mes que viene"_qs },
        { u"pagar a renda no dia 5 do mês que vem, não esqueça"_qs, "2026-04-05 09:00",
          u"pagar a renda no dia 5 do mês que vem, não esqueça"_qs },
        { u"ricordami di pagare l'affitto il 5 del mese prossimo"_qs, "2026-04-05 09:00",
          u"ricordami di pagare l'affitto il 5 del mese prossimo"_qs },
        { u"huur betalen de 28e van volgende maand"_qs, "2026-04-28 09:00",
          u"huur betalen de 28e van volgende maand"_qs },
        { u"betala hyran nästa månad den 5:e"_qs, "2026-04-05 09:00",
          u"betala hyran nästa månad den 5:e"_qs },
        { u"来月5日に家賃"_qs, "2026-04-05 09:00", u"家賃"_qs },
        { u"다음 달 5일에 월세"_qs, "2026-04-05 09:00", u"월세"_qs },
    });
}

// No row here uses 09:00, the hour a date gets without a time, so a time that fails to join its
// date shows as a wrong moment. Several phrases also contain a shorter day word: "pasado mañana"
// holds "mañana" and "day after tomorrow" holds "tomorrow". The 20th proves that the longer phrase
// won; the shorter one would give the 19th.
TEST(EverydayDates, ATimeAfterADateAndAConnectorBelongsToIt)
{
    // "This Saturday" is the 21st, three days after the fixed Wednesday. The hour can also depend
    // on a word before it: "下午3点" and "오후 3시" are both 15:00, not 03:00.
    expectRows({
        { u"call mom the day after tomorrow at 5pm"_qs, "2026-03-20 17:00",
          u"call mom the day after tomorrow at 5pm"_qs },
        { u"this Saturday at 10am football"_qs, "2026-03-21 10:00", u"football"_qs },
        { u"depois de amanhã às 8h dentista"_qs, "2026-03-20 08:00", u"dentista"_qs },
        { u"llamar a mamá pasado mañana a las 8"_qs, "2026-03-20 08:00",
          u"llamar a mamá pasado mañana a las 8"_qs },
        { u"dentiste après-demain à 8h"_qs, "2026-03-20 08:00", u"dentiste après-demain à 8h"_qs },
        { u"Zahnarzt übermorgen um 8 Uhr"_qs, "2026-03-20 08:00",
          u"Zahnarzt übermorgen um 8 Uhr"_qs },
        { u"dentista dopodomani alle 8"_qs, "2026-03-20 08:00", u"dentista dopodomani alle 8"_qs },
        { u"tandläkare i övermorgon klockan 8"_qs, "2026-03-20 08:00",
          u"tandläkare i övermorgon klockan 8"_qs },
        { u"tandlæge i overmorgen om 8:30"_qs, "2026-03-20 08:30",
          u"tandlæge i overmorgen om 8:30"_qs },
        { u"去看牙医 后天下午3点"_qs, "2026-03-20 15:00", u"去看牙医 后天下午3点"_qs },
        { u"歯医者 明後日の15時"_qs, "2026-03-20 15:00", u"歯医者 明後日の15時"_qs },
        { u"치과 모레 오후 3시"_qs, "2026-03-20 15:00", u"치과 모레 오후 3시"_qs },
    });
}

// Most of these numbers would pass as dates on their digits alone: 3.2 could be 3 February and
// 10-12 a day in October or December. The words around them have to rule them out. "Geburtstag
// 3.2. für Oma" is a date in an earlier test, yet "Version 3.2." stays a note even with its
// closing dot.
TEST(EverydayDates, NumbersThatAreNoDatesStayNotes)
{
    // In Chinese, Japanese and Korean the text after the day sign decides: "房租5号交" is the 5th, but
    // "5号楼" is a building, "5日間" a duration and "3日後" a distance in days. Words such as
    // "ricordami" or "não esqueça" must not turn a fraction or a percentage into a date either.
    const QStringList lines = {
        u"version 3.2 released"_qs,
        u"update to version 3.2"_qs,
        u"read page 3/4 again"_qs,
        u"Update auf Version 3.2. schön"_qs,
        u"Kapitel 12.5. lesen, schön"_qs,
        u"1/2 cup sugar"_qs,
        u"3/4 cup milk"_qs,
        u"add 1/8 tsp salt"_qs,
        u"24/7 support line"_qs,
        u"final score 3-2"_qs,
        u"we won 10-12"_qs,
        u"call 555-1234"_qs,
        u"call 030-1234-5678"_qs,
        u"ip 192.168.1.10"_qs,
        u"page 12/45"_qs,
        u"45/60 done"_qs,
        u"1.2.3 update"_qs,
        u"the 3 of us"_qs,
        u"Spiel 3-2 gewonnen, schön"_qs,
        u"Größe 3.2 für Oma"_qs,
        u"1/2 Tasse Zucker für den Kuchen"_qs,
        u"Preis 12,50 € für Oma"_qs,
        u"1/2 taza de azúcar"_qs,
        u"versión 3.2 del señor"_qs,
        u"ganó 3-2 el señor"_qs,
        u"el 3 por ciento del señor"_qs,
        u"1/2 tasse de farine à mélanger"_qs,
        u"le 3 pour 1 à ne pas rater"_qs,
        u"2-1 pour Lyon à la mi-temps"_qs,
        u"il 3 per cento, ricordami"_qs,
        u"3/4 di latte, ricordami"_qs,
        u"1/2 xícara de açúcar, não esqueça"_qs,
        u"vergeet niet de 3 beste tips"_qs,
        u"den 3 bästa idéerna, glöm inte"_qs,
        u"5号楼见"_qs,
        u"3号线换乘"_qs,
        u"3/4杯牛奶"_qs,
        u"5日間の旅行"_qs,
        u"3日後に連絡"_qs,
        u"3일 동안 여행"_qs,
        u"5일 후에 연락"_qs,
        u"1/2컵 설탕"_qs,
        u"24/7 영업"_qs,
    };
    expectNoReminder(lines);
}

// The one reading of numeric dates, with its guards, in both orders.
TEST(EverydayDates, NumericDateReading)
{
    using NumericDates::Order;
    const Calendar calendar = Calendar::current();
    // The reading starts from midnight and not from 10:00, so that 18/3 counts as today and not as
    // a day already passed.
    const QDateTime today = calendar.startOfDay(fixedNow());
    struct Case {
        const char *text;
        Order order;
        const char *day; // "yyyy-MM-dd", or nullptr: no day
    };
    // The last six rows are refused although each is a real day in its order, such as 5/8 for 5
    // August or 24/7 for 24 July. The guard is narrower than "looks like a fraction": 1/3, 2/4 and
    // 6/8 are still dates, and so is 25-6 with its dash. Widening it would break those rows.
    const Case cases[] = {
        { "6/25", Order::monthFirst, "2026-06-25" },
        { "25/6", Order::monthFirst, nullptr }, // no month 25
        { "25/6", Order::dayFirst, "2026-06-25" },
        { "18/3", Order::dayFirst, "2026-03-18" }, // today
        { "17/3", Order::dayFirst, "2027-03-17" }, // passed: next year
        { "17/3/2026", Order::dayFirst, "2026-03-17" }, // a written year is kept
        { "25.6.", Order::dayFirst, "2026-06-25" },
        { "25.6.26", Order::dayFirst, "2026-06-25" },
        { "25-6", Order::dayFirst, "2026-06-25" },
        { "25-06-2026", Order::dayFirst, "2026-06-25" },
        { "31/4", Order::dayFirst, nullptr }, // no 31 April
        { "1/3", Order::dayFirst, "2027-03-01" },
        { "2/4", Order::dayFirst, "2026-04-02" },
        { "6/8", Order::monthFirst, "2026-06-08" },
        // Fractions, scores and ranges, and all the time.
        { "1/2", Order::dayFirst, nullptr },
        { "3/4", Order::monthFirst, nullptr },
        { "5/8", Order::dayFirst, nullptr },
        { "3-2", Order::dayFirst, nullptr },
        { "10-12", Order::dayFirst, nullptr },
        { "24/7", Order::dayFirst, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto day = NumericDates::read(QString::fromLatin1(c.text), c.order, today, calendar);
        // A null day means that the text must give no date at all; the row ends here because there
        // is nothing to compare.
        if (!c.day) {
            EXPECT_FALSE(day);
            continue;
        }
        // A fatal check, because the next line dereferences the optional. The cases after a
        // failing one are then not run.
        ASSERT_TRUE(day);
        // Only the local calendar day is compared; the time of day in the result is not checked.
        EXPECT_EQ(day->toLocalTime().toString(u"yyyy-MM-dd"_qs), QString::fromLatin1(c.day));
    }
}

TEST(EverydayDates, DaysOfTheMonthAndMonthsAhead)
{
    const Calendar calendar = Calendar::current();
    const QDateTime april20 = calendar.startOfDay(localTime(2026, 4, 20, 10, 0));
    EXPECT_EQ(DayArithmetic::comingDayOfMonth(20, april20, calendar), localTime(2026, 4, 20));
    // April has 30 days, so the 31st is not cut down to 30 April: the search goes on to the first
    // month that has the day, here May.
    EXPECT_EQ(DayArithmetic::comingDayOfMonth(31, april20, calendar), localTime(2026, 5, 31));
    EXPECT_EQ(DayArithmetic::comingDayOfMonth(5, april20, calendar), localTime(2026, 5, 5));
    // No month has a 32nd, so the answer is empty instead of running over into the following
    // month.
    EXPECT_EQ(DayArithmetic::comingDayOfMonth(32, april20, calendar), std::nullopt);
    const QDateTime december = calendar.startOfDay(localTime(2026, 12, 10, 10, 0));
    // The first argument is the number of months ahead, the second the day. One month on from
    // December must also carry the year, to 5 January 2027.
    EXPECT_EQ(DayArithmetic::dayOfMonthAhead(1, 5, december, calendar), localTime(2027, 1, 5));
    EXPECT_EQ(DayArithmetic::dayOfMonthAhead(1, 31, april20, calendar), localTime(2026, 5, 31));
    // A named month is kept: two months on from April is June, which has no 31st, so the result is
    // empty. Here comingDayOfMonth differs, as it moves on to a later month.
    EXPECT_EQ(DayArithmetic::dayOfMonthAhead(2, 31, april20, calendar), std::nullopt); // June
}

// Once 29 February of a leap year has passed, the parser and the date detector both mean the next
// 29 February: never another day than the one written (28 February, as the parser gave), and
// still a reminder (the detector gave none).
TEST(EverydayDates, LeapDayOncePassedIsTheNextOne)
{
    // The day after 29 February 2028. The years 2029 to 2031 have no such day, so looking only one
    // year ahead finds nothing and the answer has to be 2032.
    const QDateTime march2028 = localTime(2028, 3, 1, 10, 0);
    // The parser is called directly here, so a wrong answer of its own cannot be hidden by the
    // detector that runs after it.
    const auto parsed = ReminderParser::parse(u"feb 29 5pm renew the licence"_qs, march2028);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->fireAt, localTime(2032, 2, 29, 17, 0));
    // In these lines the date follows other words, and they go through the whole pipeline, once
    // with a month name and once with a numeric date.
    for (const QString &line : { u"renew the licence on feb 29 at 5pm"_qs,
                                 u"Lizenz erneuern am 29.2. um 17 Uhr, schön"_qs }) {
        SCOPED_TRACE(line.toStdString());
        const auto found = reminderOf(line, march2028);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->fireAt, localTime(2032, 2, 29, 17, 0));
    }
}
