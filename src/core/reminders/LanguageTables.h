#pragma once
// The words and patterns of one reminder language family, as data. Each family keeps its own in
// one file (Language<Family>.cpp); the shared algorithms (detection, parsing, day and time
// resolution) read them through `LanguageTables::of`. All words are stored canonically composed,
// the Latin-script ones in lower case.

#include "reminders/ReminderLanguage.h"
#include "text/IcuRegex.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LanguageTables {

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

// A word that picks the next such weekday ("next friday", "lundi prochain").
struct NextMarker {
    QString marker;
    bool atEnd = false; // a suffix of the token, else a prefix
    bool trimsRest = false; // blanks around what is left are trimmed
    // The week after this one (weeks start on Monday), not merely the coming such day.
    bool meansNextWeek = false;
};

enum class TimeReading { cjk, english, germanType, french, spanishType, italian };

struct Tables {
    // Phrase parsing.
    unsigned options = IcuRegex::NoOptions;
    QString datePattern;
    QString timePattern;
    QString fullPattern;
    IcuRegex::Regex fullRegex;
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
    bool foldsCase = true; // tokens are compared lower-cased
    QList<NamedNumber> relativeDays; // word → days from today (negative: the past)
    QList<NextMarker> nextMarkers; // tested in order; the first found applies
    QList<NamedNumber> weekdays; // name prefix → 1 (Sunday) … 7 (Saturday), tested in order
    IcuRegex::Regex yearMonthDay; // groups year, month, day
    IcuRegex::Regex monthDay; // groups month, day; where month names are not used
    QList<NamedNumber> months; // contained name → month, tested in order

    // Time resolution.
    TimeReading timeReading = TimeReading::germanType;
    QString halfWord; // "halb ", "半", "y media" …
    IcuRegex::Regex unitPattern; // the hour unit and the minutes after it (CJK)
    QList<PeriodWord> periods;
};

const Tables &of(ReminderLanguage language);

const Tables &chinese();
const Tables &english();
const Tables &japanese();
const Tables &korean();
const Tables &german();
const Tables &french();
const Tables &spanish();
const Tables &scandinavian();
const Tables &dutch();
const Tables &italian();
const Tables &portuguese();

// The month names of German, French and Spanish in one alternation, shared by their date
// patterns.
const QString &sharedMonthAlternation();
// The year-month-day pattern of the Latin-script languages (groups year, month, day).
const IcuRegex::Regex &latinYearMonthDay();

// Builders used by the family files.
QString composed(const QString &word, bool lowerCase = true);
QStringList composedList(const QStringList &words, bool lowerCase = true);
// Fills the compiled and folded fields from the written ones.
void finish(Tables &tables);

// Word lists of the language detection, each kept with its language.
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
const QStringList &italianSignals();
const QStringList &spanishAccents();
const QStringList &spanishSignals();

} // namespace LanguageTables
