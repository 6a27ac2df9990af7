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
