#pragma once
// The date texts of the panel: day headers, note times and reminder moments, in the display
// locale (L10n::locale of the language) and the current calendar. "Now" is passed in.

#include "format/L10n.h"

#include <QDateTime>
#include <QString>

namespace NoteFormatting {

// The day header: the "dayTitle.format" pattern, inside "今天 · %@" when the date lies today.
QString dayTitle(
    const QDateTime &date, const QDateTime &now, const QString &language = L10n::currentLanguage());
// The time as "HH:mm", 24-hour, in every locale.
QString timeString(const QDateTime &date, const QString &language = L10n::currentLanguage());
// Yesterday to the day after tomorrow as "昨天 %@" … "后天 %@" around the time; any other day
// by the "reminderTime.format" pattern.
QString reminderTimeString(
    const QDateTime &date, const QDateTime &now, const QString &language = L10n::currentLanguage());

} // namespace NoteFormatting
