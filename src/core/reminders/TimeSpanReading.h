#pragma once
// Reads the time that a time the pattern date detector matched stands for: its numbers, a half
// hour before or after them, am/pm or the rule of a part-of-day word before or after it. Pure.

#include "reminders/CompiledGrammar.h"

#include <QString>

#include <optional>

namespace PatternDetection {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int dayOffset = 0; // 1 when the time falls into the next day ("晚上12点")
};

// The time in text[from, to) by the grammar `c`: its hour, minute and the day it moves on to;
// nothing when the clock has no such time ("25:99", "halb 0"). `partRule` is the rule of a
// part-of-day word said with the day ("tonight at 9"); a part-of-day word or am/pm in the span
// itself comes before it.
std::optional<TimeOfDay> readTime(const CompiledGrammar &c, const QString &text, qsizetype from,
                                  qsizetype to,
                                  std::optional<LanguageRules::PeriodRule> partRule = std::nullopt);

} // namespace PatternDetection
