#pragma once
// The JSON form of reminders.json: an array of reminder objects with the six keys, written and
// read as the note files are (storage's JsonWriter and JsonReader: sorted keys, two-space indent,
// " : ").
// Threading: plain functions.

#include "model/Reminder.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace ReminderJson {
QByteArray encode(const QList<Reminder> &reminders);
// Fails whole: one object without all six keys as strings, or with an id or date that does not
// parse, means no reminders at all.
std::optional<QList<Reminder>> decode(const QByteArray &bytes);
} // namespace ReminderJson
