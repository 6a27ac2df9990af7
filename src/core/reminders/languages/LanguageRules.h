#pragma once
// Everything one reminder language family says, as data: the phrase parser's patterns, verbs,
// day words and time rules, the date detector's grammar, and the words language detection looks
// for. Each family keeps all of it in one file (languages/<Family>.cpp); the algorithms beside
// this folder (language detection, phrase parsing, day and time resolution, the detector's
// composition) read it through `of`. Words are stored canonically composed, the Latin-script ones
// in lower case. Built once on first use and read-only after, so any thread may read it.

#include "reminders/DayArithmetic.h"
#include "reminders/NumericDates.h"
#include "reminders/ReminderLanguage.h"
#include "text/IcuRegex.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LanguageRules {

struct NamedNumber {
    QString name;
    int number = 0;
};

// How a part-of-day word changes the hour it stands with.
enum class PeriodRule {
    keep,
    smallHours, // 12 is 0
    afternoon, // before 12 moves on by 12
    evening, // 12 is 0 of the next day, before 12 moves on by 12
    night, // 12 is 0 of the next day, 7 to 11 move on by 12
    bareHour, // as with no word: 1 to 6 move on by 12
};

struct PeriodWord {
    QString word;
    PeriodRule rule = PeriodRule::keep;
};

// Time of day (everyday phrasing)
// A word that is a time without any digits ("noon", "midi", "中午"); midnight is 0:00 of the
// next day, as "晚上12点" is.
struct NamedTime {
    QString word;
    int hour = 12;
    int minute = 0;
    int dayOffset = 0;
};

// A part of the day said together with a day ("tonight", "明早", or "morning" after "tomorrow"):
// its rule moves the hour that goes with it, and `hour` is the time meant when none is given.
struct DayPart {
    QString word;
    int days = 0; // from today; unused for the words that follow a day word
    PeriodRule rule = PeriodRule::keep;
    int hour = 9;
};

// An hour written with words around it: "%H" in `form` (an ICU expression in lower case, without
// capture groups) stands for the hour in digits or as one of the language's hour words.
struct WordTime {
    QString form;
    int hourShift = 0; // "quarter to five" is 4:45
    int minute = 0;
};

// A word of the phrase parser that picks the next such weekday ("next friday", "lundi prochain").
struct NextMarker {
    QString marker;
    bool atEnd = false; // a suffix of the token, else a prefix
    bool trimsRest = false; // blanks around what is left are trimmed
    // `nextWeek`: the week after this one (weeks start on Monday), not merely the coming such day.
    WeekMarker week = WeekMarker::coming;
};

enum class TimeReading { cjk, english, germanType, french, spanishType, italian };

// The phrase parser's part: a date-and-time phrase at the start of a reminder text.
struct PhraseRules {
    // Phrase parsing.
    unsigned options = IcuRegex::NoOptions; // set from the script
    QString datePattern;
    QString timePattern;
    QString fullPattern;
    IcuRegex::Regex fullRegex;
    IcuRegex::Regex timeRegex; // the time pattern, with `options`
    // Capture groups of the full pattern. A date (period) group gives a token only when it
    // captured something; of the time groups every one but the last must have captured
    // something, the last need only have taken part.
    QList<int> dateGroups;
    int periodGroup = 0; // 0: the language has no part-of-day group
    QList<int> timeGroups;
    QStringList verbs; // as written, for `verbs`
    QStringList foldedVerbs; // lower-cased and composed, for comparing
    bool latinScript = true;
    QString particle; // dropped at the start of the content ("に", "에")

    // Day resolution.
    bool foldsCase = true; // tokens are compared lower-cased; set from the script
    QList<NamedNumber> relativeDays; // word → days from today (negative: the past)
    QList<NextMarker> nextMarkers; // tested in order; the first found applies
    QList<NamedNumber> weekdays; // name prefix → 1 (Sunday) … 7 (Saturday), tested in order
    IcuRegex::Regex yearMonthDay; // groups year, month, day; Latin script: yyyy-mm-dd by default
    IcuRegex::Regex monthDay; // groups month, day; where month names are not used
    QList<NamedNumber> months; // contained name → month, tested in order

    // Time resolution.
    TimeReading timeReading = TimeReading::germanType;
    QString halfWord; // "halb ", "半", "y media" …
    IcuRegex::Regex unitPattern; // the hour unit and the minutes after it (CJK)
    QList<PeriodWord> periods;

    // Dates (everyday phrasing)
    // A day and month written with digits (NumericDates), in the date pattern too; empty: none.
    NumericDates::Order numericOrder = NumericDates::Order::dayFirst;
    QString numericDate;
    IcuRegex::Regex numericDateRegex; // `numericDate` at the start of a text; set by `finish`

    // Quantities (everyday phrasing)
    // Units of measure and currency (`sharedUnits` and the language's words, lower case): a
    // bare hour at the start of a line that counts things ("2 kg de tomates", "4 pães e 1 litro
    // de leite") is a quantity. Empty: the parser does not look.
    QStringList units;
    IcuRegex::Regex quantityRegex; // a number and one of `units` after it; set by `finish`
};

// The date detector's part: the words and forms with which it finds dates and times anywhere in
// a text. Words are lower case; a blank inside a word stands for white space. Forms are ICU
// regular expressions in lower case, without capture groups.
struct DetectorWord {
    QString word;
    int value = 0; // days from today, weekday (1 = Sunday … 7 = Saturday) or month (1 … 12)
};

struct DetectorMarker {
    QString word;
    WeekMarker kind = WeekMarker::none;
};

struct DetectorGrammar {
    // Latin script: case-insensitive, words end at letters and digits, blanks between words.
    bool latin = true;

    QList<DetectorWord> dayWords; // days from today
    QList<DetectorWord> weekdays; // names that stand alone
    QList<DetectorWord> weekdaysAfterMarker; // short names taken only after a marker ("next sat")
    QString weekdayGuard; // characters that may not stand right before a weekday without a marker
    QList<DetectorMarker> weekdayPrefixes;
    QList<DetectorMarker> weekdaySuffixes;
    QList<DetectorWord> months; // month names, for the forms below
    QStringList monthDayForms; // "%M" stands for a month name, "%D" for the day number
    QString yearMonthDay; // a date written with digits, year first

    QStringList timeForms; // times that stand on their own
    QStringList timeWords; // words a time form may begin with ("kl 9"), besides a digit
    QString bareHour; // a plain number, a time only after a connector or before a period word
    QStringList connectors; // words before a time ("at", "um", "a las")
    QList<PeriodWord> periodsBefore; // part-of-day words before a time
    QList<PeriodWord> periodsAfter; // part-of-day words after a time
    QString dateTimeJoin; // what may stand between a date and the time after it
    QString timeDateJoin; // between a time and the date after it; empty: never joined
    QStringList halfBefore; // "halb 3": half an hour before the number
    QStringList halfAfter; // "3点半", "8h et demie": half past
    bool meridiem = false; // am/pm times; no part-of-day words and no bare-hour rule

    // Time of day (everyday phrasing)
    QList<NamedTime> namedTimes; // times without digits: "noon", "midnight", "中午"
    QList<DayPart> dayParts; // a day and a part of it in one word: "tonight", "今晚", "stasera"
    QList<DayPart> partsAfterDay; // after a day word: "morning" of "tomorrow morning"
    QList<NamedNumber> hourWords; // hours as words: "four", "drei", "三"
    QList<WordTime> wordTimes; // "half past %H", "%H点半"
    // An expression put right after the hour of a word time that refuses it by what stands
    // before it (a look-behind: "第三点" is the third point, "快一点" is "a bit faster").
    QString hourWordGuard;
    // Dates (everyday phrasing)
    QString numericDate; // the parser's numeric date forms, with their order
    NumericDates::Order numericOrder = NumericDates::Order::dayFirst;
    QList<DetectorWord> relativeMonths; // months from this one ("next month" → 1)
    // "%R" stands for a relative month, "%D" for the day number ("%R on the %D").
    QStringList relativeMonthForms;
    // A day of the month alone, where the language marks it ("the %Dth", "le %D", "am %D.").
    QStringList dayOfMonthForms;
    // Words after which numbers are a label, never a date ("version 3.2.", "page 12/45").
    QStringList numberLabels;
};

struct Language {
    PhraseRules phrase;
    DetectorGrammar detector;
};

// The families, one a language but for Danish, Norwegian and Swedish, which share one; a family's
// index (0 … familyCount - 1) follows the order of `ReminderLanguage`.
constexpr int familyIndex(ReminderLanguage language)
{
    // Danish, Norwegian and Swedish stand together in `ReminderLanguage`.
    const int index = int(language);
    if (index <= int(ReminderLanguage::danish))
        return index;
    if (index <= int(ReminderLanguage::swedish))
        return int(ReminderLanguage::danish);
    return index - 2;
}
constexpr int familyCount = familyIndex(ReminderLanguage::portuguese) + 1;
static_assert(familyCount == 11);
// The language's family, built on first use.
const Language &of(ReminderLanguage language);

// ---- What each family file gives, and the builders it uses ----

// A family's two builders. The phrase rules come first and are completed (options and case
// folding set from the script, yyyy-mm-dd where a Latin-script family gives no numeric date,
// patterns compiled, words composed); the detector grammar then starts from defaults taken from
// them (the script, the relative days, weekdays and months as words, the half-hour word, the
// Latin-script numeric date, blanks and a comma between a date and its time) and sets what
// differs.
struct FamilyRules {
    PhraseRules (*phrase)();
    void (*detector)(DetectorGrammar &grammar, const PhraseRules &phrase);
};

extern const FamilyRules chinese;
extern const FamilyRules english;
extern const FamilyRules japanese;
extern const FamilyRules korean;
extern const FamilyRules german;
extern const FamilyRules french;
extern const FamilyRules spanish;
extern const FamilyRules scandinavian; // Danish, Norwegian and Swedish
extern const FamilyRules dutch;
extern const FamilyRules italian;
extern const FamilyRules portuguese;

// The month names of German, French and Spanish in one alternation, shared by their date
// patterns (month by month, shorter names before those they begin: ICU takes the first that
// fits). The names are each language's own, in its file.
const QString &sharedMonthAlternation();
const QList<NamedNumber> &germanMonths();
const QList<NamedNumber> &frenchMonths();
const QList<NamedNumber> &spanishMonths();

// The unit symbols every language writes after a number ("kg", "ml", "%", "€").
const QStringList &sharedUnits();

// The hours 0 to 23 in Han numerals ("三", "十一", "二十三"), for Chinese and Japanese.
QList<NamedNumber> hanHours();

// "(?:a|b|c)" of the names, in their order (ICU takes the first alternative that fits).
QString alternationOf(const QList<NamedNumber> &entries);
QString alternationOf(const QList<PeriodWord> &periods);
// The date part of a Latin-script phrase pattern, the whole of it optional: one of the relative
// days, yyyy-mm-dd, a day and a month with `dayBeforeMonth` for the day and what follows it
// ("\d{1,2}\.\s*"), a month and a day, or a weekday with what may stand before and after it.
QString latinDatePattern(const PhraseRules &rules, const QString &dayBeforeMonth,
                         const QString &months, const QString &beforeWeekday,
                         const QString &afterWeekday);

QString composed(const QString &word, bool lowerCase = true);
QStringList composedList(const QStringList &words, bool lowerCase = true);

// The parser's named numbers as detector words, each with `prefix` before it and `suffix` after
// it, its value kept.
QList<DetectorWord> words(const QList<NamedNumber> &entries, const QString &prefix = QString(),
                          const QString &suffix = QString());
// Part-of-day words with `prefix` before each, its rule kept.
QList<PeriodWord> affixed(const QList<PeriodWord> &periods, const QString &prefix);

// ---- Word lists of the language detection, each kept with its language ----

const QStringList &chineseHanMarkers();
const QStringList &japaneseKanjiMarkers();
const QStringList &portugueseSignals();
const QStringList &frenchAccents();
const QStringList &frenchSignals();
const QStringList &germanSharpS();
const QStringList &germanUmlauts();
const QStringList &germanSignals();
const QStringList &scandinavianDateSignals();
const QStringList &scandinavianTimeSignals();
const QStringList &swedishLetters();
const QStringList &swedishWords();
const QStringList &danishWords();
const QStringList &norwegianWords();
const QStringList &dutchSignals();
const QStringList &dutchOnlySignals();
const QStringList &italianSignals();
const QStringList &spanishAccents();
const QStringList &spanishSignals();

} // namespace LanguageRules
