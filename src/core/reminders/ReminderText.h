#pragma once
// The number reading of the time and day resolvers and the date detector: decimal numbers written
// with the digits of any script. The generic character helpers they build on are in
// text/TextUtil.h. Pure functions, safe from any thread.

#include <QList>
#include <QString>

#include <optional>

namespace ReminderText {

// The decimal numbers written in text[from, to), digits of any script; very long ones saturate.
QList<int> decimalNumbersIn(const QString &text, qsizetype from, qsizetype to);

// A decimal integer written with decimal digits (of any script); nothing for an empty text or one
// holding any other character. Very long numbers saturate instead of wrapping.
std::optional<qint64> decimalValue(const QString &digits);

} // namespace ReminderText
