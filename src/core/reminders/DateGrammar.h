#pragma once
// The words and forms with which the pattern date detector finds dates and times in free text,
// one grammar per language family (DateGrammar<Family>.cpp). Word lists the phrase parser has as
// well (days, weekdays, months, part-of-day words) are taken from its tables of the family
// (Language<Family>.cpp), so that each is written once. Words are written canonically
// composed and in lower case (the text is searched lower-cased); a blank inside a word stands for
// white space. Forms are ICU regular expressions in lower case, without capture groups.

#include "reminders/LanguageTables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DateGrammar {

struct Word {
    QString word;
    int value = 0; // days from today, weekday (1 = Sunday … 7 = Saturday) or month (1 … 12)
};

// What a word before or after a weekday name does to the day meant.
enum class WeekMarker {
    none, // only part of the phrase ("on friday")
    coming, // the coming such day, a week on when it is today's weekday ("next friday")
    nextWeek, // that day of the week after this one, weeks starting on Monday ("下周五")
    previousWeek, // that day of the week before this one ("上周五")
};

struct Marker {
    QString word;
    WeekMarker kind = WeekMarker::none;
};

// Part-of-day words and their rules are the phrase parser's (LanguageTables.h).
using PeriodRule = LanguageTables::PeriodRule;
using Period = LanguageTables::PeriodWord;

struct Grammar {
    // Latin script: case-insensitive, words end at letters and digits, blanks between words.
    bool latin = true;

    QList<Word> dayWords; // days from today
    QList<Word> weekdays; // names that stand alone
    QList<Word> weekdaysAfterMarker; // short names taken only after a marker ("next sat")
    QString weekdayGuard; // characters that may not stand right before a weekday without a marker
    QList<Marker> weekdayPrefixes;
    QList<Marker> weekdaySuffixes;
    QList<Word> months; // month names, for the forms below
    QStringList monthDayForms; // "%M" stands for a month name, "%D" for the day number
    QString yearMonthDay; // a date written with digits, year first

    QStringList timeForms; // times that stand on their own
    QStringList timeWords; // words a time form may begin with ("kl 9"), besides a digit
    QString bareHour; // a plain number, a time only after a connector or before a period word
    QStringList connectors; // words before a time ("at", "um", "a las")
    QList<Period> periodsBefore; // part-of-day words before a time
    QList<Period> periodsAfter; // part-of-day words after a time
    QString dateTimeJoin; // what may stand between a date and the time after it
    QString timeDateJoin; // between a time and the date after it; empty: never joined
    QStringList halfBefore; // "halb 3": half an hour before the number
    QStringList halfAfter; // "3点半", "8h et demie": half past
    bool meridiem = false; // am/pm times; no part-of-day words and no bare-hour rule
};

const Grammar &chinese();
const Grammar &japanese();
const Grammar &korean();
const Grammar &english();
const Grammar &german();
const Grammar &french();
const Grammar &spanish();
const Grammar &scandinavian(); // Danish, Norwegian and Swedish
const Grammar &dutch();
const Grammar &italian();
const Grammar &portuguese();

// Builders used by the family files, for the word lists they take from the phrase parser's
// tables of the same family.
QList<Word> words(const QList<LanguageTables::NamedNumber> &entries);
// Each word with `prefix` before it and `suffix` after it, its value or rule kept.
QList<Word> affixed(const QList<LanguageTables::NamedNumber> &entries, const QString &prefix,
                    const QString &suffix = QString());
QList<Period> affixed(const QList<Period> &periods, const QString &prefix);

} // namespace DateGrammar
