#pragma once
// Recognises a date-and-time phrase at the very start of a reminder text, in any of the reminder
// languages, and turns it into the moment meant and the cleaned rest of the text. Pure functions:
// no state, and every failure is an absent result.

#include "model/ParsedReminder.h"
#include "reminders/ReminderLanguage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace ReminderParser {

// The phrase at the start of the trimmed text, resolved against `now` in the current calendar;
// the language is detected from the text when none is given.
std::optional<ParsedReminder> parse(const QString &text, const QDateTime &now,
                                    std::optional<ReminderLanguage> language = std::nullopt);

// The language's bare time pattern (the time part of its phrase pattern).
QString timePattern(ReminderLanguage language);
// The language's date pattern: for the Latin-script languages the date part of the phrase
// pattern; for Chinese, Japanese and Korean the pattern a found date is tested with (the Chinese
// one knows weekdays, unlike the phrase pattern).
QString datePattern(ReminderLanguage language);
// The IcuRegex options this language's patterns are compiled with (case-insensitive for the
// Latin-script languages).
unsigned patternOptions(ReminderLanguage language);

// Reminder verbs, longest forms before their prefixes: the first that fits is taken.
QStringList verbs(ReminderLanguage language);
// The UTF-16 length of the reminder verb that `text` begins with, 0 when none. In the
// Latin-script languages a verb must not run on into a letter ("lembrar" holds no "lembra").
qsizetype leadingVerbLength(const QString &text, ReminderLanguage language);
// The UTF-16 length of the reminder verb that `text` ends with (no trailing white space
// expected), 0 when none. In the Latin-script languages no letter may stand right before it.
qsizetype trailingVerbLength(const QString &text, ReminderLanguage language);
// One of the fourteen punctuation characters that content cleaning drops.
bool isContentPunctuation(char32_t c);

// The text after a phrase, cleaned of particles, reminder verbs and leading punctuation; the
// full text when nothing is left.
QString content(const QString &textAfterPhrase, const QString &fullText, ReminderLanguage language);

} // namespace ReminderParser
