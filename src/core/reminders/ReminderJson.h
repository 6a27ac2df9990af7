#pragma once
// The JSON form of reminders.json: an array of reminder objects with the six keys, in the note
// files' format (sorted keys, two-space indent, " : ").

#include "model/Reminder.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace ReminderJson {
QByteArray encode(const QList<Reminder> &reminders);
// Fails whole: one object without all six keys means no reminders at all.
std::optional<QList<Reminder>> decode(const QByteArray &bytes);
} // namespace ReminderJson
