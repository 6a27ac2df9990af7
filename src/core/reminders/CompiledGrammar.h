#pragma once
// A language family's detector grammar (languages/LanguageRules.h) made ready for searching: its
// words and forms as ICU expressions (one for a whole date-and-time phrase, and one for each part
// a reader takes apart), its words as lookup tables, and what a phrase can begin with. Each family
// is compiled once, on first use, and read-only after: any thread may read it.

#include "reminders/ReminderLanguage.h"
#include "reminders/languages/LanguageRules.h"
#include "text/IcuRegex.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace PatternDetection {

struct CompiledGrammar {
    const LanguageRules::DetectorGrammar *grammar = nullptr;
    IcuRegex::Regex phrase; // groups: 1 date, 2 time | 3 time, 4 date
    IcuRegex::Regex weekday; // a whole weekday phrase; groups prefix, name, suffix
    IcuRegex::Regex yearMonthDay; // a whole numeric date
    IcuRegex::Regex monthName;
    IcuRegex::Regex timeCore;
    IcuRegex::Regex periodBefore;
    IcuRegex::Regex periodAfter;
    QHash<QString, int> dayWords;
    QHash<QString, int> weekdays;
    QHash<QString, int> months;
    QHash<QString, WeekMarker> markers;
    QHash<QString, LanguageRules::PeriodRule> periods;
    QStringList halfBefore;
    QStringList halfAfter;
    // What a phrase can begin with besides a digit: the words that can start one, by their first
    // word (Latin script); the words themselves and weekday markers followed by a weekday (CJK).
    QHash<QString, QStringList> starts;
    QSet<char32_t> firstCharacters; // of the words of `starts` (Latin), of the two below (CJK)
    QStringList startWords;
    QStringList weekdayMarkers;
    QStringList weekdayNames;
    QSet<char32_t> guard; // may not stand right before a weekday without a marker

    // Times of day as people say them: noon words and hours in words (`everydayCore`, read by
    // `wordTimeForms` and `hourWord`), and a day said with a part of it, with or without a time.
    // `dayPartPhrase` groups: 1 date, 2 part after it, 3 day-and-part word, 4 time | 5 time,
    // 6 date, 7 part, 8 day-and-part word.
    IcuRegex::Regex everydayCore;
    QList<std::pair<IcuRegex::Regex, LanguageRules::WordTime>> wordTimeForms; // whole matches
    IcuRegex::Regex hourWord;
    QHash<QString, int> hourWords;
    QHash<QString, LanguageRules::NamedTime> namedTimes;
    QHash<QString, LanguageRules::DayPart> dayParts;
    QHash<QString, LanguageRules::DayPart> partsAfterDay;
    IcuRegex::Regex dayPartPhrase;
    // The words of the parts of the day, to their first blank: where none stands in a text, no
    // phrase of `dayPartPhrase` does (a plain search costs far less than the expression).
    QStringList dayPartStems;
    // Whether a found text holds a time, or a date, by this grammar (for the reminder detector's
    // passes, beside the phrase parser's patterns).
    IcuRegex::Regex timeAnywhere;
    IcuRegex::Regex dateAnywhere;
    // Dates (everyday phrasing): whole spans of each kind, for the reader to tell them apart.
    IcuRegex::Regex numericDate;
    IcuRegex::Regex relativeMonthDate;
    IcuRegex::Regex relativeMonthWord;
    IcuRegex::Regex dayOfMonth;
    QHash<QString, int> relativeMonths;
};

// The compiled grammar of the language's family.
const CompiledGrammar &compiledGrammar(ReminderLanguage language);

// The key a matched phrase is looked up with: composed, lower-cased in Latin script, blanks run
// together (Latin) or dropped (CJK, where "내일모레" is "내일 모레").
QString foldedKey(const QString &text, bool latin);

// The first word at `from` (its letters, Latin script) or its first character.
QString startToken(const QString &text, qsizetype from, bool latin);

} // namespace PatternDetection
