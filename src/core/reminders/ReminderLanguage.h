#pragma once
// The thirteen languages of reminder phrases; the order is the order of every per-language table.

#include <QString>

enum class ReminderLanguage {
    chinese,
    english,
    japanese,
    korean,
    german,
    french,
    spanish,
    danish,
    norwegian,
    swedish,
    dutch,
    italian,
    portuguese,
};

namespace ReminderLanguages {

// The language a reminder text is written in: a fixed cascade of script, word and pattern tests
// on the text, English when nothing else fires. Pure; never fails.
ReminderLanguage detect(const QString &text);

} // namespace ReminderLanguages
