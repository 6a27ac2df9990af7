// Times of day as people type them, through the whole detector (the phrase parser first, then
// the pattern date detector): day words that carry a part of the day, noon and midnight words,
// hours written in words, a dot between hour and minute, and a bare hour after "at" and its kin.
// Each row is checked for its moment and its content; the last table must stay plain notes.

#include "core/reminders/EverydayRows.h"
#include "reminders/ReminderParser.h"

#include <gtest/gtest.h>

using namespace EverydayRows;

// The day word fixes the date, and its part of the day decides whether a small hour means morning
// or evening. "domani sera alle 8" is 8 + 12 on the next day, 2026-03-19 20:00, while "tomorrow
// morning at 8" stays 08:00. The rows count from Wednesday 18 March 2026, so "friday evening" is
// the 20th and "samedi soir" the 21st.
TEST(EverydayTime, DayWordsThatCarryAPartOfTheDaySetBoth)
{
    // A row holds the typed line, the expected moment and the expected content. Where the time
    // phrase opens the line, the content is what follows it; where the phrase closes the line, the
    // whole line is kept, as in "dinner at 8 tonight". A part of the day without an hour has its
    // own default: "Tonight:" gives 20:00, but "明天晚上" and "samedi soir" give 19:00. In "esta noche
    // a las 2" the 2 is not raised to 14; the date moves on to the 19th instead.
    expectRows({
        // Chinese.
        { u"今晚9点半开会"_qs, "2026-03-18 21:30", u"开会"_qs },
        { u"明早8点跑步"_qs, "2026-03-19 08:00", u"跑步"_qs },
        { u"提醒我明晚7点吃饭"_qs, "2026-03-19 19:00", u"吃饭"_qs },
        { u"今天晚上8点看电影"_qs, "2026-03-18 20:00", u"看电影"_qs },
        { u"明天早上7点半起床"_qs, "2026-03-19 07:30", u"起床"_qs },
        { u"开会 明天晚上"_qs, "2026-03-19 19:00", u"开会 明天晚上"_qs },
        // Japanese and Korean.
        { u"今夜9時に電話"_qs, "2026-03-18 21:00", u"電話"_qs },
        { u"明日の朝8時に会議"_qs, "2026-03-19 08:00", u"会議"_qs },
        { u"오늘 밤 9시에 전화"_qs, "2026-03-18 21:00", u"전화"_qs },
        { u"내일 아침 8시 회의"_qs, "2026-03-19 08:00", u"회의"_qs },
        // English.
        { u"remind me tonight at 9 to water the plants"_qs, "2026-03-18 21:00",
          u"water the plants"_qs },
        { u"tomorrow morning at 8 dentist"_qs, "2026-03-19 08:00", u"dentist"_qs },
        { u"call mom this evening at 7"_qs, "2026-03-18 19:00", u"call mom this evening at 7"_qs },
        { u"tonight 9pm movie"_qs, "2026-03-18 21:00", u"movie"_qs },
        { u"dinner at 8 tonight"_qs, "2026-03-18 20:00", u"dinner at 8 tonight"_qs },
        { u"Tonight: take out the trash"_qs, "2026-03-18 20:00", u"take out the trash"_qs },
        // German, French.
        { u"heute Abend um 8 Kino"_qs, "2026-03-18 20:00", u"Kino"_qs },
        { u"morgen früh um 7 joggen"_qs, "2026-03-19 07:00", u"joggen"_qs },
        { u"Zahnarzt morgen Abend um 6"_qs, "2026-03-19 18:00", u"Zahnarzt morgen Abend um 6"_qs },
        { u"ce soir à 8h dîner"_qs, "2026-03-18 20:00", u"dîner"_qs },
        { u"demain matin à 9h réunion"_qs, "2026-03-19 09:00", u"réunion"_qs },
        // Spanish, Portuguese, Italian.
        { u"esta noche a las 9 cena"_qs, "2026-03-18 21:00", u"cena"_qs },
        { u"mañana por la tarde a las 5 dentista"_qs, "2026-03-19 17:00", u"dentista"_qs },
        { u"hoje à noite às 9 jantar"_qs, "2026-03-18 21:00", u"jantar"_qs },
        { u"amanhã de manhã às 8 reunião"_qs, "2026-03-19 08:00", u"reunião"_qs },
        { u"stasera alle 9 cena"_qs, "2026-03-18 21:00", u"cena"_qs },
        { u"stamattina alle 11 chiamare Luca"_qs, "2026-03-18 11:00", u"chiamare Luca"_qs },
        { u"domani sera alle 8 cinema"_qs, "2026-03-19 20:00", u"cinema"_qs },
        // Dutch and the Scandinavian languages.
        { u"vanavond om 8 uur eten"_qs, "2026-03-18 20:00", u"eten"_qs },
        { u"morgenochtend om 9 uur tandarts"_qs, "2026-03-19 09:00", u"tandarts"_qs },
        { u"morgenmiddag om 3 uur vergadering"_qs, "2026-03-19 15:00", u"vergadering"_qs },
        { u"ikväll kl 8 bio"_qs, "2026-03-18 20:00", u"bio"_qs },
        { u"i morgon bitti kl 7 löpning"_qs, "2026-03-19 07:00", u"löpning"_qs },
        { u"i aften kl 8 fest"_qs, "2026-03-18 20:00", u"fest"_qs },
        { u"i morgen tidlig kl 6 tog til Oslo"_qs, "2026-03-19 06:00", u"tog til Oslo"_qs },
        { u"i kveld kl 9 trening"_qs, "2026-03-18 21:00", u"trening"_qs },
        // In the middle or at the end of a line, in lower case, without blanks.
        { u"开会 今晚9点半"_qs, "2026-03-18 21:30", u"开会 今晚9点半"_qs },
        { u"gym TOMORROW MORNING at 7"_qs, "2026-03-19 07:00", u"gym TOMORROW MORNING at 7"_qs },
        { u"at 8 tomorrow morning gym"_qs, "2026-03-19 08:00", u"gym"_qs },
        { u"friday evening at 8 dinner with Sam"_qs, "2026-03-20 20:00", u"dinner with Sam"_qs },
        { u"appeler maman samedi soir"_qs, "2026-03-21 19:00", u"appeler maman samedi soir"_qs },
        { u"oggi pomeriggio alle 3 riunione"_qs, "2026-03-18 15:00", u"riunione"_qs },
        // The small hours of a night are after its midnight.
        { u"esta noche a las 2 fiesta"_qs, "2026-03-19 02:00", u"fiesta"_qs },
    });
}

// Noon is 12:00 of its day, but midnight is the one that ends the day: on 18 March both "midnight
// deploy" and "release at midnight" give 2026-03-19 00:00. Taking 00:00 of the same date would put
// these reminders in the past.
TEST(EverydayTime, NoonAndMidnightWordsAreTimes)
{
    // "中午12点半" must stay 12:30, so the part of the day may not add 12 to an hour that is already
    // 12. "'s middags om 3 uur" does get the 12 hours, 3 + 12 = 15:00. "Mittagessen um 12:30" has
    // its time from the digits alone; the same word without digits, "Mittagessen kochen", is in
    // the last table, so "Mittag" inside a longer word must not count as noon.
    expectRows({
        { u"lunch at noon"_qs, "2026-03-18 12:00", u"lunch at noon"_qs },
        { u"midnight deploy"_qs, "2026-03-19 00:00", u"deploy"_qs },
        { u"明天中午吃饭"_qs, "2026-03-19 12:00", u"吃饭"_qs },
        { u"正午に集合"_qs, "2026-03-18 12:00", u"集合"_qs },
        { u"내일 정오에 점심"_qs, "2026-03-19 12:00", u"점심"_qs },
        { u"morgen Mittag Essen mit Anna"_qs, "2026-03-19 12:00", u"Essen mit Anna"_qs },
        { u"samedi midi déjeuner"_qs, "2026-03-21 12:00", u"déjeuner"_qs },
        { u"mañana al mediodía comida"_qs, "2026-03-19 12:00", u"comida"_qs },
        { u"amanhã ao meio-dia almoço"_qs, "2026-03-19 12:00", u"almoço"_qs },
        { u"domani a mezzogiorno pranzo"_qs, "2026-03-19 12:00", u"pranzo"_qs },
        // Dutch "'s middags" stays the afternoon.
        { u"'s middags om 3 uur thee"_qs, "2026-03-18 15:00", u"thee"_qs },
        { u"release at midnight"_qs, "2026-03-19 00:00", u"release at midnight"_qs },
        { u"Mittagessen um 12:30"_qs, "2026-03-18 12:30", u"Mittagessen um 12:30"_qs },
        { u"中午12点半吃饭"_qs, "2026-03-18 12:30", u"吃饭"_qs },
    });
}

// Without a part of the day, the rows put the hours two to five in the afternoon and leave half
// past eight, half past nine and a quarter past eleven as they are. So "三点" is 3 + 12 = 15:00,
// "九時半" is 09:30 and "十一点一刻" is 11:15.
TEST(EverydayTime, HoursWrittenInWords)
{
    // "Half" depends on the language. "half past four" adds 30 minutes to the named hour, 4:30,
    // which becomes 16:30. Dutch "half 9", German "halb neun" and Scandinavian "halv tre" count
    // back from it: 9 - 1 = 8 gives 08:30, and 3 - 1 = 2 gives 2:30, which becomes 14:30. "quarter
    // to five" steps back as well, to 4:45 and so 16:45, while "viertel nach drei" goes forward to
    // 15:15.
    expectRows({
        { u"三点开会"_qs, "2026-03-18 15:00", u"开会"_qs },
        { u"下午五点半接孩子"_qs, "2026-03-18 17:30", u"接孩子"_qs },
        { u"十一点一刻上课"_qs, "2026-03-18 11:15", u"上课"_qs },
        { u"明天两点开会"_qs, "2026-03-19 14:00", u"开会"_qs },
        { u"九時半に会議"_qs, "2026-03-18 09:30", u"会議"_qs },
        { u"tea at half past four"_qs, "2026-03-18 16:30", u"tea at half past four"_qs },
        { u"quarter to five call the bank"_qs, "2026-03-18 16:45", u"call the bank"_qs },
        { u"half 9 tandarts"_qs, "2026-03-18 08:30", u"tandarts"_qs },
        { u"halv tre kaffe"_qs, "2026-03-18 14:30", u"kaffe"_qs },
        { u"halb neun Frühstück"_qs, "2026-03-18 08:30", u"Frühstück"_qs },
        { u"viertel nach drei Kaffee"_qs, "2026-03-18 15:15", u"Kaffee"_qs },
        { u"kwart over drie koffie"_qs, "2026-03-18 15:15", u"koffie"_qs },
        { u"kvart over tre kaffe"_qs, "2026-03-18 15:15", u"kaffe"_qs },
        { u"5 o'clock tea"_qs, "2026-03-18 17:00", u"tea"_qs },
        { u"오후 세 시 반에 회의"_qs, "2026-03-18 15:30", u"회의"_qs },
        { u"내일 다섯 시 운동"_qs, "2026-03-19 17:00", u"운동"_qs },
        { u"二十点整出发"_qs, "2026-03-18 20:00", u"出发"_qs },
    });
}

// "kl." before a word time belongs to it: the day word before both keeps its day.
TEST(EverydayTime, TheClockWordBeforeAWordTimeKeepsTheDay)
{
    // If the clock word cut the phrase in two, "halv tre" could fall on the 18th with "i morgen"
    // ignored; the rows expect 14:30 on the 19th. The rows under "As they were" change one piece
    // each: a digit for the word hour, no clock word, no day word, and a full hour without "halv".
    expectRows({
        { u"i morgen kl. halv tre tandlæge"_qs, "2026-03-19 14:30", u"tandlæge"_qs },
        { u"i morgen kl halv fire hente barna"_qs, "2026-03-19 15:30", u"hente barna"_qs },
        { u"i morgon klockan halv tre möte"_qs, "2026-03-19 14:30", u"möte"_qs },
        { u"i morgen kl. kvart over tre møde"_qs, "2026-03-19 15:15", u"møde"_qs },
        { u"tandlæge i morgen kl. halv tre"_qs, "2026-03-19 14:30",
          u"tandlæge i morgen kl. halv tre"_qs },
        // As they were.
        { u"i morgen kl. halv 3 tandlæge"_qs, "2026-03-19 14:30", u"tandlæge"_qs },
        { u"i morgen halv tre tandlæge"_qs, "2026-03-19 14:30", u"tandlæge"_qs },
        { u"kl. halv tre kaffe"_qs, "2026-03-18 14:30", u"kaffe"_qs },
        { u"i morgen kl. tre møde"_qs, "2026-03-19 15:00", u"møde"_qs },
    });
}

// A clock word such as "kl.", "om" or "alle" stands before each number here, and that is what
// makes the dot a separator. "pris 18.45 kr" in the last table has the same digits without such a
// word and must stay a note.
TEST(EverydayTime, ADotBetweenHourAndMinute)
{
    // An hour with minutes keeps its written value: 9.15 is 09:15 and 18.45 is 18:45. A part of
    // the day after it can still move it, so "alle 8.30 di sera" is 8:30 plus 12 hours, 20:30. The
    // last two rows hold the neighbouring spellings in place, the hour without minutes and the
    // colon.
    expectRows({
        { u"kl. 18.45 møde"_qs, "2026-03-18 18:45", u"møde"_qs },
        { u"i morgen kl. 9.30 tandlæge"_qs, "2026-03-19 09:30", u"tandlæge"_qs },
        { u"Termin um 18.45 Uhr"_qs, "2026-03-18 18:45", u"Termin um 18.45 Uhr"_qs },
        { u"vergadering vandaag om 18.45"_qs, "2026-03-18 18:45",
          u"vergadering vandaag om 18.45"_qs },
        { u"møde kl. 9.30"_qs, "2026-03-18 09:30", u"møde kl. 9.30"_qs },
        { u"möte i morgon klockan 14.15"_qs, "2026-03-19 14:15",
          u"möte i morgon klockan 14.15"_qs },
        // Italian writes the dot commonly, Spanish and Portuguese now and then.
        { u"riunione alle 18.30"_qs, "2026-03-18 18:30", u"riunione alle 18.30"_qs },
        { u"oggi alle 18.30 riunione"_qs, "2026-03-18 18:30", u"riunione"_qs },
        { u"alle 9.15 chiamare Marco"_qs, "2026-03-18 09:15", u"chiamare Marco"_qs },
        { u"domani alle 8.30 di sera cena"_qs, "2026-03-19 20:30", u"cena"_qs },
        { u"cena mañana a las 21.30"_qs, "2026-03-19 21:30", u"cena mañana a las 21.30"_qs },
        { u"mañana a las 9.15 dentista"_qs, "2026-03-19 09:15", u"dentista"_qs },
        { u"amanhã às 18.30 jantar"_qs, "2026-03-19 18:30", u"jantar"_qs },
        { u"dîner à 20.30"_qs, "2026-03-18 20:30", u"dîner à 20.30"_qs },
        // As they were.
        { u"oggi alle 18 riunione"_qs, "2026-03-18 18:00", u"riunione"_qs },
        { u"riunione alle 18:30"_qs, "2026-03-18 18:30", u"riunione alle 18:30"_qs },
    });
}

// At the start of a line the phrase parser answers: the dot is its time separator too.
TEST(EverydayTime, ThePhraseParserTakesTheDotAsWell)
{
    // Calling the parser directly shows that it answers by itself. Through the whole detector a
    // miss could be covered up by the pattern date detector, which is asked next. In "18.45 uur
    // eten" no clock word stands before the number, so the unit after it has to mark the time.
    const struct {
        QString text;
        const char *moment;
        QString content;
    } rows[] = {
        { u"kl. 18.45 møde"_qs, "2026-03-18 18:45", u"møde"_qs },
        { u"i morgen kl. 9.30 tandlæge"_qs, "2026-03-19 09:30", u"tandlæge"_qs },
        { u"um 18.45 Uhr Termin"_qs, "2026-03-18 18:45", u"Termin"_qs },
        { u"18.45 uur eten"_qs, "2026-03-18 18:45", u"eten"_qs },
    };
    // The same checks run for each row, so the trace is what tells in a failure message which line
    // was being parsed.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const auto parsed = ReminderParser::parse(row.text, fixedNow());
        // The result is an optional and is dereferenced below, so an empty one has to end the test
        // here; the rows after it are then not tried.
        ASSERT_TRUE(parsed);
        // The expected moments are wall-clock times, so fireAt goes to local time before it is
        // written out. Comparing text also makes a wrong day or a wrong hour readable in the
        // failure message.
        EXPECT_EQ(parsed->fireAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs).toStdString(),
                  row.moment);
        // The clock word and the unit both belong to the time: "um 18.45 Uhr Termin" has to leave
        // "Termin", with no "Uhr" in front.
        EXPECT_EQ(parsed->content.toStdString(), row.content.toStdString());
    }
}

// A bare hour follows the same split as the hours in words: 5 becomes 17:00 and 8 stays 08:00. "um
// 8 abends" is 8 + 12 = 20:00 because the part of the day overrules that split, and 20 needs no
// change. In "call mom at 5 tomorrow" the date comes from a word after the hour.
TEST(EverydayTime, ABareHourAfterAtAndItsKin)
{
    expectRows({
        { u"at 5 call mom"_qs, "2026-03-18 17:00", u"call mom"_qs },
        { u"call mom at 8"_qs, "2026-03-18 08:00", u"call mom at 8"_qs },
        { u"Arzt heute um 8"_qs, "2026-03-18 08:00", u"Arzt heute um 8"_qs },
        { u"Essen mit Jörg um 8 abends"_qs, "2026-03-18 20:00", u"Essen mit Jörg um 8 abends"_qs },
        { u"rendez-vous à 8 h"_qs, "2026-03-18 08:00", u"rendez-vous à 8 h"_qs },
        { u"cena a las 8"_qs, "2026-03-18 08:00", u"cena a las 8"_qs },
        { u"call mom at 5 tomorrow"_qs, "2026-03-19 17:00", u"call mom at 5 tomorrow"_qs },
        { u"Treffen um drei Uhr"_qs, "2026-03-18 15:00", u"Treffen um drei Uhr"_qs },
        { u"à 20 heures dîner"_qs, "2026-03-18 20:00", u"dîner"_qs },
    });
}

// 時間 and 시간 after a number are hours of duration (in the last table); the hour unit alone stays
// a time.
TEST(EverydayTime, TheHourUnitWithoutADurationWord)
{
    // "3시 간식" (a snack at three) is the delicate row: with its blank ignored it would begin with
    // "3시간", three hours, and be lost as a duration. A particle after the unit, as in "3時に" or
    // "3시에", goes with the time and is not left in the content.
    expectRows({
        { u"3時に勉強する"_qs, "2026-03-18 15:00", u"勉強する"_qs },
        { u"明日9時半に会議"_qs, "2026-03-19 09:30", u"会議"_qs },
        { u"3시에 공부하기"_qs, "2026-03-18 15:00", u"공부하기"_qs },
        { u"3시 간식"_qs, "2026-03-18 15:00", u"간식"_qs },
        { u"내일 9시 반 회의"_qs, "2026-03-19 09:30", u"회의"_qs },
    });
}

// A number at the start of a line that counts things is a quantity; a word that is no unit keeps
// the bare-hour rule.
TEST(EverydayTime, ANumberWithAUnitIsNoBareHour)
{
    // None of these lines may become a reminder, although each opens with a number that could pass
    // for an hour. The unit may follow without a blank, as in "20%", and the number may have a
    // decimal comma, as in "2,5 kg".
    expectNoReminder({
        u"2 kg de tomates y un limón"_qs,
        u"4 pães e 1 litro de leite, não esquecer"_qs,
        u"1 litro de leche"_qs,
        u"2,5 kg patate"_qs,
        u"3 gramos de sal"_qs,
        u"5 € per il caffè"_qs,
        u"2 liter mjölk"_qs,
        u"20% rabat på alt"_qs,
        u"500 g farina e 2 uova"_qs,
    });
    // The opposite case: a quantity later in the line must not spoil a real time at its start.
    // "mañana 9" gives 09:00 on the 19th, and "2 kg de tomates" stays in the content untouched.
    expectRows({
        { u"mañana 9 comprar 2 kg de tomates"_qs, "2026-03-19 09:00",
          u"comprar 2 kg de tomates"_qs },
        { u"a las 5 comprar 1 litro de leche"_qs, "2026-03-18 17:00",
          u"comprar 1 litro de leche"_qs },
        { u"i morgen 9 købe 2 kg kartofler"_qs, "2026-03-19 09:00", u"købe 2 kg kartofler"_qs },
    });
    // With Spanish handed in, a bare number at the start is enough for a time: "7 pan" is 07:00
    // today. The pair differs only in "kg", so it pins the unit as the reason for the refusal
    // below.
    const auto spanish = ReminderParser::parse(u"7 pan"_qs, fixedNow(), ReminderLanguage::spanish);
    ASSERT_TRUE(spanish);
    EXPECT_EQ(spanish->fireAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_qs).toStdString(),
              "2026-03-18 07:00");
    EXPECT_FALSE(ReminderParser::parse(u"7 kg pan"_qs, fixedNow(), ReminderLanguage::spanish));
}

// These lines are near misses of the rules tested above, so a pattern made more generous there is
// likely to fail here first. When a new spelling is accepted, its everyday lookalike belongs in
// this table.
TEST(EverydayTime, LinesWithoutATimeStayNotes)
{
    // Many rows use a word with two meanings. "一点" is one o'clock but also "a bit", "三点" can be
    // three points, "一時停止" means a pause, and "한시도" means "not even a moment". In "네, 시간 있어요" the
    // comma has to keep "네" (yes, or four) apart from "시". "half", "halv" and "quarter" count only
    // with an hour after them, and "score 3:2" lacks a two-digit minute.
    expectNoReminder({
        u"5 amazing ideas"_qs,
        u"version 3.2"_qs,
        u"room 101"_qs,
        u"2 kg"_qs,
        u"50% off"_qs,
        u"middag med familien"_qs,
        u"half the team is out"_qs,
        u"half price on shoes"_qs,
        u"three little pigs"_qs,
        u"我有一点累"_qs,
        u"快一点"_qs,
        u"有三点需要注意"_qs,
        u"第三点"_qs,
        u"一時停止"_qs,
        u"三時間かかる"_qs,
        u"Mittagessen kochen"_qs,
        u"halv pris på alt"_qs,
        u"pris 18.45 kr"_qs,
        u"at least 5 people"_qs,
        u"one more thing"_qs,
        u"I have two kids"_qs,
        u"quarter of the team"_qs,
        u"两点建议"_qs,
        u"晚一点再说"_qs,
        u"一点点"_qs,
        u"세 시간 걸려요"_qs,
        u"네, 시간 있어요"_qs,
        u"한시도 못 참아"_qs,
        u"score 3:2"_qs,
        u"vier Freunde treffen"_qs,
        u"tre små grisar"_qs,
        u"drie vrienden"_qs,
        // Numbers with a dot that follow no "at" are no time.
        u"costa 12.50 euro"_qs,
        u"versione 3.25"_qs,
        u"el 12.5 por ciento"_qs,
        // A number of hours is a duration.
        u"3時間勉強する"_qs,
        u"2時間かけて掃除"_qs,
        u"3시간 동안 공부하기"_qs,
        u"2시간 운동"_qs,
    });
}
